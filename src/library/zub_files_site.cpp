/*
 * Fills the list with the issues the site offers and the phone lacks. createControls() shows a
 * loading text and asks for the catalog; callback() then parses the answer, leaves out what the
 * register has on disk and builds the rows, or shows an error text instead. Rows and text exclude
 * each other, so removeRows() takes both away.
 */
#include "library/zub_files_site.h"

#include "library/library_context.h"
#include "library/message_translate.h"
#include "library/site_catalog.h"
#include "library/zz_number_base.h"
#include "platform/base/clock.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/label.h"

void ZUBFilesSite::createControls() {
    // A failed answer leaves the tree empty, so the next showing asks again at once; a filled list
    // is kept up to and including its 60th second.
    if (root.children.empty() || PlatformClock::seconds() - lastListTime > kListLifetime) {
        createLabel(kLoadingText);
        queryAuth("price_list_auth.php", kCatalogRequest);
    }
}

void ZUBFilesSite::callback(std::vector<char> data, std::string error, std::string filename) {
    if (requestKind != kCatalogRequest) {
        ZUBFilesLayer::callback(std::move(data), std::move(error), std::move(filename));
        return;
    }
    lastListTime = PlatformClock::seconds();
    clearTree();
    if (!error.empty()) {
        createLabel(error);
        return;
    }
    const SiteCatalog catalog = SiteCatalog::parse(data);
    if (!catalog.errorCode.empty()) {
        createLabel(MessageTranslate::get(catalog.errorCode));
        // Tested on the code, as the label holds its translation. The label must exist by now,
        // since the hint is placed below it.
        if (catalog.errorCode == "NOT_AUTH") {
            showHint(kLoginHint, getLabel());
        }
        return;
    }
    zzNumberBase& base = library_.numbers();
    for (const SiteCatalog::Issue& issue : catalog.issues) {
        if (!base.isExistsOnDisk(static_cast<int64_t>(issue.numbers[2]))) {
            root.appendLeaf(issue.title, issue.date, issue.numbers);
        }
    }
    optimizeTree();
    updateTree();
}

void ZUBFilesSite::createLabel(const std::string& text) {
    removeRows();
    const float fontSize = static_cast<float>(rowSize * 3 / 4);
    const Size win = Director::getInstance()->getWinSizeInPixels();
    const float width = getContentSize().width > 0 ? getContentSize().width : win.width;
    auto label = Label::createWithTTF(text, "fonts/arial.ttf", fontSize, Size(width, 0),
                                      TextHAlign::Center, TextVAlign::Center);
    label->setColor(Color3B{255, 255, 255});
    label->setPosition(convertToNodeSpace(Vec2(win.width / 2, win.height / 2)));
    addChild(std::move(label), 1, kLabelTag);
}

Label* ZUBFilesSite::getLabel() const {
    return dynamic_cast<Label*>(getChildByTag(kLabelTag));
}

void ZUBFilesSite::removeRows() {
    removeChildByTag(kLabelTag);
    ZUBFilesLayer::removeRows();
}
