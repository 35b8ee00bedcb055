// FreeType faces found in Debian's font folders or through fontconfig, their Windows metrics at one
// size, and the glyph cache. A face is made once per family, style and
// height and then shared by every font object that asks for it. Glyphs
// are hinted and one bit deep, crisp as the raster fonts of Windows 3.1.
#include "platform/gdi/font_engine.h"

#include "platform/codepages/ansi.h"
#include "platform/gdi/fontconfig_library.h"
#include "platform/gdi/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <strings.h>
#include <tuple>
#include <unistd.h>

namespace gdi {
namespace {

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

// The files behind each family: Liberation Sans has the widths of the
// dialog font, FreeSans Bold those of the bold system font; the Debian
// package is named when one is missing.
struct FamilyFiles {
    const char* family;
    const char* package;
};
FamilyFiles files_of(FaceFamily f) {
    switch (f) {
    case FaceFamily::system: return {"FreeSans", "fonts-freefont-ttf"};
    case FaceFamily::mono: return {"DejaVu Sans Mono", "fonts-dejavu-core"};
    case FaceFamily::sans: break;
    }
    return {"Liberation Sans", "fonts-liberation2"};
}
const char* family_name(FaceFamily f) { return files_of(f).family; }

// The Windows 3.1 raster sizes that dialogs and menus are laid out in, at
// 96 dpi: MS Sans Serif 8 point and the VGA System font. A request for one
// of them (by character or cell height) gets the original cell: height,
// ascent, internal leading and tmAveCharWidth (the width of an 'x' in
// those fonts); the outline face is drawn at `ppem`, the size whose
// advances give the original's dialog base units. Their glyphs are drawn
// as those raster fonts drew them: each inside its own advance with the
// last column blank, so that neighbours never touch.
struct RasterSize {
    FaceFamily family;
    bool bold;
    int em_request, cell_request;
    int ppem;
    int ascent, descent, internal_leading, ave_char_width;
};
constexpr RasterSize raster_sizes[] = {
    {FaceFamily::sans, false, -11, 13, 11, 11, 2, 2, 5},
    {FaceFamily::system, true, -13, 16, 13, 13, 3, 3, 7},
};
const RasterSize* raster_size(FaceFamily family, bool bold, int height) {
    for (const RasterSize& r : raster_sizes)
        if (r.family == family && r.bold == bold && (height == r.em_request || height == r.cell_request)) return &r;
    return nullptr;
}

struct FileMatch {
    std::string path;
    bool exact_family = false;  // fontconfig found the family asked for, not a substitute
    bool bold = false;
    bool italic = false;
};

// Where Debian's packages put the faces above. Starting fontconfig costs
// more than the rest of the font work at start-up together (its
// configuration and caches are read in full), so a face found here is
// opened without it; on other systems, or with a configuration of the
// user's own in the environment, fontconfig finds them.
struct KnownFile {
    const char* family;
    bool bold, italic;
    const char* path;
};
#define LIBERATION "/usr/share/fonts/truetype/liberation2/LiberationSans-"
#define FREEFONT "/usr/share/fonts/truetype/freefont/FreeSans"
#define DEJAVU "/usr/share/fonts/truetype/dejavu/DejaVuSansMono"
constexpr KnownFile known_files[] = {
    {"Liberation Sans", false, false, LIBERATION "Regular.ttf"},
    {"Liberation Sans", true, false, LIBERATION "Bold.ttf"},
    {"Liberation Sans", false, true, LIBERATION "Italic.ttf"},
    {"Liberation Sans", true, true, LIBERATION "BoldItalic.ttf"},
    {"FreeSans", false, false, FREEFONT ".ttf"},
    {"FreeSans", true, false, FREEFONT "Bold.ttf"},
    {"FreeSans", false, true, FREEFONT "Oblique.ttf"},
    {"FreeSans", true, true, FREEFONT "BoldOblique.ttf"},
    {"DejaVu Sans Mono", false, false, DEJAVU ".ttf"},
    {"DejaVu Sans Mono", true, false, DEJAVU "-Bold.ttf"},
    {"DejaVu Sans Mono", false, true, DEJAVU "-Oblique.ttf"},
    {"DejaVu Sans Mono", true, true, DEJAVU "-BoldOblique.ttf"},
};
#undef LIBERATION
#undef FREEFONT
#undef DEJAVU

const char* known_file(const char* family, bool bold, bool italic) {
    // A fontconfig configuration named in the environment has the say.
    static const bool configured = std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH") ||
                                   std::getenv("FONTCONFIG_SYSROOT");
    if (configured) return nullptr;
    for (const KnownFile& k : known_files)
        if (k.bold == bold && k.italic == italic && strcasecmp(k.family, family) == 0)
            return access(k.path, R_OK) == 0 ? k.path : nullptr;
    return nullptr;
}

FileMatch match_with_fontconfig(const char* family, bool bold, bool italic) {
    FileMatch result;
    const Fontconfig* fc = fontconfig();
    if (!fc) return result;
    FcPattern* pattern = fc->FcPatternCreate();
    fc->FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    fc->FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc->FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    fc->FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    fc->FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc->FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    if (FcPattern* match = fc->FcFontMatch(nullptr, pattern, &res)) {
        FcChar8* file = nullptr;
        if (fc->FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result.path = reinterpret_cast<const char*>(file);
        FcChar8* name = nullptr;
        for (int i = 0; fc->FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (name && strcasecmp(reinterpret_cast<const char*>(name), family) == 0) result.exact_family = true;
        int weight = 0, slant = 0;
        if (fc->FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
            result.bold = weight >= FC_WEIGHT_DEMIBOLD;
        if (fc->FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch)
            result.italic = slant != FC_SLANT_ROMAN;
        fc->FcPatternDestroy(match);
    }
    fc->FcPatternDestroy(pattern);
    return result;
}

FileMatch match_file(const char* family, bool bold, bool italic) {
    static std::map<std::tuple<std::string, bool, bool>, FileMatch> cache;
    auto key = std::make_tuple(std::string(family), bold, italic);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    FileMatch result;
    if (const char* path = known_file(family, bold, italic)) result = FileMatch{path, true, bold, italic};
    else result = match_with_fontconfig(family, bold, italic);
    cache.emplace(key, result);
    return result;
}

}  // namespace

std::string face_file(FaceFamily family, bool bold, bool italic) {
    return match_file(family_name(family), bold, italic).path;
}

std::string fontconfig_face_file(FaceFamily family, bool bold, bool italic) {
    return match_with_fontconfig(family_name(family), bold, italic).path;
}

namespace {

int round_int(double v) { return static_cast<int>(std::lround(v)); }

// A face without a font file: the metrics a font of that height would
// have, and no glyphs, so that layout goes on and nothing crashes.
class BlankFace : public FontFace {
public:
    BlankFace(FaceFamily family, int height) {
        int cell = height > 0 ? height : (height < 0 ? -height * 6 / 5 + 1 : 16);
        m_family = family;
        m_ascent = cell * 4 / 5;
        m_descent = cell - m_ascent;
        m_internal_leading = cell / 6;
        m_ave_char_width = std::max(1, cell / 2);
        m_max_char_width = m_ave_char_width;
        m_fixed_pitch = true;
        m_strikeout_offset = m_ascent / 3;
        m_advances.fill(m_ave_char_width);
    }
    const Glyph& glyph(uint8_t) const override { return m_empty; }

private:
    Glyph m_empty;
};

class FreeTypeFace : public FontFace {
public:
    // Throws nothing; `ok()` tells whether the file could be used.
    FreeTypeFace(const std::string& path, FaceFamily family, bool embolden, bool slant, int height,
                 const RasterSize* raster)
        : m_embolden(embolden), m_slant(slant), m_raster(raster != nullptr) {
        m_family = family;
        m_leaves_gap = m_raster;
        if (!library() || FT_New_Face(library(), path.c_str(), 0, &m_face) != 0) {
            m_face = nullptr;
            return;
        }
        if (!FT_IS_SCALABLE(m_face) || m_face->units_per_EM == 0) return;
        set_size(raster ? -raster->ppem : height);
        if (raster) {
            m_ascent = raster->ascent;
            m_descent = raster->descent;
            m_internal_leading = raster->internal_leading;
            m_external_leading = 0;
            m_ave_char_width = raster->ave_char_width;
        }
        m_ok = true;
    }
    ~FreeTypeFace() override {
        if (m_face) FT_Done_Face(m_face);
    }
    bool ok() const { return m_ok; }

    const Glyph& glyph(uint8_t c) const override {
        std::unique_ptr<Glyph>& slot = m_glyphs[c];
        if (!slot) slot = render(c);
        return *slot;
    }

private:
    // Windows sizes TrueType faces from the OS/2 ascent and descent: a
    // positive height is the whole cell, a negative one the em square, and
    // the internal leading is whatever the cell has above the em.
    void set_size(int height) {
        double upem = m_face->units_per_EM;
        double win_ascent = m_face->ascender, win_descent = -m_face->descender;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
        if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
            win_ascent = os2->usWinAscent;
            win_descent = os2->usWinDescent;
        }
        if (win_ascent + win_descent <= 0) win_ascent = upem;
        double ppem;
        if (height > 0) {
            ppem = height * upem / (win_ascent + win_descent);
            m_ascent = round_int(height * win_ascent / (win_ascent + win_descent));
            m_descent = height - m_ascent;
        } else {
            ppem = height < 0 ? -height : 12;
            m_ascent = round_int(win_ascent * ppem / upem);
            m_descent = round_int(win_descent * ppem / upem);
        }
        m_char_size = static_cast<FT_F26Dot6>(std::lround(ppem * 64));
        FT_Set_Char_Size(m_face, 0, m_char_size, 72, 72);
        m_internal_leading = std::max(0, m_ascent + m_descent - round_int(ppem));
        double hhea_gap = 0;
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_HHEA));
        if (hhea)
            hhea_gap = hhea->Line_Gap - ((win_ascent + win_descent) - (hhea->Ascender - hhea->Descender));
        m_external_leading = std::max(0, round_int(hhea_gap * ppem / upem));

        m_line_thickness = std::max(1, round_int(m_face->underline_thickness * ppem / upem));
        m_underline_offset = std::max(1, round_int(-m_face->underline_position * ppem / upem));
        if (m_underline_offset + m_line_thickness > m_descent)
            m_underline_offset = std::max(1, m_descent - m_line_thickness);
        m_strikeout_offset = os2 && os2->yStrikeoutPosition > 0 ? round_int(os2->yStrikeoutPosition * ppem / upem)
                                                                 : m_ascent / 3;
        m_fixed_pitch = FT_IS_FIXED_WIDTH(m_face);

        for (int c = 0; c < 256; ++c) m_advances[c] = load(static_cast<uint8_t>(c)) ? advance_of_slot() : 0;
        // tmAveCharWidth is the width of an 'x', as Windows fonts record it;
        // the dialog manager measures the whole alphabet for its own unit.
        int widest = 1;
        for (int c = 0x20; c < 256; ++c) widest = std::max(widest, m_advances[c]);
        m_ave_char_width = std::max(1, m_advances['x']);
        m_max_char_width = widest;
    }

    bool load(uint8_t c) const {
        FT_UInt index = FT_Get_Char_Index(m_face, codepages::ansi_to_unicode(c));
        if (FT_Load_Glyph(m_face, index, FT_LOAD_TARGET_MONO) != 0) return false;
        if (m_slant) FT_GlyphSlot_Oblique(m_face->glyph);
        if (m_embolden) FT_GlyphSlot_Embolden(m_face->glyph);
        return true;
    }

    int advance_of_slot() const { return static_cast<int>((m_face->glyph->advance.x + 32) >> 6); }

    std::unique_ptr<Glyph> render(uint8_t c) const {
        if (m_raster) return render_in_advance(c);
        auto g = std::make_unique<Glyph>();
        if (!load(c) || FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_MONO) != 0) return g;
        copy_bitmap(*g);
        return g;
    }

