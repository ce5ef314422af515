/*
 * Shows a puzzle page in stacked drawing layers and turns fingers into strokes, pinch zoom and
 * edge scrolling. One finger sets the stroke's ends, dragStart and dragCur, in grid cells; a
 * second finger drops the stroke and starts a pinch. Rows grow downwards while node y grows
 * upwards, so drawing negates y. Cell sizes come from drawing_._scale, which testScale sets from 0
 * before cells can be found. Undo, redo, clearing and the solution check go through the MidEnd
 * that playAs makes, and the finished picture hides crosses and marks through clean_.
 */
#include "screen/zub_canvas.h"

#include <cmath>
#include <cstdlib>

#include "kit/color_symbols.h"
#include "kit/screen_theme.h"
#include "model/jc_data.h"
#include "platform/base/json_writer.h"
#include "platform/base/message_box.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/draw_node.h"
#include "platform/ui/draw/label.h"
#include "screen/zub_drawing.h"
#include "settings/jc_options.h"

namespace {

// Shortest time between two edge-scroll steps, in microseconds: about ten steps a second at most.
constexpr int64_t kScrollStepMicros = 100001;
const char* const kCheckKey = "checkShown";
// Above every drawing layer.
constexpr int kCheckZ = 10;

}  // namespace

ZUBCanvas::ZUBCanvas(JCData* shown, JCOptions& options) : options_(options), page_(shown) {
    setAnchorPoint(Vec2(0, 0));
    // The layers are made before the page is tested, so they exist on a canvas without a page too.
    for (int l = LayerNumFields; l <= LayerCurDrawing; ++l) {
        updateDrawingLayer(static_cast<DrawingLayers>(l), DrawNode::create(2));
    }
    // Without a page the sizes are not set and no touch listener is added.
    JCData* p = page();
    if (p == nullptr) {
        return;
    }
    colorCount = static_cast<int32_t>(p->colorCount);
    fieldWidth = static_cast<int32_t>(p->width);
    fieldHeight = static_cast<int32_t>(p->height);
    pageNumber_ = p->number;
    drawing_.setPageColors(p->colors, p->colorCount, ScreenTheme::palette(options_));

    auto listener = TouchListener::create();
    listener->swallowTouches = true;
    listener->otherButtons = true;
    listener->onTouchesBegan = [this](const Touches& t) {
        strokeBegan(t);
        return true;
    };
    listener->onTouchesMoved = [this](const Touches& t) { strokeMoved(t); };
    listener->onTouchesEnded = [this](const Touches& t) { strokeEnded(t, false); };
    listener->onTouchesCancelled = [this](const Touches& t) { strokeEnded(t, true); };
    listener->onHover = [this](const MouseEvent& e) { hoverAt(e); };
    listener->onWheel = [this](const MouseEvent& e) { return wheelAt(e); };
    addTouchListener(std::move(listener));
}

ZUBCanvas::~ZUBCanvas() = default;

// --- touches

void ZUBCanvas::touchesBegan(const Touches& touches) {
    for (const Touch& t : touches) {
        down_[t.id] = t;
    }
    // A second finger makes the gesture a pinch and drops the half-made stroke. At the start of a
    // pinch pinchBase is 0, so this makeScaling call only records where the fingers are.
    if (down_.size() > 1) {
        multiTouch_ = true;
        cancelStroke();
        Touches all;
        for (const auto& [id, t] : down_) {
            all.push_back(t);
        }
        makeScaling(all, false);
        return;
    }
    customTouchesBegan(getTouchedDot(touches));
}

void ZUBCanvas::touchesMoved(const Touches& touches) {
    for (const Touch& t : touches) {
        down_[t.id] = t;
    }
    // The flag stays set until the last finger lifts, so a finger left over from a pinch neither
    // draws nor scrolls.
    if (multiTouch_) {
        if (down_.size() > 1) {
            Touches all;
            for (const auto& [id, t] : down_) {
                all.push_back(t);
            }
            makeScaling(all, false);
        }
        return;
    }
    customTouchesMove(getTouchedDot(touches));
    checkIfOnEdge(touches);
}

void ZUBCanvas::touchesEnded(const Touches& touches) {
    if (multiTouch_) {
        // The lifting fingers still count here, at their last positions; they leave down_ only
        // after this final zoom step.
        if (down_.size() > 1) {
            for (const Touch& t : touches) {
                down_[t.id] = t;
            }
            Touches all;
            for (const auto& [id, t] : down_) {
                all.push_back(t);
            }
            makeScaling(all, false);
        }
    } else {
        customTouchesEnds(getTouchedDot(touches));
    }
    // Any fingers still down begin a new pinch with their own distance. With the old base kept,
    // going from three fingers to two could make the zoom jump.
    pinchBase = 0;
    for (const Touch& t : touches) {
        down_.erase(t.id);
    }
    if (down_.empty()) {
        multiTouch_ = false;
    }
    scrollDir = Vec2();
    lastScrollTime = -1;
}

