/*
 * Turns a string into placed glyphs for Cairo, using FreeType to load font files. layout cleans
 * the text, breaks it into lines for the box, measures them and appends each line's glyphs at
 * their final positions. Fonts pass through two caches, one by file name and one by file name and
 * size, so a repeated request reuses the loaded face. The single shaper owns the cached fonts,
 * while a finished layout holds a reference of its own, released in its destructor.
 */
#include "platform/ui/cairo_text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/log.h"
#include "platform/ui/file_utils.h"

namespace {

const char* kSystemSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Keeps bytes that form valid UTF-8 and replaces the rest by '?', so bad text still shows.
std::string validUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte such as 0xA9 matches none and gets 0, which marks it bad.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            ok = (static_cast<unsigned char>(s[i + k]) >> 6) == 2;
        }
        if (ok && len == 2 && c < 0xC2) {
            ok = false;  // overlong
        }
        // Newline stays because breakLines splits on it. Other control characters, the zero byte
        // among them, become spaces, so a later c_str() is not cut short.
        if (ok && len == 1 && c < 0x20 && c != '\n') {
            out += ' ';
        } else if (ok) {
            out.append(s, i, len);
        } else {
            // Only one byte is skipped, so a good character after a broken one survives: C3 41
            // gives "?A".
            out += '?';
            len = 1;
        }
        i += len;
    }
    return out;
}

class CairoTextShaper : public TextShaper {
  public:
    ~CairoTextShaper() override {
        for (auto& [k, f] : scaled_) {
            cairo_scaled_font_destroy(f);
        }
        for (auto& [k, f] : faces_) {
            cairo_font_face_destroy(f);
        }
        // The FreeType library stays: Cairo may still release faces that use it at exit.
    }

    std::shared_ptr<TextLayout> layout(const std::string& fontFile, float fontSize,
                                       const std::string& utf8, float boxWidth,
                                       TextHAlign align) override {
        auto result = std::make_shared<CairoTextLayout>();
        // Written as a negation so that NaN is turned away too; the caller then gets a layout with
        // no glyphs.
        if (!(fontSize > 0) || !std::isfinite(fontSize)) {
            return result;
        }
        cairo_scaled_font_t* font = scaledFont(fontFile, fontSize);
        result->font = cairo_scaled_font_reference(font);
        cairo_font_extents_t fe;
        cairo_scaled_font_extents(font, &fe);
        float lineHeight = static_cast<float>(fe.ascent + fe.descent);

        std::vector<std::string> lines = breakLines(font, validUtf8(utf8), boxWidth);
        float maxWidth = 0;
        std::vector<float> widths;
        for (const auto& l : lines) {
            widths.push_back(measure(font, l));
            maxWidth = std::max(maxWidth, widths.back());
        }
        // Without a box, lines align to the widest one: for widths 100 and 60, centring starts the
        // second at 20. In a box of 200 it starts at 70.
        float alignWidth = boxWidth > 0 ? boxWidth : maxWidth;
        for (size_t i = 0; i < lines.size(); ++i) {
            float x = 0;
            if (align == TextHAlign::Center) {
                x = (alignWidth - widths[i]) / 2;
            } else if (align == TextHAlign::Right) {
                x = alignWidth - widths[i];
            }
            // Glyphs are placed by their baseline: with an ascent of 12 and a line height of 15,
            // the first two lines sit at 12 and 27.
            float baseline = static_cast<float>(i) * lineHeight + static_cast<float>(fe.ascent);
            appendGlyphs(font, lines[i], x, baseline, result->glyphs);
        }
        // The width is that of the widest line, not of the box, so centred or right-aligned glyphs
        // in a wider box can lie beyond it.
        result->size = Size(std::ceil(maxWidth), std::ceil(lineHeight * lines.size()));
        return result;
    }

