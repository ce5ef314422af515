#include "platform/ui/draw/cairo_text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/base/log.h"
#include "platform/ui/core/director.h"
#include "platform/ui/core/file_utils.h"

namespace {

const char* kSystemSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// Keeps bytes that form valid UTF-8 and replaces the rest by '?', so bad text still shows.
std::string validUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the sequence length: 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte such as 0xA9 matches no case and gets 0, which marks it invalid.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            ok = (static_cast<unsigned char>(s[i + k]) >> 6) == 2;
        }
        if (ok && len == 2 && c < 0xC2) {
            ok = false;  // overlong
        }
        // Control characters, tab and NUL included, become spaces. A NUL left in would end the C
        // string that `measure()` passes on; the newline stays because `breakLines()` splits on
        // it.
        if (ok && len == 1 && c < 0x20 && c != '\n') {
            out += ' ';
        } else if (ok) {
            out.append(s, i, len);
        } else {
            // Only the bad byte is skipped, so a valid character after a cut-off sequence
            // survives: 0xC3 followed by 'A' gives "?A".
            out += '?';
            len = 1;
        }
        i += len;
    }
    return out;
}

struct Advance {
    double x = 0, y = 0;
};

// A scaled font and the advances of the glyphs it has set so far.
struct FontEntry {
    cairo_scaled_font_t* font = nullptr;
    std::unordered_map<unsigned long, Advance> advances;
};

// One line converted to glyphs from the origin, with each glyph's advance and the line's width.
struct Run {
    std::vector<cairo_glyph_t> glyphs;
    // Parallel to `glyphs`: `place()` reads both with the same index.
    std::vector<Advance> advances;
    float width = 0;
};

// A FreeType face in use by a Cairo font face, with the library it was opened in.
struct OpenFace {
    FT_Face face;
    std::shared_ptr<FT_LibraryRec_> library;
};

// The director's shaper: its fonts are opened once per director.
class CairoTextShaper : public TextShaper {
  public:
    ~CairoTextShaper() override {
        // This drops only the cache's references; a layout still alive holds its own.
        for (auto& [k, f] : scaled_) {
            cairo_scaled_font_destroy(f.font);
        }
        for (auto& [k, f] : faces_) {
            cairo_font_face_destroy(f);
        }
        // The FreeType library goes with the last face that uses it: Cairo may keep faces
        // after the shaper.
    }

    std::shared_ptr<TextLayout> layout(const std::string& fontFile, float fontSize,
                                       const std::string& utf8, float boxWidth,
                                       TextHAlign align) override {
        auto result = std::make_shared<CairoTextLayout>();
        // The negated test also catches NaN, which would upset the ordering of the `scaled_` map.
        // The caller still gets a layout, with a null font and no glyphs.
        if (!(fontSize > 0) || !std::isfinite(fontSize)) {
            return result;
        }
        // The reference stays good while other fonts are added, since map entries don't move.
        FontEntry& entry = scaledFont(fontFile, fontSize);
        cairo_scaled_font_t* font = entry.font;
        // The layout's own reference, given back in its destructor.
        result->font = cairo_scaled_font_reference(font);
        cairo_font_extents_t fe;
        cairo_scaled_font_extents(font, &fe);
        float lineHeight = static_cast<float>(fe.ascent + fe.descent);

        std::vector<Run> lines = breakLines(entry, validUtf8(utf8), boxWidth);
        float maxWidth = 0;
        size_t glyphCount = 0;
        for (const Run& l : lines) {
            maxWidth = std::max(maxWidth, l.width);
            glyphCount += l.glyphs.size();
        }
        result->glyphs.reserve(glyphCount);
        // Without a box, lines align against the widest of them.
        float alignWidth = boxWidth > 0 ? boxWidth : maxWidth;
        for (size_t i = 0; i < lines.size(); ++i) {
            float x = 0;
            if (align == TextHAlign::Center) {
                x = (alignWidth - lines[i].width) / 2;
            } else if (align == TextHAlign::Right) {
                x = alignWidth - lines[i].width;
            }
            // With ascent 15 and descent 5 the baselines fall at 15, 35 and 55.
            float baseline = static_cast<float>(i) * lineHeight + static_cast<float>(fe.ascent);
            place(lines[i], x, baseline, result->glyphs);
        }
        // The width is that of the widest line, not of the box. Empty text still counts as one
        // line, so it has height but no width.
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
        FT_Library library = nullptr;
        if (!ft_ && FT_Init_FreeType(&library) == 0) {
            ft_ = std::shared_ptr<FT_LibraryRec_>(library, FT_Done_FreeType);
        }
        FT_Face ftFace = nullptr;
        std::string path = FileUtils::fullPath(fontFile);
        bool found = ft_ && FT_New_Face(ft_.get(), path.c_str(), 0, &ftFace) == 0;
        if (!found && ft_) {
            // The font we ship is this one under another name.
            Log::warning("font %s not found, using %s", path.c_str(), kSystemSans);
            found = FT_New_Face(ft_.get(), kSystemSans, 0, &ftFace) == 0;
        }
        if (found) {
            f = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
            // The face, and the library it was opened in, live as long as the Cairo font face.
            // The key is static as Cairo wants it: its address names the data, it holds none.
            static cairo_user_data_key_t key;
            cairo_font_face_set_user_data(f, &key, new OpenFace{ftFace, ft_}, [](void* p) {
                auto* open = static_cast<OpenFace*>(p);
                FT_Done_Face(open->face);
                delete open;
            });
        } else {
            f = cairo_toy_font_face_create("sans", CAIRO_FONT_SLANT_NORMAL,
                                           CAIRO_FONT_WEIGHT_NORMAL);
        }
        faces_[fontFile] = f;
        return f;
    }

