/*
 * Builds the puzzle screen's scene and runs its buttons, notes and solving clock. scene() creates
 * the canvas first, then init() hooks up keys and touches and setCanvas() builds the buttons,
 * which depend on the canvas's kind and colours. Taps reach onClick or onToggle, which pass the
 * work to the canvas; the canvas calls back when a stroke starts without a tool. update() refits a
 * resized window, advances the clock and refreshes the custom drawing. The node tree owns the
 * widgets and labels, while members such as timeLabel_ merely point to them and are null when
 * there is none.
 */
#include "screen/zub_canvas_hud_layer.h"

#include <algorithm>

#include "game/open_game.h"
#include "game/solving_clock.h"
#include "issue/jc_number.h"
#include "issue/solving_times.h"
#include "kit/color_symbols.h"
#include "kit/png_helper.h"
#include "kit/screen_factories.h"
#include "kit/screen_theme.h"
#include "kit/standard_buttons.h"
#include "platform/base/log.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/draw/sprite.h"
#include "platform/ui/widgets/button.h"
#include "platform/ui/widgets/check_box.h"
#include "screen/clue_legend.h"
#include "screen/zub_canvas.h"
#include "screen/zub_canvas_factory.h"
#include "screen/zub_canvas_jc.h"
#include "screen/zub_drawing.h"
#include "settings/jc_options.h"

namespace {

const char* const kFont = "fonts/arial.ttf";
const char* const kNoteKey = "checkNote";

// A colour button of `colour` shows against the puzzle screen's ground of `look` at 3 : 1 or
// more.
bool standsOut(Color3B colour, const ScreenTheme::Palette& look) {
    // Both ends of the ground are tested and one failure decides, since buttons may stand anywhere
    // between them. A contrast of exactly 3 passes.
    for (const Color4B& ground : {look.puzzleTop, look.puzzleBottom}) {
        if (ScreenTheme::contrast(colour, Color3B{ground.r, ground.g, ground.b}) < 3) {
            return false;
        }
    }
    return true;
}

// The cast is unchecked, so it relies on isPageJC() being true solely for canvases that really are
// a ZUBCanvasJC. Callers must handle null for the other kinds.
ZUBCanvasJC* asJC(ZUBCanvas* canvas) {
    return canvas != nullptr && canvas->isPageJC() ? static_cast<ZUBCanvasJC*>(canvas) : nullptr;
}

}  // namespace

// The layer keeps references to `game` and `taps`, and the saver captures `game`, so both must
// outlive the scene. Null is also returned when the layer's init fails, and the half-built scene
// goes with its canvas.
std::unique_ptr<Scene> ZUBCanvasHudLayer::scene(OpenGame& game, TapMemory& taps) {
    JCData* page = game.page();
    if (page == nullptr) {
        return nullptr;
    }
    const float b = static_cast<float>(game.options().get(OptionKeys::kButtonSize));
    auto scene = Scene::create();
    ScreenTheme::dressScene(scene.get(), ScreenTheme::Backdrop::Puzzle, 2 * b,
                            ScreenTheme::dark(game.options()));
    ZUBCanvas* canvas = scene->addChild(ZUBCanvasFactory::create(*page, game.options()), 0);
    if (MidEnd* play = canvas->midEnd()) {
        // The saver is set before autosaving starts, so the first tick already has something to
        // call. The save result is reduced to true or false here; its details are not passed on.
        play->setSaver([&game] { return static_cast<bool>(game.save()); });
        // Saves while the canvas is in the running scene, until it goes.
        play->startAutosave([canvas](std::function<void()> tick, float seconds) {
            canvas->schedule([tick = std::move(tick)](float) { tick(); }, seconds, "autosave");
        });
    }
    auto layer = std::make_unique<ZUBCanvasHudLayer>(game, taps);
    if (!layer->init()) {
        return nullptr;
    }
    // `canvas` is a plain pointer into the scene, which already owns it. The layer must have it
    // before it joins the scene, as its buttons are built from it.
    layer->setCanvas(canvas);
    scene->addChild(std::move(layer), 2);
    scene->addChild(ClueLegend::create(*page, game.options()), 3);
    return scene;
}

