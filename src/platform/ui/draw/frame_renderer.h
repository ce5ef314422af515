#pragma once
#include <vector>

#include "platform/ui/core/ui_types.h"

class Director;
class Node;
class RenderSurface;

// Draws the running scene and the message box into a surface. Only the parts of the window
// that changed since the last frame are drawn again: the old and new rectangles of every node
// whose content, place or look changed.
class FrameRenderer {
  public:
    // Draws what changed; returns the redrawn regions in window pixels from the top-left
    // corner (empty when nothing changed).
    std::vector<Rect> render(Director& director, RenderSurface& surface);
    // Makes the next frame draw the whole window (a new surface).
    void invalidateAll() { full_ = true; }

  private:
    void update(Node* node, const Xform& parent, float parentAlpha, bool parentVisible, bool force,
                std::vector<Rect>& damage);
    void draw(Node* node, RenderSurface& surface, const Rect& clipWorld);
    bool full_ = true;
};