    FontEntry& scaledFont(const std::string& fontFile, float size) {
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
        // Unhinted metrics keep advances fractional instead of rounding them to whole pixels.
        cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
        cairo_scaled_font_t* f = cairo_scaled_font_create(face(fontFile), &fm, &ctm, opt);
        cairo_font_options_destroy(opt);
        FontEntry& entry = scaled_[key];
        entry.font = f;
        return entry;
    }

    static float measure(cairo_scaled_font_t* font, const std::string& s) {
        if (s.empty()) {
            return 0;
        }
        cairo_text_extents_t te;
        cairo_scaled_font_text_extents(font, s.c_str(), &te);
        return static_cast<float>(te.x_advance);
    }

    // The advance of one glyph, asked of Cairo once per glyph and font.
    static const Advance& advance(FontEntry& entry, unsigned long index) {
        auto it = entry.advances.find(index);
        if (it != entry.advances.end()) {
            return it->second;
        }
        // One glyph at the origin: its extents' advance is exactly the glyph's own advance.
        cairo_glyph_t g{index, 0, 0};
        cairo_text_extents_t te;
        cairo_scaled_font_glyph_extents(entry.font, &g, 1, &te);
        // The reference remains valid when the table grows, as rehashing doesn't move elements.
        return entry.advances.emplace(index, Advance{te.x_advance, te.y_advance}).first->second;
    }

    // Converts a line to glyphs once. Positions and width are summed the way Cairo sums them,
    // so they match its text extents and a conversion at any origin bit for bit.
    static Run makeRun(FontEntry& entry, const std::string& s) {
        Run run;
        if (s.empty()) {
            return run;
        }
        // A null pointer makes Cairo allocate the array, which is copied into the run and must
        // then be freed here.
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        if (cairo_scaled_font_text_to_glyphs(entry.font, 0, 0, s.c_str(),
                                             static_cast<int>(s.size()), &glyphs, &count, nullptr,
                                             nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
            count > 0) {
            run.glyphs.assign(glyphs, glyphs + count);
            run.advances.reserve(static_cast<size_t>(count));
            for (const cairo_glyph_t& g : run.glyphs) {
                run.advances.push_back(advance(entry, g.index));
            }
            // Glyphs at 0, 10 and 22 with a last advance of 8 give a width of 30.
            run.width =
                static_cast<float>(run.glyphs.back().x + run.advances.back().x - run.glyphs[0].x);
        }
        cairo_glyph_free(glyphs);
        return run;
    }

    // Appends the run's glyphs placed from (x, y), each one advance after the previous.
    static void place(const Run& run, float x, float y, std::vector<cairo_glyph_t>& out) {
        // The sum starts at x rather than adding x to the stored positions, because the two can
        // round differently.
        double px = x, py = y;
        for (size_t i = 0; i < run.glyphs.size(); ++i) {
            out.push_back(cairo_glyph_t{run.glyphs[i].index, px, py});
            px += run.advances[i].x;
            py += run.advances[i].y;
        }
    }

    // Splits at newlines, then wraps greedily at spaces, never inside a word. A trailing newline
    // yields a final empty line.
    static std::vector<Run> breakLines(FontEntry& entry, const std::string& text, float boxWidth) {
        std::vector<Run> out;
        size_t start = 0;
        while (true) {
            size_t nl = text.find('\n', start);
            std::string para = text.substr(start, nl == std::string::npos ? nl : nl - start);
            // A paragraph that fits keeps this conversion; only one that is too wide is measured
            // word by word.
            Run whole = makeRun(entry, para);
            if (boxWidth > 0 && whole.width > boxWidth) {
                std::string cur;
                size_t p = 0;
                // `p` may equal the size after a trailing space; the word is then empty and the
                // loop ends at the break below.
                while (p <= para.size()) {
                    size_t sp = para.find(' ', p);
                    std::string word = para.substr(p, sp == std::string::npos ? sp : sp - p);
                    std::string tryLine = cur.empty() ? word : cur + " " + word;
                    // If "aa bb" measures 90 and "aa bb cc" 130 in a box of 100, "aa bb" is
                    // emitted and "cc" starts the next line. The empty test lets a word wider than
                    // the box have a line to itself.
                    if (!cur.empty() && measure(entry.font, tryLine) > boxWidth) {
                        out.push_back(makeRun(entry, cur));
                        cur = word;
                    } else {
                        cur = tryLine;
                    }
                    if (sp == std::string::npos) {
                        break;
                    }
                    p = sp + 1;
                }
                out.push_back(makeRun(entry, cur));
            } else {
                out.push_back(std::move(whole));
            }
            if (nl == std::string::npos) {
                break;
            }
            start = nl + 1;
        }
        return out;
    }

    std::shared_ptr<FT_LibraryRec_> ft_;
    std::map<std::string, cairo_font_face_t*> faces_;
    // Keyed by font file and exact size, so sizes that differ slightly get separate entries.
    std::map<std::pair<std::string, float>, FontEntry> scaled_;
};

}  // namespace

CairoTextLayout::~CairoTextLayout() {
    // The font is null when `layout()` refused the size.
    if (font) {
        cairo_scaled_font_destroy(font);
    }
}

TextShaper& TextShaper::of(Director& director) {
    return director.context<CairoTextShaper>();
}
