/*
 * Forwards to the installed environment's data directory; getPath appends the name as it is, after
 * the directory's "/".
 */
#include "platform/base/platform_data_path.h"

#include "platform/base/environment.h"

std::string PlatformDataPath::peekDir() {
    return Environment::current().data.peek();
}

std::string PlatformDataPath::getDir() {
    return Environment::current().data.dir();
}

std::string PlatformDataPath::getPath(const std::string& name) {
    return getDir() + name;
}