// Unlike touchesEnded, this drops the stroke without passing it to customTouchesEnds, so no cells
// are appended.
void ZUBCanvas::cancelTouches(const Touches& touches) {
    for (const Touch& t : touches) {
        down_.erase(t.id);
    }
    cancelStroke();
    pinchBase = 0;
    if (down_.empty()) {
        multiTouch_ = false;
    }
}

void ZUBCanvas::cancelStroke() {
    if (dragStart.x >= 0 && drawValue == kErase) {
        drawValue = savedDrawValue;
    }
    dragStart = ZUB::IntPoint();
}

// Finds the grid cell under a window point by dividing node units by the cell size. With a cell of
// 32, node point (70, -40) gives cell (2, 1), and (-1, -40) gives (-1, 1). The result may lie
// outside the grid, so callers check it with isInside. Before the first layout the scale is 0 and
// the default point is returned.
ZUB::IntPoint ZUBCanvas::cellAt(Vec2 world) const {
    const float s = drawing_._scale;
    if (s == 0) {
        return {};
    }
    Vec2 p = convertToNodeSpace(world);
    // Rounded down: a point left of or above the grid lies in a clue column or row (negative),
    // never in the grid's first one. Points far off the page are kept clear of overflow.
    auto cell = [](float v) {
        const float f = std::floor(v);
        return f < -1e6f ? -1000000 : f > 1e6f ? 1000000 : static_cast<int32_t>(f);
    };
    return {cell(p.x / s), cell(-p.y / s)};
}

ZUB::IntPoint ZUBCanvas::getTouchedDot(const Touches& touches) const {
    if (touches.empty()) {
        return {};
    }
    return cellAt(touches.front().getLocation());
}

bool ZUBCanvas::isInside(ZUB::IntPoint p) const {
    return p.x >= 0 && p.x < fieldWidth && p.y >= 0 && p.y < fieldHeight;
}

// --- the stroke

void ZUBCanvas::customTouchesBegan(ZUB::IntPoint p) {
    if (clean_) {
        // A touch on the finished picture brings the marks back and changes nothing.
        setCleanPicture(false);
        // Moves and the end of this touch return early while the flag is set, so neither a cell
        // nor the tool changes.
        swallowStroke_ = true;
        dragStart = dragCur = ZUB::IntPoint();
        return;
    }
    // Reset here as well as at the end of a stroke, because a cancelled touch does not reach
    // customTouchesEnds.
    swallowStroke_ = false;
    if (!isInside(p)) {
        p = ZUB::IntPoint();
    }
    dragStart = dragCur = p;
    // A stroke that starts on a cell already holding the tool's value becomes an erasing one. With
    // tool 2 on a cell of value 2, 2 is saved and the stroke runs with kErase until
    // customTouchesEnds or cancelStroke puts 2 back.
    if (isInside(p) && getTouchedDotColor(p) == drawValue) {
        savedDrawValue = drawValue;
        drawValue = kErase;
    }
}

void ZUBCanvas::customTouchesMove(ZUB::IntPoint p) {
    if (swallowStroke_) {
        return;
    }
    dragCur = isInside(p) ? p : ZUB::IntPoint();
    // With a tool, the stroke is held to the row or column in which it reaches further. From (2,
    // 3) to (7, 5) the reach is 5 across and 2 down, so the end becomes (7, 3). A tie keeps the
    // column.
    if (drawValue != kNoTool) {
        if (std::abs(dragStart.y - dragCur.y) < std::abs(dragStart.x - dragCur.x)) {
            dragCur.y = dragStart.y;
        } else {
            dragCur.x = dragStart.x;
        }
    }
}

void ZUBCanvas::customTouchesEnds(ZUB::IntPoint p) {
    if (swallowStroke_) {
        swallowStroke_ = false;
        return;
    }
    // The lifting point is applied as a last move, so the stroke ends where the finger left even
    // if no move event came before.
    customTouchesMove(p);
    if (drawValue >= kCross) {
        // The cells are appended while drawValue still holds the stroke's tool; the saved tool
        // returns afterwards, and the solution check comes last, on the changed page.
        appendDrag();
        if (drawValue == kErase) {
            drawValue = savedDrawValue;
        }
        checkIsSolutionComplete();
    } else if (isInside(dragStart) && strokeWithoutTool_) {
        strokeWithoutTool_();
    }
    // Only the start is cleared. dragCur stays, and drawCurDrawing keeps tinting the row and
    // column of the last cell.
    dragStart = ZUB::IntPoint();
}