void ZUBCanvasHudLayer::returnToMainScene() {
    if (canvas != nullptr) {
        canvas->endKeyStroke();  // a run of Shift and the arrows still held is kept
    }
    // A failed save is logged and the main screen still opens, so an error does not hold the
    // player here. The stroke above has to end first, or its cells would be missing from what is
    // saved.
    if (const OpenGame::Saved saved = game_.save(); !saved) {
        Log::error("%s could not be saved", saved.failed().c_str());
    }
    ScreenFactories::showMainScreen();
}

ZUBCanvasHudLayer::ZUBCanvasHudLayer(OpenGame& game, TapMemory& taps) : game_(game), taps_(taps) {
    buttonSize = game_.options().get(OptionKeys::kButtonSize);
}

bool ZUBCanvasHudLayer::init() {
    // Remembered so that update() can notice a change; without it the first frame would be taken
    // for a resize.
    winSize = Director::getInstance()->getWinSizeInPixels();
    auto keys = KeyListener::create();
    // Back and the end of a Shift run act on release, the other keys on the press through onKey.
    keys->onKeyReleased = [this](KeyCode key) {
        if (key == KeyCode::Back) {
            returnToMainScene();
        } else if (key == KeyCode::Shift && canvas != nullptr) {
            canvas->endKeyStroke();  // the run of Shift and the arrows is applied
        }
    };
    keys->onKeyDown = [this](const KeyEvent& e) { return onKey(e); };
    addKeyListener(std::move(keys));
    // Asked before the buttons, taking nothing: a touch hides the tooltip; the pointer with no
    // button moves it.
    auto pointer = TouchListener::create();
    pointer->priority = -1;
    pointer->otherButtons = true;
    pointer->onTouchesBegan = [this](const Touches&) {
        hideTooltip();
        hideFirstSteps();
        return false;
    };
    pointer->onHover = [this](const MouseEvent& e) { hoverButtons(e); };
    addTouchListener(std::move(pointer));
    scheduleUpdate();
    return true;
}

