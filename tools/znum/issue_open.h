#pragma once
#include <cstdint>
#include <string>

#include "issue/jc_number.h"

// Opens an issue file given by any path the way the app does, and tells its version.
struct OpenedIssue {
    int result = JCNumber::kCannotOpen;
    int64_t version = 0;  // 0 when the file does not inflate
    std::string problem;  // why the file was not read at all; empty when it was
};

OpenedIssue openIssue(const std::string& file, JCNumber& number);
// Reads the solution records of all pages from a solution file, in page order, the way the
// app does; when the file cannot be read, one line saying why, else empty.
std::string readSolutionFile(const std::string& file, JCNumber& number);
// One line saying why the issue was not loaded.
std::string resultReason(const OpenedIssue& opened, const std::string& file);
