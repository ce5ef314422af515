/*
 * Resolves resource names against the directory kept in the current environment and tests whether
 * the result is a regular file.
 */
#include "platform/ui/core/file_utils.h"

#include <sys/stat.h>

#include "platform/base/environment.h"

namespace {
std::string& resourceDir() {
    return Environment::current().resources;
}
}  // namespace

void FileUtils::setResourceDir(const std::string& dir) {
    resourceDir() = dir;
    // Keeps the separator fullPath relies on: "res" becomes "res/", so "a.png" resolves to
    // "res/a.png"; an empty directory stays empty.
    if (!dir.empty() && dir.back() != '/') {
        resourceDir() += '/';
    }
}

const std::string& FileUtils::getResourceDir() {
    return resourceDir();
}

std::string FileUtils::fullPath(const std::string& name) {
    if (name.empty() || name[0] == '/') {
        return name;
    }
    return resourceDir() + name;
}

bool FileUtils::isFileExist(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    struct stat st {};
    return ::stat(fullPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