int ZUBCanvas::getTouchedDotColor(ZUB::IntPoint p) {
    JCData* pg = page();
    // Negative coordinates must be caught before the casts: as unsigned numbers they would become
    // huge indexes.
    if (pg == nullptr || p.x < 0 || p.y < 0) {
        return 0;
    }
    return pg->getField(static_cast<uint64_t>(p.x), static_cast<uint64_t>(p.y));
}

// --- geometry

Rect ZUBCanvas::getBoundingBox() const {
    // Covers the grid and the ruler bands one cell wide to the right and below, but not the clue
    // areas. In node units, a 10 by 8 grid with cells of 32 gives origin (0, -288) and size 352 by
    // 288.
    const float s = drawing_._scale;
    return Rect(0, -(fieldHeight + 1) * s, (fieldWidth + 1) * s, (fieldHeight + 1) * s);
}

Size ZUBCanvas::getFieldSize() const {
    JCData* p = page();
    if (p == nullptr) {
        return {};
    }
    return Size(static_cast<float>(p->width), static_cast<float>(p->height));
}

// Size in cells, with the dx clue columns and dy clue rows counted only on a JC page whose number
// fields are shown. testScale and drawNetLines subtract getFieldSize from it to learn how far the
// clue areas reach.
Size ZUBCanvas::getFullSize() const {
    JCData* p = page();
    if (p == nullptr) {
        return {};
    }
    if (isPageJC() && !options_.is(OptionKeys::kHideNumberFields)) {
        return Size(static_cast<float>(p->width + p->dx), static_cast<float>(p->height + p->dy));
    }
    return Size(static_cast<float>(p->width), static_cast<float>(p->height));
}

DrawNode* ZUBCanvas::getDrawingLayer(DrawingLayers layer) {
    return layers[layer];
}

// Replaces a layer's node. The map keeps plain pointers while the node tree owns the nodes, so the
// old one is removed from the tree before its entry is overwritten. The enum value is also the z
// order. A null node leaves the layer empty, which is why the drawing methods test for null.
void ZUBCanvas::updateDrawingLayer(DrawingLayers layer, std::unique_ptr<DrawNode> node) {
    auto it = layers.find(layer);
    if (it != layers.end() && it->second != nullptr) {
        removeChild(it->second);
    }
    layers[layer] = node ? addChild(std::move(node), static_cast<int>(layer)) : nullptr;
}

void ZUBCanvas::setScale(float scale, bool redraw) {
    Node::setScale(scale);
    // The picture is made again only when the scale is more than a fifth away from that of the
    // last redraw: after 1.0, a zoom to 1.15 just stretches the node and 1.25 redraws it. An
    // oldScale_ of 0 means no redraw yet.
    if (redraw && (oldScale_ == 0 || std::fabs(scale - oldScale_) > 0.2f * oldScale_)) {
        oldScale_ = scale;
        updatePicture();
    }
}

Rect ZUBCanvas::freeWindowArea() const {
    const Size win = Director::getInstance()->getWinSizeInPixels();
    const float b = static_cast<float>(options_.get(OptionKeys::kButtonSize));
    Rect area(0, 0, win.width, win.height);
    // The buttons get their strip only if the window's shorter side is at least four buttons long.
    if (b > 0 && b * 4 <= std::min(win.width, win.height)) {
        area = options_.is(OptionKeys::kBottomButtons) ? Rect(0, b, win.width, win.height - b)
                                                       : Rect(b, 0, win.width - b, win.height);
    }
    // A margin of a quarter button on every side, so that the clue areas and the ruler bands
    // never touch the window's edges or the buttons.
    const float m = std::max(b, 0.0f) / 4;
    // Skipped when the margins would use up half the area or more. In a 1000 by 600 window with
    // buttons of 100 on the left, the strip leaves (100, 0, 900, 600) and the margin of 25 leaves
    // (125, 25, 850, 550).
    if (area.size.width > 4 * m && area.size.height > 4 * m) {
        area = Rect(area.origin.x + m, area.origin.y + m, area.size.width - 2 * m,
                    area.size.height - 2 * m);
    }
    return area;
}

