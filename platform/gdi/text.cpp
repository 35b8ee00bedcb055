// Fonts and text: CreateFont, TextOut, GetTextMetrics and GetTextExtent.
// Text is ANSI; the cell of a run is its advance width by the font's
// height, filled with the background colour first in OPAQUE mode.
#include "platform/gdi/text.h"

#include <algorithm>

#include "platform/kernel/journal.h"

namespace gdi {
namespace {

constexpr BYTE tmpf_variable = 0x01;  // set for variable pitch, despite its Windows name TMPF_FIXED_PITCH
constexpr BYTE tmpf_vector = 0x02, tmpf_truetype = 0x04;
constexpr BYTE ff_swiss = 0x20, ff_modern = 0x30;

void fill_line(const Canvas& c, int x, int y, int width, int thickness, uint32_t pixel) {
    c.fill(Box{x, y, x + width, y + thickness}, pixel);
}

}  // namespace

HFONT new_font(const FontSpec& spec, bool stock) {
    auto o = std::make_unique<Object>();
    o->kind = ObjectKind::font;
    o->stock = stock;
    o->weight = spec.weight <= 0 ? FW_NORMAL : std::min<int16_t>(spec.weight, 1000);
    o->italic = spec.italic;
    o->underline = spec.underline;
    o->strike_out = spec.strike_out;
    o->face = face_for(family_for(spec.face_name, spec.pitch_and_family), o->weight >= 600, spec.italic, spec.height);
    return add_object(std::move(o));
}

const FontFace* face_of(HDC hdc) {
    Dc* dc = find_dc(hdc);
    if (!dc) return nullptr;
    const Object& font = font_of(*dc);
    if (dc->kind == DcKind::printer && dc->device)
        if (const FontFace* face = dc->device->device_face(font)) return face;
    if (font.face) return font.face.get();
    static auto fallback = face_for(FaceFamily::system, true, false, 16);
    return fallback.get();
}

BOOL text_out(HDC hdc, int x, int y, const char* text, int count) {
    if (Dc* dc = find_dc(hdc); dc && dc->kind == DcKind::printer && dc->device && text && count >= 0 &&
                               dc->device->draw_text(*dc, x, y, text, count))
        return TRUE;
    Canvas c = canvas_of(hdc);
    const FontFace* face = face_of(hdc);
    if (!c || !face || !text || count < 0) return FALSE;
    const DcState& s = c.dc->state;
    const Object& font = font_of(*c.dc);
    int left = x + c.dx, top = y + c.dy;
    int width = face->text_width(text, count);
    if (s.bk_mode == OPAQUE)
        c.fill(Box{left, top, left + width, top + face->height()}, pixel_from_colorref(s.bk_colour));
    uint32_t ink = pixel_from_colorref(s.text_colour);
    int baseline = top + face->ascent();
    face->draw(*c.surface, c.clip, left, baseline, text, count, ink);
    if (font.underline) fill_line(c, left, baseline + face->underline_offset(), width, face->line_thickness(), ink);
    if (font.strike_out) fill_line(c, left, baseline - face->strikeout_offset(), width, face->line_thickness(), ink);
    return TRUE;
}

// tmAveCharWidth is the rounded mean advance of the 52 letters a-z and
// A-Z, the measure the dialog manager takes for its horizontal unit.
BOOL text_metrics(HDC hdc, TEXTMETRIC& tm) {
    Dc* dc = find_dc(hdc);
    const FontFace* face = face_of(hdc);
    if (!dc || !face) return FALSE;
    const Object& font = font_of(*dc);
    tm = TEXTMETRIC{};
    tm.tmHeight = static_cast<int16_t>(face->height());
    tm.tmAscent = static_cast<int16_t>(face->ascent());
    tm.tmDescent = static_cast<int16_t>(face->descent());
    tm.tmInternalLeading = static_cast<int16_t>(face->internal_leading());
    tm.tmExternalLeading = static_cast<int16_t>(face->external_leading());
    tm.tmAveCharWidth = static_cast<int16_t>(face->ave_char_width());
    tm.tmMaxCharWidth = static_cast<int16_t>(face->max_char_width());
    tm.tmWeight = font.weight;
    tm.tmItalic = font.italic ? 1 : 0;
    tm.tmUnderlined = font.underline ? 1 : 0;
    tm.tmStruckOut = font.strike_out ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x7F;
    tm.tmBreakChar = 0x20;
    bool mono = face->family() == FaceFamily::mono;
    tm.tmPitchAndFamily = static_cast<BYTE>((mono ? ff_modern : ff_swiss) | tmpf_vector | tmpf_truetype |
                                            (face->fixed_pitch() ? 0 : tmpf_variable));
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmOverhang = 0;
    int dpi_x = 96, dpi_y = 96;
    if (dc->kind == DcKind::printer && dc->device) {
        dpi_x = dc->device->device_caps(LOGPIXELSX);
        dpi_y = dc->device->device_caps(LOGPIXELSY);
    }
    tm.tmDigitizedAspectX = static_cast<int16_t>(dpi_x);
    tm.tmDigitizedAspectY = static_cast<int16_t>(dpi_y);
    return TRUE;
}

void prefix_underline(HDC hdc, int x, int y, int width) {
    Canvas c = canvas_of(hdc);
    const FontFace* face = face_of(hdc);
    if (!c || !face) return;
    // Under a raster font's glyph the line ends with its ink, not in the
    // blank column that parts it from the next.
    if (face->leaves_gap() && width > 1) --width;
    fill_line(c, x + c.dx, y + c.dy + face->ascent() + face->underline_offset(), width, face->line_thickness(),
              pixel_from_colorref(c.dc->state.text_colour));
}

ClipScope::ClipScope(HDC hdc, const RECT& rect) : m_hdc(hdc) {
    Canvas c = canvas_of(hdc);
    if (!c) return;
    m_saved = c.dc->state.clip;
    m_active = true;
    c.dc->state.clip = m_saved.intersect(c.to_clip_space(rect.left, rect.top, rect.right, rect.bottom));
}

ClipScope::~ClipScope() {
    if (!m_active) return;
    if (Dc* dc = find_dc(m_hdc)) dc->state.clip = m_saved;
}

}  // namespace gdi