void ZUBCanvasHudLayer::setCanvas(ZUBCanvas* c) {
    canvas = c;
    // This destroys the earlier buttons, notes and labels, so pointers to them must be reset
    // before their next use: some directly below, the note and label pointers once the buttons are
    // built.
    removeAllChildren();
    customDrawNode = nullptr;
    tints_.clear();
    hoverTag_ = 0;
    const int b = buttonSize;
    // The centre of the first button: (32, 32) for a size of 64. addButton advances the point, so
    // the order of the calls is the order on screen.
    Vec2 position(static_cast<float>(b / 2), static_cast<float>(b / 2));
    addButton("undo", kUndo, position);
    addButton("redo", kRedo, position);
    addButton("clear", kClear, position);
    if (canvas != nullptr && canvas->isPageJC()) {
        addButton("mark", kMarks, position);
        addButton("cross", kCross, position);
        // Colours count from 1, so tag minus kColor is the colour index that onToggle hands to the
        // canvas as the draw value.
        for (int i = 1; i <= canvas->getColorCount(); ++i) {
            addButton("gcolor", kColor + i, position);
        }
    } else {
        addButton("gcolor", kColor + 1, position);
    }
    if (canvas != nullptr && canvas->isPageJC() && canvas->page() != nullptr &&
        canvas->page()->helpful) {
        // runCheck takes the presence of this button as its sign that the page may be checked, so
        // the C key follows the same condition.
        addButton("check", kCheck, position);
    }
    // Where no back key of the device's own leads back, a button does.
    if (!Director::getInstance()->hasHardwareBackKey()) {
        addButton("leave", kBack, position);
    }
    customDrawNode = addChild(DrawNode::create(2), 100);
    timeLabel_ = nullptr;
    checkNote_ = nullptr;
    firstSteps_ = nullptr;
    // No real time is negative, so the first showTime call writes the text even at 0 seconds.
    shownSeconds_ = -1;
    if (canvas == nullptr) {
        return;
    }
    // The solving time counts while this page is on screen.
    if (game_.times().size() != game_.issue().pages.size()) {
        // Loaded when the number of times does not match the pages, before the clock is pointed at
        // a page index below.
        game_.loadTimes();
    }
    game_.clock().show(game_.pageIndex());
    canvas->setClock(&game_.clock());
    canvas->restoreFirstLayout();
    // A page solved before opens on its finished picture.
    if (canvas->isPageJC() && game_.clock().shownSolved() &&
        canvas->solutionState() == ZUBCanvas::SolutionState::Correct) {
        // A solved record is not enough: the cells must also be correct as they stand, so a page
        // altered since opens in its usual view.
        canvas->setCleanPicture(true);
    }
    if (game_.options().is(OptionKeys::kShowTime)) {
        auto label = Label::createWithTTF("", kFont, std::max(12.f, 0.3f * static_cast<float>(b)));
        label->setColor(Color3B{255, 255, 255});
        label->setOpacity(200);
        // Anchored at its top right corner, so a longer time grows to the left, away from the
        // window's edge.
        label->setAnchorPoint(Vec2(1, 1));
        timeLabel_ = addChild(std::move(label), 101, kTime);
        showTime();
    }
    canvas->initCustomDraw(customDrawNode);
    // The new check boxes start unselected, and the canvas must agree with them: no button on, no
    // tool.
    canvas->setDrawValue(ZUBCanvas::kNoTool);
    canvas->setPropagateTouchEvents(false);
    canvas->setStrokeWithoutToolHandler([this] { pulseTools(); });
    // Going through pressToggle selects the button as well as the tool, so screen and canvas stay
    // in step.
    canvas->setChooseToolHandler([this] { pressToggle(kColor + 1); });
    if (game_.options().is(OptionKeys::kCornerScroll)) {
        const Size win = Director::getInstance()->getWinSizeInPixels();
        const float half = static_cast<float>(b / 2);
        // For a window of 800 by 600 and b = 64 the homes are (768, 32) and (32, 568). placeArrows
        // repeats this sum after a resize, so the two must be changed together.
        const Vec2 homes[2] = {Vec2(win.width - half, half), Vec2(half, win.height - half)};
        const int tags[2] = {kArrowBottomRight, kArrowTopLeft};
        for (int i = 0; i < 2; ++i) {
            auto arrow = DragControl::create(this, b, "_corner_arrows.png", "_corner_arrows_h.png",
                                             homes[i], 96, 255);
            if (arrow) {
                addChild(std::move(arrow), 0, tags[i]);
            }
        }
    }
    // showTime may already have placed the label, but before the arrows existed; placed again now,
    // it moves left to make room for the bottom right one.
    placeNotes();
    showFirstSteps();
}