void ZUBCanvas::testScale() {
    // The first layout is made once; a cell size already set means it is done.
    if (drawing_._scale != 0) {
        return;
    }
    const float s = drawing_._scale = 32;
    const Size full = getFullSize();
    const Size field = getFieldSize();
    const float fw = full.width, fh = full.height;
    const float nx = fw - field.width, ny = fh - field.height;
    setContentSize(Size(fw * s, fh * s));
    setAnchorPoint(Vec2(0, 0));
    // The page with its clue areas and the ruler bands right of and below the grid fits the
    // part of the window the buttons leave free, and is centred there.
    const Rect area = freeWindowArea();
    const float bw = fw + 1, bh = fh + 1;
    if (fw != 0 && fh != 0) {
        setScale(firstLayoutScale(), false);
    }
    // The middle of the whole page in node units, where the grid starts at 0 and the clues lie
    // left of and above it. A 10 by 10 grid with 3 clue columns and 2 clue rows has its middle at
    // (128, -144).
    const Vec2 centre((bw * s) / 2 - nx * s, ny * s - (bh * s) / 2);
    const Vec2 areaCentre(area.minX() + area.size.width / 2, area.minY() + area.size.height / 2);
    // Needs the scale set above. Taking off the position leaves the middle's offset from the node,
    // so the next line can place the node outright.
    const Vec2 world = convertToWorldSpace(centre) - getPosition();
    setPosition(areaCentre - world);
    firstScale_ = getScale();
    firstPosition_ = getPosition();
}

// The scale at which the longer-fitting side just fills the free area. For 13 by 12 cells in an
// area of 850 by 550, the height allows 550 / 13 = 42.3 a cell and the width 850 / 14 = 60.7; the
// smaller, divided by a cell of 32, gives about 1.32.
float ZUBCanvas::firstLayoutScale() const {
    const float s = drawing_._scale;
    const Size full = getFullSize();
    if (s == 0 || full.width == 0 || full.height == 0) {
        return getScale();
    }
    // The page with its clue areas and the ruler bands right of and below the grid.
    const Rect area = freeWindowArea();
    return std::min(area.size.height / (full.height + 1), area.size.width / (full.width + 1)) / s;
}

bool ZUBCanvas::atFirstLayout() const {
    // Empty before the first layout and again after keepViewAcross.
    if (!firstPosition_) {
        return false;
    }
    const Vec2 d = getPosition() - *firstPosition_;
    return std::fabs(getScale() - firstScale_) <= 1e-6f * firstScale_ && std::fabs(d.x) < 0.01f &&
           std::fabs(d.y) < 0.01f;
}

void ZUBCanvas::keepViewAcross(Size before) {
    const Size win = Director::getInstance()->getWinSizeInPixels();
    // The page point that was in the middle of the old window, kept in node space so that it can
    // be found again after the scale changes.
    const Vec2 middle = convertToNodeSpace(Vec2(before.width / 2, before.height / 2));
    // The zoom limits follow the new window's first layout.
    firstScale_ = firstLayoutScale();
    const float n = clampZoom(getScale());
    if (n > 0 && n != getScale()) {
        setScale(n, false);
        drawNetLines();
    }
    // Computed after the scale change, since the point's place in the window depends on it.
    setPosition(getPosition() + Vec2(win.width / 2, win.height / 2) - convertToWorldSpace(middle));
    checkFitness();
    firstPosition_.reset();
}

// Moves the page back when it leaves a gap on one side while sticking out on the other, or lies
// wholly outside. A page that fits inside, or reaches past both borders, stays where it is.
void ZUBCanvas::checkFitness() {
    const Rect box = getBoundingBox();
    const Vec2 a = convertToWorldSpace(box.origin);
    const Vec2 b = convertToWorldSpace(Vec2(box.maxX(), box.maxY()));
    const float u = static_cast<float>(options_.get(OptionKeys::kButtonSize));
    const Size win = Director::getInstance()->getWinSizeInPixels();
    auto pull = [u](float lo, float hi, float far) {
        const bool move = (lo < u && hi < u) || (u < lo && lo < far && hi > far) ||
                          (lo < u && u < hi && hi < far) || (lo > far && hi > far);
        if (!move) {
            return 0.0f;
        }
        // The smaller of two shifts wins: the near edge to the near border or the far edge to the
        // far one. With borders at 50 and 750, a page from 100 to 900 could move by -50 or -150
        // and moves by -50.
        const float first = u - lo, second = far - hi;
        return std::fabs(first) < std::fabs(second) ? first : second;
    };
    const float dx = pull(a.x, b.x, win.width - u);
    const float dy = pull(a.y, b.y, win.height - u);
    if (dx != 0 || dy != 0) {
        setPosition(getPosition() + Vec2(dx, dy));
    }
}

