#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/screen_theme.h"
#include "model/geometry.h"
#include "platform/ui/core/ui_types.h"

class DrawNode;
class Label;
class Node;

// Drawing primitives every puzzle canvas shares, and the colour tables of the page on screen.
// Each canvas owns one and hands it to what draws for it; the helpers that need neither the
// cell size nor the colours are static.
// Cell (x, y) of a grid covers (x * _scale, -(y + 1) * _scale) to ((x + 1) * _scale,
// -y * _scale) in the canvas's space, whose vertical axis points up; clue cells use negative x
// (row clues) or negative y (column clues). A colour index is taken modulo 16 (so -1 stays -1);
// 16 and above also select the marked look of the squares.
class ZUBDrawing {
  public:
    float _scale = 0;  // cell size in drawing units; 0 until the canvas lays itself out
    Color4F _lineColor{0.5f, 0.66f, 0.5f, 1};
    std::vector<Color3B> _pageColors;
    std::vector<Color3B> _pageColorsInverse;
    // What index 0 and indices past the table show: white, or the dark theme's cell colour.
    Color3B _paper{255, 255, 255};

    // Rebuilds both tables from entries 0 to `count` of a page's colour values (0xBBGGRR),
    // and takes the line and paper colours of the theme's `look`.
    void setPageColors(const std::vector<int64_t>& colors, int64_t count,
                       const ScreenTheme::Palette& look);
    // Black or white, whichever reads better on `fill` (its alpha is ignored).
    static Color3B textColorOn(const Color4F& fill);
    // The colour a framed square of `index` shows, the marked look blended in.
    Color3B framedSquareColor(int index) const;
    // The marked look of colour `index` (taken modulo 16): a light colour half towards black; a
    // dark one towards white, by half or as much less as keeps white digits on it at 4.5 : 1.
    Color3B markedColor(int index) const;

    // --- colours
    Color3B getColor3B(int index) const;
    Color3B getColorInverse3B(int index) const;
    Color4F getColor4F(int index, float alpha) const;
    // The table's entry when 0 < index < table size, else `def`.
    static Color3B getColor(int index, const std::vector<Color3B>& table, Color3B def);
    // The inverse colour is the text colour of most contrast on the colour (black or white).
    // White on dark colours, black on light ones: the backing of the marked look.
    static Color3B contrastOf(Color3B c);

    // --- labels
    // The text is `text`, else "*" for a negative number, " " for 0, the digits otherwise; a
    // box of size x size centred at (x + size / 2, y + size / 2), font 0.8 x size.
    static std::unique_ptr<Label> createLabel(int number, Vec2 pos, float size,
                                              const char* text = nullptr);
    // The same, added to `parent` when there is one (else the label is dropped: null).
    static Label* createLabel(Node* parent, int number, Vec2 pos, float size,
                              const char* text = nullptr);
    static void setLabelColor(Label* label, Color3B c);
    // Where a clue number stands in its cell `size` across: its label's box, from `top` below
    // the cell's top edge and `height` tall (both in drawing units, full width), and its font.
    struct ClueLook {
        float fontSize = 0;
        float top = 0;
        float height = 0;
    };
    // The share of the font size a digit's ink is tall.
    static constexpr float kDigitHeight = 0.716f;
    // The look of the numbers of one clue line, `widest` being its widest text: 0.8 x size
    // centred in the cell; with `large`, the largest that keeps a tenth of the cell free on
    // every side of the widest, up to the cell's size; with `symbols`, below the band of the
    // colour symbol at the cell's top edge.
    static ClueLook clueLook(const std::string& widest, float size, bool large, bool symbols);
    // The width of `text` set in the clue font, per unit of font size.
    static float clueTextWidth(const std::string& text);
    // Gives a label made by createLabel in a cell `size` across, whose top-left corner is
    // `topLeft`, that look.
    static void applyClueLook(Label* label, Vec2 topLeft, float size, const ClueLook& look);
    // A clue number centred in cell (x, y), coloured, with `tag` when it is not 0.
    std::unique_ptr<Label> createNumLabel(int number, int x, int y, Color3B c, int tag) const;

    // --- cells (each node's origin is the cell's top-left corner)
    // A cross (index -1) takes the colour of the theme's `look`.
    DrawNode* drawDot(Node* parent, int x, int y, int index, float alpha, bool diamond,
                      const ScreenTheme::Palette& look) const;
    void redrawDot(DrawNode* node, int index, float alpha, bool diamond,
                   const ScreenTheme::Palette& look) const;
    void redrawDotSquare(DrawNode* node, float size, int index, float alpha) const;
    std::unique_ptr<DrawNode> drawFramedSquare(float size, int index) const;
    void redrawFramedSquare(DrawNode* node, float size, int index) const;

    // --- grid
    void drawNetRect(Node* parent, int x, int y, int w, int h, const Color4F& c) const;
    void drawNetLine(DrawNode* node, float x, float y, float w, float h, float lineWidth,
                     const Color4F& c) const;
    // An open polyline through the centres of the cells, in red when highlighted.
    void drawPath(DrawNode* node, const std::vector<wxPoint>& points, bool highlighted) const;
};