    // A glyph of the raster sizes: drawn by FreeType's own hinter, which
    // at these sizes gives the even stems and round bowls of a screen font
    // where the face's bytecode gives lopsided ones; a glyph whose ink is
    // one column too wide for its advance less one column loses an edge
    // column that holds a single pixel (the end of a crossbar or a tail),
    // and one still too wide is drawn again narrower (in quarter pixels of
    // horizontal size, the height unchanged) until it fits; then it is
    // moved inside the advance. The advance itself, and so every text
    // extent, stays the one measured in set_size.
    std::unique_ptr<Glyph> render_in_advance(uint8_t c) const {
        auto g = std::make_unique<Glyph>();
        const int room = m_advances[c] - 1;
        const FT_F26Dot6 size = m_char_size;
        for (FT_F26Dot6 width = size; width >= size / 2; width -= 16) {
            FT_Set_Char_Size(m_face, width, size, 72, 72);
            FT_UInt index = FT_Get_Char_Index(m_face, codepages::ansi_to_unicode(c));
            bool loaded = FT_Load_Glyph(m_face, index, FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_MONO) == 0;
            if (loaded && m_embolden) FT_GlyphSlot_Embolden(m_face->glyph);
            if (!loaded || FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_MONO) != 0) {
                *g = Glyph{};
                break;
            }
            copy_bitmap(*g);
            trim_blank_columns(*g);
            if (width == size && g->width == room + 1) drop_lone_pixel_column(*g);
            if (g->width <= room || room < 1) break;
        }
        FT_Set_Char_Size(m_face, 0, size, 72, 72);
        if (g->width > 0 && room >= 1) g->left = std::max(0, std::min(g->left, room - g->width));
        return g;
    }

