// Paper sizes and the DEVMODE fields that the printers read.
#include "platform/printers/page_setup.h"

#include <cmath>

namespace printers {
namespace {

struct Sheet {
    double width_mm, height_mm;  // portrait
    double width_points, height_points;
};

const Sheet& sheet_of(Paper paper) {
    static const Sheet letter{215.9, 279.4, 612.0, 792.0};
    static const Sheet a4{210.0, 297.0, 210.0 * 72.0 / 25.4, 297.0 * 72.0 / 25.4};
    return paper == Paper::a4 ? a4 : letter;
}

int dots(double mm) { return static_cast<int>(std::lround(mm * device_dpi / 25.4)); }

}  // namespace

int page_width_dots(const PageSetup& s) {
    const Sheet& p = sheet_of(s.paper);
    return dots(s.landscape ? p.height_mm : p.width_mm);
}

int page_height_dots(const PageSetup& s) {
    const Sheet& p = sheet_of(s.paper);
    return dots(s.landscape ? p.width_mm : p.height_mm);
}

double page_width_points(const PageSetup& s) {
    const Sheet& p = sheet_of(s.paper);
    return s.landscape ? p.height_points : p.width_points;
}

double page_height_points(const PageSetup& s) {
    const Sheet& p = sheet_of(s.paper);
    return s.landscape ? p.width_points : p.height_points;
}

int page_width_mm(const PageSetup& s) {
    const Sheet& p = sheet_of(s.paper);
    return static_cast<int>(std::lround(s.landscape ? p.height_mm : p.width_mm));
}

int page_height_mm(const PageSetup& s) {
    const Sheet& p = sheet_of(s.paper);
    return static_cast<int>(std::lround(s.landscape ? p.width_mm : p.height_mm));
}

int16_t paper_code(Paper paper) { return paper == Paper::a4 ? DMPAPER_A4 : DMPAPER_LETTER; }

Paper paper_of_code(int16_t code) { return code == DMPAPER_A4 ? Paper::a4 : Paper::letter; }

const char* paper_label(Paper paper) { return paper == Paper::a4 ? "A4 210 x 297 mm" : "Letter 8 1/2 x 11 in"; }

const char* paper_media_name(Paper paper) { return paper == Paper::a4 ? "A4" : "Letter"; }

PageSetup setup_from_devmode(const DEVMODE* mode, PageSetup base) {
    if (!mode) return base;
    if (mode->dmFields & DM_ORIENTATION) {
        if (mode->dmOrientation == DMORIENT_LANDSCAPE) base.landscape = true;
        if (mode->dmOrientation == DMORIENT_PORTRAIT) base.landscape = false;
    }
    if (mode->dmFields & DM_PAPERSIZE) base.paper = paper_of_code(mode->dmPaperSize);
    if ((mode->dmFields & DM_COPIES) && mode->dmCopies > 0) base.copies = mode->dmCopies;
    return base;
}

}  // namespace printers
