/*
 * Calls the current environment's listener, or does nothing when it is null.
 */
#include "platform/base/file_durability.h"

#include "platform/base/environment.h"

void FileDurability::changed() {
    if (Environment::Files::Listener l = Environment::current().files.durability) {
        l();
    }
}
