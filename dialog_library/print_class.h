// PRINT_CLASS: a printer DC with the Windows 3.1 printer escapes, the last
// print error they left and the band that NEXTBAND handed out.
#pragma once

#include "platform/win16.h"
#include "window_classes/dc_classes.h"

// STARTDOC takes a document name of at most this many characters.
#define PRINT_DOC_NAME_LIMIT 31

class PRINT_CLASS : public BASEDC_CLASS {
public:
    PRINT_CLASS();

    void set_abort_proc(FARPROC proc);
    // Cuts `name` in place to PRINT_DOC_NAME_LIMIT characters first.
    void start_doc(LPSTR name);
    void end_doc();
    int new_frame();
    // 1 when the device handed out a band that is not empty.
    BOOL next_band();
    BOOL has_band() const;
    int16_t band_bottom() const;
    BOOL text_out(int16_t x, int16_t y, LPCSTR text);

    int16_t get_error() const;
    int16_t set_error(int16_t code);
    void clear_error();
    // The spooler's rule: a result above 0 is success (0), 0 is SP_ERROR, a
    // negative result is the error itself.
    static int16_t error_of_result(int result);

    int16_t error_code;
    RECT band_rect;

private:
    int escape(int16_t code, int16_t count, const void* in_data, void* out_data);
};
