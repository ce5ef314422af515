#include "platform/base/file_durability.h"

namespace {

FileDurability::Listener& listener() {
    static FileDurability::Listener current = nullptr;
    return current;
}

}  // namespace

void FileDurability::setListener(Listener l) {
    listener() = l;
}

void FileDurability::changed() {
    if (Listener l = listener()) {
        l();
    }
}
