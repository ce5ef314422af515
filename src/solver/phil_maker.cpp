/*
 * Makes and solves pages where paths join equal numbers, each number being its path's length in
 * cells. The maker cuts a picture into one-coloured paths, writes the lengths at their ends and
 * has the solver look for a second solution; as long as the answer is not unique it splits some
 * paths and tries again. The solver first lists every path the numbers allow, then picks sets of
 * them that cover each numbered cell once and no cell twice. Random choices come from a single
 * seeded source, so their order is part of the result.
 */
#include "solver/phil_maker.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>

namespace {

using CellPath = std::vector<int32_t>;  // cell indices x + y * width

// Exact cover with dancing links. Columns 1..primary must each be covered once; the columns
// after them (cells without a number) at most once.
class ExactCover {
  public:
    // Node 0 is the root of the header list and nodes 1 to columns are the column heads, so a
    // column's number is also its head's index. Each head starts as an empty ring linked to
    // itself.
    ExactCover(int32_t primary, int32_t secondary) {
        const int32_t columns = primary + secondary;
        for (int32_t c = 0; c <= columns; ++c) {
            left.push_back(c);
            right.push_back(c);
            up.push_back(c);
            down.push_back(c);
            column.push_back(c);
            rowOf.push_back(-1);
        }
        size.assign(static_cast<size_t>(columns) + 1, 0);
        // Only the primary columns are in the header list.
        for (int32_t c = 0; c <= primary; ++c) {
            // Secondary heads stay linked to themselves sideways, so the search never has to cover
            // them, yet cover() and uncover() work on them unchanged. With no primary columns the
            // root points to itself and the search reports one empty solution.
            left[c] = c == 0 ? primary : c - 1;
            right[c] = c == primary ? 0 : c + 1;
        }
    }

    // `columns` are 1-based; `row` is the caller's number for the row.
    void addRow(const std::vector<int32_t>& columns, int32_t row) {
        int32_t first = -1;
        for (int32_t c : columns) {
            const auto node = static_cast<int32_t>(left.size());
            column.push_back(c);
            rowOf.push_back(row);
            // The node goes in at the bottom of the column, between the old last node and the
            // head, so up[c] has to be read before it is overwritten below.
            up.push_back(up[c]);
            down.push_back(c);
            down[up[c]] = node;
            up[c] = node;
            ++size[c];
            if (first < 0) {
                first = node;
                left.push_back(node);
                right.push_back(node);
            } else {
                // Later nodes are inserted just before the first one, closing the row into a ring
                // that can be walked from any of its nodes.
                left.push_back(left[first]);
                right.push_back(first);
                right[left[first]] = node;
                left[first] = node;
            }
        }
    }

    // Finds up to `wanted` solutions (rows of each); false when the node limit stopped it.
    bool search(size_t wanted, uint64_t nodeLimit, uint64_t& nodes,
                std::vector<std::vector<int32_t>>& solutions) {
        // Neither the solutions nor the node count is reset here: solutions already in the vector
        // count towards `wanted`, and nodes are added to the caller's total. Solutions found
        // before the limit was hit stay in the vector.
        chosen.clear();
        aborted = false;
        limit = nodeLimit;
        want = wanted;
        out = &solutions;
        count = &nodes;
        run();
        return !aborted;
    }

  private:
    std::vector<int32_t> left, right, up, down, column, rowOf, size;
    std::vector<int32_t> chosen;
    bool aborted = false;
    uint64_t limit = 0;
    size_t want = 0;
    std::vector<std::vector<int32_t>>* out = nullptr;
    uint64_t* count = nullptr;

    void cover(int32_t c) {
        right[left[c]] = right[c];
        left[right[c]] = left[c];
        // Each row using c is taken out of its other columns but stays linked in column c, which
        // is how uncover() finds it again.
        for (int32_t i = down[c]; i != c; i = down[i]) {
            for (int32_t j = right[i]; j != i; j = right[j]) {
                up[down[j]] = up[j];
                down[up[j]] = down[j];
                --size[column[j]];
            }
        }
    }

    void uncover(int32_t c) {
        // Runs exactly backwards through the steps of cover(). Removed nodes still hold their old
        // neighbours, so they can link themselves back in, but only if covers are undone in the
        // reverse of the order they were made.
        for (int32_t i = up[c]; i != c; i = up[i]) {
            for (int32_t j = left[i]; j != i; j = left[j]) {
                ++size[column[j]];
                up[down[j]] = j;
                down[up[j]] = j;
            }
        }
        right[left[c]] = c;
        left[right[c]] = c;
    }