    static int ink_in_column(const Glyph& g, int x) {
        int n = 0;
        for (int y = 0; y < g.rows; ++y) n += g.coverage[static_cast<size_t>(y) * g.width + x] != 0;
        return n;
    }

    static void trim_blank_columns(Glyph& g) {
        int first = 0, last = g.width;
        while (first < last && ink_in_column(g, first) == 0) ++first;
        while (last > first && ink_in_column(g, last - 1) == 0) --last;
        keep_columns(g, first, last);
    }

    // Of the two edge columns, the one with a single pixel goes (the
    // left one when both have one).
    static void drop_lone_pixel_column(Glyph& g) {
        if (g.width < 2) return;
        if (ink_in_column(g, 0) == 1) keep_columns(g, 1, g.width);
        else if (ink_in_column(g, g.width - 1) == 1) keep_columns(g, 0, g.width - 1);
    }

    static void keep_columns(Glyph& g, int first, int last) {
        if (first == 0 && last == g.width) return;
        std::vector<uint8_t> kept;
        kept.reserve(static_cast<size_t>(last - first) * g.rows);
        for (int y = 0; y < g.rows; ++y) {
            auto row = g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width;
            kept.insert(kept.end(), row + first, row + last);
        }
        g.coverage = std::move(kept);
        g.left += first;
        g.width = last - first;
        if (g.width == 0) g.rows = 0;
    }