void ZUBCanvasHudLayer::addButton(const std::string& name, int tag, Vec2& position) {
    const int b = buttonSize;
    const Size size(static_cast<float>(b), static_cast<float>(b));
    std::unique_ptr<Widget> widget;
    // Pencil marks, the cross at 6999 and the colours from 7000 up become check boxes; the rest
    // are plain buttons. toggle() repeats this test before its cast, so both must change together.
    if (tag == kMarks || tag > 6998) {
        if (tag >= kColor) {
            PngHelper png;
            const ZUBDrawing page = canvas != nullptr ? canvas->drawing() : ZUBDrawing();
            const Color3B colour = page.getColor3B(tag - kColor);
            if (ScreenTheme::dark(game_.options()) &&
                !standsOut(colour, ScreenTheme::palette(game_.options()))) {
                // A light ring round a colour the dark ground would swallow.
                if (auto halo = png.createSprite(b, "_gbutton.png")) {
                    halo->setColor(ScreenTheme::palette(game_.options()).toolHalo);
                    const float w = halo->getContentSize().width;
                    if (w > 0) {
                        // Scaled by the picture's real width: with b = 64, a 128 pixel picture
                        // gets 0.56 and is drawn 71.68 wide, a rim of about 4 pixels round the
                        // button.
                        halo->setScale(static_cast<float>(b) * 1.12f / w);
                    }
                    halo->setPosition(position);
                    addChild(std::move(halo));
                }
            }
            if (auto tint = png.createSprite(b, "_gbutton.png")) {
                tint->setColor(colour);
                const float w = tint->getContentSize().width;
                if (w > 0) {
                    tint->setScale(static_cast<float>(b) / w);
                }
                tint->setPosition(position);
                // Added without a tag on purpose of lookup: getChildByTag(tag) has to find the
                // check box, which toggle() casts. pulseTools reaches the sprite through this map.
                tints_[tag] = addChild(std::move(tint));
            }
            const int index = tag - kColor;
            if (canvas != nullptr && canvas->isPageJC() &&
                ColorSymbols::shownFor(canvas->getColorCount(), game_.options())) {
                const Color3B ink = ScreenTheme::readableOn(page.getColor3B(index));
                auto symbol = DrawNode::create(2);
                ColorSymbols::draw(symbol.get(), position, static_cast<float>(b) * 0.42f, index,
                                   Color4F::from(ink));
                addChild(std::move(symbol));
            }
        }
        PngHelper png;
        const std::string background = png.fileName(b, "_" + name + ".png");
        const std::string mark = png.fileName(b, "_" + name + "_h.png");
        // The same background serves both unselected states; the "_h" picture is the mark that
        // shows the selection.
        auto box = CheckBox::create(background, background, mark);
        if (box) {
            box->setContentSize(size);
            box->addEventListener([this, tag](CheckBox*, CheckBox::EventType type) {
                onToggle(tag, type == CheckBox::EventType::Selected);
            });
            widget = std::move(box);
        }
    } else {
        auto button =
            StandardButtons::create("", false, size, name, "h", ScreenTheme::dark(game_.options()));
        if (button) {
            // A picture, not a framed title: scaled whole rather than stretched by its parts.
            button->setScale9Enabled(false);
            button->setContentSize(size);
            button->addClickEventListener([this, tag](Widget*) { onClick(tag); });
            widget = std::move(button);
        }
    }
    if (widget) {
        widget->setPosition(position);
        addChild(std::move(widget), 1, tag);
    } else {
        // A button that could not be made is logged and its place stays empty, as the position
        // still moves on and the later buttons keep theirs.
        Log::error("puzzle screen: no button %s", name.c_str());
    }
    if (game_.options().is(OptionKeys::kBottomButtons)) {
        position.x += static_cast<float>(b);
    } else {
        position.y += static_cast<float>(b);
    }
}

// No time limit applies: two taps in a row on one button count, however far apart. onClick and
// onToggle both report here, so clear, undo, clear is not a double tap.
bool ZUBCanvasHudLayer::checkDoubleClick(int tag) {
    const bool twice = taps_.lastTapTag == tag;
    taps_.lastTapTag = tag;
    return twice;
}

// The cast rests on addButton having made a CheckBox for these tags. The corner arrows' tags also
// pass the number test, so callers must pass a button's tag.
CheckBox* ZUBCanvasHudLayer::toggle(int tag) const {
    Node* node = getChildByTag(tag);
    return node != nullptr && (tag == kMarks || tag > 6998) ? static_cast<CheckBox*>(node)
                                                            : nullptr;
}

void ZUBCanvasHudLayer::onClick(int tag) {
    const bool twice = checkDoubleClick(tag);
    if (canvas == nullptr) {
        return;
    }
    switch (tag) {
        case kUndo:
            canvas->undo();
            break;
        case kRedo:
            canvas->redo();
            break;
        case kCheck:
            runCheck();
            break;
        case kBack:
            returnToMainScene();
            return;
        case kClear:
            if (ZUBCanvasJC* jc = asJC(canvas); jc != nullptr && jc->isMarksMode()) {
                // In pencil-mark mode the marks are dropped; the page stays.
                jc->toggleMarks(false);
                if (CheckBox* marks = toggle(kMarks)) {
                    marks->setSelected(false);
                }
            } else if (twice) {
                // The first tap merely arms the button; the page is cleared on the second in a
                // row.
                canvas->clearSol();
            }
            break;
        default:
            break;
    }
}

