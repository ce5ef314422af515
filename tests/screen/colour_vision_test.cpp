// Readable clues, colour symbols, the dark theme on the puzzle screen and the legend of the
// clue marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "canvas_fixture.h"
#include "kit/color_symbols.h"
#include "kit/screen_theme.h"
#include "kit/standard_dialog.h"
#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "platform/ui/draw/image.h"
#include "platform/ui/draw/label.h"
#include "puzzle_import.h"
#include "screen/clue_legend.h"
#include "support/golden.h"

namespace {

namespace fs = std::filesystem;

// Every page of the demo issues' sources and of the public colour puzzles, prepared as an issue
// prepares them.
std::vector<JCData> allPages() {
    const fs::path data(KLETKA_TEST_DATA);
    const fs::path demo = data.parent_path().parent_path() / "resources" / "demo";
    std::vector<JCData> pages;
    for (const fs::path& dir :
         {demo / "puzzles", demo / "pages", data / "puzzles" / "color" / "number-loom",
          data / "puzzles" / "color" / "nonny", data / "puzzles" / "color" / "wolter-survey",
          data / "puzzles" / "color" / "pynogram"}) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".goal") {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::string error;
            EXPECT_TRUE(kimport::importSource(file.string(), pages, error))
                << file << ": " << error;
        }
    }
    for (JCData& page : pages) {
        page.prepareColors();
    }
    return pages;
}

// Every text on a colour a page shows (clue numbers on the canvas and in the corner hint, the
// symbols and contest letters on filled cells, the page list's swatches) has a contrast of at
// least 4.5 to its background, in both themes, marked clues too.
TEST_F(CanvasTest, EveryCluesTextContrastsWithItsCell) {
    const std::vector<JCData> pages = allPages();
    ASSERT_GE(pages.size(), 20u);
    std::set<int64_t> seen;
    double worst = 21;
    Label label("", "fonts/arial.ttf", 10);
    auto check = [&](Color3B text, Color3B back, const std::string& what) {
        const double ratio = ScreenTheme::contrast(text, back);
        worst = std::min(worst, ratio);
        EXPECT_GE(ratio, 4.5) << what << " on " << int(back.r) << "," << int(back.g) << ","
                              << int(back.b);
    };
    auto to3B = [](const Color4F& c) {
        return Color3B{static_cast<uint8_t>(c.r * 255 + 0.5f),
                       static_cast<uint8_t>(c.g * 255 + 0.5f),
                       static_cast<uint8_t>(c.b * 255 + 0.5f)};
    };
    for (int dark = 0; dark < 2; ++dark) {
        JCOptions::instance().setInt(OptionKeys::kDarkTheme, dark);
        for (const JCData& page : pages) {
            // The canvas of the page takes its colours.
            JCData shown = page;
            const ZUBCanvasJC canvas(&shown, JCOptions::instance());
            const ZUBDrawing& drawing = canvas.drawing();
            const std::string name = page.name + (dark ? " dark" : " light");
            for (int k = 0; k <= static_cast<int>(page.colorCount); ++k) {
                seen.insert(page.colors[static_cast<size_t>(k)]);
                for (int value : {k, k + 16}) {
                    const Color4F fill = canvas.clueFieldColor(value);
                    check(ZUBDrawing::textColorOn(fill), to3B(fill), name + " clue");
                    // A marked clue of a dark colour that takes white digits (black on a
                    // black-and-white page) is lighter, a grey there, with its number white.
                    const Color3B base = drawing.getColor3B(k);
                    const Color3B white{255, 255, 255};
                    if (value >= 16 && k > 0 && base.r + base.g + base.b <= 382 &&
                        ScreenTheme::contrast(base, white) >= 7) {
                        EXPECT_EQ(ZUBDrawing::textColorOn(fill), (Color3B{255, 255, 255}))
                            << name << " marked clue of colour " << k;
                        EXPECT_NE(to3B(fill), base) << name << " marked clue of colour " << k;
                    }
                    canvas.updateLabel(&label, ZUB::CNDot{3, value});
                    check(label.getColor(), drawing.framedSquareColor(value),
                          name + " corner hint");
                }
                if (k > 0) {
                    check(drawing.getColorInverse3B(k), drawing.getColor3B(k),
                          name + " filled cell");
                    check(ScreenTheme::readableOn(drawing.getColor3B(k)), drawing.getColor3B(k),
                          name + " page list");
                }
            }
        }
    }
    EXPECT_GE(seen.size(), 20u);
    std::printf("%zu colours, the least contrast %.2f\n", seen.size(), worst);
}