void ZUBCanvas::makeScaling(const Touches& touches, bool redraw) {
    if (touches.size() < 2) {
        return;
    }
    const Vec2 l0 = touches[0].getLocation(), l1 = touches[1].getLocation();
    const Vec2 m = (l0 + l1) / 2;
    const float d = l0.distance(l1);
    // The first call of a pinch only stores the finger distance per unit of scale. Fingers 200
    // apart at scale 0.5 give 400; spread to 300 they ask for a scale of 0.75.
    if (pinchBase == 0) {
        pinchMid = m;
        pinchPos = getPosition();
        const float k = getScale();
        if (k != 0) {
            pinchBase = d / k;
        }
        return;
    }
    // The origin's distance from the midpoint has to grow by n / k. With the origin 100 left of
    // the midpoint, a zoom from 1 to 1.5 moves the canvas 50 further left.
    const Vec2 o = convertToWorldSpace(Vec2(0, 0));
    const float k = getScale();
    // Within the zoom limits: past them a page could not be brought back.
    const float raw = d / pinchBase;
    const float n = raw > 0 ? clampZoom(raw) : raw;
    // Fingers on one spot give a scale of 0, and a k of 0 could not be divided by below.
    if (k == 0 || n <= 0) {
        return;
    }
    setScale(n, redraw);
    // The point under the fingers' midpoint stays under it.
    setPosition(getPosition() + (o - m) * ((n - k) / k));
    pinchPos = getPosition();
    // The canvas follows the fingers.
    setPosition(m + pinchPos - pinchMid);
    pinchMid = m;
    drawNetLines();
    // Last, because it corrects the final position; the next call starts from the corrected one.
    checkFitness();
}

void ZUBCanvas::checkIfOnEdge(const Touches& touches) {
    // With a drawing tool the edges scroll only if the option allows it; without one they always
    // may.
    if (!(drawValue < kCross || options_.is(OptionKeys::kAutoScroll))) {
        return;
    }
    const float e = edgeZone;
    const Size win = Director::getInstance()->getWinSizeInPixels();
    auto stop = [this] {
        scrollDir = Vec2();
        lastScrollTime = -1;
    };
    for (const Touch& t : touches) {
        const Vec2 l = t.getLocation(), p = t.getPreviousLocation();
        const float ex = l.x > win.width - e ? 1.f : l.x < e ? -1.f : 0.f;
        const float ey = l.y > win.height - e ? 1.f : l.y < e ? -1.f : 0.f;
        if (ex == 0 && ey == 0) {
            stop();
            return;
        }
        // Scrolling starts only when the finger moves towards the edge, so a stroke that begins in
        // the edge zone and heads inwards does not set it off. The direction is then kept until
        // scrolling stops.
        if (scrollDir == Vec2()) {
            const bool into = (ex == -1 && p.x > l.x) || (ex == 1 && p.x < l.x) ||
                              (ey == -1 && p.y > l.y) || (ey == 1 && p.y < l.y);
            if (!into) {
                lastScrollTime = -1;
                return;
            }
            scrollDir = Vec2(ex, ey);
        }
        // The next cell in the scroll's direction (window y points up, rows down).
        const ZUB::IntPoint c = getTouchedDot(touches);
        const ZUB::IntPoint next(c.x + static_cast<int32_t>(scrollDir.x),
                                 c.y - static_cast<int32_t>(scrollDir.y));
        // Stops at the grid's border: on a 10-column page, a finger on column 9 scrolling right
        // would need column 10.
        if (!isInside(next)) {
            stop();
            return;
        }
        // Paced by the frames' time, not the wall clock: setting that back pauses nothing.
        const int64_t now = Director::getInstance()->frameMicros();
        // A negative time means no step has been made yet, so the first comes at once. The page
        // moves against the scroll direction to bring the next cells into view.
        if (lastScrollTime < 0 || now - lastScrollTime >= kScrollStepMicros) {
            setPosition(getPosition() - scrollDir * drawing_._scale);
            lastScrollTime = now;
        }
    }
}

// The width of a cell in the window: a cell of 32 under a total scale of 0.5 is 16.
float ZUBCanvas::cellSize() const {
    return drawing_._scale * nodeToWorldTransform().sx;
}

Vec2 ZUBCanvas::gridOrigin() const {
    const Vec2 w = convertToWorldSpace(Vec2(0, 0));
    // Turned to count from the window's top: a world y of 450 in a window 600 high becomes 150.
    return Vec2(w.x, Director::getInstance()->getWinSizeInPixels().height - w.y);
}

// --- drawing