void ZUBCanvasHudLayer::onToggle(int tag, bool selected) {
    // The result is not needed; the call records the tap, so a toggle between two taps on clear
    // breaks the pair.
    checkDoubleClick(tag);
    if (canvas == nullptr) {
        return;
    }
    if (tag == kMarks) {
        if (ZUBCanvasJC* jc = asJC(canvas)) {
            if (selected) {
                jc->toggleMarks(true);
            } else {
                // Applied before the mode ends, because toggleMarks(false) on its own is how the
                // clear button drops the marks.
                jc->applyMarks();
                jc->toggleMarks(false);
            }
        }
        return;
    }
    // Colours and cross behave as one group with a single choice. The draw value still names the
    // old tool here, so this must come before setDrawValue. Going from colour 2 to the cross, 7002
    // differs from 6999 and is switched off, and the new value is 6999 - 7000 = -1. Tapping the
    // chosen tool again leaves no tool.
    if (CheckBox* previous = toggle(kColor + canvas->getDrawValue());
        previous != nullptr && kColor + canvas->getDrawValue() != tag) {
        previous->setSelected(false);
    }
    canvas->setDrawValue(selected ? tag - kColor : ZUBCanvas::kNoTool);
}

void ZUBCanvasHudLayer::moved(Node* /*node*/, Vec2 delta) {
    if (canvas != nullptr) {
        canvas->setPosition(canvas->getPosition() + delta);
        canvas->checkFitness();
    }
}

void ZUBCanvasHudLayer::placeArrows() {
    const Size win = Director::getInstance()->getWinSizeInPixels();
    const float half = static_cast<float>(buttonSize / 2);
    if (auto* a = static_cast<DragControl*>(getChildByTag(kArrowBottomRight))) {
        // The home is set first because the position is read back from it. An arrow that was not
        // created, as with corner scrolling off, is skipped.
        a->setHome(Vec2(win.width - half, half));
        a->setPosition(a->getHome());
    }
    if (auto* a = static_cast<DragControl*>(getChildByTag(kArrowTopLeft))) {
        a->setHome(Vec2(half, win.height - half));
        a->setPosition(a->getHome());
    }
}

void ZUBCanvasHudLayer::fitWindow(const Size& win) {
    // The old size is saved before it is overwritten, since keepViewAcross needs it to find what
    // was in the middle.
    const Size before = winSize;
    winSize = win;
    // The background covers the new window as the first one.
    ScreenTheme::dressScene(getParent(), ScreenTheme::Backdrop::Puzzle,
                            2 * static_cast<float>(buttonSize), ScreenTheme::dark(game_.options()));
    // A page at its first layout is laid out again for the new window; one the user zoomed
    // or moved keeps its zoom and the cell in the middle. The corner hint is built for the
    // new corner.
    if (canvas != nullptr) {
        if (canvas->atFirstLayout()) {
            canvas->restoreFirstLayout();
        } else {
            canvas->keepViewAcross(before);
        }
        if (customDrawNode != nullptr) {
            customDrawNode->setPosition(0, 0);
            canvas->initCustomDraw(customDrawNode);
        }
    }
    placeArrows();
    placeNotes();
}