// Six colours of nearly the same grey: told apart in grey scale by their symbols alone.
const char* const kSixGreys = "15724527-3947720-9200680-5921370-4223008-10502304-9850990";

std::vector<std::string> stripes() {
    return {"111222333", "111222333", "444555666", "444555666", "123456000", "000000000"};
}

// The window's picture in grey scale (luminance of the sRGB bytes), one byte a pixel.
std::vector<uint8_t> greyOf(const CairoRenderer& r) {
    std::vector<uint8_t> grey(static_cast<size_t>(r.width() * r.height()));
    for (int y = 0; y < r.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(r.data() + y * r.stride());
        for (int x = 0; x < r.width(); ++x) {
            const uint32_t p = row[x];
            const double v =
                0.2126 * ((p >> 16) & 255) + 0.7152 * ((p >> 8) & 255) + 0.0722 * (p & 255);
            grey[static_cast<size_t>(y * r.width() + x)] = static_cast<uint8_t>(v + 0.5);
        }
    }
    return grey;
}

class ColourPage : public CanvasTest {
  protected:
    // The six-colour page solved but its last two rows, at 540 x 960, rendered.
    void render(bool symbols, bool dark) {
        director->setWinSizeInPixels(Size(540, 960));
        JCOptions::instance().setInt(OptionKeys::kButtonSize, 48);
        JCOptions::instance().setInt(OptionKeys::kColorSymbols, symbols ? 1 : 0);
        JCOptions::instance().setInt(OptionKeys::kDarkTheme, dark ? 1 : 0);
        loadPages({pageXml(stripes(), 6, kSixGreys)});
        for (uint64_t y = 0; y < 5; ++y) {
            for (uint64_t x = 0; x < 9; ++x) {
                page().setFieldSingle(x, y, page().getIOField(x, y));
            }
        }
        page().setFieldSingle(7, 4, -1);
        openScreen();
        director->step(0);
        renderer.renderFrame(*director);
    }
    // The grey pixels of grid cell (x, y), row by row.
    std::vector<uint8_t> cellPixels(const std::vector<uint8_t>& grey, int x, int y) {
        const float c = canvas->cellSize();
        const Vec2 o = canvas->gridOrigin();
        std::vector<uint8_t> out;
        for (int py = 2; py < static_cast<int>(c) - 2; ++py) {
            for (int px = 2; px < static_cast<int>(c) - 2; ++px) {
                const int wx = static_cast<int>(o.x + x * c) + px;
                const int wy = static_cast<int>(o.y + y * c) + py;
                out.push_back(grey[static_cast<size_t>(wy * 540 + wx)]);
            }
        }
        return out;
    }
    // How many pixels of two cells differ by more than a tenth of the grey range, for the
    // colour pair that differs least.
    size_t leastDifference() {
        const std::vector<uint8_t> grey = greyOf(renderer);
        // One cell of each colour, from the row that holds them side by side.
        std::vector<std::vector<uint8_t>> cells;
        for (int k = 0; k < 6; ++k) {
            cells.push_back(cellPixels(grey, k, 4));
        }
        size_t least = SIZE_MAX;
        for (size_t a = 0; a < cells.size(); ++a) {
            for (size_t b = a + 1; b < cells.size(); ++b) {
                size_t off = 0;
                for (size_t i = 0; i < cells[a].size(); ++i) {
                    off += std::abs(cells[a][i] - cells[b][i]) > 25 ? 1 : 0;
                }
                least = std::min(least, off);
            }
        }
        return least;
    }
    CairoRenderer renderer{540, 960};
};

