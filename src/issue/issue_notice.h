#pragma once
#include <string>
#include <vector>

// What reading or writing an issue's files has to tell the user: the text and title of one
// message box. The issue object never shows it; whoever opened or saved the issue does, so that
// every way of opening tells the same.
struct IssueNotice {
    std::string text;
    std::string title;
    bool operator==(const IssueNotice&) const = default;
};
using IssueNotices = std::vector<IssueNotice>;

// What a save of the solutions did: false when a file could not be written, with what the
// user is to be told (empty when it was told before).
struct IssueSaved {
    bool ok = true;
    IssueNotices notices;
    explicit operator bool() const { return ok; }
};
