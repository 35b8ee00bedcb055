// The PDF-making device: text runs and shapes into a PdfDocument.
#include "platform/printers/pdf_device.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <unistd.h>

#include "platform/codepages/ansi.h"

namespace printers {
namespace {

// The printer's own font: DejaVu Sans Mono at 10 points, a typewriter face
// as printers of the time had built in.
constexpr int device_font_em = -(10 * device_dpi + 36) / 72;

}  // namespace

std::string output_directory() {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer)) return buffer;
    return ".";
}

gdi::DrawingTarget* PdfDevice::drawing_target() { return printing() ? &m_document : nullptr; }

// Stock fonts stand for the device's own font; fonts that the program
// made keep their face, whose size is already in device units.
const gdi::FontFace* PdfDevice::device_face(const gdi::Object& font) {
    if (!font.stock && font.face) return nullptr;
    static auto face = gdi::face_for(gdi::FaceFamily::mono, false, false, device_font_em);
    return face.get();
}

bool PdfDevice::draw_text(const gdi::Dc& dc, int x, int y, const char* text, int count) {
    if (!printing() || count == 0) return true;
    const gdi::Object* font = gdi::find_object(dc.state.font, gdi::ObjectKind::font);
    const gdi::FontFace* face = font ? device_face(*font) : nullptr;
    if (!face && font) face = font->face.get();
    if (!face) face = device_face(gdi::Object{});
    TextRun run;
    run.x = x + dc.origin_x + dc.state.viewport_x;
    run.y = y + dc.origin_y + dc.state.viewport_y;
    run.width = face->text_width(text, count);
    run.height = face->height();
    run.ascent = face->ascent();
    run.em = face->height() - face->internal_leading();
    run.family = face->family();
    run.bold = font && !font->stock && font->weight >= 600;
    run.italic = font && !font->stock && font->italic;
    run.ink = gdi::pixel_from_colorref(dc.state.text_colour);
    run.opaque = dc.state.bk_mode == OPAQUE;
    run.paper = gdi::pixel_from_colorref(dc.state.bk_colour);
    run.clip = dc.state.clip;
    run.utf8 = codepages::ansi_to_utf8(std::string_view(text, static_cast<size_t>(count)));
    m_document.add_text(run);
    // Underline and strike-out are lines as GDI draws them on a screen.
    int baseline = run.y + run.ascent;
    gdi::Box lines[2];
    int n = 0;
    if (font && font->underline) lines[n++] = {run.x, baseline + face->underline_offset(), run.x + run.width,
                                               baseline + face->underline_offset() + face->line_thickness()};
    if (font && font->strike_out) lines[n++] = {run.x, baseline - face->strikeout_offset(), run.x + run.width,
                                                baseline - face->strikeout_offset() + face->line_thickness()};
    gdi::Box clip = run.clip.intersect(m_document.bounds());
    for (int i = 0; i < n; ++i) lines[i] = lines[i].intersect(clip);
    for (int i = 0; i < n; ++i)
        if (!lines[i].empty()) m_document.fill_boxes(&lines[i], 1, run.ink);
    return true;
}

DeviceCaps PdfDevice::caps() const {
    DeviceCaps c;
    c.width = page_width_dots(m_setup);
    c.height = page_height_dots(m_setup);
    c.width_mm = page_width_mm(m_setup);
    c.height_mm = page_height_mm(m_setup);
    c.banding = false;
    c.bits_per_pixel = 24;
    return c;
}

int PdfDevice::open_document(const std::string& name) {
    m_name = name;
    FILE* file = open_output(name, m_path);
    if (!file) {
        if (errno == ECANCELED) return SP_USERABORT;  // the user said no to the output file
        return errno == ENOSPC || errno == EDQUOT ? SP_OUTOFDISK : SP_ERROR;
    }
    if (!m_document.open(file, m_setup, codepages::ansi_to_utf8(name))) {
        drop(m_path);
        return SP_ERROR;
    }
    return 1;
}

int PdfDevice::finish_page() { return m_document.end_page(); }

// A page drawn on but never ended with NEWFRAME is printed too; a job
// with no page at all leaves no file.
int PdfDevice::finish_document() {
    if (m_document.page_has_content()) {
        int r = m_document.end_page();
        if (r <= 0) {
            discard_document();
            return r;
        }
    }
    if (m_document.pages() == 0) {
        discard_document();
        return 1;
    }
    int r = m_document.close();
    if (r <= 0) {
        drop(m_path);
        return r;
    }
    return deliver(m_path, m_name);
}

void PdfDevice::discard_document() {
    m_document.abandon();
    drop(m_path);
}

void PdfDevice::drop(const std::string& path) {
    if (!path.empty()) ::unlink(path.c_str());
    m_path.clear();
}

}  // namespace printers