void ZUBCanvas::drawMainField() {
    DrawNode* node = getDrawingLayer(LayerMainField);
    if (node == nullptr) {
        return;
    }
    node->clear();
    JCData* p = page();
    if (p == nullptr) {
        return;
    }
    const float s = drawing_._scale;
    const int w = fieldWidth, h = fieldHeight;
    const Color4F background = cellFill(0);
    node->drawSolidRect(Vec2(0, 0), Vec2(w * s, -h * s), background);
    // Each column as runs of equal cells, one rectangle a run: few shapes to draw at any zoom.
    // Undecided cells show the background, so their runs are left out: a stroke then adds the
    // shapes of its cells and changes no shape of the cells around them.
    for (int x = 0; x < w; ++x) {
        int y = 0;
        while (y < h) {
            const int32_t v = p->getField(static_cast<uint64_t>(x), static_cast<uint64_t>(y));
            // A column of 0, 0, 2, 2, -1 has three runs, but only rows 2 to 3 and row 4 become
            // rectangles; in the finished picture row 4 is left out too.
            int end = y + 1;
            while (end < h &&
                   p->getField(static_cast<uint64_t>(x), static_cast<uint64_t>(end)) == v) {
                ++end;
            }
            // Undecided runs are the background drawn under the field: left out, a stroke adds
            // the shapes of its own cells only. The finished picture shows crosses as undecided.
            const int32_t shown = clean_ && v < 0 ? 0 : v;
            if (shown != 0) {
                node->drawSolidRect(Vec2(x * s, -end * s), Vec2((x + 1) * s, -y * s),
                                    cellFill(shown));
            }
            y = end;
        }
    }
    if (ColorSymbols::shownFor(colorCount, options_) && !p->isPhil()) {
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                const int32_t v = p->getField(static_cast<uint64_t>(x), static_cast<uint64_t>(y));
                if (v > 0) {
                    ColorSymbols::draw(node, Vec2((x + 0.5f) * s, -(y + 0.5f) * s), s * 0.56f, v,
                                       Color4F::from(drawing_.getColorInverse3B(v)));
                }
            }
        }
    }
    // Reset before the early return, so describe reports no crosses for the finished picture.
    crossesDrawn_ = 0;
    if (clean_) {
        return;  // the finished picture: no crosses
    }
    // The cross keeps a quarter cell away from each side: in a cell of 32 it spans 8 to 24.
    const float q = s / 4;
    const Color4F mark = ScreenTheme::palette(options_).crossMark;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if (p->getField(static_cast<uint64_t>(x), static_cast<uint64_t>(y)) == -1) {
                node->drawLine(Vec2(x * s + q, -y * s - q), Vec2((x + 1) * s - q, -(y + 1) * s + q),
                               mark);
                node->drawLine(Vec2(x * s + q, -(y + 1) * s + q), Vec2((x + 1) * s - q, -y * s - q),
                               mark);
                ++crossesDrawn_;
            }
        }
    }
}

void ZUBCanvas::drawNetLines() {
    DrawNode* node = getDrawingLayer(LayerNetLines);
    if (node == nullptr) {
        return;
    }
    const Size field = getFieldSize(), full = getFullSize();
    const int w = static_cast<int>(field.width), h = static_cast<int>(field.height);
    const int nx = static_cast<int>(full.width) - w, ny = static_cast<int>(full.height) - h;
    const Color4F& line = drawing_._lineColor;
    const Color4F grid = ScreenTheme::palette(options_).gridLine;
    node->clear();
    for (int x = -nx; x <= w; ++x) {
        // Lines through the clue columns start at the grid's top, and those through the clue rows
        // at its left, which leaves the corner between the two clue areas empty.
        const int top = x < 0 ? 0 : -ny;
        drawing_.drawNetLine(node, x, top, 0, h - top, 1, grid);
    }
    for (int y = -ny; y <= h; ++y) {
        const int left = y < 0 ? 0 : -nx;
        drawing_.drawNetLine(node, left, y, w - left, 0, 1, grid);
    }
    if (isPageJC()) {
        const float s = drawing_._scale;
        node->drawSolidRect(Vec2(0, -h * s), Vec2(w * s, -(h + 1) * s), line);
        // One cell longer than the grid is high, so it also fills the corner where the two bands
        // meet.
        node->drawSolidRect(Vec2(w * s, 0), Vec2((w + 1) * s, -(h + 1) * s), line);
        const Color4F band = ScreenTheme::palette(options_).band;
        if (w > 5) {
            for (int x = 5; x < w; x += 5) {
                // Every fifth line is thick and every tenth thicker. Each is drawn twice: in the
                // grid colour over the clues and cells, then in the band colour across the ruler
                // band.
                const float width = x % 10 == 0 ? 5 : 3;
                drawing_.drawNetLine(node, x, -ny, 0, h + ny, width, grid);
                drawing_.drawNetLine(node, x, h, 0, 1, width, band);
            }
        }
        if (h > 5) {
            for (int y = 5; y < h; y += 5) {
                const float width = y % 10 == 0 ? 5 : 3;
                drawing_.drawNetLine(node, -nx, y, w + nx, 0, width, grid);
                drawing_.drawNetLine(node, w, y, 1, 0, width, band);
            }
        }
    }
    node->setOpacity(128);
}