    // True when the search is to stop (enough solutions, or the limit).
    bool run() {
        // No primary column is left, so every numbered cell is covered; cells without a number may
        // remain unused.
        if (right[0] == 0) {
            out->push_back(chosen);
            return out->size() >= want;
        }
        if (++*count > limit) {
            aborted = true;
            return true;
        }
        // Branching on the column with the fewest rows keeps the tree small, and a column with one
        // row is a forced choice. On a tie the leftmost column stays.
        int32_t best = right[0];
        for (int32_t c = right[best]; c != 0; c = right[c]) {
            if (size[c] < size[best]) {
                best = c;
            }
        }
        // A numbered cell that no remaining path can cover makes this branch a dead end, but the
        // search goes on elsewhere.
        if (size[best] == 0) {
            return false;
        }
        cover(best);
        bool stop = false;
        for (int32_t r = down[best]; r != best && !stop; r = down[r]) {
            chosen.push_back(rowOf[r]);
            for (int32_t j = right[r]; j != r; j = right[j]) {
                cover(column[j]);
            }
            stop = run();
            // The other columns are uncovered leftwards because they were covered rightwards. This
            // also happens when the search is stopping, so the links are whole again on return.
            for (int32_t j = left[r]; j != r; j = left[j]) {
                uncover(column[j]);
            }
            chosen.pop_back();
        }
        uncover(best);
        return stop;
    }
};

// Every path a page allows, each once: from the numbered end with the smaller index.
class PathEnumerator {
  public:
    // The grid is held by reference and must outlive the enumerator. `visited` is sized from width
    // and height, so it must stay declared after them.
    PathEnumerator(const Grid& numbers, uint64_t limit)
        : numbers(numbers),
          width(static_cast<int32_t>(numbers.width())),
          height(static_cast<int32_t>(numbers.height())),
          limit(limit),
          visited(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

    // False when there are more than `limit` paths.
    bool run(std::vector<CellPath>& paths) {
        out = &paths;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const int32_t n = numbers[x][y];
                if (n <= 0) {
                    continue;
                }
                // A 1 is both ends of its own path, so it needs no target and no walk.
                if (n == 1) {
                    paths.push_back({x + y * width});
                    continue;
                }
                collectTargets(x, y, n);
                // Without a possible partner no path starts here; the cell may still be the far
                // end of a path from a smaller index.
                if (targets.empty()) {
                    continue;
                }
                start = x + y * width;
                length = n;
                current.assign(1, start);
                visited[start] = 1;
                walk(x, y);
                visited[start] = 0;
                if (paths.size() > limit) {
                    return false;
                }
            }
        }
        return true;
    }

  private:
    const Grid& numbers;
    int32_t width, height;
    uint64_t limit;
    std::vector<char> visited;
    std::vector<CellPath>* out = nullptr;
    std::vector<std::pair<int32_t, int32_t>> targets;
    int32_t start = 0;
    int32_t length = 0;
    CellPath current;

    void collectTargets(int32_t x, int32_t y, int32_t n) {
        targets.clear();
        // A path of n cells takes n - 1 steps, and each step changes x + y by one, so the distance
        // must be no more than n - 1 and of the same parity. For n = 4 a partner can be 1 or 3
        // steps away, but not 2. Asking for a larger index keeps the same path from being listed
        // from both ends.
        const int32_t reach = n - 1;
        for (int32_t ty = std::max(0, y - reach); ty <= std::min(height - 1, y + reach); ++ty) {
            for (int32_t tx = std::max(0, x - reach); tx <= std::min(width - 1, x + reach); ++tx) {
                const int32_t d = std::abs(tx - x) + std::abs(ty - y);
                if (numbers[tx][ty] == n && tx + ty * width > x + y * width && d <= reach &&
                    (reach - d) % 2 == 0) {
                    targets.emplace_back(tx, ty);
                }
            }
        }
    }

    bool reachable(int32_t x, int32_t y, int32_t steps) const {
        // Ignores walls of numbered or visited cells, so true is no promise; false proves that no
        // target can be reached and the branch can be dropped.
        for (const auto& [tx, ty] : targets) {
            if (std::abs(tx - x) + std::abs(ty - y) <= steps) {
                return true;
            }
        }
        return false;
    }

