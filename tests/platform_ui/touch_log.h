#pragma once
#include <cstdio>
#include <string>

#include "platform/ui/core/node.h"
#include "platform/ui/core/touch_listener.h"

// A listener on `node` that claims every touch and writes each delivery as one line: the phase
// letter (b, m, e, c), then per touch its id, location, previous and start location (world
// coordinates, two decimals).
inline void logTouches(Node* node, std::string& log) {
    auto line = [&log](char phase, const Touches& touches) {
        log += phase;
        for (const Touch& t : touches) {
            char buf[160];
            std::snprintf(buf, sizeof buf, " %d@%.2f,%.2f<%.2f,%.2f^%.2f,%.2f", t.getId(),
                          t.getLocation().x, t.getLocation().y, t.getPreviousLocation().x,
                          t.getPreviousLocation().y, t.getStartLocation().x,
                          t.getStartLocation().y);
            log += buf;
        }
        log += '\n';
    };
    auto l = TouchListener::create();
    l->onTouchesBegan = [line](const Touches& t) {
        line('b', t);
        return true;
    };
    l->onTouchesMoved = [line](const Touches& t) { line('m', t); };
    l->onTouchesEnded = [line](const Touches& t) { line('e', t); };
    l->onTouchesCancelled = [line](const Touches& t) { line('c', t); };
    node->addTouchListener(std::move(l));
}
