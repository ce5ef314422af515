/*
 * Hands a message to the installed environment's handler, or logs it as "[title] text" while none
 * is set; setHandler swaps that same handler.
 */
#include "platform/base/message_box.h"

#include <utility>

#include "platform/base/environment.h"
#include "platform/base/log.h"

void MessageBox::show(const std::string& text, const std::string& title) {
    if (const Handler& handler = Environment::current().messageBox) {
        handler(text, title);
    } else {
        Log::info("[%s] %s", title.c_str(), text.c_str());
    }
}

MessageBox::Handler MessageBox::setHandler(Handler handler) {
    return std::exchange(Environment::current().messageBox, std::move(handler));
}
