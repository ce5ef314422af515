/*
 * Passes a message to the installed handler, or logs it at info level as "[title] text" when none
 * is set; setHandler() swaps the handler and returns the old one.
 */
#include "platform/base/message_box.h"
#include "platform/base/log.h"

#include <cstdio>
#include <utility>

namespace {
MessageBox::Handler& handler() {
    static MessageBox::Handler h;
    return h;
}
}  // namespace

void MessageBox::show(const std::string& text, const std::string& title) {
    if (handler()) {
        handler()(text, title);
    } else {
        Log::info("[%s] %s", title.c_str(), text.c_str());
    }
}

MessageBox::Handler MessageBox::setHandler(Handler h) {
    return std::exchange(handler(), std::move(h));
}
