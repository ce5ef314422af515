#include "library/zz_files_list_item.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "issue/jc_number.h"
#include "issue/solved_summary.h"
#include "library/zz_number_base.h"
#include "platform/base/message_box.h"
#include "platform/base/platform_data_path.h"

namespace {

const std::string kThemePrefix = "Тематический сборник - ";
const std::string kThemeSeries = "Тематический сборник";
const std::string kJapanesePrefix = "Звюк - Японские кроссворды. ";
const std::string kMakerSeries = "Звюк - ";
const std::string kBest = "Лучшее";

// At least this many issues in a series keep their year folders.
const size_t kIssuesForYearFolders = 20;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The year folder of an issue: 2000 plus the two year digits of dd.mm.yy; the first issues of
// a year (first number up to 3) that are dated in December belong to the next year.
std::string yearTitle(const std::string& date, uint64_t firstNumber) {
    if (date.size() < 8 || !isDigit(date[6]) || !isDigit(date[7])) {
        return ZUBFilesListItem::kNoDateFolder;
    }
    int year = 2000 + (date[6] - '0') * 10 + (date[7] - '0');
    if (firstNumber <= 3 && date.find(".12.") != std::string::npos) {
        ++year;
    }
    return std::to_string(year);
}

// The text without `part`, which it contains at `position`.
std::string without(const std::string& text, size_t position, const std::string& part) {
    return text.substr(0, position) + text.substr(position + part.size());
}

}  // namespace

// Sorts after every year folder (its first byte is below the digits), so it never stands
// for the newest year of a long series.
const char ZUBFilesListItem::kNoDateFolder[] = "(без даты)";

ZUBFilesListItem::ZUBFilesListItem(std::string title, std::string date, const Numbers& numbers)
    : title(std::move(title)), date(std::move(date)), numbers(numbers) {}

ZUBFilesListItem ZUBFilesListItem::makeFolderItem(const std::string& title) {
    return ZUBFilesListItem(title, std::string(), Numbers{});
}

ZUBFilesListItem ZUBFilesListItem::makeRootItem() {
    return makeFolderItem(std::string());
}

ZUBFilesListItem& ZUBFilesListItem::addChild(const std::string& title, const std::string& date,
                                             const Numbers& numbers) {
    children.emplace_back(title, date, numbers);
    return children.back();
}

ZUBFilesListItem& ZUBFilesListItem::childByTitle(const std::string& title) {
    for (ZUBFilesListItem& child : children) {
        if (child.title == title) {
            return child;
        }
    }
    children.push_back(makeFolderItem(title));
    return children.back();
}

void ZUBFilesListItem::appendLeaf(const std::string& title, const std::string& date,
                                  const Numbers& numbers) {
    std::string line = "№ " + std::to_string(numbers[0]) + " от " + date;
    std::string series = title;

    // The prefixes stand at the start of the title; where one stands elsewhere only the
    // prefix itself is cut, so no character is split.
    if (size_t at = title.find(kThemePrefix); at != std::string::npos) {
        series = kThemeSeries;
        line = without(title, at, kThemePrefix) + " " + line;
    }
    if (size_t at = series.find(kJapanesePrefix); at != std::string::npos) {
        series = kMakerSeries + without(series, at, kJapanesePrefix);
    }
    if (series.find(kBest) != std::string::npos) {
        line = series + " " + line;
        series = kBest;
    }

    childByTitle(series).childByTitle(yearTitle(date, numbers[0])).addChild(line, date, numbers);
}

