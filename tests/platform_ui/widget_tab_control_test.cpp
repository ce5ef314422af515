/*
 * Checks a tab control through the real touch path and its public calls. The fixture builds a
 * fresh control in the running scene for each test, and a listener records the index of every
 * reported selection, so tests can compare the order and number of reports as well as the final
 * state. Layout, selection and the text dump of the scene are then read back from that control.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/core/director.h"
#include "platform/ui/core/scene_dump.h"
#include "platform/ui/widgets/tab_control.h"
#include "ui_fixture.h"

namespace {

// Three tabs in a 300 x 200 window, headers 100 x 30 docked at the bottom.
class TabControlTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        director->setWinSizeInPixels(Size(300, 200));
        auto t = TabControl::create();
        t->setContentSize(Size(300, 200));
        t->setHeaderHeight(30);
        t->setHeaderWidth(100);
        t->setHeaderDockPlace(TabControl::Dock::Bottom);
        // The centre of the window: the control covers it exactly, so positions inside the control
        // equal world points and can be tapped directly.
        t->setPosition(150, 100);
        tabs = scene->addChild(std::move(t));
        for (const char* title : {"Один", "Два", "Три"}) {
            auto h = TabHeader::create(title, "64_back.png", "64_back_h.png");
            ASSERT_NE(h, nullptr);
            // The current count as index appends. No container is passed, yet the layout test
            // expects one for each tab.
            tabs->insertTab(tabs->getTabCount(), std::move(h), nullptr);
        }
        // Set after the tabs are in, so nothing reported during insertion reaches the events.
        tabs->setTabChangedEventListener(
            [this](int i, TabControl::EventType) { events.push_back(i); });
    }
    TabControl* tabs = nullptr;
    std::vector<int> events;
};

TEST_F(TabControlTest, HeadersLieAlongTheDockedEdgeAndContainersAboveThem) {
    for (int i = 0; i < 3; ++i) {
        Rect r = tabs->getTabHeader(i)->getBoundingBox();
        EXPECT_EQ(r, Rect(100.f * i, 0, 100, 30)) << i;
        EXPECT_EQ(tabs->getTabContainer(i)->getBoundingBox(), Rect(0, 30, 300, 170));
    }
    // Moving the dock must lay out existing tabs at once, without a frame: headers start at 200 -
    // 30 = 170 and containers drop to 0.
    tabs->setHeaderDockPlace(TabControl::Dock::Top);
    EXPECT_EQ(tabs->getTabHeader(1)->getBoundingBox(), Rect(100, 170, 100, 30));
    EXPECT_EQ(tabs->getTabContainer(1)->getBoundingBox(), Rect(0, 0, 300, 170));
}

TEST_F(TabControlTest, TappingAHeaderSelectsItsTabOnce) {
    tabs->setSelectTab(0);
    EXPECT_EQ(events, std::vector<int>{0});
    // Inside the third header, which spans x 200 to 300 and y 0 to 30.
    tap(Vec2(250, 15));
    EXPECT_EQ(tabs->getSelectedTabIndex(), 2);
    EXPECT_EQ(events, (std::vector<int>{0, 2}));
    EXPECT_TRUE(tabs->getTabHeader(2)->isSelected());
    EXPECT_FALSE(tabs->getTabHeader(0)->isSelected());
    EXPECT_TRUE(tabs->getTabContainer(2)->isVisible());
    EXPECT_FALSE(tabs->getTabContainer(0)->isVisible());
    // Tapping the selected header changes nothing; selecting it by program tells again.
    tap(Vec2(250, 15));
    EXPECT_EQ(events.size(), 2u);
    tabs->setSelectTab(2);
    EXPECT_EQ(events, (std::vector<int>{0, 2, 2}));
    // Taps above the headers and bad indexes select nothing.
    tap(Vec2(50, 100));
    tabs->setSelectTab(7);
    tabs->setSelectTab(-1);
    EXPECT_EQ(tabs->getSelectedTabIndex(), 2);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(TabControlTest, SelectedHeaderZoomAndDump) {
    // The zoom is added to a scale of 1, so 0.1 gives 1.1 for the selected header alone.
    tabs->setHeaderSelectedZoom(0.1f);
    tabs->setSelectTab(1);
    EXPECT_FLOAT_EQ(tabs->getTabHeader(1)->getScale(), 1.1f);
    EXPECT_FLOAT_EQ(tabs->getTabHeader(0)->getScale(), 1.0f);
    std::string dump = dumpScene(*director);
    // The dump measures y from the top: an unscaled header at the bottom starts at 200 - 30 = 170.
    EXPECT_NE(dump.find("\"type\":\"TabHeader\",\"tag\":-1,\"depth\":2,\"x\":0,\"y\":170"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("\"text\":\"Два\",\"selected\":true"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"text\":\"Один\",\"selected\":false"), std::string::npos);
}

}  // namespace