    void copy_bitmap(Glyph& g) const {
        const FT_Bitmap& bm = m_face->glyph->bitmap;
        g.left = m_face->glyph->bitmap_left;
        g.top = m_face->glyph->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.coverage.assign(static_cast<size_t>(g.width) * g.rows, 0);
        for (int y = 0; y < g.rows; ++y) {
            const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
            uint8_t* dst = g.coverage.data() + static_cast<size_t>(y) * g.width;
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                std::memcpy(dst, src, static_cast<size_t>(g.width));
            } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                for (int x = 0; x < g.width; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            }
        }
    }

    FT_Face m_face = nullptr;
    bool m_embolden = false;
    bool m_slant = false;
    FT_F26Dot6 m_char_size = 0;
    bool m_raster = false;  // one of the raster sizes: every glyph inside its advance
    bool m_ok = false;
    mutable std::array<std::unique_ptr<Glyph>, 256> m_glyphs;
};

std::shared_ptr<const FontFace> open_face(FaceFamily family, bool bold, bool italic, int height) {
    FileMatch match = match_file(family_name(family), bold, italic);
    if (!match.exact_family && family == FaceFamily::mono)
        match = match_file(family_name(FaceFamily::sans), bold, italic);
    if (!match.path.empty()) {
        auto face = std::make_shared<FreeTypeFace>(match.path, family, bold && !match.bold, italic && !match.italic,
                                                   height, italic ? nullptr : raster_size(family, bold, height));
        if (face->ok()) return face;
    }
    return std::make_shared<BlankFace>(family, height);
}

}  // namespace

int FontFace::text_width(const char* text, int count) const {
    int w = 0;
    for (int i = 0; i < count; ++i) w += m_advances[static_cast<uint8_t>(text[i])];
    return w;
}

