// One print job as a PDF, drawn with cairo as the program draws: text
// runs become real PDF text in the face GDI measured it with, shapes
// become filled paths over the pixels GDI gives them, and bitmaps images
// of their own size. No page is ever held as pixels.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi/drawing_target.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/surface.h"
#include "platform/printers/page_setup.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace printers {

// A piece of text as TextOut placed it, in device units of the page.
struct TextRun {
    int x = 0, y = 0;              // top-left of the cell
    int width = 0, height = 0, ascent = 0;
    double em = 0;                 // font size in device units
    gdi::FaceFamily family = gdi::FaceFamily::mono;
    bool bold = false, italic = false;
    uint32_t ink = 0;              // 0x00RRGGBB
    bool opaque = false;
    uint32_t paper = 0x00FFFFFF;   // background of an opaque cell
    gdi::Box clip;
    std::string utf8;
};

class PdfDocument final : public gdi::DrawingTarget {
public:
    PdfDocument() = default;
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;
    ~PdfDocument();

    // Starts a document written to `file`, which the document closes.
    // `title` (UTF-8) goes into the PDF's information.
    bool open(FILE* file, const PageSetup& setup, const std::string& title);
    bool is_open() const { return m_surface != nullptr; }

    // Drawing on the current page, in device units, in the order of the
    // calls: what comes later covers what came before.
    void add_text(const TextRun& run);
    gdi::Box bounds() const override;
    void fill_boxes(const gdi::Box* boxes, int count, uint32_t colour) override;
    void fill_ellipse(gdi::PointF top_left, gdi::PointF bottom_right, double ring, uint32_t colour,
                      const gdi::Box& clip) override;
    void fill_polygon(const gdi::PointF* points, int count, uint32_t colour, const gdi::Box& clip) override;
    void draw_image(const gdi::Box& box, const gdi::Surface& pixels, bool alpha, const gdi::Box& clip) override;

    bool page_has_content() const { return m_page_used; }
    int pages() const { return m_pages; }

    // Each returns an escape result: 1, or SP_OUTOFDISK when writing failed.
    int end_page();
    int close();
    // Stops writing and closes the file; the caller removes it.
    void abandon();

private:
    static cairo_font_face_t* font_face(gdi::FaceFamily family, bool bold, bool italic);
    // Starts drawing one thing: true when there is a page to draw on. With
    // a clip, the caller ends with cairo's restore.
    bool begin_drawing();
    void clip_to(const gdi::Box& clip);
    void end_clip();
    void use_colour(uint32_t colour);
    void use_font(cairo_font_face_t* face, double em);

    FILE* m_file = nullptr;
    bool m_write_failed = false;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    PageSetup m_setup;
    int m_pages = 0;
    bool m_page_used = false;
    // What is set on m_cr now; show_page keeps it.
    static constexpr uint32_t no_colour = 0xFFFFFFFF;
    uint32_t m_colour = no_colour;
    cairo_font_face_t* m_font = nullptr;
    double m_em = 0;

    friend int write_chunk(void*, const unsigned char*, unsigned int);
};


}  // namespace printers
