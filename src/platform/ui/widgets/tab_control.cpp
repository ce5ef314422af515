/*
 * Keeps a list of header and container pairs and shows the container of one selected pair. Both
 * nodes of a pair are added as children of the control, and the list holds plain pointers to them.
 * A tap on a header or setSelectTab() leads to select(), which switches the headers and
 * containers, lays everything out and then calls the listener. Each setter that affects geometry
 * ends in relayout(), the one place where headers and containers get their position and size.
 */
#include "platform/ui/widgets/tab_control.h"

#include <algorithm>

#include "platform/base/json_writer.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/draw/sprite.h"

namespace {
constexpr int kHeaderZ = 10;
constexpr int kSelectedHeaderZ = 11;
}  // namespace

TabHeader::TabHeader() {
    setTouchEnabled(true);
}

TabHeader::~TabHeader() = default;

std::unique_ptr<TabHeader> TabHeader::create(const std::string& title,
                                             const std::string& background,
                                             const std::string& backgroundSelected) {
    auto bg = Scale9Sprite::create(background);
    if (!bg) {
        return nullptr;
    }
    auto h = std::make_unique<TabHeader>();
    auto sel = backgroundSelected.empty() ? nullptr : Scale9Sprite::create(backgroundSelected);
    // The picture's own size is read before the sprite is moved into the header; it is the
    // header's size until a TabControl lays it out. setContentSize() comes after both addChild
    // calls so that it stretches both pictures.
    Size size = bg->getOriginalSize();
    bg->setAnchorPoint(Vec2(0, 0));
    h->background_ = h->addChild(std::move(bg), 0);
    if (sel) {
        sel->setAnchorPoint(Vec2(0, 0));
        h->selectedBackground_ = h->addChild(std::move(sel), 0);
    }
    h->setTitleText(title);
    h->setContentSize(size);
    h->setSelected(false);
    return h;
}

void TabHeader::setContentSize(const Size& s) {
    Widget::setContentSize(s);
    for (Scale9Sprite* p : {background_, selectedBackground_}) {
        if (p) {
            p->setContentSize(s);
        }
    }
    layoutTitle();
}

void TabHeader::layoutTitle() {
    const Size& cs = getContentSize();
    Label* title = getTitleLabel();
    title->setDimensions(cs.width, cs.height);
    title->setAlignment(TextHAlign::Center, TextVAlign::Center);
    title->setPosition(cs.width / 2, cs.height / 2);
}

void TabHeader::setSelected(bool on) {
    selected_ = on;
    if (background_) {
        // Without a selected picture the normal one stays visible in both states.
        background_->setVisible(!on || !selectedBackground_);
    }
    if (selectedBackground_) {
        selectedBackground_->setVisible(on);
    }
}

void TabHeader::setTitleColor(const Color4B& c) {
    getTitleLabel()->setTextColor(c);
    getTitleLabel()->setOpacity(c.a);
}

void TabHeader::describe(JsonWriter& out) const {
    out.field("text", getTitleText());
    out.field("selected", selected_);
}

TabControl::TabControl() = default;

TabControl::~TabControl() = default;

void TabControl::setHeaderHeight(float h) {
    headerHeight_ = h;
    relayout();
}

void TabControl::setHeaderWidth(float w) {
    headerWidth_ = w;
    relayout();
}

void TabControl::setHeaderSelectedZoom(float zoom) {
    zoom_ = zoom;
    relayout();
}

void TabControl::setHeaderDockPlace(Dock dock) {
    dock_ = dock;
    relayout();
}

void TabControl::setContentSize(const Size& s) {
    Widget::setContentSize(s);
    relayout();
}