    void walk(int32_t x, int32_t y) {
        static constexpr int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        // Counts the cell about to be added. With length 3 and only the start placed, left is 2:
        // the next cell must be empty and have a target within 1 step, and the one after it must
        // be that target.
        const auto left = length - static_cast<int32_t>(current.size());  // cells still to add
        for (const auto& step : kSteps) {
            const int32_t nx = x + step[0];
            const int32_t ny = y + step[1];
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                continue;
            }
            const int32_t index = nx + ny * width;
            if (visited[index]) {
                continue;
            }
            const int32_t number = numbers[nx][ny];
            // A numbered cell can only end a path, never lie inside one, and it fits only as the
            // last cell, with the same number and a larger index than the start.
            if (number != 0) {
                if (left == 1 && number == length && index > start) {
                    current.push_back(index);
                    out->push_back(current);
                    current.pop_back();
                }
                continue;
            }
            if (left == 1 || !reachable(nx, ny, left - 1)) {
                continue;
            }
            // The mark lasts only while this branch is explored; clearing it afterwards lets other
            // paths use the cell.
            visited[index] = 1;
            current.push_back(index);
            walk(nx, ny);
            current.pop_back();
            visited[index] = 0;
        }
    }
};

CellPath canonical(const PhilPath& path, int32_t width) {
    // Starts at the end with the smaller index, as PathEnumerator does, so a path compares equal
    // whichever way it was drawn.
    CellPath cells;
    cells.reserve(path.size());
    for (const wxPoint& p : path) {
        cells.push_back(p.x + p.y * width);
    }
    if (!cells.empty() && cells.front() > cells.back()) {
        std::reverse(cells.begin(), cells.end());
    }
    return cells;
}

PhilPath toPath(const CellPath& cells, int32_t width) {
    PhilPath path;
    path.reserve(cells.size());
    for (int32_t i : cells) {
        // Reverses x + y * width: at width 5, cell 13 is x 3, y 2.
        path.push_back({i % width, i / width});
    }
    return path;
}

// Random draws that give the same page for the same seed on every platform.
class Draw {
  public:
    explicit Draw(uint32_t seed) : engine(seed) {}
    // The standard fixes the output of mt19937 but not that of its distributions, hence the plain
    // remainder. For n of 0 or 1 no number is drawn, so the sequence does not advance.
    uint32_t below(uint32_t n) { return n <= 1 ? 0 : static_cast<uint32_t>(engine() % n); }

  private:
    std::mt19937 engine;
};

// Cuts the filled cells into paths of one colour each. Each path starts at the free cell with
// the fewest free neighbours of its colour and goes on to the neighbour with the fewest, so
// few cells are left alone.
std::vector<CellPath> cutPicture(const Grid& picture, int32_t maxLength, Draw& draw) {
    const auto width = static_cast<int32_t>(picture.width());
    const auto height = static_cast<int32_t>(picture.height());
    const size_t total = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<char> taken(total, 0);
    auto colorAt = [&](int32_t i) { return picture[i % width][i / width]; };
    // Looks at `taken` at the time of the call, so the degrees fall as paths claim cells and must
    // be computed afresh for each choice.
    auto freeNeighbours = [&](int32_t i, int32_t color, auto&& each) {
        const int32_t x = i % width;
        const int32_t y = i / width;
        const int32_t around[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& c : around) {
            if (c[0] >= 0 && c[1] >= 0 && c[0] < width && c[1] < height) {
                const int32_t n = c[0] + c[1] * width;
                if (!taken[n] && colorAt(n) == color) {
                    each(n);
                }
            }
        }
    };
    auto degree = [&](int32_t i) {
        int32_t d = 0;
        freeNeighbours(i, colorAt(i), [&](int32_t) { ++d; });
        return d;
    };

    // A random order of the cells breaks ties between equally good starts.
    std::vector<int32_t> order;
    for (size_t i = 0; i < total; ++i) {
        if (colorAt(static_cast<int32_t>(i)) > 0) {
            order.push_back(static_cast<int32_t>(i));
        }
    }
    // A Fisher-Yates shuffle: each position from the back swaps with a random one at or before it.
    for (size_t i = order.size(); i > 1; --i) {
        std::swap(order[i - 1], order[draw.below(static_cast<uint32_t>(i))]);
    }

    std::vector<CellPath> paths;
    size_t left = order.size();
    size_t scanFrom = 0;
    while (left > 0) {
        int32_t start = -1;
        // A cell has at most 4 neighbours, so 5 lets the first free cell win; since left > 0 there
        // is one, and start is always set.
        int32_t best = 5;
        while (scanFrom < order.size() && taken[order[scanFrom]]) {
            ++scanFrom;
        }
        // Stops early at degree 0, as nothing can be lower. Cells before scanFrom are all taken
        // and are never looked at again.
        for (size_t k = scanFrom; k < order.size() && best > 0; ++k) {
            const int32_t i = order[k];
            if (!taken[i]) {
                const int32_t d = degree(i);
                if (d < best) {
                    best = d;
                    start = i;
                }
            }
        }
        // With maxLength 5, below(4) gives 0 to 3 and so a wanted length of 2 to 5. The path may
        // end shorter when it runs out of free neighbours.
        const int32_t wanted =
            maxLength <= 1 ? 1 : 2 + static_cast<int32_t>(draw.below(maxLength - 1));
        CellPath path{start};
        taken[start] = 1;
        const int32_t color = colorAt(start);
        while (static_cast<int32_t>(path.size()) < wanted) {
            int32_t next = -1;
            int32_t nextDegree = 5;
            int32_t ties = 0;
            freeNeighbours(path.back(), color, [&](int32_t n) {
                const int32_t d = degree(n);
                if (d < nextDegree) {
                    nextDegree = d;
                    next = n;
                    // The k-th equally good neighbour replaces the current one with a chance of 1
                    // in k, which gives all tied neighbours the same chance without storing them.
                    ties = 1;
                } else if (d == nextDegree && draw.below(static_cast<uint32_t>(++ties)) == 0) {
                    next = n;
                }
            });
            if (next < 0) {
                break;
            }
            taken[next] = 1;
            path.push_back(next);
        }
        left -= path.size();
        paths.push_back(std::move(path));
    }
    return paths;
}

