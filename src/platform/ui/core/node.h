#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/touch_listener.h"
#include "platform/ui/core/ui_types.h"

class Display;
class DrawTarget;
class JsonWriter;

// One node of the scene tree. A parent owns its children; they draw after the parent's own
// content in z-order, then insertion order (negative z-orders draw before the parent).
// Setters that change what is seen mark the node for redrawing.
class Node {
  public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

    // --- tree
    template <class T>
    T* addChild(std::unique_ptr<T> child, int zOrder = 0, int tag = kNoTag) {
        T* raw = child.get();
        addChildNode(std::unique_ptr<Node>(std::move(child)), zOrder, tag);
        return raw;
    }
    // Removes and destroys the child; destruction is put off to the end of the frame, so a
    // node may remove itself or its parent from inside its own callback.
    void removeChild(Node* child);
    void removeChildByTag(int tag);
    void removeAllChildren();
    void removeFromParent();
    // Takes the child out without destroying it (to move it elsewhere).
    std::unique_ptr<Node> detachChild(Node* child);
    Node* getChildByTag(int tag) const;
    const std::vector<std::unique_ptr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    static constexpr int kNoTag = -1;

    // --- geometry
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }
    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    float getScale() const { return scaleX_; }
    // The node's rectangle in its parent's space.
    virtual Rect getBoundingBox() const;

    Xform nodeToParentTransform() const;
    Xform nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;

    // --- look
    void setVisible(bool v);
    bool isVisible() const { return visible_; }
    // Opacity 0..255; it also fades the children.
    void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    void setColor(const Color3B& c);
    const Color3B& getColor() const { return color_; }

    // --- timing (callbacks run on the main thread while the node is in the running scene)
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // `fn` every `interval` seconds (0: every frame), under `key` (a second call replaces it).
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    // `fn` once after `delay` seconds.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    // Pauses timers and touch listeners of this node (not of its children); resume undoes it.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- input
    // Listeners belong to the node and stop when it leaves the running scene.
    TouchListener* addTouchListener(std::unique_ptr<TouchListener> l);
    KeyListener* addKeyListener(std::unique_ptr<KeyListener> l);
    const std::vector<std::unique_ptr<TouchListener>>& getTouchListeners() const {
        return touchListeners_;
    }
    const std::vector<std::unique_ptr<KeyListener>>& getKeyListeners() const {
        return keyListeners_;
    }

    // --- running state
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();

    // --- drawing
    // Draws the node's own content in node space (children are drawn by the tree walk).
    virtual void draw(DrawTarget& /*target*/) {}
    // Rectangle of node space the own content covers (empty: draws nothing).
    virtual Rect contentBounds() const { return {}; }
    // True when the children are drawn only inside the node's content rectangle (lists).
    virtual bool clipsChildren() const { return false; }
    // Marks the own content as changed.
    void invalidate();
    // For a node whose place stayed but whose content changed: the window rectangles that
    // changed, when the node can tell them (false: the whole node is drawn again).
    virtual bool partialDamage(const Xform& /*world*/, std::vector<Rect>& /*out*/) { return false; }
    // Called after the renderer took note of the content (see partialDamage); `shown` is
    // false when nothing of the node is on screen (hidden, transparent or empty).
    virtual void rememberDrawn(bool /*shown*/) {}

    // --- description for the headless runner's dumps
    virtual const char* typeName() const { return "Node"; }
    // Adds the node's own fields (text, selected state, ...) to the open JSON object.
    virtual void describe(JsonWriter& /*out*/) const {}

    // Bookkeeping of the renderer: kept here so a frame needs no lookups.
    struct RenderState {
        Xform world;
        float alpha = 1;
        Rect drawnBounds;  // window pixels, y up; empty when nothing was drawn
        bool drawn = false;
        bool dirty = true;       // own content, place or look changed
        bool childDirty = true;  // something below changed
        bool moved = true;       // transform, opacity or visibility changed: redo the subtree
    };
    RenderState& renderState() { return render_; }
    // Tells the tree walk that this node and everything below must be looked at again.
    void markMoved();

  protected:
    virtual void onChildrenChanged() {}

  private:
    void addChildNode(std::unique_ptr<Node> child, int zOrder, int tag);
    void insertSorted(std::unique_ptr<Node> child);
    void markChildDirty();
    void damageSubtree();
    void damageSubtree(Display& d);

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    int zOrder_ = 0;
    int tag_ = kNoTag;
    // Children of one z-order are kept in the order they came: the parent numbers them as they
    // come (only siblings are compared).
    unsigned arrival_ = 0;
    unsigned nextArrival_ = 1;
    Vec2 position_;
    Size contentSize_;
    Vec2 anchor_;
    float scaleX_ = 1, scaleY_ = 1;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool running_ = false;
    bool paused_ = false;
    std::vector<std::unique_ptr<TouchListener>> touchListeners_;
    std::vector<std::unique_ptr<KeyListener>> keyListeners_;
    RenderState render_;

    friend class Scene;
};

// The root of a screen. Exactly one scene runs at a time (see Director).
class Scene : public Node {
  public:
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    Scene();
    const char* typeName() const override { return "Scene"; }
};
