// The binary solution record of one page: cells and clue marks of a nonogram page, or the
// paths of a linked-number page, then the contest answer.
#include <algorithm>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <string_view>

#include "model/commands.h"
#include "model/jc_data.h"
#include "model/jc_do.h"
#include "platform/base/usual.h"

namespace {

constexpr size_t kAnswerBytes = JCData::kMaxAnswerChars + 1;
constexpr size_t kMaxCount = 16383;  // what the two-byte counts can hold

char markByte(const NumLine::NumDot& dot) {
    return static_cast<char>((dot.color & 0xFF) | (dot.marked ? 0x10 : 0));
}

void appendCount(std::string& out, size_t count) {
    out += static_cast<char>(count & 0x7F);
    out += static_cast<char>((count >> 7) & 0x7F);
}

// Reads up to `count` bytes; fewer when the data ends.
std::string readBytes(std::istream& in, size_t count) {
    std::string bytes(count, '\0');
    if (count > 0) {
        in.read(bytes.data(), static_cast<std::streamsize>(count));
        bytes.resize(static_cast<size_t>(in.gcount()));
    }
    return bytes;
}

bool readCount(std::istream& in, size_t& count) {
    const std::string bytes = readBytes(in, 2);
    if (bytes.size() < 2) {
        return false;
    }
    count = static_cast<uint8_t>(bytes[0]) + 128u * static_cast<uint8_t>(bytes[1]);
    return true;
}

}  // namespace

// --- Nonogram record ---

void JCDo::writeSolTo(std::ostream& out, uint64_t dx, uint64_t dy) const {
    const size_t width = field.width();
    const size_t height = field.height();
    // The record is filled in place: it is written every few seconds for every page.
    std::string bytes(width * height + width * dy + height * dx, '\0');
    // Column by column into the row-major area: the field is column-major, so this reads it
    // in order.
    for (size_t x = 0; x < width; ++x) {
        const int32_t* column = field[x].data();
        char* cell = bytes.data() + x;
        for (size_t y = 0; y < height; ++y, cell += width) {
            *cell = static_cast<char>(column[y] & 0xFF);
        }
    }
    char* mark = bytes.data() + width * height;
    auto putMarks = [&mark](const NumLine& line, uint64_t count) {
        const size_t known = static_cast<size_t>(std::min<uint64_t>(line.dots.size(), count));
        for (size_t j = 0; j < known; ++j) {
            mark[j] = markByte(line.dots[j]);
        }
        std::fill(mark + known, mark + count, markByte(line.blank));
        mark += count;
    };
    for (size_t x = 0; x < width; ++x) {
        putMarks(getNumLine(false, x), dy);
    }
    for (size_t y = 0; y < height; ++y) {
        putMarks(getNumLine(true, y), dx);
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void JCDo::readSolFrom(std::istream& in, uint64_t dx, uint64_t dy, bool blackAndWhite,
                       uint64_t colorCount) {
    const size_t width = field.width();
    const size_t height = field.height();
    // Missing cell bytes read as crosses. A colour the page does not have (a record written for
    // another page, or damage) is dropped: the cell stays undecided.
    const std::string cells = readBytes(in, width * height);
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const size_t at = y * width + x;
            const int b = at < cells.size() ? static_cast<uint8_t>(cells[at]) : 0xFF;
            field[x][y] = b >= 16 ? -1 : static_cast<uint64_t>(b) <= colorCount ? b : 0;
        }
    }
    // Missing mark bytes mark nothing.
    auto readMarks = [&](size_t group, size_t count, uint64_t perLine) {
        for (size_t i = 0; i < count; ++i) {
            const std::string marks = readBytes(in, perLine);
            if (group < lines.size() && i < lines[group].size()) {
                NumLine& line = lines[group][i];
                for (size_t j = 0; j < marks.size(); ++j) {
                    line.setMarked(j, static_cast<uint8_t>(marks[j]) > 15);
                }
            }
        }
    };
    readMarks(0, width, dy);
    readMarks(1, height, dx);
    if (blackAndWhite) {
        for (auto& group : lines) {
            for (NumLine& line : group) {
                for (NumLine::NumDot& dot : line.dots) {
                    if (dot.color != 0) {
                        dot.color |= 1;
                    }
                }
            }
        }
    }
}

// --- Linked-number record ---

