// Faces for GDI's fonts: the Windows face names mapped onto font files
// in Debian's folders or through fontconfig (Liberation Sans, FreeSans Bold for the system
// font, DejaVu Sans Mono), opened with FreeType at one size each, with the
// Windows metrics of that size and a cache of the 256 ANSI glyphs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/raster.h"
#include "platform/win16/gdi.h"

namespace gdi {

// CreateFont's pitch bits and the modern family (fixed-pitch faces).
constexpr BYTE pitch_fixed = 1;
constexpr BYTE pitch_variable = 2;
constexpr BYTE family_modern = 0x30;

// sans: MS Sans Serif, Helv, Arial and unknown names; system: the System
// face; mono: the fixed-pitch faces.
enum class FaceFamily : uint8_t { sans, system, mono };

// The fontconfig family of the files that stand for `family`.
const char* face_family_name(FaceFamily family);

// The file a face of `family` in that style is drawn from ("" when none),
// and the one fontconfig alone would choose: the faces are looked for in
// Debian's folders first, and the two must agree.
std::string face_file(FaceFamily family, bool bold, bool italic);
std::string fontconfig_face_file(FaceFamily family, bool bold, bool italic);

// A rendered glyph: `coverage` holds width x rows levels (0 or 255 for the
// one-bit glyphs of the screen); the bitmap's
// top-left pixel lies `left` pixels right of the pen and `top` rows above
// the baseline.
struct Glyph {
    int left = 0, top = 0;
    int width = 0, rows = 0;
    std::vector<uint8_t> coverage;
};

class FontFace {
public:
    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    virtual ~FontFace() = default;

    // Cell metrics in pixels, as TEXTMETRIC reports them.
    int ascent() const { return m_ascent; }
    int descent() const { return m_descent; }
    int height() const { return m_ascent + m_descent; }
    int internal_leading() const { return m_internal_leading; }
    int external_leading() const { return m_external_leading; }
    int ave_char_width() const { return m_ave_char_width; }
    int max_char_width() const { return m_max_char_width; }
    bool fixed_pitch() const { return m_fixed_pitch; }
    FaceFamily family() const { return m_family; }
    // Distance of the underline below the baseline, its thickness, and the
    // height of the strike-out line above the baseline.
    int underline_offset() const { return m_underline_offset; }
    int line_thickness() const { return m_line_thickness; }
    int strikeout_offset() const { return m_strikeout_offset; }

    int advance(uint8_t c) const { return m_advances[c]; }
    // True for the raster sizes, whose glyphs leave the last column of
    // their advance blank.
    bool leaves_gap() const { return m_leaves_gap; }
    int text_width(const char* text, int count) const;
    virtual const Glyph& glyph(uint8_t c) const = 0;

    // Blends `count` characters onto `s` in `pixel`, the first pen position
    // at (x, baseline); only pixels inside `clip` change.
    void draw(Surface& s, const Box& clip, int x, int baseline, const char* text, int count, uint32_t pixel) const;

protected:
    int m_ascent = 0, m_descent = 0;
    int m_internal_leading = 0, m_external_leading = 0;
    int m_ave_char_width = 1, m_max_char_width = 1;
    bool m_fixed_pitch = false;
    bool m_leaves_gap = false;
    FaceFamily m_family = FaceFamily::sans;
    int m_underline_offset = 1, m_line_thickness = 1, m_strikeout_offset = 1;
    std::array<int, 256> m_advances{};
};

// The face for a CreateFont request: `height` < 0 is the character height
// (em size) in pixels, > 0 the cell height, 0 a default size. Never null:
// without any font file the face has metrics but draws nothing.
std::shared_ptr<const FontFace> face_for(FaceFamily family, bool bold, bool italic, int height);

FaceFamily family_for(const char* face_name, BYTE pitch_and_family);

// What CreateFont asks for; the object it makes lives in the object table.
struct FontSpec {
    int16_t height = 0;
    int16_t weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    BYTE pitch_and_family = 0;
    const char* face_name = nullptr;
};
HFONT new_font(const FontSpec& spec, bool stock);

}  // namespace gdi