TEST_F(ColourPage, SymbolsTellEveryColourApartInGreyScale) {
    render(false, false);
    const size_t without = leastDifference();
    render(true, false);
    const size_t with = leastDifference();
    const float c = canvas->cellSize();
    std::printf("cell %.1f px: least differing pixels %zu without symbols, %zu with\n", c, without,
                with);
    // Without symbols two of the colours are the same grey; with them every pair differs in
    // a good part of the cell.
    EXPECT_LT(without, 3u);
    EXPECT_GE(static_cast<float>(with), 0.04f * (c - 4) * (c - 4));
    // The picture in grey scale, as a person without colour vision would see it.
    const std::vector<uint8_t> grey = greyOf(renderer);
    Image picture(540, 960);
    for (size_t i = 0; i < grey.size(); ++i) {
        const uint32_t g = grey[i];
        picture.pixels()[i] = 0xFF000000u | (g << 16) | (g << 8) | g;
    }
    EXPECT_TRUE(test_support::matchesGoldenPng("colour_symbols_grey_540x960", picture));
}

TEST_F(ColourPage, DarkTheme) {
    render(false, true);
    // The empty cells dark, the page's own colours as they were.
    const Color4F undecided = ScreenTheme::palette(true).undecided;
    EXPECT_EQ(canvas->cellFill(0), undecided);
    EXPECT_EQ(canvas->cellFill(2), canvas->drawing().getColor4F(2, 1));
    const int64_t two = page().colors[2];
    EXPECT_EQ(canvas->drawing().getColor3B(2),
              (Color3B{static_cast<uint8_t>(two & 255), static_cast<uint8_t>((two >> 8) & 255),
                       static_cast<uint8_t>((two >> 16) & 255)}));
    EXPECT_TRUE(test_support::matchesGoldenPng("dark_colour_page_540x960", renderer));
}

// In the dark theme a black-and-white page reads: filled cells stand apart from undecided and
// crossed ones, crosses and grid lines show on the cells, and the black tool button shows
// against the dark ground. The light theme keeps its colours.
TEST_F(CanvasTest, DarkThemeGridAndToolsRead) {
    auto to3B = [](const Color4F& c) {
        return Color3B{static_cast<uint8_t>(c.r * 255 + 0.5f),
                       static_cast<uint8_t>(c.g * 255 + 0.5f),
                       static_cast<uint8_t>(c.b * 255 + 0.5f)};
    };
    const ScreenTheme::Palette& light = ScreenTheme::palette(false);
    const Color4F partLine(0.5f, 0.66f, 0.5f, 1);
    EXPECT_EQ(light.undecided, Color4F(0.9f, 0.9f, 0.9f, 1));
    EXPECT_EQ(light.crossed, Color4F(0.95f, 0.95f, 0.95f, 1));
    EXPECT_EQ(light.line, partLine);
    EXPECT_EQ(light.gridLine, partLine);
    EXPECT_EQ(light.crossMark, partLine);

    JCOptions::instance().setInt(OptionKeys::kDarkTheme, 1);
    director->setWinSizeInPixels(Size(540, 960));
    JCOptions::instance().setInt(OptionKeys::kButtonSize, 48);
    loadPages({pageXml({"11011", "10100"}, 1, "16777215-0")});
    openScreen();
    const ScreenTheme::Palette& dark = ScreenTheme::palette(true);
    const Color3B filled = to3B(canvas->cellFill(1));
    const Color3B undecided = to3B(canvas->cellFill(0)), crossed = to3B(canvas->cellFill(-1));
    EXPECT_GE(ScreenTheme::contrast(filled, undecided), 3);
    EXPECT_GE(ScreenTheme::contrast(filled, crossed), 3);
    EXPECT_GE(ScreenTheme::contrast(to3B(dark.crossMark), crossed), 3);
    EXPECT_GE(ScreenTheme::contrast(to3B(dark.crossMark), undecided), 3);
    // The grid's layer is drawn at half opacity.
    const Color4F g = dark.gridLine, u = canvas->cellFill(0);
    const Color4F blended((g.r + u.r) / 2, (g.g + u.g) / 2, (g.b + u.b) / 2, 1);
    EXPECT_GE(ScreenTheme::contrast(to3B(blended), undecided), 1.5);

    // Across the black colour button, some pixels stand out from both ends of the ground.
    CairoRenderer renderer(540, 960);
    director->step(0);
    renderer.renderFrame(*director);
    Node* button = hud->getChildByTag(ZUBCanvasHudLayer::kColor + 1);
    ASSERT_NE(button, nullptr);
    const Vec2 c = button->getPosition();
    double best = 0;
    for (int x = 0; x < 60; ++x) {
        const int y = 960 - static_cast<int>(c.y);
        const uint32_t p =
            reinterpret_cast<const uint32_t*>(renderer.data() + y * renderer.stride())[x];
        const Color3B px{static_cast<uint8_t>((p >> 16) & 255),
                         static_cast<uint8_t>((p >> 8) & 255), static_cast<uint8_t>(p & 255)};
        double least = 21;
        for (const Color4B& ground : {dark.puzzleTop, dark.puzzleBottom}) {
            least =
                std::min(least, ScreenTheme::contrast(px, Color3B{ground.r, ground.g, ground.b}));
        }
        best = std::max(best, least);
    }
    EXPECT_GE(best, 3) << "the black tool button against the dark ground";
}

