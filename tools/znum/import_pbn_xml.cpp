/*
 * Reads pages from two XML layouts with pugixml. importPbnXml collects the puzzle elements and
 * passes each to readPuzzle, which builds the palette first, because the character map made there
 * is needed to turn the goal image or the sidecar into colour indexes. importPageXml hands its
 * nodes to JCData::loadXml instead. Both append page by page and stop at the first failure, so
 * after a false return `pages` can already hold the earlier ones.
 */
#include <pugixml.hpp>

#include "import_common.h"
#include "puzzle_import.h"

namespace kimport {

namespace {

size_t countLines(const pugi::xml_node& puzzle, const char* type) {
    // A missing clues element gives a null node, whose children are null too, so the count is then
    // 0.
    pugi::xml_node clues = puzzle.find_child_by_attribute("clues", "type", type);
    size_t n = 0;
    for (pugi::xml_node line = clues.child("line"); line; line = line.next_sibling("line")) {
        ++n;
    }
    return n;
}

bool readPuzzle(const std::string& path, const pugi::xml_node& puzzle, size_t position,
                size_t total, JCData& page, std::string& error) {
    const std::string background = puzzle.attribute("backgroundcolor").as_string("white");
    std::vector<int64_t> palette{0xFFFFFF};
    std::map<char, int32_t> chars;
    bool haveBackground = false;
    for (pugi::xml_node color = puzzle.child("color"); color; color = color.next_sibling("color")) {
        int64_t value = 0;
        if (!parseHex(color.text().as_string(), value)) {
            error = "bad colour " + std::string(color.text().as_string());
            return false;
        }
        const std::string ch = color.attribute("char").as_string();
        if (background == color.attribute("name").as_string()) {
            // The background goes to entry 0 wherever it stands in the list, and the other colours
            // are numbered in document order: black, white, red on a white background become 1, 0,
            // 2.
            palette[0] = value;
            haveBackground = true;
            if (!ch.empty()) {
                chars[ch[0]] = 0;
            }
            continue;
        }
        palette.push_back(value);
        if (!ch.empty()) {
            chars[ch[0]] = static_cast<int32_t>(palette.size() - 1);
        }
    }
    // Without this check entry 0 would keep its preset white although the file names a background
    // that it does not define.
    if (!haveBackground) {
        error = "no background colour \"" + background + "\"";
        return false;
    }
    page = makePage(puzzle.child("title").text().as_string(),
                    puzzle.child("author").text().as_string(), palette);
    if (page.name.empty()) {
        page.name = fileName(path);
    }
    const size_t width = countLines(puzzle, "columns");
    const size_t height = countLines(puzzle, "rows");

    pugi::xml_node image =
        puzzle.find_child_by_attribute("solution", "type", "goal").child("image");
    if (image) {
        std::vector<std::string> rows;
        for (const std::string& line : splitLines(image.text().as_string())) {
            const size_t first = line.find('|');
            const size_t last = line.rfind('|');
            // Only the text between the outer bars is a row, so "|X.X|" gives "X.X". Lines lacking
            // two bars, such as the blank ones around the image, are skipped.
            if (first != std::string::npos && last > first) {
                rows.push_back(line.substr(first + 1, last - first - 1));
            }
        }
        if (!setGoal(page, rows, chars, error)) {
            return false;
        }
        // The image sets the page size, while the clue lines are counted separately; a picture
        // that disagrees with its clues is refused.
        if (page.width != width || page.height != height) {
            error = "goal size differs from the clues";
            return false;
        }
        return true;
    }
    // A lone puzzle uses "PATH.goal"; among several, the second uses "PATH.2.goal", as positions
    // start at 1.
    const std::string sidecar =
        total == 1 ? path + ".goal" : path + "." + std::to_string(position) + ".goal";
    return readGoalSidecar(sidecar, page, chars, width, height, error);
}

}  // namespace

bool importPbnXml(const std::string& path, std::vector<JCData>& pages, std::string& error) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        error = "not well-formed XML";
        return false;
    }
    // The nodes are handles into `doc`, which must therefore outlive this list.
    std::vector<pugi::xml_node> puzzles;
    pugi::xml_node root = doc.document_element();
    if (std::string(root.name()) == "puzzle") {
        puzzles.push_back(root);
    }
    for (pugi::xml_node p = root.child("puzzle"); p; p = p.next_sibling("puzzle")) {
        puzzles.push_back(p);
    }
    if (puzzles.empty()) {
        error = "no <puzzle> element";
        return false;
    }
    for (size_t i = 0; i < puzzles.size(); ++i) {
        JCData page;
        if (!readPuzzle(path, puzzles[i], i + 1, puzzles.size(), page, error)) {
            return false;
        }
        pages.push_back(std::move(page));
    }
    return true;
}

bool importPageXml(const std::string& path, std::vector<JCData>& pages, std::string& error) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        error = "not well-formed XML";
        return false;
    }
    pugi::xml_node root = doc.document_element();
    std::vector<pugi::xml_node> nodes;
    // A root with a sizex attribute is itself the single page; otherwise each child of the root is
    // taken as a page, whatever its name.
    if (root.attribute("sizex")) {
        nodes.push_back(root);
    } else {
        for (pugi::xml_node child : root.children()) {
            nodes.push_back(child);
        }
    }
    if (nodes.empty()) {
        error = "no page element";
        return false;
    }
    for (const pugi::xml_node& node : nodes) {
        JCData page;
        // The number passed on counts pages already in the list, so a caller that starts with two
        // pages gets 3 for the first one here.
        if (!page.loadXml(node, static_cast<int>(pages.size() + 1))) {
            error = "page " + std::to_string(pages.size() + 1) +
                    ": bad size or colour count, or a grid text shorter than the grid";
            return false;
        }
        pages.push_back(std::move(page));
    }
    return true;
}

}  // namespace kimport
