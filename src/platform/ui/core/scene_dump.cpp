/*
 * Walks the running scene depth first, then the children of the message overlay's root, and writes
 * one JSON object for each visible node met. The walk and the writing of a node are separate
 * functions joined by a callback, so other code can reuse the same order and the same fields.
 * dumpScene puts those objects in an array beside the window size and the overlay's shown state.
 */
#include "platform/ui/core/scene_dump.h"

#include "platform/base/json_writer.h"
#include "platform/ui/core/director.h"

namespace {
void visitNode(const Node* node, int depth,
               const std::function<void(const Node*, int depth)>& visit) {
    // Returning before the loop leaves out the whole subtree, so a visible child of a hidden node
    // is not listed.
    if (!node->isVisible()) {
        return;
    }
    visit(node, depth);
    for (const auto& c : node->getChildren()) {
        visitNode(c.get(), depth + 1, visit);
    }
}
}  // namespace

void forEachDumpedNode(const Director& director,
                       const std::function<void(const Node*, int depth)>& visit) {
    if (const Node* scene = director.getRunningScene()) {
        visitNode(scene, 0, visit);
    }
    if (const Node* overlay = director.getMessageOverlay().getRoot()) {
        // The overlay's root gets no entry of its own; its children start at depth 0, like the
        // scene.
        for (const auto& c : overlay->getChildren()) {
            visitNode(c.get(), 0, visit);
        }
    }
}

void writeDumpedNode(const Node* node, float windowHeight, int depth, JsonWriter& out) {
    const Size& cs = node->getContentSize();
    Rect local = node->contentBounds();
    // Nodes with empty bounds are still given a rectangle, their content size placed at the local
    // origin.
    if (local.empty()) {
        local = Rect(0, 0, cs.width, cs.height);
    }
    Rect w = node->nodeToWorldTransform().apply(local);
    out.beginObject();
    out.field("type", std::string(node->typeName()));
    out.field("tag", node->getTag());
    out.field("depth", depth);
    out.field("x", w.minX());
    // World y grows upwards, so the top edge is maxY: in a window 600 high, a node reaching up to
    // 500 gets y = 100.
    out.field("y", windowHeight - w.maxY());
    out.field("w", w.size.width);
    out.field("h", w.size.height);
    // Must come before endObject(), since the node's own fields go into the object still open
    // here.
    node->describe(out);
    out.endObject();
}

std::string dumpScene(const Director& director) {
    Size win = director.getWinSizeInPixels();
    JsonWriter out;
    out.beginObject();
    out.field("width", win.width);
    out.field("height", win.height);
    out.field("messageShown", director.getMessageOverlay().isShown());
    out.beginArray("nodes");
    forEachDumpedNode(director, [&](const Node* node, int depth) {
        writeDumpedNode(node, win.height, depth, out);
    });
    out.endArray();
    out.endObject();
    return out.text() + "\n";
}