// The ink box of a clue label's number in its parent's space: the set text's width, the
// digits' height, centred on the label.
Rect digitBox(const Label& label) {
    const float f = label.getFontSize();
    const float w = ZUBDrawing::clueTextWidth(label.getString()) * f;
    const float h = ZUBDrawing::kDigitHeight * f;
    const Vec2 c = label.getPosition();
    return Rect(c.x - w / 2, c.y - h / 2, w, h);
}

float overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const float h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > 0 && h > 0 ? w * h : 0;
}

// With "Крупные цифры" every clue keeps a tenth of its cell free on each side, and the numbers
// of one line share one size, the largest its widest number takes; without it the numbers are
// 0.8 of the cell. Symbols, when shown, stay clear of the numbers.
TEST_F(CanvasTest, ClueSizesAndMargins) {
    // Row 0 has the clues 10 and 1, row 1 six ones; columns one or two ones each.
    const std::vector<std::string> rows = {"111111111101", "101010101010", "000000000001"};
    for (int large : {0, 1}) {
        for (int symbols : {0, 1}) {
            const std::string what =
                std::string(large ? "large" : "usual") + (symbols ? " with symbols" : "");
            JCOptions::instance().setInt(OptionKeys::kLargeDigits, large);
            JCOptions::instance().setInt(OptionKeys::kColorSymbols, symbols);
            // Two colours, so that the symbols show.
            std::vector<std::string> coloured = rows;
            coloured[2] = "000000000002";
            loadPages({pageXml(coloured, 2, "16777215-0-255")});
            openScreen();
            const float s = canvas->drawing()._scale;
            Node* layer = canvas->getDrawingLayer(ZUBCanvas::LayerLabels);
            std::map<std::pair<bool, int>, std::set<float>> sizes;  // by line
            int labels = 0;
            for (int tag = ZUBCanvasJC::kClueTag;; ++tag) {
                auto* label = static_cast<Label*>(layer->getChildByTag(tag));
                if (label == nullptr) {
                    break;
                }
                ++labels;
                const Vec2 c = label->getPosition();
                const int cx = static_cast<int>(std::floor(c.x / s));
                const int cy = static_cast<int>(std::floor(-c.y / s));
                const Rect cell(cx * s, -(cy + 1) * s, s, s);
                const Rect ink = digitBox(*label);
                const std::string at = what + " clue " + label->getString() + " in " +
                                       std::to_string(cx) + "," + std::to_string(cy);
                if (large) {
                    const float m = 0.1f * s - 0.01f;
                    EXPECT_GE(ink.minX() - cell.minX(), m) << at;
                    EXPECT_GE(cell.maxX() - ink.maxX(), m) << at;
                    EXPECT_GE(ink.minY() - cell.minY(), m) << at;
                    EXPECT_GE(cell.maxY() - ink.maxY(), m) << at;
                } else if (!symbols) {
                    EXPECT_FLOAT_EQ(label->getFontSize(), 0.8f * s) << at;
                }
                if (symbols) {
                    const Rect mark = ColorSymbols::cornerBox(Vec2(cell.minX(), cell.maxY()), s);
                    EXPECT_EQ(overlap(mark, ink), 0) << at;
                }
                sizes[{cx < 0, cx < 0 ? cy : cx}].insert(label->getFontSize());
            }
            EXPECT_GT(labels, 10) << what;
            for (const auto& [line, fonts] : sizes) {
                EXPECT_EQ(fonts.size(), 1u) << what << " line " << line.second;
            }
            if (large && !symbols) {
                // Row 0 holds "10": its "1" is as small as its "10"; row 1 is all larger.
                const float row0 = *sizes[std::make_pair(true, 0)].begin();
                const float row1 = *sizes[std::make_pair(true, 1)].begin();
                EXPECT_LT(row0, row1) << what;
                const float ten = ZUBDrawing::clueTextWidth("10") * row0;
                EXPECT_NEAR(ten, 0.8f * s, 0.01f * s) << what << ": the widest fills the room";
            }
        }
    }
}