void ZUBCanvas::drawCurDrawing(bool diamond) {
    DrawNode* node = getDrawingLayer(LayerCurDrawing);
    if (node == nullptr) {
        return;
    }
    const Color4F cursor(drawing_._lineColor.r, drawing_._lineColor.g, drawing_._lineColor.b, 0.2f);
    const bool bands = isPageJC() && dragCur.x >= 0;
    const bool framed = bands && keyCursorShown();
    const bool run = isInside(dragStart) && isInside(dragCur) && drawValue >= kCross;
    const int x0 = std::min(dragStart.x, dragCur.x), x1 = std::max(dragStart.x, dragCur.x);
    const int y0 = std::min(dragStart.y, dragCur.y), y1 = std::max(dragStart.y, dragCur.y);
    // Must match the number of child() calls below, which index kids without a check. A stroke
    // from (2, 3) to (5, 3) with bands and no frame needs 2 + 4 = 6 children.
    const size_t count =
        (bands ? 2u : 0u) + (framed ? 1u : 0u) +
        (run ? static_cast<size_t>(x1 - x0 + 1) * static_cast<size_t>(y1 - y0 + 1) : 0u);
    // The children are drawn anew in place, the cursor's row and column first, then a dot per
    // cell of the stroke: a child that shows what it showed is not drawn again, so a drag step
    // redraws the rows and cells that changed, not the cursor's column or the whole run.
    const auto& kids = node->getChildren();
    for (const auto& c : kids) {
        if (dynamic_cast<DrawNode*>(c.get()) == nullptr) {
            // Other kinds of children would break the static_cast in child(). The loop must end
            // here, as the list it walks has just been emptied.
            node->removeAllChildren();
            break;
        }
    }
    while (kids.size() > count) {
        node->removeChild(kids.back().get());
    }
    while (kids.size() < count) {
        node->addChild(DrawNode::create(2));
    }
    const float s = drawing_._scale;
    size_t next = 0;
    auto child = [&] { return static_cast<DrawNode*>(kids[next++].get()); };
    if (bands) {
        for (const wxRect& r :
             {wxRect{0, dragCur.y, fieldWidth, 1}, wxRect{dragCur.x, 0, 1, fieldHeight}}) {
            DrawNode* band = child();
            // A reused child may have been a dot moved to its cell, so its position goes back to 0
            // before it draws in grid coordinates.
            band->setPosition(0, 0);
            band->clear();
            band->drawSolidRect(Vec2(r.x * s, -r.y * s),
                                Vec2((r.x + r.width) * s, -(r.y + r.height) * s), cursor);
        }
    }
    if (framed) {
        // The keys' cursor: its cell framed, so that it shows where the tints cross.
        const Color4F frame = Color4F::from(ZUBDrawing::textColorOn(cellFill(0)));
        DrawNode* box = child();
        box->setPosition(0, 0);
        box->clear();
        for (float in : {1.5f, 3.f}) {
            box->drawRect(Vec2(dragCur.x * s + in, -(dragCur.y + 1) * s + in),
                          Vec2((dragCur.x + 1) * s - in, -dragCur.y * s - in), frame);
        }
    }
    if (run) {
        for (int x = x0; x <= x1; ++x) {
            for (int y = y0; y <= y1; ++y) {
                DrawNode* dot = child();
                drawing_.redrawDot(dot, drawValue, 0.5f, diamond, ScreenTheme::palette(options_));
                // The dot is drawn without regard to its cell and then moved there, so the same
                // shapes serve any cell.
                dot->setPosition(x * s, -y * s);
            }
        }
    }
    node->setOpacity(128);
}

// --- page operations

PuzzleKind* ZUBCanvas::playAs(std::unique_ptr<PuzzleKind> kind) {
    if (page_ == nullptr) {
        return nullptr;
    }
    // Taken before the move empties `kind`. The caller only borrows the pointer: the kind goes to
    // the MidEnd, which a later playAs replaces.
    PuzzleKind* raw = kind.get();
    midEnd_ = std::make_unique<MidEnd>(*page_, std::move(kind), options_);
    return raw;
}

void ZUBCanvas::clearSol() {
    // The finished look ends before the change, as in undo and redo, so that crosses and marks are
    // visible again on the changed page.
    setCleanPicture(false);
    if (midEnd_) {
        midEnd_->clear();
        updateAfterChanged();
    }
}

void ZUBCanvas::undo() {
    setCleanPicture(false);
    if (midEnd_) {
        midEnd_->undo();
        updateAfterChanged();
    }
}

void ZUBCanvas::redo() {
    setCleanPicture(false);
    if (midEnd_) {
        midEnd_->redo();
        updateAfterChanged();
    }
}

ZUBCanvas::SolutionState ZUBCanvas::solutionState() const {
    return midEnd_ ? midEnd_->status() : SolutionState::Unfinished;
}

void ZUBCanvas::checkIsSolutionComplete() {
    if (midEnd_) {
        showReport(midEnd_->check());
    }
}

void ZUBCanvas::showReport(const MoveReport& report) {
    if (!report.box.empty()) {
        MessageBox::show(report.box, kSolvedTitle);
    }
    // Independent of the message: the finished picture appears only on a JC page, and a later
    // touch, undo, redo or clearing ends it.
    if (report.solvedNow && isPageJC()) {
        setCleanPicture(true);
    }
}

