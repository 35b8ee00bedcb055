// What a printer's DEVMODE says about the page: orientation, paper and
// copies, and the page's size in device units (300 dots per inch) and in
// the PDF's points.
#pragma once

#include <cstdint>

#include "platform/win16/gdi.h"

namespace printers {

constexpr int device_dpi = 300;

enum class Paper : uint8_t { letter, a4 };

struct PageSetup {
    bool landscape = false;
    Paper paper = Paper::letter;
    int copies = 1;
};

// The printable page is the whole sheet: HORZRES by VERTRES dots.
int page_width_dots(const PageSetup& setup);
int page_height_dots(const PageSetup& setup);
double page_width_points(const PageSetup& setup);
double page_height_points(const PageSetup& setup);
int page_width_mm(const PageSetup& setup);
int page_height_mm(const PageSetup& setup);

int16_t paper_code(Paper paper);          // DMPAPER_LETTER or DMPAPER_A4
Paper paper_of_code(int16_t code);        // other sizes become Letter
const char* paper_label(Paper paper);     // as the Print Setup dialog lists it
const char* paper_media_name(Paper paper);  // as CUPS names it

// `base` with whatever fields `mode` declares in dmFields; a null mode
// leaves `base` as it is.
PageSetup setup_from_devmode(const DEVMODE* mode, PageSetup base);

}  // namespace printers