// Inserting selects nothing: selected_ stays -1 even for the first tab, and its container stays
// hidden until select() runs.
void TabControl::insertTab(int index, std::unique_ptr<TabHeader> header,
                           std::unique_ptr<Layout> container) {
    if (!header) {
        return;
    }
    // With 3 tabs, index 9 becomes 3 (append) and -1 becomes 0.
    index = std::clamp(index, 0, getTabCount());
    if (!container) {
        container = Layout::create();
    }
    Tab tab{addChild(std::move(header), kHeaderZ), addChild(std::move(container), 0)};
    tab.container->setVisible(false);
    tabs_.insert(tabs_.begin() + index, tab);
    // The same tab stays selected: with tab 2 selected, an insertion at 1 moves it to 3. The
    // listener is not told, and a selection of -1 is below any clamped index.
    if (selected_ >= index) {
        ++selected_;
    }
    TabHeader* h = tab.header;
    // The header is looked up at tap time, as its index shifts when tabs are inserted before it.
    h->addClickEventListener([this, h](Widget*) {
        for (int i = 0; i < getTabCount(); ++i) {
            if (tabs_[static_cast<size_t>(i)].header == h) {
                select(i, false);
                return;
            }
        }
    });
    relayout();
}

void TabControl::setSelectTab(int index) {
    select(index, true);
}

void TabControl::select(int index, bool always) {
    if (index < 0 || index >= getTabCount()) {
        return;
    }
    if (index == selected_ && !always) {
        return;
    }
    // Set before relayout(), which reads it for zoom and z-order; the listener comes last and so
    // sees the finished state.
    selected_ = index;
    for (int i = 0; i < getTabCount(); ++i) {
        const Tab& t = tabs_[static_cast<size_t>(i)];
        t.header->setSelected(i == index);
        t.container->setVisible(i == index);
    }
    relayout();
    if (callback_) {
        callback_(index, EventType::SelectChanged);
    }
}

TabHeader* TabControl::getTabHeader(int index) const {
    return index >= 0 && index < getTabCount() ? tabs_[static_cast<size_t>(index)].header : nullptr;
}

Layout* TabControl::getTabContainer(int index) const {
    return index >= 0 && index < getTabCount() ? tabs_[static_cast<size_t>(index)].container
                                               : nullptr;
}

// y points up. With the default 50x20 headers docked on top of a 300x200 control, the containers
// get 300x180 at (0, 0) and header 2 is centred at (50 * 2.5, 190) = (125, 190). Docked left, the
// headers run down from the top: centres at y 190, 170, 150.
void TabControl::relayout() {
    const Size& cs = getContentSize();
    bool horizontal = dock_ == Dock::Top || dock_ == Dock::Bottom;
    Rect area;  // where the containers go
    switch (dock_) {
        case Dock::Top:
            area = Rect(0, 0, cs.width, cs.height - headerHeight_);
            break;
        case Dock::Bottom:
            area = Rect(0, headerHeight_, cs.width, cs.height - headerHeight_);
            break;
        case Dock::Left:
            area = Rect(headerWidth_, 0, cs.width - headerWidth_, cs.height);
            break;
        case Dock::Right:
            area = Rect(0, 0, cs.width - headerWidth_, cs.height);
            break;
    }
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const Tab& t = tabs_[i];
        float k = static_cast<float>(i);
        Vec2 centre;
        if (horizontal) {
            float y = dock_ == Dock::Top ? cs.height - headerHeight_ / 2 : headerHeight_ / 2;
            centre = Vec2(headerWidth_ * (k + 0.5f), y);
        } else {
            float x = dock_ == Dock::Left ? headerWidth_ / 2 : cs.width - headerWidth_ / 2;
            centre = Vec2(x, cs.height - headerHeight_ * (k + 0.5f));
        }
        t.header->setAnchorPoint(Vec2(0.5f, 0.5f));
        t.header->setContentSize(Size(headerWidth_, headerHeight_));
        t.header->setPosition(centre);
        bool on = static_cast<int>(i) == selected_;
        // Scaled about its centre, a zoomed header (zoom 0.2 gives 1.2 times the size) overlaps
        // its neighbours, hence the higher z-order.
        t.header->setScale(on ? 1 + zoom_ : 1);
        t.header->setLocalZOrder(on ? kSelectedHeaderZ : kHeaderZ);
        t.container->setAnchorPoint(Vec2(0, 0));
        t.container->setPosition(area.origin);
        t.container->setContentSize(area.size);
    }
}

void TabControl::describe(JsonWriter& out) const {
    out.field("selected", selected_);
}
