// cairo's PDF surface at 72 points an inch, scaled so that drawing happens
// in the printer's 300-dpi device units. Every shape is filled, never
// stroked: its edges lie on the pixel edges and centres GDI worked out.
#include "platform/printers/pdf_document.h"

#include "platform/printers/cairo_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <tuple>

namespace printers {

int write_chunk(void* closure, const unsigned char* data, unsigned int length) {
    auto* doc = static_cast<PdfDocument*>(closure);
    if (!doc->m_file || std::fwrite(data, 1, length, doc->m_file) != length) {
        doc->m_write_failed = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

namespace {

// Only reached once open() found the library.
const CairoLibrary& cairo() { return *cairo_library(); }

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
    return static_cast<cairo_status_t>(write_chunk(closure, data, length));
}

constexpr double points_per_dot = 72.0 / device_dpi;

void set_colour(cairo_t* cr, uint32_t pixel) {
    cairo().set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
}

}  // namespace

PdfDocument::~PdfDocument() { abandon(); }

bool PdfDocument::open(FILE* file, const PageSetup& setup, const std::string& title) {
    abandon();
    m_file = file;
    m_write_failed = false;
    m_setup = setup;
    m_pages = 0;
    if (!cairo_library()) {
        abandon();
        return false;
    }
    m_surface = cairo().pdf_surface_create_for_stream(write_to_file, this, page_width_points(setup),
                                                      page_height_points(setup));
    if (cairo().surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        abandon();
        return false;
    }
    cairo().pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    m_cr = cairo().create(m_surface);
    m_colour = no_colour;
    m_font = nullptr;
    // The scale stays for the whole document: a new page keeps it.
    cairo().scale(m_cr, points_per_dot, points_per_dot);
    m_page_used = false;
    return true;
}

gdi::Box PdfDocument::bounds() const { return {0, 0, page_width_dots(m_setup), page_height_dots(m_setup)}; }

bool PdfDocument::begin_drawing() {
    if (!is_open()) return false;
    m_page_used = true;
    return true;
}

// Clips the next drawing to `clip` (device pixels) inside a cairo save.
void PdfDocument::clip_to(const gdi::Box& clip) {
    cairo().save(m_cr);
    gdi::Box c = clip.intersect(bounds());
    cairo().rectangle(m_cr, c.left, c.top, std::max(c.right - c.left, 0), std::max(c.bottom - c.top, 0));
    cairo().clip(m_cr);
}

// What was set inside the save is gone again.
void PdfDocument::end_clip() {
    cairo().restore(m_cr);
    m_colour = no_colour;
    m_font = nullptr;
}

// Colour and font are set only when they change: setting the same font
// again costs cairo a lookup of its scaled font for every run.
void PdfDocument::use_colour(uint32_t colour) {
    if (colour == m_colour) return;
    set_colour(m_cr, colour);
    m_colour = colour;
}

void PdfDocument::use_font(cairo_font_face_t* face, double em) {
    if (face == m_font && em == m_em) return;
    cairo().set_font_face(m_cr, face);
    cairo().set_font_size(m_cr, em);
    m_font = face;
    m_em = em;
}

void PdfDocument::fill_boxes(const gdi::Box* boxes, int count, uint32_t colour) {
    if (count <= 0 || !begin_drawing()) return;
    use_colour(colour);
    for (int i = 0; i < count; ++i) {
        const gdi::Box& b = boxes[i];
        cairo().rectangle(m_cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
    }
    cairo().fill(m_cr);
}

namespace {

bool inside(const gdi::Box& box, const gdi::Box& clip) {
    return box.left >= clip.left && box.top >= clip.top && box.right <= clip.right && box.bottom <= clip.bottom;
}

void ellipse_path(cairo_t* cr, gdi::PointF a, gdi::PointF b) {
    cairo().save(cr);
    cairo().translate(cr, (a.x + b.x) / 2, (a.y + b.y) / 2);
    cairo().scale(cr, (b.x - a.x) / 2, (b.y - a.y) / 2);
    cairo().new_sub_path(cr);
    cairo().arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo().close_path(cr);
    cairo().restore(cr);
}

}  // namespace

void PdfDocument::fill_ellipse(gdi::PointF a, gdi::PointF b, double ring, uint32_t colour, const gdi::Box& clip) {
    if (b.x <= a.x || b.y <= a.y || !begin_drawing()) return;
    bool clipped = a.x < clip.left || a.y < clip.top || b.x > clip.right || b.y > clip.bottom;
    if (clipped) clip_to(clip);
    use_colour(colour);
    ellipse_path(m_cr, a, b);
    bool hole = ring > 0 && b.x - a.x > 2 * ring && b.y - a.y > 2 * ring;
    if (hole) {
        ellipse_path(m_cr, {a.x + ring, a.y + ring}, {b.x - ring, b.y - ring});
        cairo().set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    cairo().fill(m_cr);
    if (hole) cairo().set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    if (clipped) end_clip();
}

void PdfDocument::fill_polygon(const gdi::PointF* points, int count, uint32_t colour, const gdi::Box& clip) {
    if (count < 3 || !begin_drawing()) return;
    double left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    bool clipped = left < clip.left || top < clip.top || right > clip.right || bottom > clip.bottom;
    if (clipped) clip_to(clip);
    use_colour(colour);
    cairo().move_to(m_cr, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) cairo().line_to(m_cr, points[i].x, points[i].y);
    cairo().close_path(m_cr);
    cairo().set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo().fill(m_cr);
    cairo().set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    if (clipped) end_clip();
}

// The PDF surface reads its images when the page is written, so the pixels
// go into an image that cairo owns, not one over the caller's buffer.
void PdfDocument::draw_image(const gdi::Box& box, const gdi::Surface& pixels, bool alpha, const gdi::Box& clip) {
    int w = pixels.width(), h = pixels.height();
    if (w <= 0 || h <= 0 || box.empty() || !begin_drawing()) return;
    cairo_surface_t* image = cairo().image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo().image_surface_get_data(image);
    int stride = cairo().image_surface_get_stride(image);
    for (int row = 0; data && row < h; ++row)
        std::memcpy(data + static_cast<ptrdiff_t>(row) * stride, pixels.row(row), static_cast<size_t>(w) * 4);
    cairo().surface_mark_dirty(image);
    // The transformation below is undone with the clip's restore.
    if (inside(box, clip))
        cairo().save(m_cr);
    else
        clip_to(clip);
    cairo().translate(m_cr, box.left, box.top);
    cairo().scale(m_cr, static_cast<double>(box.right - box.left) / w, static_cast<double>(box.bottom - box.top) / h);
    cairo().set_source_surface(m_cr, image, 0, 0);
    // Bitmaps keep their pixels sharp when stretched or shown larger.
    cairo().pattern_set_filter(cairo().get_source(m_cr), CAIRO_FILTER_NEAREST);
    cairo().rectangle(m_cr, 0, 0, w, h);
    cairo().fill(m_cr);
    end_clip();
    cairo().surface_destroy(image);
}

// Faces are opened once for the whole run and kept: cairo shares them
// between documents.
cairo_font_face_t* PdfDocument::font_face(gdi::FaceFamily family, bool bold, bool italic) {
    static std::map<std::tuple<gdi::FaceFamily, bool, bool>, cairo_font_face_t*> faces;
    auto key = std::make_tuple(family, bold, italic);
    auto it = faces.find(key);
    if (it != faces.end()) return it->second;
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    // The file the screen's fonts use for the same face, so that the page
    // shows what the window did.
    FT_Face ft_face = nullptr;
    const char* name = gdi::face_family_name(family);
    std::string file = gdi::face_file(family, bold, italic);
    if (library && !file.empty() && FT_New_Face(library, file.c_str(), 0, &ft_face) != 0) ft_face = nullptr;
    // Without a font file cairo's own default face stands in; the text is
    // still real text in the PDF.
    cairo_font_face_t* face = ft_face ? cairo().ft_font_face_create_for_ft_face(ft_face, 0)
                                      : cairo().toy_font_face_create(name, CAIRO_FONT_SLANT_NORMAL,
                                                                   CAIRO_FONT_WEIGHT_NORMAL);
    faces.emplace(key, face);
    return face;
}

void PdfDocument::add_text(const TextRun& run) {
    if (!begin_drawing()) return;
    // Printer DCs clip to the whole plane unless told otherwise, which is
    // the page here: only a clip that cuts the page is applied.
    bool clipped = !inside(bounds(), run.clip);
    if (clipped) clip_to(run.clip);
    if (run.opaque) {
        use_colour(run.paper);
        cairo().rectangle(m_cr, run.x, run.y, run.width, run.height);
        cairo().fill(m_cr);
    }
    use_colour(run.ink);
    use_font(font_face(run.family, run.bold, run.italic), run.em);
    cairo().move_to(m_cr, run.x, run.y + run.ascent);
    cairo().show_text(m_cr, run.utf8.c_str());
    if (clipped) end_clip();
}

int PdfDocument::end_page() {
    if (!is_open()) return SP_ERROR;
    cairo().show_page(m_cr);
    m_page_used = false;
    ++m_pages;
    return m_write_failed || cairo().status(m_cr) != CAIRO_STATUS_SUCCESS ? SP_OUTOFDISK : 1;
}

int PdfDocument::close() {
    if (!is_open()) return SP_ERROR;
    cairo().destroy(m_cr);
    m_cr = nullptr;
    cairo().surface_finish(m_surface);
    bool ok = !m_write_failed && cairo().surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
    cairo().surface_destroy(m_surface);
    m_surface = nullptr;
    if (m_file && std::fclose(m_file) != 0) ok = false;
    m_file = nullptr;
    m_page_used = false;
    return ok ? 1 : SP_OUTOFDISK;
}

void PdfDocument::abandon() {
    if (m_cr) cairo().destroy(m_cr);
    m_cr = nullptr;
    if (m_surface) {
        // Finishing would write the rest of the document; nothing more
        // may reach the file, which the caller removes.
        FILE* file = m_file;
        m_file = nullptr;
        cairo().surface_finish(m_surface);
        cairo().surface_destroy(m_surface);
        m_surface = nullptr;
        m_file = file;
    }
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_page_used = false;
}

}  // namespace printers
