#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How long the user has been solving each page of an issue, and which pages were solved
// without errors. Kept in a text file of its own beside the solution file (the solution
// file's name followed by ".time", docs/formats/solving-times.md), replaced atomically.
class SolvingTimes {
  public:
    struct Page {
        int64_t millis = 0;   // time counted on the page
        bool solved = false;  // solved without errors; the time counts no more
        bool operator==(const Page&) const = default;
    };

    enum class Loaded {
        Ok,          // read whole
        Missing,     // no file: every page starts at zero
        Damaged,     // lines that did not read were left out, the rest was taken
        Unreadable,  // there, but not readable: kept as it is and never written in this run
    };

    static constexpr const char* kHeader = "kletka-solving-times 1";
    static constexpr size_t kMaxFile = size_t{256} << 10;
    // No page's time goes beyond this (about eleven and a half days).
    static constexpr int64_t kMaxMillis = int64_t{1000} * 1000 * 1000;

    // The file of the solution file `solutionPath`.
    static std::string fileFor(const std::string& solutionPath) { return solutionPath + ".time"; }

    // The times of the file `file` for an issue of `pages` pages. Unsaved times of the same
    // file stay as they are. An empty `file` gives pages without a file (nothing is saved).
    Loaded load(const std::string& file, size_t pages);
    // Writes the file when a time changed since it was read or written; false when it could
    // not be written (it is tried again at the next save) or when it was found unreadable.
    bool save();
    // No issue: no pages, no file.
    void clear();

    size_t size() const { return pages_.size(); }
    // Page `index`; a blank page for an index out of range.
    Page page(size_t index) const;
    // Counts `millis` more on an unsolved page.
    void add(size_t index, int64_t millis);
    // The page is solved; true when it was not before.
    bool solve(size_t index);
    int solvedCount() const;
    int64_t totalMillis() const;
    bool changed() const { return changed_; }
    const std::string& path() const { return path_; }

    // The file's text for these pages, and back. parse() fills `pages` (sized by the caller)
    // from every line that reads; false when the text was not whole.
    static std::string format(const std::vector<Page>& pages);
    static bool parse(std::string_view text, std::vector<Page>& pages);
    // "12:34", or "1:02:03" from an hour on.
    static std::string clockText(int64_t millis);

  private:
    std::string path_;
    std::vector<Page> pages_;
    bool changed_ = false;
    bool locked_ = false;  // found unreadable: never written over
};