  private:
    cairo_font_face_t* face(const std::string& fontFile) {
        auto it = faces_.find(fontFile);
        if (it != faces_.end()) {
            return it->second;
        }
        cairo_font_face_t* f = nullptr;
        // A failed start leaves ft_ null; both attempts to open a file are then skipped and the
        // toy font is used.
        if (!ft_ && FT_Init_FreeType(&ft_) != 0) {
            ft_ = nullptr;
        }
        FT_Face ftFace = nullptr;
        std::string path = FileUtils::fullPath(fontFile);
        bool found = ft_ && FT_New_Face(ft_, path.c_str(), 0, &ftFace) == 0;
        if (!found && ft_) {
            // The font we ship is this one under another name.
            Log::warning("font %s not found, using %s", path.c_str(), kSystemSans);
            found = FT_New_Face(ft_, kSystemSans, 0, &ftFace) == 0;
        }
        if (found) {
            f = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
            // The face lives as long as the Cairo font face.
            static cairo_user_data_key_t key;
            // Cairo can hold the font face after the cache lets go, so FT_Done_Face is tied to the
            // end of the Cairo face. The key is static because Cairo knows it by its address.
            cairo_font_face_set_user_data(f, &key, ftFace,
                                          [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
        } else {
            f = cairo_toy_font_face_create("sans", CAIRO_FONT_SLANT_NORMAL,
                                           CAIRO_FONT_WEIGHT_NORMAL);
        }
        // A fallback is stored under the requested name, so a missing file is looked for and
        // logged once.
        faces_[fontFile] = f;
        return f;
    }

    cairo_scaled_font_t* scaledFont(const std::string& fontFile, float size) {
        auto key = std::make_pair(fontFile, size);
        auto it = scaled_.find(key);
        if (it != scaled_.end()) {
            return it->second;
        }
        cairo_matrix_t fm, ctm;
        cairo_matrix_init_scale(&fm, size, size);
        cairo_matrix_init_identity(&ctm);
        cairo_font_options_t* opt = cairo_font_options_create();
        cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_SLIGHT);
        // Advances stay fractional instead of being rounded to whole pixels, which keeps the
        // measured widths in proportion to the size.
        cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
        cairo_scaled_font_t* f = cairo_scaled_font_create(face(fontFile), &fm, &ctm, opt);
        cairo_font_options_destroy(opt);
        scaled_[key] = f;
        return f;
    }

    static float measure(cairo_scaled_font_t* font, const std::string& s) {
        if (s.empty()) {
            return 0;
        }
        cairo_text_extents_t te;
        cairo_scaled_font_text_extents(font, s.c_str(), &te);
        return static_cast<float>(te.x_advance);
    }

    static std::vector<std::string> breakLines(cairo_scaled_font_t* font, const std::string& text,
                                               float boxWidth) {
        std::vector<std::string> out;
        size_t start = 0;
        while (true) {
            size_t nl = text.find('\n', start);
            // Empty text gives one empty line, and text ending in a newline gives an empty last
            // line, so the height counts at least one line.
            std::string para = text.substr(start, nl == std::string::npos ? nl : nl - start);
            if (boxWidth > 0 && measure(font, para) > boxWidth) {
                std::string cur;
                size_t p = 0;
                while (p <= para.size()) {
                    size_t sp = para.find(' ', p);
                    std::string word = para.substr(p, sp == std::string::npos ? sp : sp - p);
                    std::string tryLine = cur.empty() ? word : cur + " " + word;
                    // Words are added while they fit: with a box of 100, words 40 wide and spaces
                    // 5, "aaa bbb" takes 85 and adding "ccc" would take 130, so "ccc" starts the
                    // next line. A word wider than the box stays whole, as an empty line never
                    // breaks.
                    if (!cur.empty() && measure(font, tryLine) > boxWidth) {
                        out.push_back(cur);
                        cur = word;
                    } else {
                        cur = tryLine;
                    }
                    if (sp == std::string::npos) {
                        break;
                    }
                    p = sp + 1;
                }
                out.push_back(cur);
            } else {
                out.push_back(para);
            }
            if (nl == std::string::npos) {
                break;
            }
            start = nl + 1;
        }
        return out;
    }

    static void appendGlyphs(cairo_scaled_font_t* font, const std::string& s, float x, float y,
                             std::vector<cairo_glyph_t>& out) {
        if (s.empty()) {
            return;
        }
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        // Given a null glyphs pointer, Cairo allocates the array, which cairo_glyph_free gives
        // back. On failure this line adds nothing and the others stay.
        if (cairo_scaled_font_text_to_glyphs(font, x, y, s.c_str(), static_cast<int>(s.size()),
                                             &glyphs, &count, nullptr, nullptr,
                                             nullptr) == CAIRO_STATUS_SUCCESS) {
            out.insert(out.end(), glyphs, glyphs + count);
        }
        cairo_glyph_free(glyphs);
    }

    FT_Library ft_ = nullptr;
    std::map<std::string, cairo_font_face_t*> faces_;
    std::map<std::pair<std::string, float>, cairo_scaled_font_t*> scaled_;
};

}  // namespace

CairoTextLayout::~CairoTextLayout() {
    if (font) {
        cairo_scaled_font_destroy(font);
    }
}

TextShaper& TextShaper::instance() {
    static CairoTextShaper shaper;
    return shaper;
}
