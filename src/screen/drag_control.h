#pragma once
#include <memory>
#include <string>

#include "platform/ui/core/node.h"

class Sprite;

// Told by a drag control that it was dragged.
class DragControlMaster {
  public:
    virtual ~DragControlMaster() = default;
    virtual void moved(Node* node, Vec2 delta) = 0;
};

// A picture that can be dragged and springs back to its home when let go; each move is
// reported to its master. A drag that begins outside the picture is left to the nodes below.
class DragControl : public Node {
  public:
    // Null when a picture is missing. Opacities are 0..255.
    static std::unique_ptr<DragControl> create(DragControlMaster* master, long size,
                                               const std::string& picture,
                                               const std::string& highlight, Vec2 position,
                                               uint8_t opacity, uint8_t highlightOpacity);

    void setHome(Vec2 home) { home_ = home; }
    Vec2 getHome() const { return home_; }

    const char* typeName() const override { return "DragControl"; }

  private:
    bool began(const Touches& touches);
    void movedBy(const Touches& touches);
    void ended();

    Sprite* picture_ = nullptr;
    Sprite* highlight_ = nullptr;
    Vec2 home_;
    DragControlMaster* master_ = nullptr;
    bool active_ = false;
};
