#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/widgets/layout.h"
#include "platform/ui/widgets/titled_widget.h"

class Scale9Sprite;

// The header of one tab: a stretched picture (another while its tab is selected) and a title.
class TabHeader : public TitledWidget {
  public:
    TabHeader();
    ~TabHeader() override;
    // Null when the normal picture cannot be read; a missing selected picture falls back to
    // the normal one.
    static std::unique_ptr<TabHeader> create(const std::string& title,
                                             const std::string& background,
                                             const std::string& backgroundSelected);

    void setTitleColor(const Color4B& c);
    bool isSelected() const { return selected_; }

    void setContentSize(const Size& s) override;
    const char* typeName() const override { return "TabHeader"; }
    void describe(JsonWriter& out) const override;

  protected:
    void layoutTitle() override;

  private:
    friend class TabControl;
    void setSelected(bool on);

    Scale9Sprite* background_ = nullptr;
    Scale9Sprite* selectedBackground_ = nullptr;
    bool selected_ = false;
};

// Tabs: a row (or column) of headers docked at one edge and, over the rest of the control,
// the container of the selected tab. A tap on another header selects its tab.
class TabControl : public Widget {
  public:
    enum class Dock { Top, Bottom, Left, Right };
    enum class EventType { SelectChanged };
    using Callback = std::function<void(int index, EventType)>;

    TabControl();
    ~TabControl() override;
    static std::unique_ptr<TabControl> create() { return std::make_unique<TabControl>(); }

    void setHeaderHeight(float h);
    void setHeaderWidth(float w);
    // The selected header is drawn larger by this part of its size (0: not at all).
    void setHeaderSelectedZoom(float zoom);
    void setHeaderDockPlace(Dock dock);

    // Inserts a tab at `index` (clamped to the tab count). A null container gets an empty one.
    void insertTab(int index, std::unique_ptr<TabHeader> header, std::unique_ptr<Layout> container);
    // Selects the tab and tells the listener, also when it was selected already (callers use
    // it to have the tab's content made again). Out-of-range indexes are ignored.
    void setSelectTab(int index);
    int getSelectedTabIndex() const { return selected_; }
    int getTabCount() const { return static_cast<int>(tabs_.size()); }
    TabHeader* getTabHeader(int index) const;
    Layout* getTabContainer(int index) const;
    void setTabChangedEventListener(Callback fn) { callback_ = std::move(fn); }

    void setContentSize(const Size& s) override;
    const char* typeName() const override { return "TabControl"; }
    void describe(JsonWriter& out) const override;

  private:
    struct Tab {
        TabHeader* header;
        Layout* container;
    };
    void relayout();
    void select(int index, bool always);

    std::vector<Tab> tabs_;
    float headerHeight_ = 20;
    float headerWidth_ = 50;
    float zoom_ = 0;
    Dock dock_ = Dock::Top;
    int selected_ = -1;
    Callback callback_;
};