// Has an effect only after playAs, and a MidEnd made by a later playAs does not receive the clock
// from here.
void ZUBCanvas::setClock(SolvingClock* clock) {
    if (midEnd_) {
        midEnd_->setClock(clock);
    }
}

void ZUBCanvas::setCleanPicture(bool clean) {
    // Callers may ask for the state already in force; the field is not drawn again then.
    if (clean == clean_) {
        return;
    }
    clean_ = clean;
    for (DrawingLayers l : {LayerMarks, LayerCurDrawing}) {
        if (DrawNode* node = getDrawingLayer(l)) {
            node->setVisible(!clean);
        }
    }
    // Has to follow the change of clean_, which decides whether crosses are drawn.
    drawMainField();
}

std::vector<ZUB::IntPoint> ZUBCanvas::wrongCells() const {
    std::vector<ZUB::IntPoint> cells;
    JCData* p = page();
    if (p == nullptr) {
        return cells;
    }
    for (uint64_t x = 0; x < p->width; ++x) {
        for (uint64_t y = 0; y < p->height; ++y) {
            const int32_t v = p->getField(x, y);
            // Only coloured cells can be wrong. A 2 where getIOField gives 1 is listed; a cross or
            // an undecided cell there is not.
            if (v > 0 && v != p->getIOField(x, y)) {
                cells.emplace_back(static_cast<int32_t>(x), static_cast<int32_t>(y));
            }
        }
    }
    return cells;
}

int ZUBCanvas::showWrongCells() {
    const std::vector<ZUB::IntPoint> cells = wrongCells();
    if (checkLayer_ == nullptr) {
        checkLayer_ = addChild(DrawNode::create(2), kCheckZ);
    }
    checkLayer_->clear();
    const float s = drawing_._scale;
    const Color4F fill(0.9f, 0.1f, 0.1f, 0.55f), frame(0.8f, 0, 0, 1);
    for (const ZUB::IntPoint& c : cells) {
        const Vec2 a(c.x * s, -(c.y + 1) * s), b((c.x + 1) * s, -c.y * s);
        checkLayer_->drawSolidRect(a, b, fill);
        checkLayer_->drawRect(a, b, frame);
    }
    shownWrong_ = static_cast<int>(cells.size());
    // Drops the timer of an earlier check, which would otherwise wipe the new marks too soon.
    unschedule(kCheckKey);
    scheduleOnce(
        [this](float) {
            if (checkLayer_ != nullptr) {
                checkLayer_->clear();
            }
            // -1 says that no check is on show, whereas 0 is a check that found nothing wrong.
            shownWrong_ = -1;
        },
        kCheckSeconds, kCheckKey);
    return shownWrong_;
}

void ZUBCanvas::updateLabel(Label* label, const ZUB::CNDot& dot) const {
    if (label == nullptr) {
        return;
    }
    label->setColor(ZUBDrawing::textColorOn(Color4F::from(drawing_.framedSquareColor(dot.color))));
    // A negative number is a block of hidden length and shows a star; 0 shows as a blank.
    label->setString(dot.number < 0 ? "*" : dot.number == 0 ? " " : std::to_string(dot.number));
    label->setAlignment(TextHAlign::Center, TextVAlign::Center);
}

// Positive values are page colours, 0 is undecided, and negative values get the crossed look.
Color4F ZUBCanvas::cellFill(int32_t value) const {
    if (value > 0) {
        return drawing_.getColor4F(value, 1);
    }
    const ScreenTheme::Palette& look = ScreenTheme::palette(options_);
    return value == 0 ? look.undecided : look.crossed;
}

Color3B ZUBCanvas::digitColor() const {
    // On the dark theme the digits contrast with the undecided fill instead of using the page's
    // colour 1.
    return ScreenTheme::dark(options_) ? ZUBDrawing::textColorOn(cellFill(0))
                                       : drawing_.getColor3B(1);
}

void ZUBCanvas::describe(JsonWriter& out) const {
    // With the cell size this locates a cell from the window's top left: for gridX 100 and cells
    // of 16, the middle of column 2 is at 100 + 2.5 * 16 = 140.
    const Vec2 g = gridOrigin();
    out.field("page", pageNumber_);
    out.field("cellSize", static_cast<double>(cellSize()));
    out.field("gridX", static_cast<double>(g.x));
    out.field("gridY", static_cast<double>(g.y));
    out.field("drawValue", drawValue);
    out.field("cursorX", dragCur.x);
    out.field("cursorY", dragCur.y);
    out.field("clean", clean_);
    out.field("crosses", crossesDrawn_);
    out.field("wrongShown", shownWrong_);
}