void FontFace::draw(Surface& s, const Box& clip, int x, int baseline, const char* text, int count,
                    uint32_t pixel) const {
    const uint32_t cr = (pixel >> 16) & 0xFF, cg = (pixel >> 8) & 0xFF, cb = pixel & 0xFF;
    for (int i = 0; i < count; ++i) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        const Glyph& g = glyph(c);
        Box box{x + g.left, baseline - g.top, x + g.left + g.width, baseline - g.top + g.rows};
        Box vis = box.intersect(clip);
        for (int y = vis.top; y < vis.bottom; ++y) {
            const uint8_t* cov = g.coverage.data() + static_cast<size_t>(y - box.top) * g.width;
            uint32_t* row = s.row(y);
            for (int px = vis.left; px < vis.right; ++px) {
                uint32_t a = cov[px - box.left];
                if (a == 0) continue;
                if (a == 255) {
                    row[px] = pixel;
                    continue;
                }
                uint32_t d = row[px];
                uint32_t r = (cr * a + ((d >> 16) & 0xFF) * (255 - a) + 127) / 255;
                uint32_t gg = (cg * a + ((d >> 8) & 0xFF) * (255 - a) + 127) / 255;
                uint32_t b = (cb * a + (d & 0xFF) * (255 - a) + 127) / 255;
                row[px] = (r << 16) | (gg << 8) | b;
            }
        }
        x += m_advances[c];
    }
}

std::shared_ptr<const FontFace> face_for(FaceFamily family, bool bold, bool italic, int height) {
    height = std::max(-500, std::min(500, height));
    static std::map<std::tuple<FaceFamily, bool, bool, int>, std::shared_ptr<const FontFace>> cache;
    auto key = std::make_tuple(family, bold, italic, height);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto face = open_face(family, bold, italic, height);
    cache.emplace(key, face);
    return face;
}

// Windows 3.1 face names: "System" is the bold system font's face, the
// sans-serif screen fonts and unknown names are Liberation Sans, the
// typewriter and terminal faces DejaVu Sans Mono; a nameless request for
// fixed pitch or the modern family is mono.
FaceFamily family_for(const char* face_name, BYTE pitch_and_family) {
    static const char* const mono_names[] = {"Courier", "Courier New", "Terminal", "Fixedsys", "Lucida Console",
                                             "DejaVu Sans Mono"};
    if (face_name && *face_name) {
        if (strcasecmp(face_name, "System") == 0) return FaceFamily::system;
        for (const char* n : mono_names)
            if (strcasecmp(face_name, n) == 0) return FaceFamily::mono;
        static const char* const sans_names[] = {"MS Sans Serif", "Helv", "Helvetica", "Arial", "Liberation Sans"};
        for (const char* n : sans_names)
            if (strcasecmp(face_name, n) == 0) return FaceFamily::sans;
    }
    if ((pitch_and_family & 3) == pitch_fixed || (pitch_and_family & 0xF0) == family_modern) return FaceFamily::mono;
    return FaceFamily::sans;
}

const char* face_family_name(FaceFamily family) { return family_name(family); }

// Checks every file that GDI may open and opens, once, the face that the
// first frame of every program needs (the system font of the menu bar);
// the others, the dialog font too, are opened when first drawn with, so
// that a start costs only what its first frame shows. The face cache keeps
// them for the windows that follow.
bool fonts_available(std::string& error) {
    struct Need {
        FaceFamily family;
        bool bold;
        int open_height;  // 0: only found now, opened when first used
        const char* label;
    };
    static const Need needs[] = {{FaceFamily::system, true, 16, "FreeSans Bold"},
                                 {FaceFamily::sans, false, 0, "Liberation Sans"},
                                 {FaceFamily::sans, true, 0, "Liberation Sans Bold"},
                                 {FaceFamily::mono, false, 0, "DejaVu Sans Mono"}};
    std::string missing, packages;
    for (const Need& n : needs) {
        FileMatch m = match_file(family_name(n.family), n.bold, false);
        bool ok = m.exact_family && m.bold == n.bold && !m.path.empty();
        if (ok && n.open_height != 0)
            ok = dynamic_cast<const FreeTypeFace*>(face_for(n.family, n.bold, false, n.open_height).get()) != nullptr;
        if (ok) continue;
        missing += std::string(missing.empty() ? "" : ", ") + n.label;
        std::string package = files_of(n.family).package;
        if (packages.find(package) == std::string::npos) packages += (packages.empty() ? "" : " ") + package;
    }
    if (missing.empty()) return true;
    error = "missing font " + missing + " (install the Debian package" +
            (packages.find(' ') == std::string::npos ? " " : "s ") + packages + ")";
    return false;
}

}  // namespace gdi
