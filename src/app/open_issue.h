#pragma once
#include <string>

#include "issue/issue_notice.h"

class OpenGame;

// Opens an issue file named on the command line: it is read and checked first (nothing is
// copied for a file the reader rejects or a page number out of range), then copied into the
// private files directory when it is not there yet, registered and opened in `game`; with `page`
// (counted from 1, 0 for none) that page becomes the current one. False with a one-line
// reason in `error`. What the user is to be told about the issue's files goes to `notices`,
// to be shown as a page opened from the list shows it, once the screen is up.
bool openIssueFromCommandLine(OpenGame& game, const std::string& path, long page,
                              std::string& error, IssueNotices& notices);
