// Paged text output on an open job: lines placed by column and line
// advance, a new page with "Continued..." when a line would reach the
// bottom margin, whole pages (NEWFRAME) or bands (NEXTBAND).
#include "dialog_library/print_db.h"

namespace {

const char CONTINUED_TEXT[] = "Continued...";

enum class Outcome { draw, skip, new_page };

}  // namespace

void PRINTDB_CLASS::begin_output()
{
    line_y = 0;
    pass_page = 0;
    pages_done = 0;
    if (!(print_flags & PRN_BANDING)) return;
    if (job_ok() && !has_band()) next_band();
    if (job_ok() && !has_band()) set_error(SP_ERROR);
}

void PRINTDB_CLASS::print_line(int16_t column, int16_t advance, LPCSTR text)
{
    if (!job_ok()) return;

    line_y = static_cast<int16_t>(line_y + advance * line_height);
    int16_t y = line_y;
    // Room for the line itself and one line of margin beneath it.
    int16_t limit = static_cast<int16_t>(y + 2 * line_height);
    int16_t x = static_cast<int16_t>(column * column_width);
    Outcome outcome = Outcome::draw;

    if (!(print_flags & PRN_BANDING)) {
        if (page_height < static_cast<WORD>(limit)) {
            new_frame();
            outcome = Outcome::new_page;
        }
    } else if (!(print_flags & PRN_LANDSCAPE)) {
        if (band_bottom() >= limit) {
            outcome = Outcome::draw;
        } else if (static_cast<int16_t>(page_height) >= limit) {
            // The line straddles two bands: half of it lands in each.
            text_out(x, y, text);
            outcome = next_band() ? Outcome::draw : Outcome::skip;
        } else {
            // Off the page. What is left of this page's bands is asked for
            // (and stays empty) so that the device closes the page; then
            // the first band of the next page is taken.
            while (job_ok() && has_band()) next_band();
            if (job_ok() && !has_band()) next_band();
            if (!job_ok() || has_band()) {
                outcome = Outcome::new_page;
            } else {
                set_error(SP_ERROR);
                outcome = Outcome::skip;
            }
        }
    } else if (pass_page < pages_done) {
        // Landscape replay of a page already printed: only the line that
        // opens the current page is drawn, at the top below the header.
        outcome = Outcome::skip;
        if (band_bottom() < limit) {
            line_y = static_cast<int16_t>(3 * line_height);
            y = line_y;
            ++pass_page;
            if (pass_page == pages_done) outcome = Outcome::draw;
        }
    } else if (band_bottom() < limit) {
        // The rest of the pass belongs to the next page.
        print_flags |= PRN_CONTINUED;
        outcome = Outcome::skip;
    }

    if (outcome == Outcome::new_page && job_ok()) {
        // The header, one empty line, then the line that opened the page;
        // its advance is not applied again.
        line_y = line_height;
        text_out(column_width, line_y, CONTINUED_TEXT);
        line_y = static_cast<int16_t>(line_y + 2 * line_height);
        y = line_y;
    }
    if (outcome != Outcome::skip && job_ok()) text_out(x, y, text);
}

BOOL PRINTDB_CLASS::end_output()
{
    if (!(print_flags & PRN_BANDING)) {
        new_frame();
        return 0;
    }
    if (!(print_flags & PRN_LANDSCAPE)) {
        // The device closes the page with an empty band.
        while (job_ok() && has_band()) next_band();
        return 0;
    }

    if (next_band()) {
        line_y = 0;
        pass_page = 0;
        return 1;
    }
    if (job_ok() && (print_flags & PRN_CONTINUED)) {
        if (!has_band()) next_band();
        if (job_ok()) {
            if (!has_band()) {
                set_error(SP_ERROR);
                return 0;
            }
            text_out(column_width, line_height, CONTINUED_TEXT);
            line_y = 0;
            pass_page = 0;
            ++pages_done;
            print_flags &= static_cast<BYTE>(~PRN_CONTINUED);
            return 1;
        }
    }
    return 0;
}