void ZUBCanvasHudLayer::placeNotes() {
    const Size win = Director::getInstance()->getWinSizeInPixels();
    const float b = static_cast<float>(buttonSize);
    // The time sits in the bottom-right corner, left of the corner arrow, a little in from
    // the edges; the check note at the top, in the middle.
    const bool arrows = getChildByTag(kArrowBottomRight) != nullptr;
    if (timeLabel_ != nullptr) {
        // With b = 64 and a window 800 wide, the right edge is 729.6 beside an arrow and 790.4
        // without one. The height of the label enters below because its anchor is the top edge.
        const float right = win.width - (arrows ? b * 1.1f : b * 0.15f);
        const float top = b * 0.15f + timeLabel_->getContentSize().height;
        timeLabel_->setPosition(right, std::max(top, b * 0.65f));
    }
    if (checkNote_ != nullptr) {
        checkNote_->setPosition(win.width / 2, win.height - 1.5f * b);
    }
    if (firstSteps_ != nullptr) {
        // A bottom row of buttons lifts the line by one button: with b = 64 it stands at 134.4
        // instead of 70.4.
        const bool bottom = game_.options().is(OptionKeys::kBottomButtons);
        // Above the corner arrow and the time.
        firstSteps_->setPosition(win.width / 2, (bottom ? b : 0) + b * 1.1f);
    }
}

void ZUBCanvasHudLayer::showTime() {
    if (timeLabel_ == nullptr) {
        return;
    }
    const int64_t seconds = game_.clock().shownMillis() / 1000;
    // Called from update(), yet the text is rebuilt only when the whole second changes: 61,999 ms
    // still shows 61 s. A new text may have another size, so the notes are placed again.
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        timeLabel_->setString(SolvingTimes::clockText(seconds * 1000));
        placeNotes();
    }
}

std::string ZUBCanvasHudLayer::errorsText(int count) {
    return count == 0 ? kNoErrors : "Ошибок: " + std::to_string(count);
}

void ZUBCanvasHudLayer::runCheck() {
    if (canvas == nullptr || getChildByTag(kCheck) == nullptr) {
        return;
    }
    const int count = canvas->showWrongCells();
    // A repeated check replaces the note instead of stacking a second one on it.
    if (checkNote_ != nullptr) {
        removeChild(checkNote_);
        checkNote_ = nullptr;
    }
    const float b = static_cast<float>(buttonSize);
    auto label = Label::createWithTTF(errorsText(count), kFont, std::max(14.f, 0.4f * b));
    label->setColor(Color3B{255, 255, 255});
    const Size size = label->getContentSize();
    auto note = std::make_unique<Node>();
    auto back = DrawNode::create();
    const float padX = 0.3f * b, padY = 0.15f * b;
    // Drawn round the note's own origin, so placeNotes can centre text and background by moving
    // one node.
    back->drawSolidRect(
        Vec2(-size.width / 2 - padX, -size.height / 2 - padY),
        Vec2(size.width / 2 + padX, size.height / 2 + padY),
        count == 0 ? Color4F(0.15f, 0.4f, 0.15f, 0.85f) : Color4F(0.6f, 0.08f, 0.08f, 0.85f));
    note->addChild(std::move(back));
    label->setTag(kCheckNote);
    note->addChild(std::move(label));
    checkNote_ = addChild(std::move(note), 102);
    placeNotes();
    // The hide timer of an earlier note is dropped first; left running, it would remove the new
    // note too soon.
    unschedule(kNoteKey);
    scheduleOnce(
        [this](float) {
            // The pointer may have been cleared by setCanvas while the timer was waiting.
            if (checkNote_ != nullptr) {
                removeChild(checkNote_);
                checkNote_ = nullptr;
            }
        },
        ZUBCanvas::kCheckSeconds, kNoteKey);
}

void ZUBCanvasHudLayer::onExit() {
    // Counterpart of clock().show() in setCanvas: the time stops belonging to this page once the
    // screen goes.
    game_.clock().hide();
    Node::onExit();
}

void ZUBCanvasHudLayer::update(float dt) {
    const Size win = Director::getInstance()->getWinSizeInPixels();
    // fitWindow stores the new size, so one change of the window leads to one refit.
    if (win != winSize) {
        fitWindow(win);
    }
    SolvingClock& clock = game_.clock();
    // The focus is set before the clock advances, so this frame's time is counted under the
    // current state rather than the last one.
    clock.setFocused(Director::getInstance()->isWindowFocused());
    clock.advance(dt);
    showTime();
    if (canvas != nullptr && customDrawNode != nullptr) {
        canvas->updateCustomDraw(customDrawNode);
    }
}
