#include "platform/ui/core/scene_dump.h"

#include "platform/base/json_writer.h"
#include "platform/ui/core/director.h"

namespace {
void dumpNode(const Node* node, float windowHeight, int depth, JsonWriter& out) {
    if (!node->isVisible()) {
        return;
    }
    const Size& cs = node->getContentSize();
    Rect local = node->contentBounds();
    if (local.empty()) {
        local = Rect(0, 0, cs.width, cs.height);
    }
    Rect w = node->nodeToWorldTransform().apply(local);
    out.beginObject();
    out.field("type", std::string(node->typeName()));
    out.field("tag", node->getTag());
    out.field("depth", depth);
    out.field("x", w.minX());
    out.field("y", windowHeight - w.maxY());
    out.field("w", w.size.width);
    out.field("h", w.size.height);
    node->describe(out);
    out.endObject();
    for (const auto& c : node->getChildren()) {
        dumpNode(c.get(), windowHeight, depth + 1, out);
    }
}
}  // namespace

std::string dumpScene(const Director& director) {
    Size win = director.getWinSizeInPixels();
    JsonWriter out;
    out.beginObject();
    out.field("width", win.width);
    out.field("height", win.height);
    out.field("messageShown", director.isMessageShown());
    out.beginArray("nodes");
    if (const Node* scene = director.getRunningScene()) {
        dumpNode(scene, win.height, 0, out);
    }
    if (const Node* overlay = director.getOverlay()) {
        for (const auto& c : overlay->getChildren()) {
            dumpNode(c.get(), win.height, 0, out);
        }
    }
    out.endArray();
    out.endObject();
    return out.text() + "\n";
}
