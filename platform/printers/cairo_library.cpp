// Loads cairo once, the first time a document is printed, and keeps it.
#include "platform/printers/cairo_library.h"

#include <memory>

#include "platform/kernel/library_loader.h"

namespace printers {

// Fills a table of cairo function pointers at run time, so that the PDF code can call cairo
// without the program being linked to it. The table is a function-local static: the first call
// runs the loader and the lambda, and later calls return the same pointer. A failed load is kept
// too, so a null result stays null for the life of the process and is not tried again. Callers
// must test for null before they use a member.
const CairoLibrary* cairo_library() {
    static const std::unique_ptr<CairoLibrary> library = kernel::load_library<CairoLibrary>(
        "libcairo.so.2", "cannot print", "libcairo2", [](kernel::LibraryLoader& library, CairoLibrary& cairo) {
            // The string and the member must name the same function: the compiler cannot check the
            // string, and a wrong pair would be called with the wrong signature. A new member of
            // CairoLibrary needs its own line here.
            library.bind("cairo_pdf_surface_create_for_stream", cairo.pdf_surface_create_for_stream);
            library.bind("cairo_pdf_surface_set_metadata", cairo.pdf_surface_set_metadata);
            library.bind("cairo_surface_status", cairo.surface_status);
            library.bind("cairo_surface_finish", cairo.surface_finish);
            library.bind("cairo_surface_destroy", cairo.surface_destroy);
            // Needed after pixels are written straight into an image surface's memory, which cairo
            // does not notice by itself.
            library.bind("cairo_surface_mark_dirty", cairo.surface_mark_dirty);
            library.bind("cairo_image_surface_create", cairo.image_surface_create);
            library.bind("cairo_image_surface_get_data", cairo.image_surface_get_data);
            // Rows may be padded, so code that fills the pixels must step by this stride and not
            // by width times pixel size.
            library.bind("cairo_image_surface_get_stride", cairo.image_surface_get_stride);
            library.bind("cairo_create", cairo.create);
            library.bind("cairo_destroy", cairo.destroy);
            library.bind("cairo_status", cairo.status);
            library.bind("cairo_save", cairo.save);
            library.bind("cairo_restore", cairo.restore);
            library.bind("cairo_scale", cairo.scale);
            library.bind("cairo_translate", cairo.translate);
            library.bind("cairo_rectangle", cairo.rectangle);
            library.bind("cairo_new_path", cairo.new_path);
            library.bind("cairo_new_sub_path", cairo.new_sub_path);
            library.bind("cairo_line_to", cairo.line_to);
            library.bind("cairo_close_path", cairo.close_path);
            library.bind("cairo_arc", cairo.arc);
            library.bind("cairo_set_fill_rule", cairo.set_fill_rule);
            library.bind("cairo_get_source", cairo.get_source);
            library.bind("cairo_pattern_set_filter", cairo.pattern_set_filter);
            library.bind("cairo_clip", cairo.clip);
            library.bind("cairo_fill", cairo.fill);
            library.bind("cairo_paint", cairo.paint);
            library.bind("cairo_show_page", cairo.show_page);
            library.bind("cairo_set_source_rgb", cairo.set_source_rgb);
            library.bind("cairo_set_source_surface", cairo.set_source_surface);
            library.bind("cairo_move_to", cairo.move_to);
            library.bind("cairo_show_text", cairo.show_text);
            library.bind("cairo_set_font_face", cairo.set_font_face);
            library.bind("cairo_set_font_size", cairo.set_font_size);
            library.bind("cairo_ft_font_face_create_for_ft_face", cairo.ft_font_face_create_for_ft_face);
            library.bind("cairo_toy_font_face_create", cairo.toy_font_face_create);
        });
    // The static keeps ownership; callers must not delete the pointer.
    return library.get();
}

}  // namespace printers
