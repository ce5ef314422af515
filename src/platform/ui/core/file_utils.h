#pragma once
#include <string>

// Resource files: fonts and pictures, looked up by name in the resource directory of the
// installed environment (Environment::resources).
class FileUtils {
  public:
    FileUtils() = delete;
    static void setResourceDir(const std::string& dir);
    static const std::string& getResourceDir();
    // An absolute path stays as it is; a relative one is taken inside the resource directory.
    static std::string fullPath(const std::string& name);
    // True when the named file exists (a missing picture is found out before it is used).
    static bool isFileExist(const std::string& name);
};
