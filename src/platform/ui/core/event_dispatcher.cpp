#include "platform/ui/core/event_dispatcher.h"

#include <algorithm>

#include "platform/ui/core/director.h"
#include "platform/ui/core/node.h"

namespace {
// Visits the visible nodes below `node` in the order touches are asked, top first: the
// children drawn after the node's own content (last drawn first), the node, then the children
// with z < 0.
template <class Visit>
void topFirst(Node* node, const Visit& visit) {
    if (!node->isVisible()) {
        return;
    }
    const auto& kids = node->getChildren();
    size_t firstNonNeg = 0;
    while (firstNonNeg < kids.size() && kids[firstNonNeg]->getLocalZOrder() < 0) {
        ++firstNonNeg;
    }
    for (size_t i = kids.size(); i > firstNonNeg; --i) {
        topFirst(kids[i - 1].get(), visit);
    }
    visit(*node);
    for (size_t i = firstNonNeg; i > 0; --i) {
        topFirst(kids[i - 1].get(), visit);
    }
}

// Touch listeners of unpaused nodes, top first; those with a fixed priority apart.
void collectGraph(Node* node, std::vector<TouchListener*>& out,
                  std::vector<TouchListener*>& fixed) {
    topFirst(node, [&](Node& n) {
        if (!n.isPaused()) {
            for (const auto& l : n.getTouchListeners()) {
                (l->priority == 0 ? out : fixed).push_back(l.get());
            }
        }
    });
}

// Key listeners of visible, unpaused nodes in the order touches are asked: top first.
void collectKeys(Node* node, std::vector<KeyListener*>& out) {
    topFirst(node, [&](Node& n) {
        if (!n.isPaused()) {
            for (const auto& k : n.getKeyListeners()) {
                out.push_back(k.get());
            }
        }
    });
}

bool hasTouchHandlers(const TouchListener& l) {
    return l.onTouchesBegan || l.onTouchesMoved || l.onTouchesEnded || l.onTouchesCancelled;
}

bool usable(const TouchListener* l) {
    return l->enabled && l->owner() && l->owner()->isRunning();
}
}  // namespace

TouchListener::TouchListener() : id_(Director::getInstance()->newListenerId()) {}

std::vector<TouchListener*> EventDispatcher::collect(Node* root) const {
    std::vector<TouchListener*> graph, fixed;
    if (root) {
        collectGraph(root, graph, fixed);
    }
    std::stable_sort(fixed.begin(), fixed.end(),
                     [](TouchListener* a, TouchListener* b) { return a->priority < b->priority; });
    std::vector<TouchListener*> all;
    for (auto* l : fixed) {
        if (l->priority < 0) {
            all.push_back(l);
        }
    }
    all.insert(all.end(), graph.begin(), graph.end());
    for (auto* l : fixed) {
        if (l->priority > 0) {
            all.push_back(l);
        }
    }
    return all;
}

void EventDispatcher::dispatchTouches(Node* root, TouchPhase phase, const Touches& touches) {
    if (touches.empty()) {
        return;
    }
    std::vector<TouchListener*> listeners = collect(root);
    if (phase == TouchPhase::Began) {
        Touches remaining = touches;
        for (auto* l : listeners) {
            if (remaining.empty()) {
                break;
            }
            // Skip listeners whose node left the scene during this dispatch.
            if (!usable(l)) {
                continue;
            }
            // Listeners of the pointer alone (hover, wheel) follow no touch; the right and
            // middle buttons reach only those that ask for them.
            if (!hasTouchHandlers(*l) ||
                (remaining.front().button != PointerButton::Left && !l->otherButtons)) {
                continue;
            }
            bool claimed = l->onTouchesBegan ? l->onTouchesBegan(remaining) : false;
            // A listener without a began handler still follows the touches.
            if (claimed || !l->onTouchesBegan) {
                for (const Touch& t : remaining) {
                    receivers_[t.id].push_back(l->id());
                }
            }
            if (claimed && l->swallowTouches) {
                remaining.clear();
            }
            // The handler may have replaced the scene.
            if (!root->isRunning()) {
                break;
            }
        }
        return;
    }
    // Later phases go to the listeners that took the touch, in dispatch order.
    std::vector<std::pair<TouchListener*, Touches>> plan;
    for (auto* l : listeners) {
        Touches mine;
        for (const Touch& t : touches) {
            auto it = receivers_.find(t.id);
            if (it != receivers_.end() &&
                std::find(it->second.begin(), it->second.end(), l->id()) != it->second.end()) {
                mine.push_back(t);
            }
        }
        if (!mine.empty()) {
            plan.emplace_back(l, std::move(mine));
        }
    }
    if (phase != TouchPhase::Moved) {
        for (const Touch& t : touches) {
            receivers_.erase(t.id);
        }
    }
    for (auto& [l, mine] : plan) {
        // Skip listeners whose node left the scene during this dispatch (nodes are destroyed
        // only at the end of the frame, so the pointer is still good).
        if (!usable(l)) {
            continue;
        }
        const auto& fn = phase == TouchPhase::Moved   ? l->onTouchesMoved
                         : phase == TouchPhase::Ended ? l->onTouchesEnded
                                                      : l->onTouchesCancelled;
        if (fn) {
            fn(mine);
        }
    }
}

void EventDispatcher::dispatchKey(Node* root, KeyCode key, bool released) {
    if (!root) {
        return;
    }
    std::vector<KeyListener*> keys;
    collectKeys(root, keys);
    for (auto* k : keys) {
        if (!k->enabled) {
            continue;
        }
        const auto& fn = released ? k->onKeyReleased : k->onKeyPressed;
        if (fn) {
            fn(key);
            if (!root->isRunning()) {
                return;  // the scene was replaced
            }
        }
    }
}

void EventDispatcher::dispatchHover(Node* root, const MouseEvent& event) {
    if (!root) {
        return;
    }
    for (auto* l : collect(root)) {
        if (l->onHover && usable(l)) {
            l->onHover(event);
            if (!root->isRunning()) {
                return;
            }
        }
    }
}

bool EventDispatcher::dispatchWheel(Node* root, const MouseEvent& event) {
    if (!root) {
        return false;
    }
    for (auto* l : collect(root)) {
        if (l->onWheel && usable(l) && l->onWheel(event)) {
            return true;
        }
        if (!root->isRunning()) {
            return true;
        }
    }
    return false;
}

bool EventDispatcher::dispatchKeyDown(Node* root, const KeyEvent& event) {
    if (!root) {
        return false;
    }
    std::vector<KeyListener*> keys;
    collectKeys(root, keys);
    for (auto* k : keys) {
        if (k->enabled && k->onKeyDown && k->onKeyDown(event)) {
            return true;
        }
        if (!root->isRunning()) {
            return true;
        }
    }
    return false;
}
