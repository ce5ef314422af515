#pragma once
#include "platform/ui/core/node.h"
#include "platform/ui/widgets/list_view.h"

class ContestSender;
class LibraryContext;
class OpenGame;
class TabControl;
class ZUBScrollView;

// The layer of the main screen: the tab control with the four tabs (pages of the open issue,
// issues on the phone, the site catalog, options), each a ZUBScrollView tagged 2000 + index.
// The back key ends the app (while an edit box is being edited it only ends the editing); a
// new window size or a change of the theme builds the tabs again. The pages and the issue lists
// are those of `game`; the issue lists are those of `library`, the entries go through `sender`.
class ZUBMainHudLayer : public Node, public ScrollViewDelegate {
  public:
    static constexpr int kTabTagBase = 2000;
    static constexpr int kOptionsBaseTag = 6000;

    // Window size in pixels the tabs were built for.
    Size winSize;

    ZUBMainHudLayer(OpenGame& game, LibraryContext& library, ContestSender& sender);
    ~ZUBMainHudLayer() override;
    // Builds the tabs for the window and listens for the back key; false when a tab could
    // not be made (a picture is missing).
    bool init();
    void createTabs(Size size);
    // Checks the window size every frame.
    void update(float dt) override;

    TabControl* getTabControl() const { return tabs_; }
    // The view of tab i, or null.
    ZUBScrollView* getTabView(int index) const;

    void scrollViewDidScroll(ListView* /*view*/) override {}
    void scrollViewDidZoom(ListView* /*view*/) override {}

    const char* typeName() const override { return "ZUBMainHudLayer"; }

  private:
    OpenGame& game_;
    LibraryContext& library_;
    ContestSender& sender_;
    TabControl* tabs_ = nullptr;
    bool dark_ = false;  // the theme the tabs were built in
};
