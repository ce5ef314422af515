// Preparation of a loaded page and its read-only accessors.
#include <algorithm>

#include "model/jc_data.h"
#include "model/picture_lines.h"

namespace {

constexpr int64_t kBackground = 0xEFEFEF;
// A colour table is never padded beyond this many entries, whatever colorCount says.
constexpr uint64_t kMaxColorTable = 4096;

// Lightens dark channels and darkens the brightest ones a little, channel by channel. The sums
// wrap around like two's complement arithmetic, so that a value at the end of the range (a
// colour list may give any 64-bit number) never overflows.
int64_t adjustColor(int64_t value) {
    uint64_t v = static_cast<uint64_t>(value);
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint64_t mask = uint64_t{0xF0} << shift;
        const uint64_t step = uint64_t{0x10} << shift;
        if ((v & mask) == mask) {
            v -= step;
        } else {
            v += 2 * step;
        }
    }
    return static_cast<int64_t>(v);
}

}  // namespace

void JCData::prepareColors() {
    // A table shorter than colorCount + 1 entries is padded with black.
    const uint64_t wanted = std::min(colorCount + 1, kMaxColorTable);
    if (colors.size() < wanted) {
        colors.resize(wanted, 0);
    }
    colors[0] = kBackground;
    if (colorCount == 1) {
        colors[1] = 0;
    }
    for (size_t i = 1; i < colors.size(); ++i) {
        colors[i] = adjustColor(colors[i]);
    }

    // The picture always has width columns of height cells once loaded; make sure of it here
    // too so that nothing below reads outside it.
    picture.resize(width, height);

    solution.field.assign(width, height, 0);
    solution.lines.assign(2, {});

    dy = deriveColumnLines(picture, solution.lines[0]);
    dx = deriveRowLines(picture, solution.lines[1]);

    for (const JCDo::LineProps& props : solution.lineProps) {
        // Entries that name no line of the page are ignored.
        if (props.dest != 0 && props.dest != 1) {
            continue;
        }
        auto& group = solution.lines[props.dest];
        if (props.number < 0 || static_cast<uint64_t>(props.number) >= group.size()) {
            continue;
        }
        NumLine& line = group[props.number];
        if (props.mixed == 1) {
            line.mixed = true;
            std::stable_sort(line.dots.begin(), line.dots.end(),
                             [](const NumLine::NumDot& a, const NumLine::NumDot& b) {
                                 return a.count > b.count;
                             });
        }
        const size_t n = line.dots.size();
        for (int32_t h : props.aster) {
            if (h >= 0 && static_cast<size_t>(h) < n) {
                line.dots[n - 1 - h].count = -1;
            }
        }
    }
}

int32_t JCData::getField(uint64_t x, uint64_t y) const {
    if (!solution.field.contains(static_cast<int64_t>(x), static_cast<int64_t>(y))) {
        return 0;
    }
    return solution.field[x][y];
}

int32_t JCData::getIOField(uint64_t x, uint64_t y) const {
    if (!picture.contains(static_cast<int64_t>(x), static_cast<int64_t>(y))) {
        return 0;
    }
    return picture[x][y];
}

const NumLine& JCData::getNumLine(bool row, size_t index) const {
    const size_t group = row ? 1 : 0;
    if (group < solution.lines.size() && index < solution.lines[group].size()) {
        return solution.lines[group][index];
    }
    return solution.emptyLine;
}

std::vector<JCData::konkursPoint> JCData::getKonkursPoints() const {
    // Types above 3 have no contest cells, like type 0.
    size_t count = 0;
    switch (konkurs) {
        case 1:
        case 3:
            count = 5;
            break;
        case 2:
            count = 4;
            break;
        default:
            break;
    }
    std::vector<konkursPoint> points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        konkursPoint p;
        p.point = ciphers[i];
        p.label = konkurs == 2 ? letters[i] : std::to_string(i + 1);
        points.push_back(std::move(p));
    }
    return points;
}

std::vector<uint8_t> JCData::getPreview(int scale) const {
    // A scale below 1 or an image above 64 MiB gives no picture.
    if (scale < 1) {
        return {};
    }
    const uint64_t s = static_cast<uint64_t>(scale);
    const uint64_t pixelWidth = width * s;
    const uint64_t pixelHeight = height * s;
    if (width > 0xFFFF || height > 0xFFFF || s > 0xFFFF ||
        pixelWidth * pixelHeight > (uint64_t{64} << 20) / 4) {
        return {};
    }
    const uint64_t stride = pixelWidth * 4;
    std::vector<uint8_t> image(stride * pixelHeight, 255);
    for (uint64_t x = 0; x < width; ++x) {
        for (uint64_t y = 0; y < height; ++y) {
            const int32_t value = getField(x, y);
            if (value <= 0 || static_cast<size_t>(value) >= colors.size()) {
                continue;
            }
            const int64_t c = colors[value];
            for (uint64_t py = y * s; py < (y + 1) * s; ++py) {
                uint8_t* p = &image[py * stride + x * s * 4];
                for (uint64_t px = 0; px < s; ++px, p += 4) {
                    p[0] = static_cast<uint8_t>(c & 0xFF);
                    p[1] = static_cast<uint8_t>((c >> 8) & 0xFF);
                    p[2] = static_cast<uint8_t>((c >> 16) & 0xFF);
                }
            }
        }
    }
    return image;
}

bool JCData::isChanged() const {
    return changed || solution.changed;
}
