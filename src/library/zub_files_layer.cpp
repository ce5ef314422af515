/*
 * Shows a tree of issues as a flat list of rows and turns touches on them into folding, opening,
 * deleting or downloading. updateTree() measures the scroll, drops the rows and has updateBranch()
 * make new ones with makeRow(). A row keeps a raw pointer to its node, so rows must be removed
 * before the tree's vectors change, as clearTree() does. A tapped issue goes through
 * customLeafItemSelected() to openNumber() or download(), while a held one brings the menu
 * answered in catchDialogResult(). Answers to the list's own requests reach callback().
 */
#include "library/zub_files_layer.h"

#include <algorithm>
#include <memory>

#include "build_settings.h"
#include "game/open_game.h"
#include "issue/jc_number.h"
#include "kit/screen_factories.h"
#include "kit/screen_theme.h"
#include "kit/standard_buttons.h"
#include "library/download_run.h"
#include "library/library_context.h"
#include "library/zz_number_base.h"
#include "platform/base/form_text.h"
#include "platform/base/message_box.h"
#include "platform/base/usual.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/draw/sprite.h"
#include "platform/ui/widgets/button.h"
#include "platform/ui/widgets/tab_control.h"
#include "settings/jc_options.h"

namespace {

const char* const kMenuKey = "showDelayedMenu";
const char* const kConnectionTitle = "Ошибка соединения";
const char* const kDownloadedTitle = "Номер загружен";
const char* const kDownloadedText = "Номер есть в списке «Номера».";

// Row pictures are icons on the left of a transparent band: only the band stretches with the
// title, and the icon is scaled as a whole to the row's height.
void keepIconShape(Button& button, float height) {
    for (const auto& child : button.getChildren()) {
        auto* sprite = dynamic_cast<Scale9Sprite*>(child.get());
        if (sprite == nullptr) {
            continue;
        }
        const Size o = sprite->getOriginalSize();
        if (o.width < 2 || o.height <= 0) {
            continue;
        }
        const float k = height / o.height;
        // The last pixel column alone may stretch. The content width is divided by k because
        // setScale() multiplies it back: a 64 pixel high image in a row 32 high gives k = 0.5, so
        // a 200 wide button needs 400 by 64, drawn as 200 by 32.
        sprite->setCapInsets(Rect(o.width - 1, 0, 1, o.height));
        sprite->setScale(k);
        sprite->setContentSize(Size(button.getContentSize().width / k, o.height));
    }
}

}  // namespace

// The position of a text is the button number that catchDialogResult() switches on, so both must
// change together; the null ends the list.
const char* const ZUBFilesLayer::kMenuButtons[5] = {"Открыть", "Удалить решение", "Удалить номер",
                                                    "Отмена", nullptr};

ZUBFilesLayer::ZUBFilesLayer(OpenGame& game, LibraryContext& library)
    : game_(game), library_(library), root(ZUBFilesListItem::makeRootItem()) {
    rowSize = game_.options().get(OptionKeys::kButtonSize) / 2;
}

ZUBFilesLayer::~ZUBFilesLayer() = default;

// --- rows

std::unique_ptr<Widget> ZUBFilesLayer::makeRow(ZUBFilesListItem& item) {
    const float r = static_cast<float>(rowSize);
    auto button = StandardButtons::create(" " + item.title, true, Size(0, r),
                                          item.getIcon(library_.numbers()), "h",
                                          ScreenTheme::dark(game_.options()));
    if (!button) {
        return nullptr;
    }
    button->setTitleColor(Color3B{255, 255, 255});
    keepIconShape(*button, r);
    // The listener keeps this address, so it holds only while no vector on the way to the node
    // grows or is sorted.
    ZUBFilesListItem* node = &item;
    button->addTouchEventListener(
        [this, node](Widget*, TouchEventType type) { onRowTouch(node, type); });
    auto box = HBox::create(Size(r, r));
    box->addChild(std::move(button));
    if (!item.isFolder()) {
        if (const std::string note = rowNote(item); !note.empty()) {
            // A box of its own size: the text is laid out only when its row is drawn, so that
            // a list of thousands of issues is built as fast as without the notes.
            const float font = std::max(kMinTextPixels, 0.45f * r);
            // The width is estimated from the letter count, plus two for the leading spaces: with
            // rows 40 high the font is 18, and 14 letters get 16 * 0.6 * 18 = 172.8 pixels.
            const unsigned letters = Usual::uStrlen(note);
            const Size noteBox(font * 0.6f * static_cast<float>(letters + 2), r);
            auto label = Label::createWithTTF("  " + note, "fonts/arial.ttf", font, noteBox,
                                              TextHAlign::Left, TextVAlign::Center);
            label->setColor(Color3B{220, 235, 220});
            box->addChild(std::move(label));
        }
    }
    return box;
}