// A colour's symbol in a numbered cell never meets the number, for every shape and every width
// of number, and it is still some pixels across at the smallest zoom.
TEST_F(CanvasTest, SymbolsStayClearOfNumbers) {
    const float s = 32;
    for (int large : {0, 1}) {
        for (const std::string text : {"1", "7", "12", "88", "100", "*"}) {
            const ZUBDrawing::ClueLook look = ZUBDrawing::clueLook(text, s, large == 1, true);
            auto label = ZUBDrawing::createLabel(0, Vec2(0, -s), s, text.c_str());
            ZUBDrawing::applyClueLook(label.get(), Vec2(0, 0), s, look);
            const Rect ink = digitBox(*label);
            EXPECT_GE(ink.minX(), 0) << text;
            EXPECT_LE(ink.maxX(), s) << text;
            EXPECT_GE(ink.minY(), -s) << text;
            for (int colour = 1; colour <= ColorSymbols::kCount; ++colour) {
                DrawNode node(2);
                ColorSymbols::drawInCorner(&node, Vec2(0, 0), s, colour, Color4F(0, 0, 0, 1));
                const Rect mark = node.contentBounds();
                ASSERT_GT(mark.size.width, 0) << colour;
                EXPECT_EQ(overlap(mark, ink), 0)
                    << "colour " << colour << " with " << text << (large ? " large" : "");
            }
        }
    }
    // The six-colour page at 540 x 960 zoomed out as far as it goes.
    director->setWinSizeInPixels(Size(540, 960));
    JCOptions::instance().setInt(OptionKeys::kButtonSize, 48);
    JCOptions::instance().setInt(OptionKeys::kColorSymbols, 1);
    loadPages({pageXml(stripes(), 6, kSixGreys)});
    openScreen();
    const float least = canvas->zoomLimits().first * canvas->drawing()._scale;
    const float across = ColorSymbols::cornerBox(Vec2(), least).size.width;
    std::printf("smallest cell %.1f px, its symbol %.1f px\n", least, across);
    EXPECT_GE(across, 5);
}

// The legend of the marks shows the first time a page with such clues opens, never after.
TEST_F(CanvasTest, MarksLegendShowsOnce) {
    const std::string plain = pageXml({"11011", "10100"}, 1, "15724527-0");
    const std::string mixed =
        pageXml({"11011", "10100"}, 1, "15724527-0", "<line number=\"0\" dest=\"1\" mixed=\"1\"/>");
    loadPages({plain, mixed});
    EXPECT_FALSE(ClueLegend::hasMarks(page()));
    openScreen();
    director->step(0);
    EXPECT_FALSE(StandardDialog::isDialogShown());

    ASSERT_TRUE(game().selectPage(1));
    EXPECT_TRUE(ClueLegend::hasMarks(page()));
    openScreen();
    director->step(0);
    ASSERT_TRUE(StandardDialog::isDialogShown());
    EXPECT_TRUE(JCOptions::instance().is(OptionKeys::kMarksLegendShown));
    EXPECT_EQ(Environment::current().keyValueStore().getString("MarksLegendShown", ""), "1");
    // "Понятно" closes it.
    bool closed = false;
    for (const auto& child : director->getRunningScene()->getChildren()) {
        if (auto* legend = dynamic_cast<ClueLegend*>(child.get())) {
            legend->catchDialogResult(ClueLegend::kDialogKind, 0);
            closed = true;
        }
    }
    EXPECT_TRUE(closed);
    EXPECT_FALSE(StandardDialog::isDialogShown());
    openScreen();
    director->step(0);
    EXPECT_FALSE(StandardDialog::isDialogShown());
}

}  // namespace
