#pragma once
#include <cstdint>
#include <string>

#include "issue/jc_number.h"

// Opens an issue file given by any path the way the app does, and tells its version.
struct OpenedIssue {
    int result = JCNumber::kCannotOpen;
    int64_t version = 0;  // 0 when the file does not inflate
};

OpenedIssue openIssue(const std::string& file, JCNumber& number);
// Reads the solution records of all pages from a solution file, in page order, the way the
// app does; false when the file cannot be opened.
bool readSolutionFile(const std::string& file, JCNumber& number);
// One line saying why a result other than 0 came.
std::string resultReason(int result, const std::string& file);
