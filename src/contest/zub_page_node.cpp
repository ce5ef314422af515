/*
 * Builds one row of the page list and handles its input. The row is a strip 116 layout units high
 * whose left square belongs to the picture, and everything else is placed from that square's edge.
 * initPage copies what it needs from the page into the row's fields, has the background drawn from
 * them and then adds the texts, the answer box, the contest letters, the picture and the solved
 * mark. Tags made of a base and the page index tie widgets to pages: a finished answer finds its
 * page through the tag of its box, while a tap uses the stored index.
 */
#include "contest/zub_page_node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "contest/answer_template.h"
#include "game/open_game.h"
#include "issue/jc_number.h"
#include "issue/solving_times.h"
#include "kit/color_symbols.h"
#include "kit/screen_factories.h"
#include "kit/screen_theme.h"
#include "kit/zub_control_manager.h"
#include "platform/base/message_box.h"
#include "platform/base/usual.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/widgets/edit_box.h"
#include "platform/ui/widgets/layout.h"
#include "settings/jc_options.h"

namespace {

const char* const kFont = "fonts/arial.ttf";
const Color4F kLightGreen(0.5f, 0.66f, 0.5f, 1);
const Color4F kWhite(1, 1, 1, 1);
const Color4F kBlack(0, 0, 0, 1);
// Part of the left square the picture may take.
constexpr float kPictureShare = 0.875f;

// The star: the first ten points of the outline, in units of its square, y down.
constexpr float kStar[10][2] = {{0.4f, 0.4f}, {0.5f, 0.0f}, {0.6f, 0.4f}, {1.0f, 0.4f},
                                {0.7f, 0.6f}, {0.8f, 1.0f}, {0.5f, 0.7f}, {0.2f, 1.0f},
                                {0.3f, 0.6f}, {0.0f, 0.4f}};

// A colour value 0x00BBGGRR.
Color4F colorOf(int64_t value) {
    // Red is the lowest byte: 0x000080FF gives red 255 / 255 = 1, green 128 / 255, about 0.5, and
    // blue 0. The top byte is ignored and the colour is opaque.
    return {static_cast<float>(value & 0xFF) / 255.f,
            static_cast<float>((value >> 8) & 0xFF) / 255.f,
            static_cast<float>((value >> 16) & 0xFF) / 255.f, 1};
}

// An index outside the page's colour table gives black, so a field value can be passed in without
// a check by the caller.
Color4F pageColor(const JCData& page, int64_t index) {
    if (index < 0 || static_cast<size_t>(index) >= page.colors.size()) {
        return kBlack;
    }
    return colorOf(page.colors[static_cast<size_t>(index)]);
}

// Clamping comes first because converting a float outside the byte's range is undefined. Adding
// 0.5 rounds to the nearest: 0.5 becomes 127.5 + 0.5 = 128.
Color3B to3B(const Color4F& c) {
    auto byte = [](float f) {
        return static_cast<uint8_t>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

}  // namespace

void ZUBPages::ZUBPageNode::initPage(int i) {
    JCNumber& number = game_.issue();
    if (i < 0 || static_cast<size_t>(i) >= number.pages.size()) {
        return;
    }
    const JCData& page = number.pages[static_cast<size_t>(i)];
    index_ = i;
    const int s = game_.options().get(OptionKeys::kButtonSize);
    const float sf = static_cast<float>(s);
    // A whole number, so the layout grows in jumps: a button size of 47 gives 63 / 32 = 1 and a
    // row 116 pixels high, 48 gives 64 / 32 = 2 and a row of 232.
    const int u = unit(s);
    const float uf = static_cast<float>(u);
    const float b = 116.f * uf;
    const float w = Director::getInstance()->getWinSizeInPixels().width;

    // ZUBPages::getRow looks the row up by this tag.
    setTag(kRowTagBase + i);
    setContentSize(Size(w, b));

    difficulty = page.difficulty;
    colors.clear();
    // Colour 0 is left out, so colors[k] is the page's colour k + 1. The second bound stops a
    // colour count larger than the table from reading past its end.
    for (uint64_t k = 1; k <= page.colorCount && k < page.colors.size(); ++k) {
        colors.push_back(colorOf(page.colors[k]));
    }
    pointStates.clear();
    // Called only now because it reads the content size, the difficulty and the colours set above.
    background();

    ZUBControlManager controls(this, kAnswerTagBase + i, sf);
    char caption[64];
    std::snprintf(caption, sizeof caption, "№ %d. %lu x %lu", i + 1,
                  static_cast<unsigned long>(page.width), static_cast<unsigned long>(page.height));
    auto title = controls.label(caption);
    title->setPosition(b, 78 * uf);
    addChild(std::move(title));
    auto author = controls.label(page.author);
    author->setPosition(b, 54 * uf);
    addChild(std::move(author));

    const unsigned n = AnswerTemplate::length(page.name);
    const float step = b / 10;
    const auto points = page.getKonkursPoints();
    // A step per character of the template, but the box never reaches past the row's end (a
    // template may be long); the contest letters follow the box.
    const float room = w - b;
    // With u = 2, b is 232 and a step 23.2. In a window 800 wide a template of 5 characters gets a
    // box of 116, and one of 30 is cut from 696 to the room of 568. One step is the least width,
    // even if the window is narrower than the picture square.
    const Size boxSize(std::min(step * static_cast<float>(n), std::max(room, step)), step * 1.5f);
    // The box takes no more than a solution record keeps; an answer read back for a longer
    // template was cut and is not shown (the list tells the user of such contest pages).
    const bool fits = n <= JCData::kMaxAnswerChars;
    const int letters = static_cast<int>(fits ? n : JCData::kMaxAnswerChars);
    auto answer =
        controls.editBox("", fits ? AnswerTemplate::shown(page.answer) : std::string(),
                         AnswerTemplate::shown(page.name), boxSize, ZUBControlManager::EB_CAPITALS,
                         letters, ScreenTheme::dark(game_.options()));
    answer->setPosition(b, 14 * uf);
    // Found by the tag handed to the control manager above, and before the move below, after which
    // `answer` no longer owns the control.
    answerBox_ = dynamic_cast<EditBox*>(answer->getChildByTag(kAnswerTagBase + i));
    addChild(std::move(answer));

    for (size_t k = 0; k < points.size(); ++k) {
        const wxPoint& p = points[k].point;
        // Negative coordinates are sorted out before the casts, which would turn -1 into a huge
        // unsigned number. Such a point counts as not filled.
        int32_t state = p.x < 0 || p.y < 0
                            ? 0
                            : page.getField(static_cast<uint64_t>(p.x), static_cast<uint64_t>(p.y));
        pointStates.push_back(state <= 0 ? -1 : state);
        auto label = Label::createWithTTF(points[k].label, kFont, 0.375f * sf);
        const Vec2 at(b + boxSize.width + step * static_cast<float>(k + 1),
                      boxSize.height / 2 + 14 * uf);
        // An unfilled letter takes the page's colour 0, a filled one the colour of its cell.
        const Color3B colour = to3B(pageColor(page, state <= 0 ? 0 : state));
        if (state > 0) {
            // A letter uncovered in a colour stands on a square of it, in the text colour
            // that reads there.
            const float half = 0.3f * sf;
            auto square = DrawNode::create();
            square->drawSolidRect(at - Vec2(half, half), at + Vec2(half, half),
                                  Color4F::from(colour));
            addChild(std::move(square));
            label->setColor(ScreenTheme::readableOn(colour));
        } else {
            label->setColor(colour);
        }
        label->setPosition(at);
        addChild(std::move(label));
    }

    addPicture(page, u, b, s);
    const SolvingTimes::Page time = game_.times().page(static_cast<size_t>(i));
    if (time.solved) {
        addSolvedMark(i, time.millis, w, b);
    }

    setTouchEnabled(true);
    addClickEventListener([this](Widget*) { open(); });
}

void ZUBPages::ZUBPageNode::addSolvedMark(int i, int64_t millis, float w, float b) {
    // A white tick on a green disc in the top-right corner, the time left of it.
    const float r = 0.11f * b;
    const Vec2 c(w - 1.6f * r, b - 1.6f * r);
    auto mark = DrawNode::create(std::max(2.f, r / 4));
    mark->drawDot(c, r, Color4F(0.2f, 0.62f, 0.25f, 1));
    // The two strokes share their low point, at -0.12 and -0.4 of the radius from the centre: the
    // short one runs down to it, the long one up from it to the right.
    mark->drawSegment(c + Vec2(-0.5f * r, 0), c + Vec2(-0.12f * r, -0.4f * r), r / 6, kWhite);
    mark->drawSegment(c + Vec2(-0.12f * r, -0.4f * r), c + Vec2(0.52f * r, 0.42f * r), r / 6,
                      kWhite);
    mark->setTag(kSolvedMarkBase + i);
    addChild(std::move(mark));
    auto label = Label::createWithTTF(SolvingTimes::clockText(millis), kFont, 1.3f * r);
    label->setColor(ScreenTheme::readableOn(to3B(ScreenTheme::palette(game_.options()).rowFill)));
    // Anchored at its right end, so a longer time grows to the left and never into the disc, whose
    // edge is 0.6 radius away.
    label->setAnchorPoint(Vec2(1, 0.5f));
    label->setPosition(c.x - 1.6f * r, c.y);
    addChild(std::move(label));
}

void ZUBPages::ZUBPageNode::addPicture(const JCData& page, int u, float b, int buttonSize) {
    auto picture = DrawNode::create();
    const float uf = static_cast<float>(u);
    const float pw = static_cast<float>(page.width) * uf;
    const float ph = static_cast<float>(page.height) * uf;
    const float height = static_cast<float>(page.height);
    picture->drawSolidRect(Vec2(0, 0), Vec2(pw, ph),
                           ScreenTheme::palette(game_.options()).pictureBack);
    // 48 is the first button size with a unit of 2. Below it a cell is at most one pixel wide
    // before scaling and is drawn as a dot.
    const bool squares = buttonSize > 47;
    for (uint64_t x = 0; x < page.width; ++x) {
        for (uint64_t y = 0; y < page.height; ++y) {
            const int32_t c = page.getField(x, y);
            // Cells without a colour are skipped, and the back rectangle shows through.
            if (c <= 0) {
                continue;
            }
            const Color4F colour = pageColor(page, c);
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            if (squares) {
                // The page counts rows from the top while the node's y grows upwards: on a page 10
                // high, row 0 spans from 10 units down to 9.
                picture->drawSolidRect(Vec2(uf * fx, uf * (height - fy)),
                                       Vec2(uf * (fx + 1), uf * (height - fy - 1)), colour);
            } else {
                // A dot as wide as its cell, in the middle of the cell.
                picture->drawDot(Vec2(uf * (fx + 0.5f), uf * (height - fy - 0.5f)), uf / 2, colour);
            }
        }
    }
    // The picture fills most of the square: a small page is enlarged by a whole factor, so
    // that its cells stay even, and a page too large is shown smaller, so that it never
    // covers the texts.
    const float side = std::max(pw, ph);
    const float room = b * kPictureShare;
    // For b = 232 the room is 203. A page of 30 x 20 with u = 2 measures 60 x 40; 203 / 60 is
    // 3.38, so the factor is 3 and the picture of 180 x 120 goes to (26, 56). A page 150 wide
    // measures 300 and is shrunk by 203 / 300, about 0.68. A page without size keeps 1, which
    // avoids a division by zero.
    float scale = 1;
    if (side > room) {
        scale = room / side;
    } else if (side > 0) {
        scale = std::floor(room / side);
    }
    picture->setScale(scale);
    picture->setPosition((b - pw * scale) / 2, (b - ph * scale) / 2);
    picture_ = addChild(std::move(picture));
}

void ZUBPages::ZUBPageNode::background() {
    // The node is made once and cleared on later calls, so drawing again does not pile up nodes.
    // Its order of -1 keeps it behind the row's other children.
    if (back_ == nullptr) {
        back_ = addChild(DrawNode::create(), -1);
    }
    back_->clear();
    const Size& cs = getContentSize();
    const float w = cs.width, b = cs.height;
    // The side of a star or square, 16 layout units: 32 when b is 232.
    const float d = 16 * b / 116;
    back_->drawSolidRect(Vec2(0, b - 1), Vec2(w, 1), ScreenTheme::palette(game_.options()).rowFill);
    back_->drawRect(Vec2(0, b + 1), Vec2(w, 1), kLightGreen);
    for (int j = 0; j < difficulty; ++j) {
        Vec2 star[10], shadow[10];
        for (int k = 0; k < 10; ++k) {
            // kStar has y pointing down, hence the subtraction. Star j fills the slot from b + j *
            // d, and its shadow lies one layout unit to the right and up, drawn first so that the
            // star covers it.
            star[k] = Vec2(b + (kStar[k][0] + static_cast<float>(j)) * d, b / 2 - kStar[k][1] * d);
            shadow[k] = Vec2(star[k].x + b / 116, star[k].y + b / 116);
        }
        back_->drawSolidPoly(shadow, 10, kLightGreen);
        back_->drawSolidPoly(star, 10, kWhite);
    }
    // A page of a single colour needs no legend.
    if (colors.size() > 1) {
        const bool symbols = ColorSymbols::enabled(game_.options());
        for (size_t k = 0; k < colors.size(); ++k) {
            // One slot stays free after the stars: with a difficulty of 3 they take slots 0 to 2,
            // and the first colour goes to slot 4.
            const float x = b + static_cast<float>(difficulty + static_cast<int>(k) + 1) * d;
            back_->drawSolidRect(Vec2(x, b / 2), Vec2(x + d, b / 2 - d), colors[k]);
            back_->drawRect(Vec2(x, b / 2), Vec2(x + d, b / 2 - d), kLightGreen);
            if (symbols) {
                // k + 1 gives back the page's colour number, since `colors` starts at colour 1.
                ColorSymbols::draw(back_, Vec2(x + d / 2, b / 2 - d / 2), 0.6f * d,
                                   static_cast<int>(k) + 1,
                                   Color4F::from(ScreenTheme::readableOn(to3B(colors[k]))));
            }
        }
    }
    for (size_t k = 0; k < pointStates.size(); ++k) {
        const float x = b + static_cast<float>(k) * d;
        // A quarter of a square below the stars: for b = 232 those reach from 116 down to 84, and
        // the contest cells from 76 down to 44.
        const float y = b / 2 - 5 * d / 4;
        back_->drawSolidRect(Vec2(x, y), Vec2(x + d, y - d), pointStates[k] < 1 ? kWhite : kBlack);
        back_->drawRect(Vec2(x, y), Vec2(x + d, y - d), kLightGreen);
    }
}

void ZUBPages::ZUBPageNode::editBoxReturn(EditBox* box) {
    // The tag is the base plus the page index, so 6002 means index 2. A smaller tag is turned away
    // before the subtraction, whose negative result would wrap in the unsigned index.
    if (box == nullptr || box->getTag() < kAnswerTagBase) {
        return;
    }
    JCNumber& number = game_.issue();
    const size_t index = static_cast<size_t>(box->getTag() - kAnswerTagBase);
    if (index >= number.pages.size()) {
        return;
    }
    const std::string& templ = number.pages[index].name;
    // Text the site's code page lacks is refused, and the answer kept as it was.
    if (!Usual::fits1251(box->getText())) {
        MessageBox::show(kUnsendableAnswer, kRefusalTitle);
        box->setText(AnswerTemplate::shown(number.pages[index].answer));
        return;
    }
    // The box shows a free position as "?": one left there is still free.
    AnswerTemplate::Checked checked =
        AnswerTemplate::check(templ, AnswerTemplate::unshown(templ, box->getText()));
    // A mismatch is reported but does not end the method: the answer that the check returned is
    // stored, and the box then shows that answer instead of the typed text.
    if (checked.mismatch) {
        MessageBox::show("Ответ не совпадает с шаблоном!", kRefusalTitle);
    }
    OpenGame::tell(number.setPageAnswer(static_cast<unsigned>(index), checked.answer));
    box->setText(AnswerTemplate::shown(checked.answer));
}

void ZUBPages::ZUBPageNode::open() {
    // The list lies somewhere up the parent chain. Its scroll position is stored before the puzzle
    // screen is shown, for createControls to restore when it builds the list again.
    for (Node* n = getParent(); n != nullptr; n = n->getParent()) {
        if (auto* list = dynamic_cast<ZUBScrollView*>(n)) {
            list->storeScrollPosition();
            break;
        }
    }
    game_.selectPage(index_);
    ScreenFactories::showPuzzleScreen(index_);
}
