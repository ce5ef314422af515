#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/message_box.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/draw_node.h"
#include "screen/zub_canvas_hud_layer.h"
#include "screen/zub_canvas_jc.h"
#include "screen/zub_drawing.h"
#include "support/screen_fixture.h"
#include "support/xml_issue.h"

// A puzzle screen on a small page built in the test: the issue is an XML document of pages
// read into the open game's issue; message boxes are collected instead of shown.
class CanvasTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        previous = MessageBox::setHandler(
            [this](const std::string& text, const std::string&) { messages.push_back(text); });
    }
    void TearDown() override {
        MessageBox::setHandler(previous);
        ShellTest::TearDown();
    }

    // One page: `rows` are the answer's rows from the top, '0' empty, '1'... colours.
    static std::string pageXml(const std::vector<std::string>& rows, int colours,
                               const std::string& colourTable, const std::string& extra = "",
                               bool helpful = false) {
        std::string grid;
        for (const auto& r : rows) {
            grid += r;
        }
        return "<page usedcolcount=\"" + std::to_string(colours) + "\" usedcolors=\"" +
               colourTable + "\" helpful=\"" + (helpful ? "1" : "0") + "\" sizex=\"" +
               std::to_string(rows.empty() ? 0 : rows[0].size()) + "\" sizey=\"" +
               std::to_string(rows.size()) + "\">" + extra + grid + "</page>";
    }
    // Reads the pages into the open issue; the first is current.
    void loadPages(const std::vector<std::string>& pages) {
        std::string bytes = test_support::xmlIssueContent(pages);
        ASSERT_EQ(issue().loadInflated(bytes.data(), bytes.size()), 0);
    }
    // The puzzle screen of the current page, running.
    void openScreen() {
        auto s = ZUBCanvasHudLayer::scene(game(), taps);
        ASSERT_NE(s, nullptr);
        Scene* raw = s.get();
        director->replaceScene(std::move(s));
        director->step(0);
        for (const auto& c : raw->getChildren()) {
            if (auto* h = dynamic_cast<ZUBCanvasHudLayer*>(c.get())) {
                hud = h;
            }
        }
        ASSERT_NE(hud, nullptr);
        // A nonogram's canvas; null for the linked-number and X3 canvases.
        canvas = dynamic_cast<ZUBCanvasJC*>(hud->getCanvas());
    }
    JCData& page() { return *game().page(); }

    // The world point at the centre of cell (x, y).
    Vec2 cellPoint(float x, float y) const {
        const float s = canvas->drawing()._scale;
        return canvas->convertToWorldSpace(Vec2((x + 0.5f) * s, -(y + 0.5f) * s));
    }
    static Touch touchAt(Vec2 p, Vec2 previous, int id = 0) {
        Touch t;
        t.id = id;
        t.location = p;
        t.previousLocation = previous;
        t.startLocation = previous;
        return t;
    }
    // One finger from cell a to cell b, one move per cell step.
    void stroke(Vec2 a, Vec2 b, bool lift = true) {
        Vec2 from = cellPoint(a.x, a.y), to = cellPoint(b.x, b.y);
        director->touchesBegan({touchAt(from, from)});
        director->step(1.f / 30);
        director->touchesMoved({touchAt(to, from)});
        director->step(1.f / 30);
        if (lift) {
            director->touchesEnded({touchAt(to, to)});
            director->step(1.f / 30);
        }
    }
    std::string rowText(int y) {
        std::string s;
        for (uint64_t x = 0; x < page().width; ++x) {
            int v = page().getField(x, static_cast<uint64_t>(y));
            s += v == 0 ? '.' : v < 0 ? 'x' : static_cast<char>('0' + v);
        }
        return s;
    }

    MessageBox::Handler previous;
    std::vector<std::string> messages;
    ZUBCanvasHudLayer::TapMemory taps;  // the memory of taps the puzzle screens of a run share
    ZUBCanvasHudLayer* hud = nullptr;
    ZUBCanvasJC* canvas = nullptr;
};