void ZUBFilesLayer::updateBranch(std::vector<ZUBFilesListItem>& items, int depth) {
    for (ZUBFilesListItem& item : items) {
        addControl(makeRow(item), static_cast<float>(rowSize) * 0.0625f, depth);
        if (item.expanded) {
            updateBranch(item.children, depth + 1);
        }
    }
}

void ZUBFilesLayer::updateTree() {
    // These figures describe the old rows and must be read before removeRows() empties the list.
    // The row height is the inner height shared out among the rows, or 1 for an empty list, so
    // that nothing is divided by zero.
    const float innerHeight = getInnerContainerSize().height;
    const float y = getInnerContainerPosition().y;
    const float visible = getContentSize().height;
    const size_t before = getItems().size();
    const float rowHeight = before > 0 ? innerHeight / static_cast<float>(before) : 1;

    removeRows();
    // Each row appended would stack all rows before it again: stack them once at the end.
    holdLayout_ = true;
    updateBranch(root.children, 0);
    holdLayout_ = false;
    doLayout();

    // The pixels hidden above the window: at the top the container's y is visible - innerHeight,
    // which gives 0. With 1000 inner, 400 visible and y = -200 it is 400, or 10 rows of 40. If 30
    // rows stand there now, 20 of them do not fit, so the list jumps to 100 * 10 / 20 = 50
    // percent.
    const float above = innerHeight + y - visible;
    if (above > 0) {
        const float rows = static_cast<float>(getItems().size());
        const float span = rows - visible / rowHeight;
        const float percent = rows == 0 || span <= 0 ? 0 : 100 * (above / rowHeight) / span;
        jumpToPercentVertical(percent);
    }
}

void ZUBFilesLayer::doLayout() {
    if (!holdLayout_) {
        ZUBScrollView::doLayout();
    }
}

void ZUBFilesLayer::removeRows() {
    // Last row first, stacked once at the end: taking rows from the front would move all the
    // rows behind each one along, and stack them again, each time.
    const bool held = holdLayout_;
    holdLayout_ = true;
    for (size_t i = getItems().size(); i > 0; --i) {
        removeItem(i - 1);
    }
    // Restored, not cleared: a caller already holding the layout keeps it held, and the doLayout()
    // below then leaves the stacking to that caller.
    holdLayout_ = held;
    removeChildByTag(kHintTag);
    doLayout();
}

void ZUBFilesLayer::showHint(const std::string& text, const Node* above) {
    removeChildByTag(kHintTag);
    const float fontSize = std::max(kMinTextPixels, static_cast<float>(rowSize) * 0.6f);
    const Size win = Director::getInstance()->getWinSizeInPixels();
    const float width = getContentSize().width > 0 ? getContentSize().width : win.width;
    auto label = Label::createWithTTF(text, "fonts/arial.ttf", fontSize, Size(width * 0.9f, 0),
                                      TextHAlign::Center, TextVAlign::Top);
    label->setColor(Color3B{255, 255, 255});
    Vec2 at = convertToNodeSpace(Vec2(win.width / 2, win.height / 2));
    if (above != nullptr) {
        const Rect box = above->getBoundingBox();
        // Half a font size of air, then half the label's height down to its centre: below a box
        // ending at 300, a 24 pixel font and a 48 high label give 300 - 12 - 24 = 264.
        at.y = box.minY() - fontSize * 0.5f - label->getContentSize().height / 2;
    }
    label->setPosition(at);
    addChild(std::move(label), 1, kHintTag);
}

