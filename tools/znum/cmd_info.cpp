// znum info FILE: a short human-readable summary of an issue.
#include <cstdio>
#include <iostream>

#include "commands.h"
#include "issue_open.h"

namespace {

// The linked-number test comes first, so such a page is named so whatever its colour count. Of the
// rest, two colours or more make "colour", and a count of 1 or less makes "black-and-white".
std::string kindOf(const JCData& page) {
    if (page.isPhil()) {
        return "linked-number";
    }
    return page.colorCount > 1 ? "colour" : "black-and-white";
}

std::string flagsOf(const JCData& page) {
    std::string flags;
    // The first flag goes in bare and later ones bring a comma before them: xa3a and trid together
    // give "xa3a,trid". With no flag set the result is "-", so the column is not blank.
    auto add = [&flags](bool on, const char* name) {
        if (on) {
            flags += flags.empty() ? name : std::string(",") + name;
        }
    };
    add(page.xa3aPable, "xa3a");
    add(page.helpful, "helpful");
    add(page.realtime, "realtime");
    add(page.trid, "trid");
    return flags.empty() ? "-" : flags;
}

}  // namespace

int cmdInfo(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::cerr << "usage: znum info FILE\n";
        return 2;
    }
    JCNumber number;
    const OpenedIssue opened = openIssue(args[0], number);
    if (opened.result != JCNumber::kLoaded) {
        std::cerr << resultReason(opened, args[0]) << "\n";
        return 1;
    }
    char version[32];
    // Going through uint32_t keeps a negative version from being sign-extended: -1 prints as
    // 0xFFFFFFFF, not with sixteen digits. That also bounds the text to ten characters, well
    // inside the buffer.
    std::snprintf(version, sizeof version, "0x%llX",
                  static_cast<unsigned long long>(static_cast<uint32_t>(opened.version)));
    std::cout << "version: " << version << "\n"
              << "title: " << number.title << "\n"
              << "date: " << number.date << "\n"
              << "pages: " << number.pages.size() << "\n";
    for (const JCData& page : number.pages) {
        std::cout << "  " << page.number << ": " << kindOf(page) << " " << page.width << "x"
                  << page.height << ", " << page.colorCount
                  << (page.colorCount == 1 ? " colour" : " colours") << ", flags " << flagsOf(page)
                  << ", contest " << page.konkurs;
        if (!page.name.empty()) {
            std::cout << ", \"" << page.name << "\"";
        }
        std::cout << "\n";
    }
    return 0;
}
