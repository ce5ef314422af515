/*
 * Builds the version line from the build's generated values; an empty revision leaves out the
 * "(git ...)" part altogether.
 */
#include "platform/base/program_version.h"

#include "version_values.h"

namespace program_version {

const char* version() {
    return KLETKA_VERSION;
}

const char* revision() {
    return KLETKA_REVISION;
}

std::string line(const std::string& program) {
    std::string text = program + " " + version();
    if (*revision() != 0) {
        text += std::string(" (git ") + revision() + ")";
    }
    return text;
}

}  // namespace program_version
