#pragma once
// A reference for the complete solver's benchmark: the same clues as clauses (one automaton per
// line over the cells' values), solved by the `cadical` program through a temporary file; the
// first solution is blocked and the clauses solved again, so "unique" and "several" mean what
// they mean for the complete solver. The program is looked up on the PATH; without it the
// reference is skipped.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "solver/nonogram_clues.h"

namespace cnf_reference {

enum class Answer { none, unique, several, unknown, skipped };

struct Result {
    Answer answer = Answer::skipped;
    double seconds = 0;  // both runs of the program
};

inline bool available() {
    return std::system("command -v cadical >/dev/null 2>&1") == 0;
}

class Encoder {
  public:
    explicit Encoder(const NonogramClues& clues) : clues_(clues), V_(clues.colors + 1) {
        cells_ = static_cast<int>(clues.width) * clues.height;
        // Two values: one variable a cell, true when filled; more: one a value, exactly one true.
        next_ = (V_ == 2 ? cells_ : cells_ * V_) + 1;
        for (int c = 0; c < cells_ && V_ > 2; ++c) {
            std::vector<int> one;
            for (int v = 0; v < V_; ++v) {
                one.push_back(cell(c, v));
                for (int u = 0; u < v; ++u) {
                    clauses_.push_back({-cell(c, u), -cell(c, v)});
                }
            }
            clauses_.push_back(one);
        }
    }

    // The literal "cell c has value v".
    int cell(int c, int v) const {
        if (V_ == 2) {
            return v == 1 ? c + 1 : -(c + 1);
        }
        return c * V_ + v + 1;
    }
    int values() const { return V_; }

    // False for a line of hidden lengths or of any block order: those have no automaton here.
    bool addLines() {
        for (int y = 0; y < clues_.height; ++y) {
            if (!addLine(clues_.rows[y], y * clues_.width, 1, clues_.width)) {
                return false;
            }
        }
        for (int x = 0; x < clues_.width; ++x) {
            if (!addLine(clues_.columns[x], x, clues_.width, clues_.height)) {
                return false;
            }
        }
        return true;
    }

    void block(const std::vector<int>& values) {
        std::vector<int> clause;
        for (int c = 0; c < cells_; ++c) {
            clause.push_back(-cell(c, values[c]));
        }
        clauses_.push_back(clause);
    }

    std::string dimacs() const {
        std::string out =
            "p cnf " + std::to_string(next_ - 1) + " " + std::to_string(clauses_.size()) + "\n";
        for (const std::vector<int>& clause : clauses_) {
            for (int literal : clause) {
                out += std::to_string(literal);
                out += ' ';
            }
            out += "0\n";
        }
        return out;
    }

  private:
    const NonogramClues& clues_;
    const int V_;
    int cells_ = 0;
    int next_ = 1;
    std::vector<std::vector<int>> clauses_;

