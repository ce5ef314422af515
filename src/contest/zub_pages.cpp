/*
 * Builds the page list and starts the sending of the contest entry. createControls loads the saved
 * solutions, then adds an optional progress line, one row per page and the send button, in that
 * order; firstRow_ records whether the progress line shifts the rows by one item. A tap on the
 * button builds the entry from the issue and the options and checks it, and only an entry that
 * passes goes to the shared sender. A problem in the profile takes the user to the options tab.
 */
#include "contest/zub_pages.h"

#include <algorithm>

#include "contest/contest_entry.h"
#include "contest/contest_sender.h"
#include "contest/zub_page_node.h"
#include "game/open_game.h"
#include "issue/solving_times.h"
#include "kit/screen_theme.h"
#include "kit/standard_buttons.h"
#include "platform/base/message_box.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/widgets/button.h"
#include "platform/ui/widgets/tab_control.h"
#include "settings/jc_options.h"

namespace {

const char* const kFont = "fonts/arial.ttf";

}  // namespace

void ZUBPages::createControls() {
    removeAllItems();
    // Reset together with the items: only addSummary sets it to 1, and a value left from an
    // earlier build would make getRow look one item too far.
    firstRow_ = 0;
    JCNumber& number = game_.issue();
    // Loaded before any row is made, because the rows read the answers, the filled cells and the
    // solving times.
    OpenGame::tell(game_.loadSolutions(game_.options().is(OptionKeys::kCurType)));
    if (number.pages.empty()) {
        return;
    }
    tellLongAnswers(number);
    addSummary();
    for (size_t i = 0; i < number.pages.size(); ++i) {
        auto row = ZUBPageNode::create(game_);
        row->initPage(static_cast<int>(i));
        addControl(std::move(row), 0, 0);
    }
    const float s = static_cast<float>(game_.options().get(OptionKeys::kButtonSize));
    const float w = Director::getInstance()->getWinSizeInPixels().width;
    if (auto button = StandardButtons::create(kSendTitle, false, Size(w, s), "gbutton", "h",
                                              ScreenTheme::dark(game_.options()))) {
        button->addClickEventListener([this](Widget*) { sendDemandCallback(); });
        addControl(std::move(button), 0, 0);
    }
    // Left until every item is in place, so that the position applies to the whole list.
    restoreScrollPosition();
}

std::string ZUBPages::longAnswersMessage(const std::vector<int>& pages) {
    if (pages.empty()) {
        return {};
    }
    std::string list;
    for (int page : pages) {
        // Pages 2, 5 and 7 give "2, 5, 7": the separator goes before each number but the first.
        list += (list.empty() ? "" : ", ") + std::to_string(page);
    }
    const std::string most = std::to_string(JCData::kMaxAnswerChars);
    if (pages.size() == 1) {
        return "Ответ к странице " + list + " длиннее " + most +
               " знака: программа не может его сохранить и отправить.";
    }
    return "Ответы к страницам " + list + " длиннее " + most +
           " знака: программа не может их сохранить и отправить.";
}

void ZUBPages::tellLongAnswers(const JCNumber& number) {
    // Once per issue file in a run: the list is built again every time the tab is shown.
    const std::string text = longAnswersMessage(number.longAnswerPages());
    // The text is tested first because firstNotice records the path when asked. An issue with
    // nothing to tell is therefore not marked as told.
    if (!text.empty() && sender_.firstNotice(number.path)) {
        MessageBox::show(text, kLongAnswersTitle);
    }
}

std::string ZUBPages::solvedText(int solved, int pages) {
    return "Решено " + std::to_string(solved) + " из " + std::to_string(pages);
}

void ZUBPages::addSummary() {
    const SolvingTimes& times = game_.times();
    // Both must hold to leave the line out: with no page solved, 999 ms still shows nothing and
    // 1000 ms shows the line.
    if (times.solvedCount() == 0 && times.totalMillis() < 1000) {
        return;
    }
    const float s = static_cast<float>(game_.options().get(OptionKeys::kButtonSize));
    const float w = Director::getInstance()->getWinSizeInPixels().width;
    // The least height and the least font size both take over below a button size of 40, where 0.6
    // * 40 = 24 and 0.3 * 40 = 12.
    const float h = std::max(24.f, 0.6f * s);
    auto line = std::make_unique<Widget>();
    line->setContentSize(Size(w, h));
    line->setTag(kSummaryTag);
    const float font = std::max(12.f, 0.3f * s);
    const float margin = 0.25f * s;
    auto solved = Label::createWithTTF(
        solvedText(times.solvedCount(), static_cast<int>(times.size())), kFont, font);
    solved->setColor(Color3B{255, 255, 255});
    solved->setAnchorPoint(Vec2(0, 0.5f));
    solved->setPosition(margin, h / 2);
    line->addChild(std::move(solved));
    auto total = Label::createWithTTF("Общее время " + SolvingTimes::clockText(times.totalMillis()),
                                      kFont, font);
    total->setColor(Color3B{255, 255, 255});
    total->setOpacity(220);
    total->setAnchorPoint(Vec2(1, 0.5f));
    total->setPosition(w - margin, h / 2);
    line->addChild(std::move(total));
    addControl(std::move(line), 0, 0);
    // The line is now item 0, so the row of page 0 is item 1.
    firstRow_ = 1;
}

ZUBPages::ZUBPageNode* ZUBPages::getRow(int index) const {
    // With the progress line in place, index 2 is item 3. A negative index is caught before the
    // cast, and the row is then sought by its tag inside the item, so the send button's item does
    // not pass for a row.
    Widget* item = index < 0 ? nullptr : getItem(static_cast<size_t>(index) + firstRow_);
    if (index < 0 || item == nullptr) {
        return nullptr;
    }
    return dynamic_cast<ZUBPageNode*>(item->getChildByTag(kRowTagBase + index));
}

void ZUBPages::sendDemandCallback() {
    // Tested before the entry is built, so a tap during sending brings up no message and does not
    // switch tabs. ContestSender::send would refuse the entry as well.
    if (sender_.isSending()) {
        return;
    }
    ContestEntry entry;
    if (!ContestEntry::build(game_.issue(), game_.options(), entry)) {
        // The tab is switched first, and then the message says what to fill in there.
        showOptions();
        MessageBox::show(kProfileMessage, ContestSender::kTitle);
        return;
    }
    // A text the site's code page cannot carry is not sent altered: the user puts it right.
    const std::string unsendable = ContestEntry::unsendableField(entry);
    if (!unsendable.empty()) {
        if (ContestEntry::isProfileField(unsendable)) {
            showOptions();
        }
        MessageBox::show(ContestEntry::unsendableMessage(unsendable), ContestSender::kTitle);
        return;
    }
    sender_.send(entry);
}

void ZUBPages::showOptions() {
    // Climbs to the nearest enclosing tab control; a list outside of one stays as it is.
    for (Node* n = getParent(); n != nullptr; n = n->getParent()) {
        if (auto* tabs = dynamic_cast<TabControl*>(n)) {
            tabs->setSelectTab(kOptionsTab);
            return;
        }
    }
}

void ZUBPages::callback(std::vector<char> data, std::string error, std::string /*filename*/) {
    ContestSender::showReply(data, error);
}