void JCDo::writePhilSolTo(std::ostream& out) const {
    const size_t width = field.width();
    const size_t height = field.height();
    std::string bytes;
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            bytes += static_cast<char>(field[x][y] & 0xFF);
        }
    }
    const std::vector<PhilPath>& paths = getPhilPathes();
    const size_t count = std::min(paths.size(), kMaxCount);
    appendCount(bytes, count);
    for (size_t i = 0; i < count; ++i) {
        const size_t points = std::min(paths[i].size(), kMaxCount);
        appendCount(bytes, points);
        for (size_t k = 0; k < points; ++k) {
            bytes += static_cast<char>(paths[i][k].x & 0xFF);
            bytes += static_cast<char>(paths[i][k].y & 0xFF);
        }
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void JCDo::readPhilSolFrom(std::istream& in) {
    const size_t width = field.width();
    const size_t height = field.height();
    in.ignore(static_cast<std::streamsize>(width * height));
    undoStack.clear();

    // Paths cut short by the end of the data, empty ones and ones leaving the page are dropped.
    std::vector<PhilPath> paths;
    size_t count = 0;
    if (readCount(in, count)) {
        for (size_t i = 0; i < count; ++i) {
            size_t points = 0;
            if (!readCount(in, points)) {
                break;
            }
            const std::string bytes = readBytes(in, 2 * points);
            if (bytes.size() < 2 * points) {
                break;
            }
            PhilPath path;
            path.reserve(points);
            bool inside = points > 0;
            for (size_t k = 0; k < points && inside; ++k) {
                const wxPoint p{static_cast<uint8_t>(bytes[2 * k]),
                                static_cast<uint8_t>(bytes[2 * k + 1])};
                inside = static_cast<size_t>(p.x) < width && static_cast<size_t>(p.y) < height;
                path.push_back(p);
            }
            if (inside) {
                paths.push_back(std::move(path));
            }
        }
    }
    for (const PhilPath& path : paths) {
        group.commands.push_back(std::make_unique<JCPathCommand>(this, path, 1));
        append();
    }
    changed = false;
}

// --- The page ---

void JCData::writeSolTo(std::ostream& out) const {
    if (isPhil()) {
        solution.writePhilSolTo(out);
    } else {
        solution.writeSolTo(out, dx, dy);
    }
    // The area always ends with a zero. An answer it cannot hold whole, in the code page, is
    // not written at all: a cut or altered answer would be sent as the user's own.
    char area[kAnswerBytes] = {};
    std::string encoded;
    if (Usual::encode1251(answer, encoded) && encoded.size() < kAnswerBytes) {
        std::memcpy(area, encoded.data(), encoded.size());
    }
    out.write(area, kAnswerBytes);
}

bool JCData::solRecordFits(std::string_view data, size_t& size) const {
    return solRecordFit(data, size) == SolRecordFit::whole;
}

JCData::SolRecordFit JCData::solRecordFit(std::string_view data, size_t& size) const {
    const uint64_t cells = width * height;
    if (!isPhil()) {
        const uint64_t bytes = cells + width * dy + height * dx + kAnswerBytes;
        size = static_cast<size_t>(bytes);
        return bytes <= data.size() ? SolRecordFit::whole : SolRecordFit::cut;
    }
    uint64_t at = cells;
    bool cut = false;
    auto readCount = [&](uint64_t& count) {
        if (at + 2 > data.size()) {
            cut = true;
            return false;
        }
        const auto low = static_cast<uint8_t>(data[at]), high = static_cast<uint8_t>(data[at + 1]);
        at += 2;
        count = low + 128u * high;
        return low < 128 && high < 128;
    };
    uint64_t paths = 0;
    if (!readCount(paths)) {
        return cut ? SolRecordFit::cut : SolRecordFit::foreign;
    }
    for (uint64_t i = 0; i < paths; ++i) {
        uint64_t points = 0;
        if (!readCount(points)) {
            return cut ? SolRecordFit::cut : SolRecordFit::foreign;
        }
        // The points that are there lie on the page, or the record is not this page's.
        uint64_t k = 0;
        for (; k < points && at + 2 <= data.size(); ++k, at += 2) {
            if (static_cast<uint8_t>(data[at]) >= width ||
                static_cast<uint8_t>(data[at + 1]) >= height) {
                return SolRecordFit::foreign;
            }
        }
        if (k < points) {
            return SolRecordFit::cut;
        }
    }
    at += kAnswerBytes;
    size = static_cast<size_t>(at);
    return at <= data.size() ? SolRecordFit::whole : SolRecordFit::cut;
}

void JCData::readSolFrom(std::istream& in) {
    if (!in) {
        return;
    }
    if (isPhil()) {
        solution.readPhilSolFrom(in);
    } else {
        solution.readSolFrom(in, dx, dy, colorCount == 1, colorCount);
    }
    const std::string area = readBytes(in, kAnswerBytes);
    // An answer is text: one holding control bytes is damage, not something the user typed.
    const size_t end = std::min(area.find('\0'), area.size());
    const bool text =
        std::none_of(area.begin(), area.begin() + static_cast<std::ptrdiff_t>(end),
                     [](char c) { return static_cast<uint8_t>(c) < 0x20 || c == 0x7F; });
    std::string typed = text ? Usual::from1251(area.data(), area.size()) : std::string();
    answer = typed == name ? std::string() : std::move(typed);
}
