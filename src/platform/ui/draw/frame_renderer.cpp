#include "platform/ui/draw/frame_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/core/director.h"
#include "platform/ui/draw/draw_target.h"

namespace {
// Whole pixels of the window (y down) covering a world rectangle (y up).
Rect toPixels(const Rect& world, float windowHeight, float windowWidth) {
    float x0 = std::floor(world.minX()) - 1, x1 = std::ceil(world.maxX()) + 1;
    float y0 = std::floor(windowHeight - world.maxY()) - 1;
    float y1 = std::ceil(windowHeight - world.minY()) + 1;
    Rect r(x0, y0, x1 - x0, y1 - y0);
    return r.intersection(Rect(0, 0, windowWidth, windowHeight));
}

Rect toWorld(const Rect& px, float windowHeight) {
    return {px.minX(), windowHeight - px.maxY(), px.size.width, px.size.height};
}

float area(const Rect& r) {
    return r.size.width * r.size.height;
}

// Joins damage into a few regions. Every region costs a walk over the scene besides its
// pixels, so two regions become one when their bounding box adds fewer than `join` pixels to
// what they hold; regions that cross without that (a row and a column, say) stay apart and
// their common pixels are drawn twice. Each region is added to a list of kept ones, swallowing
// every one it is worth joining until there is none; large regions go first, so a frame where
// a whole field moves (thousands of node rectangles inside a few big ones) stays linear. Too
// many regions are joined again with a larger allowance.
std::vector<Rect> mergeRegions(std::vector<Rect> rects, float windowArea) {
    constexpr size_t kMaxRegions = 16;
    std::stable_sort(rects.begin(), rects.end(),
                     [](const Rect& a, const Rect& b) { return area(a) > area(b); });
    Rect all;
    for (const Rect& r : rects) {
        all = all.unite(r);
    }
    for (float join = 64 * 64;; join *= 4) {
        std::vector<Rect> out;
        for (Rect r : rects) {
            if (out.size() > 256) {
                return {all};  // scattered damage: it would end as the bounding box anyway
            }
            bool grew = true;
            while (grew) {
                grew = false;
                for (size_t j = 0; j < out.size(); ++j) {
                    const Rect u = r.unite(out[j]);
                    if (area(u) <= area(r) + area(out[j]) + join) {
                        r = u;
                        out[j] = out.back();
                        out.pop_back();
                        grew = true;
                        break;
                    }
                }
            }
            out.push_back(r);
        }
        float total = 0;
        for (const Rect& r : out) {
            total += area(r);
        }
        if (total > windowArea * 0.5f || out.size() == 1) {
            return {all};
        }
        if (out.size() <= kMaxRegions) {
            return out;
        }
    }
}
}  // namespace

void FrameRenderer::update(Node* node, const Xform& parent, float parentAlpha, bool parentVisible,
                           bool force, std::vector<Rect>& damage) {
    Node::RenderState& rs = node->renderState();
    bool moved = force || rs.moved;
    if (!moved && !rs.dirty && !rs.childDirty) {
        return;
    }
    if (moved) {
        rs.world = parent.then(node->nodeToParentTransform());
        rs.alpha = parentAlpha * node->getOpacity() / 255.f;
    }
    bool visible = parentVisible && node->isVisible();
    if (moved || rs.dirty) {
        Rect local = node->contentBounds();
        Rect now = visible && !local.empty() && rs.alpha > 0 ? rs.world.apply(local) : Rect();
        // Unmoved, the node itself may tell what changed: against what it showed last, or
        // against nothing when it showed nothing.
        bool partial = !moved && node->partialDamage(rs.world, damage);
        if (!partial) {
            if (rs.drawn) {
                damage.push_back(rs.drawnBounds);
            }
            if (!now.empty()) {
                damage.push_back(now);
            }
        }
        rs.drawnBounds = now;
        rs.drawn = !now.empty();
        node->rememberDrawn(rs.drawn);
    }
    if (moved || rs.childDirty) {
        for (const auto& c : node->getChildren()) {
            update(c.get(), rs.world, rs.alpha, visible, moved, damage);
        }
    }
    rs.dirty = rs.moved = rs.childDirty = false;
}

void FrameRenderer::draw(Node* node, RenderSurface& surface, const Rect& clip) {
    if (!node->isVisible()) {
        return;
    }
    const auto& kids = node->getChildren();
    const Node::RenderState& rs = node->renderState();
    // A clipping node keeps its children inside its own rectangle.
    Rect childClip = clip;
    bool clipping = node->clipsChildren();
    if (clipping) {
        const Size& cs = node->getContentSize();
        childClip = clip.intersection(rs.world.apply(Rect(0, 0, cs.width, cs.height)));
        if (childClip.empty()) {
            clipping = false;
        } else {
            surface.save();
            surface.setTransform(rs.world);
            surface.clipRect(Rect(0, 0, cs.width, cs.height));
        }
    }
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) {
        if (!childClip.empty()) {
            draw(kids[i].get(), surface, childClip);
        }
    }
    if (rs.drawn && rs.drawnBounds.intersects(clip)) {
        surface.setTransform(rs.world);
        surface.setOpacity(rs.alpha);
        node->draw(surface);
    }
    for (; i < kids.size(); ++i) {
        if (!childClip.empty()) {
            draw(kids[i].get(), surface, childClip);
        }
    }
    if (clipping) {
        surface.restore();
    }
}

std::vector<Rect> FrameRenderer::render(Director& director, RenderSurface& surface) {
    Size px = surface.pixelSize();
    Rect window(0, 0, px.width, px.height);
    bool full = director.getDisplay().takeFullDamage() || full_;
    full_ = false;
    std::vector<Rect> damage = director.getDisplay().takeDamage();
    Node* roots[2] = {director.getRunningScene(), director.getMessageOverlay().getRoot()};
    for (Node* root : roots) {
        if (root) {
            update(root, Xform{}, 1.f, true, full, damage);
        }
    }
    std::vector<Rect> regions;
    if (full) {
        regions.push_back(window);
    } else {
        if (damage.empty()) {
            return {};
        }
        for (const Rect& r : damage) {
            Rect p = toPixels(r, px.height, px.width);
            if (!p.empty()) {
                regions.push_back(p);
            }
        }
        regions = mergeRegions(std::move(regions), px.width * px.height);
        if (regions.empty()) {
            return {};
        }
    }
    for (const Rect& region : regions) {
        surface.beginRegion(region);
        Rect clipWorld = toWorld(region, px.height);
        for (Node* root : roots) {
            if (root) {
                draw(root, surface, clipWorld);
            }
        }
        surface.endRegion();
    }
    return regions;
}
