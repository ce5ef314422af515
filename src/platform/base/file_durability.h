#pragma once

// The step after a file of the data directory changed. On the desktop a finished write is on
// the disk already; in the browser the data directory lives in memory and is copied to the
// browser's storage afterwards, so each writer says here that a file changed (an atomic
// replace, a commit of the issue register) and the installed environment's listener
// (Environment::Files::durability, set by the web backend's wiring) makes it last.
class FileDurability {
  public:
    FileDurability() = delete;

    static void changed();
};
