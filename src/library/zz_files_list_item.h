#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class zzNumberBase;

// One node of an issue tree: a series folder, a year folder or one issue. A node with issue
// number numbers[2] == 0 is a folder. Nodes are held by value and own their children;
// pointers to nodes stay valid only until the parent's children change.
class ZUBFilesListItem {
  public:
    using Numbers = std::array<uint64_t, 3>;

    std::vector<ZUBFilesListItem> children;
    bool expanded = false;
    std::string title;  // UTF-8 text of the line
    std::string date;   // dd.mm.yy; empty for folders
    Numbers numbers{};  // the three numbers of the issue file name; all zero for folders
    // The issue file's own name when it is not the one the numbers give (a file that could
    // not be read is listed by the name it has); empty otherwise.
    std::string fileName;

    // Folder that takes the issues whose date has no year digits.
    static const char kNoDateFolder[];

    ZUBFilesListItem(std::string title, std::string date, const Numbers& numbers);
    static ZUBFilesListItem makeFolderItem(const std::string& title);
    static ZUBFilesListItem makeRootItem();

    bool isFolder() const { return numbers[2] == 0; }

    // --- Building ---
    ZUBFilesListItem& addChild(const std::string& title, const std::string& date,
                               const Numbers& numbers);
    // The first child titled `title`; a new folder of that title when there is none.
    ZUBFilesListItem& childByTitle(const std::string& title);
    // Files one issue under this root: series folder, year folder, issue line.
    void appendLeaf(const std::string& title, const std::string& date, const Numbers& numbers);
    // Flattens and orders the children of a series folder: fewer than 20 issues are listed
    // directly; otherwise the newest year's issues come first, then the older year folders.
    void sortChildren();
    // Issues before folders, higher issue numbers first, folders in descending title order.
    bool operator<(const ZUBFilesListItem& other) const;

    // --- Folding and search ---
    // Inverts `expanded`; closing also closes the direct children.
    void toggle();
    // This node or the first node below it (depth-first) with issue number `number`.
    ZUBFilesListItem* findByNumber(uint64_t number);
    // Toggles every node on the way to the issue; returns the issue, or nullptr when the
    // number is not in the tree (then nothing changes).
    ZUBFilesListItem* toggleNumber(uint64_t number);

    // --- Files of the issue, in the private files directory ---
    // "<n0>-<n1>-<n2><extension>", e.g. 33-306-2777.zjs.
    std::string getFilenameExt(const std::string& extension) const;
    static std::string getFullPath(const std::string& name);
    // Deletes the .zjs and .xjs solution files, their real-time histories (.zjs.rt, .xjs.rt)
    // and solving times (.zjs.time, .xjs.time), and the issue's count of solved pages;
    // missing files are ignored silently.
    void removeSolutionFiles() const;
    // The issue file: `fileName`, else "<n0>-<n1>-<n2>.znum".
    std::string issueFile() const;
    // Deletes the issue file and tells the user how it went; true when it went (the open
    // issue is then to be closed).
    bool removeNumberFile() const;

    // --- Display ---
    // Picture name: arrow_down / arrow_right for folders, monitor / globe for issues (whether
    // `base` has the issue's file on disk).
    std::string getIcon(const zzNumberBase& base) const;
};