using namespace gdi;

// The width asked for, escapement, orientation, precision and quality
// are not used: faces keep their own proportions and are drawn one bit
// deep, as the screen fonts of Windows 3.1 were.
HFONT CreateFont(int16_t height, int16_t width, int16_t escapement, int16_t orientation, int16_t weight, BYTE italic,
                 BYTE underline, BYTE strike_out, BYTE charset, BYTE out_precision, BYTE clip_precision,
                 BYTE quality, BYTE pitch_and_family, LPCSTR face) {
    JOURNAL("CreateFont", height, width, escapement, orientation, weight, italic, underline, strike_out, charset,
            pitch_and_family);
    FontSpec spec;
    spec.height = height;
    spec.weight = weight;
    spec.italic = italic != 0;
    spec.underline = underline != 0;
    spec.strike_out = strike_out != 0;
    spec.pitch_and_family = pitch_and_family;
    spec.face_name = face;
    return new_font(spec, false);
}

BOOL TextOut(HDC hdc, int16_t x, int16_t y, LPCSTR text, int16_t count) {
    JOURNAL("TextOut", hdc, x, y, count);
    return text_out(hdc, x, y, text, count);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
    JOURNAL("GetTextMetrics", hdc);
    if (!metrics) return FALSE;
    return text_metrics(hdc, *metrics);
}

// LOWORD the width, HIWORD the cell height of the run.
DWORD GetTextExtent(HDC hdc, LPCSTR text, int16_t count) {
    JOURNAL("GetTextExtent", hdc, count);
    const FontFace* face = face_of(hdc);
    if (!face || !text || count < 0) return 0;
    return static_cast<DWORD>(MAKELONG(face->text_width(text, count), face->height()));
}
