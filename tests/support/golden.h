#pragma once
// Golden checks of screens: a scene dump (JSON text) or a picture compared with a reference
// stored as tests/golden/<name>.json or tests/golden/<name>.png.
//
//   EXPECT_TRUE(test_support::matchesGolden("main_screen_540x960", dumpScene(*director)));
//   EXPECT_TRUE(test_support::matchesGoldenPng("main_screen_540x960", renderer));
//
// A missing reference fails the check, unless the environment has KLETKA_UPDATE_GOLDEN=1: then
// it is written and the check passes (look at it before committing it). A mismatch writes what
// was seen beside the reference as <name>.actual.<ext>, for a person to compare, and for a
// picture also <name>.diff.png: the pixels that differ in red over a faded reference; then it
// fails. A reference that is right no more is deleted and written anew the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/ui/core/director.h"
#include "platform/ui/draw/cairo_renderer.h"
#include "platform/ui/draw/image.h"

namespace test_support {

// Where the references are: tests/golden/ (a test of these checks points it elsewhere).
inline std::filesystem::path& goldenDir() {
    static std::filesystem::path dir =
        std::filesystem::path(KLETKA_TEST_DATA).parent_path() / "golden";
    return dir;
}

namespace golden_detail {

inline bool updating() {
    const char* v = std::getenv("KLETKA_UPDATE_GOLDEN");
    return v != nullptr && std::string(v) == "1";
}

inline std::filesystem::path reference(const std::string& name, const std::string& ext) {
    return goldenDir() / (name + "." + ext);
}

inline std::filesystem::path actual(const std::string& name, const std::string& ext) {
    return goldenDir() / (name + ".actual." + ext);
}

inline std::filesystem::path difference(const std::string& name) {
    return goldenDir() / (name + ".diff.png");
}

// The largest difference of one channel between two pixels.
inline int channelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int d =
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        most = std::max(most, d);
    }
    return most;
}

// The reference at a quarter of its brightness, with the pixels off by more than `tolerance`
// in opaque red.
inline Image differencePicture(const Image& want, const Image& seen, int tolerance) {
    Image out(want.width(), want.height());
    for (int i = 0; i < want.width() * want.height(); ++i) {
        const uint32_t a = want.pixels()[i];
        if (channelDistance(a, seen.pixels()[i]) > tolerance) {
            out.pixels()[i] = 0xFFFF0000u;
        } else {
            const uint32_t grey = (((a >> 16) & 0xFF) + ((a >> 8) & 0xFF) + (a & 0xFF)) / 12;
            out.pixels()[i] = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
        }
    }
    return out;
}

inline bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    return static_cast<bool>(f);
}

// The reference is missing: written when updating, else the failure that says how.
inline ::testing::AssertionResult missing(const std::filesystem::path& ref, bool written) {
    if (!updating()) {
        return ::testing::AssertionFailure()
               << "no reference " << ref.string()
               << ": run the test with KLETKA_UPDATE_GOLDEN=1 to write it, then look at it";
    }
    if (!written) {
        return ::testing::AssertionFailure() << "cannot write the reference " << ref.string();
    }
    std::printf("golden: wrote the new reference %s\n", ref.string().c_str());
    return ::testing::AssertionSuccess();
}

}  // namespace golden_detail

// `text` (a scene dump) against tests/golden/<name>.<ext>, byte for byte.
inline ::testing::AssertionResult matchesGolden(const std::string& name, const std::string& text,
                                                const std::string& ext = "json") {
    using namespace golden_detail;
    const auto ref = reference(name, ext);
    const auto seen = actual(name, ext);
    std::ifstream in(ref, std::ios::binary);
    if (!in) {
        return missing(ref, updating() && writeText(ref, text));
    }
    std::stringstream stored;
    stored << in.rdbuf();
    if (stored.str() == text) {
        std::filesystem::remove(seen);
        return ::testing::AssertionSuccess();
    }
    const std::string& want = stored.str();
    const size_t at =
        std::mismatch(want.begin(), want.end(), text.begin(), text.end()).first - want.begin();
    const size_t from = at < 60 ? 0 : at - 60;
    writeText(seen, text);
    return ::testing::AssertionFailure()
           << name << "." << ext << " differs from its reference at byte " << at << ":\n  want ..."
           << want.substr(from, 120) << "\n  seen ..." << text.substr(from, 120)
           << "\nwhat was seen is in " << seen.string();
}

// A picture against tests/golden/<name>.png: the same size, and every channel of every pixel
// (premultiplied ARGB) within `tolerance`.
inline ::testing::AssertionResult matchesGoldenPng(const std::string& name, const Image& picture,
                                                   int tolerance = 2) {
    using namespace golden_detail;
    const auto ref = reference(name, "png");
    const auto seen = actual(name, "png");
    if (!std::filesystem::exists(ref)) {
        return missing(ref, updating() && png_codec::encode(picture, ref.string()));
    }
    std::shared_ptr<Image> want = png_codec::decode(ref.string());
    if (!want) {
        return ::testing::AssertionFailure()
               << "the reference " << ref.string() << " is not a readable PNG file";
    }
    std::ostringstream why;
    if (want->width() != picture.width() || want->height() != picture.height()) {
        why << "is " << picture.width() << " x " << picture.height() << " pixels, its reference "
            << want->width() << " x " << want->height();
    } else {
        size_t off = 0;
        int worst = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int most = channelDistance(want->pixels()[y * want->width() + x],
                                                 picture.pixels()[y * picture.width() + x]);
                if (most > tolerance) {
                    if (off++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                    worst = std::max(worst, most);
                }
            }
        }
        if (off == 0) {
            std::filesystem::remove(seen);
            std::filesystem::remove(difference(name));
            return ::testing::AssertionSuccess();
        }
        why << "has " << off << " pixels off by more than " << tolerance << " (at most " << worst
            << "), the first at (" << firstX << ", " << firstY << ") from the top-left";
        png_codec::encode(differencePicture(*want, picture, tolerance), difference(name).string());
        why << "; the pixels that differ are red in " << difference(name).string();
    }
    png_codec::encode(picture, seen.string());
    return ::testing::AssertionFailure()
           << name << ".png " << why.str() << "; what was seen is in " << seen.string();
}

// What the renderer drew last, against tests/golden/<name>.png.
inline ::testing::AssertionResult matchesGoldenPng(const std::string& name,
                                                   const CairoRenderer& renderer,
                                                   int tolerance = 2) {
    Image picture(renderer.width(), renderer.height());
    for (int y = 0; y < renderer.height(); ++y) {
        std::memcpy(picture.pixels() + y * picture.width(), renderer.data() + y * renderer.stride(),
                    static_cast<size_t>(picture.stride()));
    }
    return matchesGoldenPng(name, picture, tolerance);
}

// A whole frame of the director's running screen at its window size, drawn by a fresh renderer,
// against tests/golden/<name>.png.
inline ::testing::AssertionResult matchesGoldenScreen(const std::string& name, Director& director,
                                                      int tolerance = 2) {
    const Size win = director.getWinSizeInPixels();
    CairoRenderer renderer(static_cast<int>(win.width), static_cast<int>(win.height));
    director.getDisplay().damageAll();
    renderer.renderFrame(director);
    return matchesGoldenPng(name, renderer, tolerance);
}

}  // namespace test_support