void ZUBFilesLayer::optimizeTree() {
    // Sorting moves nodes about, so this belongs between filling the tree and updateTree(), while
    // no row points into it.
    for (ZUBFilesListItem& series : root.children) {
        series.sortChildren();
    }
}

void ZUBFilesLayer::clearTree() {
    // The waiting menu and the pressed issue are dropped first, as both lead to nodes about to be
    // freed; menuItem is a copy and may stay.
    unschedule(kMenuKey);
    pressedItem = nullptr;
    // The rows point into the tree: they go with it.
    removeRows();
    root.children.clear();
}

// --- touches

void ZUBFilesLayer::onRowTouch(ZUBFilesListItem* item, TouchEventType type) {
    // This also swallows the release that ends a long press: the menu is up by then, and the issue
    // must not open under it.
    if (StandardDialog::isDialogShown()) {
        return;
    }
    switch (type) {
        case TouchEventType::Began:
            // A folder answers to the touch going down. updateTree() replaces the row that sent
            // this event, so nothing of that row may be used afterwards.
            if (!item->children.empty()) {
                item->toggle();
                updateTree();
                return;
            }
            pressedItem = item;
            if (library_.numbers().isExistsOnDisk(static_cast<int64_t>(item->numbers[2]))) {
                scheduleOnce([this](float) { showDelayedMenu(); }, kMenuDelay, kMenuKey);
            }
            return;
        case TouchEventType::Ended:
            if (item->children.empty()) {
                customLeafItemSelected(item);
            }
            // With this null, a menu still waiting for its delay finds no issue in
            // showDelayedMenu() and does not appear.
            pressedItem = nullptr;
            return;
        case TouchEventType::Canceled:
            pressedItem = nullptr;
            return;
        case TouchEventType::Moved:
            return;
    }
}

void ZUBFilesLayer::showDelayedMenu() {
    if (pressedItem == nullptr || StandardDialog::isDialogShown()) {
        return;
    }
    menuItem = *pressedItem;
    dialog.showDialog(this, kMenuDialog, kMenuText, kMenuButtons, game_.options());
}

void ZUBFilesLayer::catchDialogResult(int kind, int button) {
    if (kind != kMenuDialog) {
        return;
    }
    // The menu answers for the issue it was shown for, even when the tree was made again
    // meanwhile (the rows and pressedItem point into it).
    if (menuItem) {
        const ZUBFilesListItem item = *menuItem;
        const int64_t number = static_cast<int64_t>(item.numbers[2]);
        switch (button) {
            case 0: {
                ZUBFilesListItem open = item;
                customLeafItemSelected(&open);
                break;
            }
            case 1: {
                item.removeSolutionFiles();
                // The open issue still holds the deleted work in memory and would write it
                // back at its next save: read it again without its solutions.
                if (game_.isOpen(item.issueFile())) {
                    game_.open(item.issueFile());
                }
                break;
            }
            case 2: {
                library_.numbers().setDeleted(number);
                item.removeSolutionFiles();
                if (item.removeNumberFile()) {
                    game_.close();
                }
                // The tree still holds the deleted issue, so it is emptied whole. Without a tab
                // control to switch, updateTree() then has nothing to list.
                clearTree();
                if (TabControl* tabs = findTabControl()) {
                    tabs->setSelectTab(1);
                } else {
                    updateTree();
                }
                break;
            }
            default:
                break;
        }
    }
    // Cancel ends here as well. pressedItem can still be set, since onRowTouch() ignored the
    // release while the menu was shown.
    closeStandardDialog();
    menuItem.reset();
    pressedItem = nullptr;
}

// --- opening and downloading

void ZUBFilesLayer::customLeafItemSelected(ZUBFilesListItem* item) {
    // Folders carry the number 0, so they are neither opened nor downloaded.
    if (item == nullptr || item->numbers[2] == 0) {
        return;
    }
    const int64_t number = static_cast<int64_t>(item->numbers[2]);
    if (!library_.numbers().isExistsOnDisk(number)) {
        download({number});
        return;
    }
    // fileName is set for a file listed by its own name; otherwise the name is built from the
    // three numbers, as 12-34-567.
    openNumber(number, item->fileName.empty() ? item->getFilenameExt("") : item->fileName);
}

