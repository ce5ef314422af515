// znum link PICTURE... OUT.znum [options]: an issue of linked-number pages, one made from each
// picture.
#include <algorithm>
#include <iostream>

#include "commands.h"
#include "import_common.h"
#include "issue_writer.h"
#include "link_maker.h"

namespace {

// Reads every picture, lets JCPhilMaker lay paths over it and turns the result into a page, then
// packs all pages into one issue. The vectors `pages` and `made` grow together, so made[i] holds
// the paths behind pages[i]; the paths file and the closing report rely on that. Nothing is
// written until all pictures have been converted, and the report is printed only after the writes
// have succeeded.
void usage() {
    std::cerr << "usage: znum link PICTURE... OUT.znum [--seed N] [--max-length 1-9] "
                 "[--rounds N]\n"
                 "       [--title T] [--date D] [--paths FILE]\n"
                 "PICTURE is a page source znum pack reads or an issue file, optionally with\n"
                 ":N for its N-th page (ISSUE.znum:3); each makes one page. --paths (one\n"
                 "picture only) writes the solution: one path a line, its cells as x,y from\n"
                 "one end to the other.\n";
}

}  // namespace

int cmdLink(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    JCPhilMaker::Options options;
    kimport::IssueHeader header;
    std::string pathsFile;
    header.format = kimport::IssueFormat::xml;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        uint64_t value = 0;
        // A value out of range makes the condition false, and the option then ends in the "--"
        // branch with the usage text. The upper limit also keeps the cast to 32 bits exact.
        if (a == "--seed" && hasValue && kimport::parseWhole(args[i + 1], 0, 999'999'999, value)) {
            options.seed = static_cast<uint32_t>(value);
            ++i;
        } else if (a == "--max-length" && hasValue &&
                   kimport::parseWhole(args[i + 1], 1, 9, value)) {
            options.maxLength = static_cast<int32_t>(value);
            ++i;
        } else if (a == "--rounds" && hasValue &&
                   kimport::parseWhole(args[i + 1], 1, 100'000, value)) {
            options.maxRounds = static_cast<int32_t>(value);
            ++i;
        } else if (a == "--title" && hasValue) {
            // Takes the next argument whatever it looks like, even one that starts with "--".
            header.title = args[++i];
        } else if (a == "--date" && hasValue) {
            header.date = args[++i];
        } else if (a == "--paths" && hasValue) {
            pathsFile = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            usage();
            return 2;
        } else {
            files.push_back(a);
        }
    }
    // The last name is the output, so one picture makes two names: fewer is an error, and with
    // --paths so are more.
    if (files.size() < 2 || (!pathsFile.empty() && files.size() != 2)) {
        usage();
        return 2;
    }
    // For "a.non b.non out.znum" this takes out.znum and leaves the two pictures in `files`.
    const std::string out = files.back();
    files.pop_back();
    std::vector<JCData> pages;
    std::vector<JCPhilMaker::Result> made;
    std::string error;
    for (const std::string& file : files) {
        JCData picture;
        if (!linkmaker::readPicturePage(file, picture, error)) {
            std::cerr << "znum link: " << error << "\n";
            return 1;
        }
        // Without --title, or with an empty one, the issue is titled after the first picture that
        // has a name.
        if (header.title.empty()) {
            header.title = picture.name;
        }
        // The same options, seed included, apply to every picture.
        made.push_back(JCPhilMaker::make(picture.picture, options));
        pages.push_back(linkmaker::linkPage(picture, made.back()));
        pages.back().number = static_cast<int32_t>(pages.size());
    }
    std::string packed;
    // The write is tried only if the issue could be built.
    if (!kimport::buildIssue(pages, header, packed, error) ||
        !kimport::writeFileAtomically(out, packed, error)) {
        std::cerr << "znum link: " << error << "\n";
        return 1;
    }
    if (!pathsFile.empty()) {
        std::string text;
        // made[0] is enough, as --paths was accepted for a single picture only. A path of three
        // cells comes out as "3,4 3,5 4,5".
        for (const PhilPath& p : made[0].paths) {
            for (size_t k = 0; k < p.size(); ++k) {
                if (k > 0) {
                    text += ' ';
                }
                text += std::to_string(p[k].x) + "," + std::to_string(p[k].y);
            }
            text += "\n";
        }
        // The issue is already on disk by now and stays there if this write fails.
        if (!kimport::writeFileAtomically(pathsFile, text, error)) {
            std::cerr << "znum link: " << error << "\n";
            return 1;
        }
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        // Stays 0 for a page without paths.
        size_t longest = 0;
        for (const PhilPath& p : made[i].paths) {
            longest = std::max(longest, p.size());
        }
        std::cout << out << " page " << i + 1 << ": " << pages[i].width << " x " << pages[i].height
                  << ", " << made[i].paths.size() << " paths, longest " << longest << ", "
                  << pages[i].philDots.size() << " numbers, " << made[i].rounds << " checks, "
                  << (made[i].unique ? "one solution" : "may have more than one solution") << "\n";
    }
    return 0;
}
