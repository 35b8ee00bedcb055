// The print job's escapes, common to every printer. After the abort
// procedure has cancelled a job, every escape fails with SP_APPABORT until
// ENDDOC or ABORTDOC closes it, as the Windows spooler did.
#include "platform/printers/printer_device.h"

#include <cstring>

namespace printers {
namespace {

// Takes null because run() hands over NEXTBAND's output pointer before anything has checked it.
void clear(RECT* r) {
    if (r) *r = RECT{0, 0, 0, 0};
}

// Answers QUERYESCSUPPORT and also gates run(), so an escape added to run()'s switch does nothing
// until it is listed here too.
bool supported(int escape) {
    switch (escape) {
    case NEWFRAME:
    case ABORTDOC:
    case NEXTBAND:
    case QUERYESCSUPPORT:
    case SETABORTPROC:
    case STARTDOC:
    case ENDDOC: return true;
    default: return false;
    }
}

}  // namespace

int PrinterDevice::escape(HDC hdc, int escape, int count, const void* in_data, void* out_data) {
    m_hdc = hdc;
    int result = run(hdc, escape, count, in_data, out_data);
    escape_done(escape, result);
    return result;
}

int PrinterDevice::run(HDC hdc, int escape, int count, const void* in_data, void* out_data) {
    // QUERYESCSUPPORT's input is the 16-bit number of the escape asked about.
    if (escape == QUERYESCSUPPORT) return in_data && supported(*static_cast<const int16_t*>(in_data)) ? 1 : 0;
    if (!supported(escape)) return 0;
    int failure = 0;
    // Asked before the cancelled check, so a device that counts calls also counts those refused
    // after a cancel; for them SP_APPABORT still wins over the injected result.
    bool failing = injected_failure(escape, failure);
    if (m_state == State::cancelled && escape != ENDDOC && escape != ABORTDOC) {
        // An empty rectangle ends the loop of a program that draws bands until it gets one.
        if (escape == NEXTBAND) clear(static_cast<RECT*>(out_data));
        return SP_APPABORT;
    }
    if (failing) {
        if (escape == NEXTBAND) clear(static_cast<RECT*>(out_data));
        return failure;
    }
    switch (escape) {
    case SETABORTPROC:
        // The input data is the procedure instance itself, not a pointer to it.
        m_abort_proc = reinterpret_cast<ABORTPROC_FN>(const_cast<void*>(in_data));
        return 1;
    case STARTDOC: return start_doc(count, in_data);
    case NEWFRAME: return end_page(hdc);
    case NEXTBAND: return next_band(hdc, static_cast<RECT*>(out_data));
    case ENDDOC: return end_doc();
    case ABORTDOC: return abort_doc();
    }
    return 0;
}

int PrinterDevice::start_doc(int count, const void* in_data) {
    if (m_state != State::idle) return SP_ERROR;
    std::string name;
    if (const char* text = static_cast<const char*>(in_data)) {
        // A positive count bounds the name, but an earlier terminator still ends it: of "Report",
        // a count of 4 keeps "Repo", while 20 or 0 keeps all six letters.
        size_t limit = count > 0 ? static_cast<size_t>(count) : std::strlen(text);
        name.assign(text, strnlen(text, limit));
    }
    int result = open_document(name);
    if (result <= 0) return result;
    m_state = State::printing;
    m_page = 1;
    m_band = 0;
    return result;
}

int PrinterDevice::end_page(HDC hdc) {
    if (m_state != State::printing) return SP_ERROR;
    int result = finish_page();
    // The job stays in the printing state here, on the same page, so ENDDOC or ABORTDOC must still
    // close it.
    if (result <= 0) return result;
    spooling();
    // The output is thrown away at once, but the state becomes cancelled rather than idle, which
    // makes later escapes report the abort until the program closes the job.
    if (m_abort_proc && !m_abort_proc(hdc, 0)) {
        discard_document();
        m_state = State::cancelled;
        return SP_APPABORT;
    }
    ++m_page;
    m_band = 0;
    return 1;
}

// On a whole-page device NEXTBAND hands out the page as one band, as GDI
// does for printers that do not band.
int PrinterDevice::next_band(HDC hdc, RECT* band) {
    if (!band) return SP_ERROR;
    clear(band);
    if (m_state != State::printing) return SP_ERROR;
    std::vector<RECT> bands = page_bands();
    // With three bands, calls one to three hand out bands[0] to bands[2] and leave m_band at 1 to
    // 3. The fourth ends the page with the rectangle still empty, and end_page() sets m_band back
    // to 0 for the next page.
    if (m_band < static_cast<int>(bands.size())) {
        *band = bands[m_band];
        ++m_band;
        return 1;
    }
    return end_page(hdc);
}

int PrinterDevice::end_doc() {
    // The document was discarded when the job was cancelled, so only the state is left to reset.
    if (m_state == State::cancelled) {
        m_state = State::idle;
        return SP_APPABORT;
    }
    if (m_state != State::printing) return SP_ERROR;
    int result = finish_document();
    m_state = State::idle;
    m_page = 1;
    m_band = 0;
    return result;
}

int PrinterDevice::abort_doc() {
    if (m_state == State::idle) return SP_ERROR;
    if (m_state == State::printing) discard_document();
    m_state = State::idle;
    m_page = 1;
    m_band = 0;
    return 1;
}

bool PrinterDevice::job_still_wanted() { return !m_abort_proc || m_abort_proc(m_hdc, 0); }

void PrinterDevice::abandon_job() {
    // discard_document() is pure virtual in this class, so the call cannot wait for the base
    // destructor, when the concrete device is already gone.
    if (m_state == State::printing) discard_document();
    m_state = State::idle;
}

std::vector<RECT> PrinterDevice::page_bands() const {
    DeviceCaps c = caps();
    return {RECT{0, 0, static_cast<int16_t>(c.width), static_cast<int16_t>(c.height)}};
}

int PrinterDevice::device_caps(int index) {
    DeviceCaps c = caps();
    switch (index) {
    case DRIVERVERSION: return 0x0100;
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZSIZE: return c.width_mm;
    case VERTSIZE: return c.height_mm;
    case HORZRES: return c.width;
    case VERTRES: return c.height;
    case BITSPIXEL: return c.bits_per_pixel;
    case PLANES: return 1;
    case NUMCOLORS: return c.bits_per_pixel == 1 ? 2 : -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | (c.banding ? RC_BANDING : 0);
    // Fixed, so caps() has to give its dots and millimetres for 300 dots an inch.
    case LOGPIXELSX:
    case LOGPIXELSY: return 300;
    default: return 0;
    }
}

}  // namespace printers