void ZUBFilesLayer::reportLoadResult(int result, const std::string& problem) {
    if (result == JCNumber::kUnreadable) {
        const std::string text = "Файл номера не читается!";
        MessageBox::show(problem.empty() ? text : text + "\n" + problem, "Ошибка чтения");
    } else if (result == JCNumber::kTooNew) {
        MessageBox::show("Для открытия этого номера нужно обновить программу!",
                         "Программа устарела");
    }
}

void ZUBFilesLayer::openNumber(int64_t number, const std::string& filename, JCNumber* read) {
    if (read != nullptr) {
        game_.open(*read, filename);
    } else if (const int result = game_.open(filename); result != JCNumber::kLoaded) {
        // Leaving here after a failed read keeps the last number and the shown tab as they were.
        reportLoadResult(result, game_.issue().loadProblem);
        return;
    }
    // ZUBFilesLocal unfolds its folders down to this number when it next builds its rows.
    game_.options().setInt(OptionKeys::kLastNumber, static_cast<int32_t>(number));
    if (TabControl* tabs = findTabControl()) {
        tabs->setSelectTab(0);
    } else {
        ScreenFactories::showMainScreen(0);
    }
}

TabControl* ZUBFilesLayer::findTabControl() const {
    for (Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* tabs = dynamic_cast<TabControl*>(node)) {
            return tabs;
        }
    }
    return nullptr;
}

std::string ZUBFilesLayer::authParams(JCOptions& options) {
    // The login and password are the user's own texts: a '&', '=', '+' or '%' in them must not
    // cut the form.
    return std::string("ext=znum&zz=") + build_settings::kAppToken +
           "&login=" + FormText::escape(options.getString(OptionKeys::kLogin)) +
           "&pass=" + FormText::escape(options.getString(OptionKeys::kPass));
}

void ZUBFilesLayer::query(const std::string& page, int kind, const std::string& params) {
    // callback() is not told which request it answers, so the kind is kept here. A second query
    // before the answer replaces it.
    requestKind = kind;
    httpCall.query(this, library_.site.of("auto/" + page), params);
}

void ZUBFilesLayer::queryAuth(const std::string& page, int kind) {
    query(page, kind, authParams(game_.options()));
}

bool ZUBFilesLayer::isDownloading() const {
    return DownloadRun::running(library_);
}

void ZUBFilesLayer::download(const std::vector<int64_t>& numbers) {
    if (numbers.empty()) {
        return;
    }
    if (!DownloadRun::start(library_, numbers, authParams(game_.options()))) {
        MessageBox::show(kAlreadyDownloadingText, kAlreadyDownloadingTitle);
    }
}

void ZUBFilesLayer::callback(std::vector<char> /*data*/, std::string error,
                             std::string /*filename*/) {
    // Success needs nothing here: the data is dropped, and a derived list that wants it overrides
    // this method.
    if (!error.empty()) {
        MessageBox::show(error, kConnectionTitle);
    }
}

namespace {

// Searches depth first and returns the first list found, the node itself included; `node` must not
// be null.
ZUBFilesLayer* findList(Node* node) {
    if (auto* list = dynamic_cast<ZUBFilesLayer*>(node)) {
        return list;
    }
    for (const auto& child : node->getChildren()) {
        if (ZUBFilesLayer* list = findList(child.get())) {
            return list;
        }
    }
    return nullptr;
}

}  // namespace

void ZUBFilesLayer::openDownloaded(int64_t number, const std::string& filename, JCNumber* read) {
    // The list is looked up in the running scene, not remembered from the start of the download,
    // because the one that asked may be gone by now.
    Director* director = Director::peek();
    Scene* scene = director != nullptr ? director->getRunningScene() : nullptr;
    ZUBFilesLayer* list = scene != nullptr ? findList(scene) : nullptr;
    if (list == nullptr) {
        // A puzzle page may be open: the issue is not swapped under it.
        MessageBox::show(kDownloadedText, kDownloadedTitle);
        return;
    }
    // onRowTouch() ignores touches while a dialog is shown, so an issue menu left open would keep
    // blocking the rows.
    list->closeStandardDialog();
    // The local tab sees the register's new version and is built anew when it is next shown.
    list->openNumber(number, filename, read);
}
