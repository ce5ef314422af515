#pragma once
#include <string>

// The app's private files directory, the installed environment's (Environment::DataDirectory):
// every file the app keeps lies there.
class PlatformDataPath {
  public:
    PlatformDataPath() = delete;

    // The directory with a trailing "/" followed by `name`; the directory is created on demand,
    // readable by the user only (mode 0700).
    static std::string getPath(const std::string& name);
    // The directory, ending in "/".
    static std::string getDir();
    // The same path without making the directory (to see whether the app has made it).
    static std::string peekDir();
};
