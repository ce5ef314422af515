#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

// How many pages of each issue on the phone are solved, in one small file of the private
// files directory ("solved.txt", docs/formats/solving-times.md), so that the issue list shows
// it without reading every issue's files. Written when the open issue's times are saved.
class SolvedSummary {
  public:
    struct Count {
        int solved = 0;
        int pages = 0;
        bool operator==(const Count&) const = default;
    };
    // Issue by the stem of its file name ("33-306-2777").
    using Counts = std::map<std::string, Count>;

    static constexpr const char* kFileName = "solved.txt";
    static constexpr const char* kHeader = "kletka-solved 1";
    static constexpr size_t kMaxFile = size_t{1} << 20;

    SolvedSummary() = delete;

    // The counts of the file; the issues whose lines do not read are left out, and a missing
    // or unreadable file gives none.
    static Counts read();
    // Stores the count of one issue (the stem of its file name); a count of no solved page
    // takes the issue out. Nothing is written when the count is already there, or when the
    // file is there but cannot be read. False when it could not be written.
    static bool store(const std::string& stem, Count count);

    static std::string format(const Counts& counts);
    // The counts of every line that reads; false when the text was not whole.
    static bool parse(std::string_view text, Counts& counts);
    // The stem of an issue file's path: "/dir/33-306-2777.znum" gives "33-306-2777".
    static std::string stemOf(const std::string& path);
};
