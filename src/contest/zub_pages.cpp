#include "contest/zub_pages.h"

#include "contest/contest_entry.h"
#include "contest/contest_sender.h"
#include "contest/zub_page_node.h"
#include "game/open_game.h"
#include "kit/standard_buttons.h"
#include "platform/base/message_box.h"
#include "platform/ui/core/director.h"
#include "platform/ui/widgets/button.h"
#include "platform/ui/widgets/tab_control.h"
#include "settings/jc_options.h"

void ZUBPages::createControls() {
    removeAllItems();
    JCNumber& number = game_.issue();
    number.loadSol(JCOptions::instance().is("CurType"));
    if (number.pages.empty()) {
        return;
    }
    for (size_t i = 0; i < number.pages.size(); ++i) {
        auto row = ZUBPageNode::create(game_);
        row->initPage(static_cast<int>(i));
        addControl(std::move(row), 0, 0);
    }
    const float s = static_cast<float>(JCOptions::instance().get("ButtonSize"));
    const float w = Director::getInstance()->getWinSizeInPixels().width;
    if (auto button = StandardButtons::create(kSendTitle, false, Size(w, s), "gbutton", "h")) {
        button->addClickEventListener([this](Widget*) { sendDemandCallback(); });
        addControl(std::move(button), 0, 0);
    }
    restoreScrollPosition();
}

ZUBPages::ZUBPageNode* ZUBPages::getRow(int index) const {
    Widget* item = getItem(static_cast<size_t>(index));
    if (index < 0 || item == nullptr) {
        return nullptr;
    }
    return dynamic_cast<ZUBPageNode*>(item->getChildByTag(kRowTagBase + index));
}

void ZUBPages::sendDemandCallback() {
    ContestSender& sender = ContestSender::instance();
    if (sender.isSending()) {
        return;
    }
    ContestEntry entry;
    if (!ContestEntry::build(game_.issue(), JCOptions::instance(), entry)) {
        for (Node* n = getParent(); n != nullptr; n = n->getParent()) {
            if (auto* tabs = dynamic_cast<TabControl*>(n)) {
                tabs->setSelectTab(kOptionsTab);
                break;
            }
        }
        MessageBox::show(kProfileMessage, ContestSender::kTitle);
        return;
    }
    sender.send(entry);
}

void ZUBPages::callback(std::vector<char> data, std::string error, std::string /*filename*/) {
    ContestSender::showReply(data, error);
}
