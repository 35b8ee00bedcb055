// cairo, loaded the first time a document is printed instead of at
// start-up: it and the pixel and X libraries it brings are only needed
// for PDF output. Only its headers are needed to build.
#pragma once

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>

namespace printers {

struct CairoLibrary {
    decltype(&::cairo_pdf_surface_create_for_stream) pdf_surface_create_for_stream;
    decltype(&::cairo_pdf_surface_set_metadata) pdf_surface_set_metadata;
    decltype(&::cairo_surface_status) surface_status;
    decltype(&::cairo_surface_finish) surface_finish;
    decltype(&::cairo_surface_destroy) surface_destroy;
    decltype(&::cairo_surface_mark_dirty) surface_mark_dirty;
    decltype(&::cairo_image_surface_create) image_surface_create;
    decltype(&::cairo_image_surface_get_data) image_surface_get_data;
    decltype(&::cairo_image_surface_get_stride) image_surface_get_stride;
    decltype(&::cairo_create) create;
    decltype(&::cairo_destroy) destroy;
    decltype(&::cairo_status) status;
    decltype(&::cairo_save) save;
    decltype(&::cairo_restore) restore;
    decltype(&::cairo_scale) scale;
    decltype(&::cairo_translate) translate;
    decltype(&::cairo_rectangle) rectangle;
    decltype(&::cairo_new_path) new_path;
    decltype(&::cairo_new_sub_path) new_sub_path;
    decltype(&::cairo_line_to) line_to;
    decltype(&::cairo_close_path) close_path;
    decltype(&::cairo_arc) arc;
    decltype(&::cairo_set_fill_rule) set_fill_rule;
    decltype(&::cairo_get_source) get_source;
    decltype(&::cairo_pattern_set_filter) pattern_set_filter;
    decltype(&::cairo_clip) clip;
    decltype(&::cairo_fill) fill;
    decltype(&::cairo_paint) paint;
    decltype(&::cairo_show_page) show_page;
    decltype(&::cairo_set_source_rgb) set_source_rgb;
    decltype(&::cairo_set_source_surface) set_source_surface;
    decltype(&::cairo_move_to) move_to;
    decltype(&::cairo_show_text) show_text;
    decltype(&::cairo_set_font_face) set_font_face;
    decltype(&::cairo_set_font_size) set_font_size;
    decltype(&::cairo_ft_font_face_create_for_ft_face) ft_font_face_create_for_ft_face;
    decltype(&::cairo_toy_font_face_create) toy_font_face_create;
};

// The library's entry points, loaded on the first call; null when it
// cannot be loaded, which the first call says in one line on stderr.
const CairoLibrary* cairo_library();

}  // namespace printers