void split(std::vector<CellPath>& paths, size_t index, Draw& draw) {
    // The path must have at least 2 cells. For 4 cells the cut falls at 1 to 3, so neither part is
    // empty. The tail is appended last because push_back may move the vector's elements and leave
    // `path` dangling.
    CellPath& path = paths[index];
    const auto cut =
        static_cast<std::ptrdiff_t>(1 + draw.below(static_cast<uint32_t>(path.size() - 1)));
    CellPath tail(path.begin() + cut, path.end());
    path.resize(static_cast<size_t>(cut));
    paths.push_back(std::move(tail));
}

}  // namespace

JCPhilSolver::JCPhilSolver(const Grid& numbers_, uint64_t nodeLimit_, uint64_t candidateLimit_)
    : numbers(numbers_), nodeLimit(nodeLimit_), candidateLimit(candidateLimit_) {}

JCPhilSolver::Result JCPhilSolver::solve() {
    found.clear();
    nodeCount = 0;
    const auto width = static_cast<int32_t>(numbers.width());
    const auto height = static_cast<int32_t>(numbers.height());
    std::vector<CellPath> candidates;
    // Without the full list of paths neither uniqueness nor the lack of a solution could be
    // proved.
    if (!PathEnumerator(numbers, candidateLimit).run(candidates)) {
        return Result::unknown;
    }
    // Column of every cell: the numbered cells first (they must be covered).
    std::vector<int32_t> columnOf(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // ExactCover expects the primary columns to come first, so the numbered cells are counted in
    // one pass and the rest in a second.
    int32_t primary = 0;
    for (int32_t i = 0; i < width * height; ++i) {
        if (numbers[i % width][i / width] != 0) {
            columnOf[i] = ++primary;
        }
    }
    int32_t secondary = 0;
    for (int32_t i = 0; i < width * height; ++i) {
        if (columnOf[i] == 0) {
            columnOf[i] = primary + ++secondary;
        }
    }
    ExactCover cover(primary, secondary);
    std::vector<int32_t> columns;
    for (size_t r = 0; r < candidates.size(); ++r) {
        columns.clear();
        for (int32_t cell : candidates[r]) {
            columns.push_back(columnOf[cell]);
        }
        // The row number is the candidate's index, which lets the solutions below be turned back
        // into paths.
        cover.addRow(columns, static_cast<int32_t>(r));
    }
    std::vector<std::vector<int32_t>> rows;
    // Two solutions are enough to show that the page is not unique, so the search ends there.
    const bool complete = cover.search(2, nodeLimit, nodeCount, rows);
    for (const auto& solution : rows) {
        std::vector<PhilPath> paths;
        for (int32_t r : solution) {
            paths.push_back(toPath(candidates[r], width));
        }
        found.push_back(std::move(paths));
    }
    if (rows.size() >= 2) {
        return Result::several;
    }
    // One solution from a search that was cut short proves nothing, since a second might have
    // followed.
    if (!complete) {
        return Result::unknown;
    }
    return rows.empty() ? Result::none : Result::unique;
}

Grid JCPhilMaker::numbersOf(const std::vector<PhilPath>& paths, size_t width, size_t height) {
    Grid numbers(width, height, 0);
    for (const PhilPath& path : paths) {
        if (path.empty()) {
            continue;
        }
        const auto n = static_cast<int32_t>(path.size());
        // A path of one cell writes its 1 twice to the same place. Cells inside a path keep 0,
        // which the solver reads as a cell without a number.
        for (const wxPoint& end : {path.front(), path.back()}) {
            if (numbers.contains(end.x, end.y)) {
                numbers[end.x][end.y] = n;
            }
        }
    }
    return numbers;
}

JCPhilMaker::Result JCPhilMaker::make(const Grid& picture, const Options& options) {
    Result result;
    const auto width = static_cast<int32_t>(picture.width());
    const size_t height = picture.height();
    Draw draw(options.seed);
    std::vector<CellPath> cells = cutPicture(picture, std::clamp(options.maxLength, 1, 9), draw);
    auto toPaths = [&] {
        std::vector<PhilPath> paths;
        for (const CellPath& c : cells) {
            paths.push_back(toPath(c, width));
        }
        return paths;
    };

    while (result.rounds < options.maxRounds) {
        // Numbered afresh each round, because a split changes the lengths and creates new ends.
        // The solver sees only these numbers, not the colours of the picture.
        const Grid numbers = numbersOf(toPaths(), picture.width(), height);
        JCPhilSolver solver(numbers, options.nodeLimit);
        const JCPhilSolver::Result outcome = solver.solve();
        ++result.rounds;
        if (outcome == JCPhilSolver::Result::unique) {
            result.unique = true;
            break;
        }
        std::vector<size_t> toSplit;
        if (outcome == JCPhilSolver::Result::several) {
            // The paths the other solution does not have are the ones that allow it.
            std::set<CellPath> other;
            const std::vector<PhilPath>& mine = solver.solutions()[0];
            // The solver returns its solutions in no particular order. If the first holds every
            // path of the cut it is the cut itself and the second is the rival; otherwise the
            // first already differs and serves as the rival.
            const bool firstIsMine = [&] {
                std::set<CellPath> a;
                for (const PhilPath& p : mine) {
                    a.insert(canonical(p, width));
                }
                for (const CellPath& c : cells) {
                    if (!a.count(canonical(toPath(c, width), width))) {
                        return false;
                    }
                }
                return true;
            }();
            for (const PhilPath& p : solver.solutions()[firstIsMine ? 1 : 0]) {
                other.insert(canonical(p, width));
            }
            for (size_t i = 0; i < cells.size(); ++i) {
                // Paths of one cell cannot be cut any further.
                if (cells[i].size() > 1 &&
                    !other.count(canonical(toPath(cells[i], width), width))) {
                    toSplit.push_back(i);
                }
            }
        } else if (outcome == JCPhilSolver::Result::unknown) {
            // Too open to decide: shorten the longest eighth of the paths.
            std::vector<size_t> byLength;
            for (size_t i = 0; i < cells.size(); ++i) {
                if (cells[i].size() > 1) {
                    byLength.push_back(i);
                }
            }
            // The stable sort keeps equally long paths in their order, so the same seed picks the
            // same paths on every platform.
            std::stable_sort(byLength.begin(), byLength.end(),
                             [&](size_t a, size_t b) { return cells[a].size() > cells[b].size(); });
            // 20 paths give 2 to split and 5 give 1; with none left the list stays empty and the
            // loop ends.
            byLength.resize(std::min(byLength.size(), std::max<size_t>(1, byLength.size() / 8)));
            toSplit = byLength;
        }
        if (toSplit.empty()) {
            break;  // nothing left to shorten (or no solution, which a cut picture never gives)
        }
        // Tails are appended at the end, so the indices still to come stay valid. Every such round
        // adds at least one path, and the cells are limited, so splitting cannot go on forever.
        for (size_t i : toSplit) {
            split(cells, i, draw);
        }
    }
    // Taken from the final cut, which may include splits made after the last test when the rounds
    // ran out; `unique` is then false.
    result.paths = toPaths();
    result.numbers = numbersOf(result.paths, picture.width(), height);
    return result;
}
