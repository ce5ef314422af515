/*
 * Imports puzzles from two XML layouts through pugixml. importPbnXml gathers the puzzle elements
 * and hands each to readPuzzle, which reads the colours first, since clues and goal refer to them,
 * and takes the goal from the puzzle's own image or else from a sidecar file. importPageXml leaves
 * the reading of a page to JCData::loadXml. Both add pages as they go and stop at the first
 * failure, so on false `pages` may already hold the earlier ones.
 */
#include <pugixml.hpp>

#include "import_common.h"
#include "puzzle_import.h"

namespace kimport {

namespace {

// The <line> elements of <clues type="TYPE">: each <count> a block, its colour the count's
// `color` or the puzzle's default colour. False with a reason on a bad count or colour.
bool readClues(const pugi::xml_node& puzzle, const char* type,
               const std::map<std::string, int32_t>& names, std::vector<ClueLine>& out,
               std::string& error) {
    // This has to be a declared colour only if some count has no colour of its own.
    const std::string plain = puzzle.attribute("defaultcolor").as_string("black");
    // If there is no such element the node is null, the loop does not run and `out` stays empty,
    // which is no error here.
    pugi::xml_node clues = puzzle.find_child_by_attribute("clues", "type", type);
    for (pugi::xml_node line = clues.child("line"); line; line = line.next_sibling("line")) {
        if (out.size() >= static_cast<size_t>(kMaxSourceSide)) {
            error = std::string("more than ") + std::to_string(kMaxSourceSide) + " " + type;
            return false;
        }
        ClueLine clue;
        for (pugi::xml_node count = line.child("count"); count;
             count = count.next_sibling("count")) {
            const std::string colour = count.attribute("color").as_string(plain.c_str());
            const auto it = names.find(colour);
            uint64_t len = 0;
            // Index 0 is the background, which cannot form a block.
            if (it == names.end() || it->second == 0) {
                error = "unknown block colour \"" + colour + "\" in the " + type;
                return false;
            }
            // A count of 0 is refused; a line without blocks is one with no count elements.
            if (!parseWhole(trim(count.text().as_string()), 1, kMaxSourceSide, len)) {
                error =
                    std::string("bad count \"") + count.text().as_string() + "\" in the " + type;
                return false;
            }
            clue.blocks.push_back(ClueBlock{static_cast<int32_t>(len), it->second, false});
        }
        out.push_back(std::move(clue));
    }
    return true;
}

bool readPuzzle(const std::string& path, const pugi::xml_node& puzzle, size_t position,
                size_t total, SourcePage& source, std::string& error) {
    const std::string background = puzzle.attribute("backgroundcolor").as_string("white");
    std::vector<int64_t> palette{0xFFFFFF};
    std::map<char, int32_t> chars;
    std::map<std::string, int32_t> names;
    bool haveBackground = false;
    for (pugi::xml_node color = puzzle.child("color"); color; color = color.next_sibling("color")) {
        int64_t value = 0;
        if (!parseHex(color.text().as_string(), value)) {
            error = "bad colour " + std::string(color.text().as_string());
            return false;
        }
        const std::string ch = color.attribute("char").as_string();
        // The background may stand anywhere among the colours: it overwrites entry 0 and takes no
        // index of its own. With black, white and red declared and a white background, black is 1
        // and red is 2.
        if (background == color.attribute("name").as_string()) {
            palette[0] = value;
            haveBackground = true;
            names[background] = 0;
            if (!ch.empty()) {
                chars[ch[0]] = 0;
            }
            continue;
        }
        palette.push_back(value);
        names[color.attribute("name").as_string()] = static_cast<int32_t>(palette.size() - 1);
        if (!ch.empty()) {
            chars[ch[0]] = static_cast<int32_t>(palette.size() - 1);
        }
    }
    if (!haveBackground) {
        error = "no background colour \"" + background + "\"";
        return false;
    }
    source.page = makePage(puzzle.child("title").text().as_string(),
                           puzzle.child("author").text().as_string(), palette);
    JCData& page = source.page;
    if (page.name.empty()) {
        page.name = fileName(path);
    }
    if (!readClues(puzzle, "columns", names, source.columns, error) ||
        !readClues(puzzle, "rows", names, source.rows, error)) {
        return false;
    }
    source.hasClues = !source.rows.empty() || !source.columns.empty();
    // The clue lines give the size. A side without any is 0, which leaves that side of a sidecar
    // unchecked.
    const size_t width = source.columns.size();
    const size_t height = source.rows.size();

    pugi::xml_node image =
        puzzle.find_child_by_attribute("solution", "type", "goal").child("image");
    if (image) {
        std::vector<std::string> rows;
        for (const std::string& line : splitLines(image.text().as_string())) {
            const size_t first = line.find('|');
            const size_t last = line.rfind('|');
            // A row is what stands between the first and the last bar, so "|.X.|" gives ".X.";
            // lines without two bars, such as blank ones around the grid, are skipped.
            if (first != std::string::npos && last > first) {
                rows.push_back(line.substr(first + 1, last - first - 1));
            }
        }
        source.hasGoal = true;
        // The image is read with the declared characters alone. No "." is added as it is for a
        // sidecar, so the background needs its `char` attribute if the image uses it.
        return setGoal(page, rows, chars, error);
    }
    // `position` counts from 1: the second of three puzzles in p.xml looks for p.xml.2.goal, a
    // lone puzzle for p.xml.goal.
    const std::string sidecar =
        total == 1 ? path + ".goal" : path + "." + std::to_string(position) + ".goal";
    if (!readOptionalGoalSidecar(sidecar, page, chars, width, height, source.hasGoal, error)) {
        return false;
    }
    if (!source.hasGoal && !source.hasClues) {
        error = "no goal: " + sidecar + " cannot be read";
        return false;
    }
    return true;
}

}  // namespace

bool importPbnXml(const std::string& path, std::vector<SourcePage>& pages, std::string& error) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        error = "not well-formed XML";
        return false;
    }
    std::vector<pugi::xml_node> puzzles;
    pugi::xml_node root = doc.document_element();
    // The puzzle may be the root itself, or the root may wrap several; the loop below also takes
    // puzzles directly inside a puzzle root.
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
        SourcePage source;
        if (!readPuzzle(path, puzzles[i], i + 1, puzzles.size(), source, error)) {
            return false;
        }
        pages.push_back(std::move(source));
    }
    return true;
}

bool importPageXml(const std::string& path, std::vector<SourcePage>& pages, std::string& error) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        error = "not well-formed XML";
        return false;
    }
    pugi::xml_node root = doc.document_element();
    std::vector<pugi::xml_node> nodes;
    // A `sizex` attribute marks the root as a page itself; otherwise each child of the root is
    // taken as a page.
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
        SourcePage source;
        // The number goes on from the pages already in the list: with 4 there, the first node is
        // page 5.
        if (!source.page.loadXml(node, static_cast<int>(pages.size() + 1))) {
            error = "page " + std::to_string(pages.size() + 1) +
                    ": bad size or colour count, or a grid text shorter than the grid";
            return false;
        }
        source.hasGoal = true;  // a page of an issue: its clues are its answer's
        pages.push_back(std::move(source));
    }
    return true;
}

}  // namespace kimport