void ZUBFilesListItem::sortChildren() {
    size_t issues = 0;
    for (const ZUBFilesListItem& child : children) {
        issues += child.isFolder() ? child.children.size() : 1;
    }

    if (issues < kIssuesForYearFolders) {
        // Drop the year level. An issue standing directly here stays.
        std::vector<ZUBFilesListItem> flat;
        flat.reserve(issues);
        for (ZUBFilesListItem& child : children) {
            if (child.isFolder()) {
                std::move(child.children.begin(), child.children.end(), std::back_inserter(flat));
            } else {
                flat.push_back(std::move(child));
            }
        }
        children = std::move(flat);
    } else {
        // Newest year first; its issues take the place of its folder.
        std::sort(children.begin(), children.end());
        auto newest = std::find_if(children.begin(), children.end(),
                                   [](const ZUBFilesListItem& child) { return child.isFolder(); });
        if (newest != children.end()) {
            std::vector<ZUBFilesListItem> issuesOfYear = std::move(newest->children);
            auto at = children.erase(newest);
            children.insert(at, std::make_move_iterator(issuesOfYear.begin()),
                            std::make_move_iterator(issuesOfYear.end()));
        }
    }
    std::sort(children.begin(), children.end());
}

bool ZUBFilesListItem::operator<(const ZUBFilesListItem& other) const {
    bool group = !children.empty();
    bool otherGroup = !other.children.empty();
    // Issues always before folders, from either side, so the order stays strict and weak
    // whatever the titles are.
    if (group != otherGroup) {
        return !group;
    }
    if (!group) {
        return numbers[2] > other.numbers[2];
    }
    return title > other.title;
}

void ZUBFilesListItem::toggle() {
    expanded = !expanded;
    if (!expanded) {
        for (ZUBFilesListItem& child : children) {
            child.expanded = false;
        }
    }
}

ZUBFilesListItem* ZUBFilesListItem::findByNumber(uint64_t number) {
    if (numbers[2] == number) {
        return this;
    }
    for (ZUBFilesListItem& child : children) {
        if (ZUBFilesListItem* found = child.findByNumber(number)) {
            return found;
        }
    }
    return nullptr;
}

ZUBFilesListItem* ZUBFilesListItem::toggleNumber(uint64_t number) {
    // 0 is the number of every folder, not of an issue.
    if (number == 0) {
        return nullptr;
    }
    ZUBFilesListItem* node = this;
    ZUBFilesListItem* found = nullptr;
    while (true) {
        ZUBFilesListItem* next = nullptr;
        for (ZUBFilesListItem& child : node->children) {
            if (ZUBFilesListItem* match = child.findByNumber(number)) {
                next = &child;
                found = match;
                break;
            }
        }
        if (next == nullptr) {
            return found;
        }
        next->toggle();
        node = next;
    }
}

std::string ZUBFilesListItem::getFilenameExt(const std::string& extension) const {
    return std::to_string(numbers[0]) + "-" + std::to_string(numbers[1]) + "-" +
           std::to_string(numbers[2]) + extension;
}

std::string ZUBFilesListItem::getFullPath(const std::string& name) {
    return PlatformDataPath::getPath(name);
}

void ZUBFilesListItem::removeSolutionFiles() const {
    // The histories beside a solution go with it: read back on the next open, they would bring
    // the deleted moves back into the undo history (and send them with the contest entry).
    for (const char* extension : {".zjs", ".xjs", ".zjs.rt", ".xjs.rt", ".zjs.undo", ".xjs.undo",
                                  ".zjs.time", ".xjs.time"}) {
        std::remove(getFullPath(getFilenameExt(extension)).c_str());
    }
    // The issue counts no solved page any more.
    SolvedSummary::store(getFilenameExt(""), {});
}

std::string ZUBFilesListItem::issueFile() const {
    return fileName.empty() ? getFilenameExt(".znum") : fileName;
}

bool ZUBFilesListItem::removeNumberFile() const {
    if (std::remove(getFullPath(issueFile()).c_str()) != 0) {
        MessageBox::show("Ошибка удаления файла!", "");
        return false;
    }
    MessageBox::show("Файл удален", "");
    return true;
}

std::string ZUBFilesListItem::getIcon(const zzNumberBase& base) const {
    if (isFolder()) {
        return expanded ? "arrow_down" : "arrow_right";
    }
    return base.isExistsOnDisk(static_cast<int64_t>(numbers[2])) ? "monitor" : "globe";
}
