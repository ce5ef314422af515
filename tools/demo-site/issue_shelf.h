#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The issue files the demo site offers: every "<a>-<b>-<n>.znum" in one folder that the issue
// reader accepts, with the title and date the file itself carries. The folder is read again
// for every request, so files put there while the site runs are offered at once.
class IssueShelf {
  public:
    struct Issue {
        std::string fileName;
        uint64_t numbers[3] = {0, 0, 0};
        std::string title;
        std::string date;
    };

    explicit IssueShelf(std::string folder) : folder_(std::move(folder)) {}

    // The readable issues, ordered by file name.
    std::vector<Issue> list() const;
    // The catalog reply: one series element per title (in order of first appearance), the
    // issues of that title inside it.
    std::string catalogXml() const;
    // The issue of that number, if the shelf has it.
    std::optional<Issue> find(int64_t number) const;
    // Full path of a file on the shelf.
    std::string path(const std::string& fileName) const { return folder_ + "/" + fileName; }

  private:
    std::string folder_;
};