    // The line's automaton: the gap before each block and after the last, and one state per cell
    // of each block; a state variable per cell position says where the line stands there.
    bool addLine(const ClueLine& line, int first, int step, int length) {
        struct State {
            int colour;  // the value read to stay or enter; 0 for a gap
            int block;   // the block it belongs to, -1 for a gap
            bool accept;
        };
        std::vector<State> states;
        std::vector<std::vector<std::pair<int, int>>> moves;  // (value, next state)
        for (const ClueBlock& b : line.blocks) {
            if (b.hidden || line.mixed) {
                return false;
            }
        }
        const int k = static_cast<int>(line.blocks.size());
        // States: gap 0, block 0 cells 1..len, gap 1, block 1 ..., gap k.
        std::vector<int> gapState(k + 1), blockStart(k);
        for (int i = 0; i <= k; ++i) {
            gapState[i] = static_cast<int>(states.size());
            states.push_back({0, -1, i == k});
            if (i < k) {
                blockStart[i] = static_cast<int>(states.size());
                for (int j = 0; j < line.blocks[i].len; ++j) {
                    states.push_back(
                        {line.blocks[i].color, i, i == k - 1 && j + 1 == line.blocks[i].len});
                }
            }
        }
        moves.resize(states.size());
        for (int i = 0; i <= k; ++i) {
            const int g = gapState[i];
            moves[g].push_back({0, g});
            if (i < k) {
                moves[g].push_back({line.blocks[i].color, blockStart[i]});
                const int len = line.blocks[i].len;
                for (int j = 0; j + 1 < len; ++j) {
                    moves[blockStart[i] + j].push_back(
                        {line.blocks[i].color, blockStart[i] + j + 1});
                }
                const int last = blockStart[i] + len - 1;
                moves[last].push_back({0, gapState[i + 1]});
                if (i + 1 < k && line.blocks[i + 1].color != line.blocks[i].color) {
                    moves[last].push_back({line.blocks[i + 1].color, blockStart[i + 1]});
                }
            }
        }
        const int S = static_cast<int>(states.size());
        // Which states can hold after t cells, and which can still reach the end.
        std::vector<std::vector<char>> reach(length + 1, std::vector<char>(S, 0));
        std::vector<std::vector<char>> finish(length + 1, std::vector<char>(S, 0));
        reach[0][0] = 1;
        for (int t = 0; t < length; ++t) {
            for (int s = 0; s < S; ++s) {
                if (reach[t][s]) {
                    for (const auto& [v, n] : moves[s]) {
                        reach[t + 1][n] = 1;
                    }
                }
            }
        }
        for (int s = 0; s < S; ++s) {
            finish[length][s] = states[s].accept;
        }
        for (int t = length - 1; t >= 0; --t) {
            for (int s = 0; s < S; ++s) {
                for (const auto& [v, n] : moves[s]) {
                    finish[t][s] = finish[t][s] || finish[t + 1][n];
                }
            }
        }
        std::vector<std::vector<int>> var(length + 1, std::vector<int>(S, 0));
        for (int t = 0; t <= length; ++t) {
            for (int s = 0; s < S; ++s) {
                if (reach[t][s] && finish[t][s]) {
                    var[t][s] = next_++;
                }
            }
        }
        if (var[0][0] == 0) {
            clauses_.push_back({});  // no layout at all
            return true;
        }
        clauses_.push_back({var[0][0]});
        // The state after each cell follows from the state before and the cell's value; a value
        // with no move there (or to a state that cannot finish) is refused.
        for (int t = 0; t < length; ++t) {
            const int c = first + t * step;
            for (int s = 0; s < S; ++s) {
                if (var[t][s] == 0) {
                    continue;
                }
                for (int v = 0; v < V_; ++v) {
                    int target = 0;
                    for (const auto& [value, n] : moves[s]) {
                        if (value == v) {
                            target = var[t + 1][n];
                        }
                    }
                    if (target == 0) {
                        clauses_.push_back({-var[t][s], -cell(c, v)});
                    } else {
                        clauses_.push_back({-var[t][s], -cell(c, v), target});
                    }
                }
            }
        }
        return true;
    }
};

// Runs the program on the clauses; the values of the cells when it finds a solution.
inline Answer runOnce(const std::string& text, int cells, int values, double budget,
                      double& seconds, std::vector<int>& grid) {
    char path[] = "/tmp/kletka_cnf_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return Answer::skipped;
    }
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (!written) {
        unlink(path);
        return Answer::skipped;
    }
    std::string command = "cadical -q -t ";
    command += std::to_string(static_cast<int>(budget) + 1);
    command += ' ';
    command += path;
    const auto t0 = std::chrono::steady_clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    if (pipe != nullptr) {
        char buffer[1 << 16];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, n);
        }
        pclose(pipe);
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    unlink(path);
    if (out.find("s UNSATISFIABLE") != std::string::npos) {
        return Answer::none;
    }
    if (out.find("s SATISFIABLE") == std::string::npos) {
        return Answer::unknown;
    }
    grid.assign(cells, 0);
    size_t at = 0;
    while ((at = out.find("\nv ", at)) != std::string::npos) {
        at += 3;
        const size_t end = out.find('\n', at);
        size_t pos = at;
        while (pos < end) {
            const long literal = std::strtol(out.c_str() + pos, nullptr, 10);
            if (values == 2 && literal != 0 && std::labs(literal) <= cells) {
                grid[std::labs(literal) - 1] = literal > 0 ? 1 : 0;
            } else if (values > 2 && literal > 0 && literal <= static_cast<long>(cells) * values) {
                grid[(literal - 1) / values] = static_cast<int>((literal - 1) % values);
            }
            pos = out.find(' ', pos);
            if (pos == std::string::npos || pos > end) {
                break;
            }
            ++pos;
        }
    }
    return Answer::unique;  // satisfiable
}

// Solves, blocks the solution, solves again.
inline Result solve(const NonogramClues& clues, double budget) {
    Result result;
    if (!available()) {
        return result;
    }
    Encoder encoder(clues);
    if (!encoder.addLines()) {
        return result;
    }
    const int cells = clues.width * clues.height;
    std::vector<int> grid;
    const Answer first =
        runOnce(encoder.dimacs(), cells, encoder.values(), budget, result.seconds, grid);
    if (first != Answer::unique) {
        result.answer = first;
        return result;
    }
    encoder.block(grid);
    std::vector<int> other;
    const Answer second = runOnce(encoder.dimacs(), cells, encoder.values(),
                                  budget - result.seconds, result.seconds, other);
    result.answer = second == Answer::none     ? Answer::unique
                    : second == Answer::unique ? Answer::several
                                               : second;
    return result;
}

}  // namespace cnf_reference
