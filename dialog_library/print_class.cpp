// PRINT_CLASS: each escape goes to the held printer DC, and its result
// becomes the print error by the spooler's rule.
#include "dialog_library/print_class.h"

PRINT_CLASS::PRINT_CLASS() : error_code(0), band_rect()
{
    SetRectEmpty(&band_rect);
}

int16_t PRINT_CLASS::error_of_result(int result)
{
    if (result > 0) return 0;
    if (result == 0) return SP_ERROR;
    return static_cast<int16_t>(result);
}

int PRINT_CLASS::escape(int16_t code, int16_t count, const void* in_data, void* out_data)
{
    int result = Escape(hdc, code, count, in_data, out_data);
    error_code = error_of_result(result);
    return result;
}

void PRINT_CLASS::set_abort_proc(FARPROC proc)
{
    // SETABORTPROC takes the procedure instance itself as its input data.
    escape(SETABORTPROC, 0, reinterpret_cast<const void*>(proc), NULL);
}

void PRINT_CLASS::start_doc(LPSTR name)
{
    if (lstrlen(name) > PRINT_DOC_NAME_LIMIT) name[PRINT_DOC_NAME_LIMIT] = '\0';
    escape(STARTDOC, static_cast<int16_t>(lstrlen(name)), name, NULL);
}

void PRINT_CLASS::end_doc()
{
    escape(ENDDOC, 0, NULL, NULL);
}

int PRINT_CLASS::new_frame()
{
    return escape(NEWFRAME, 0, NULL, NULL);
}

BOOL PRINT_CLASS::next_band()
{
    escape(NEXTBAND, 0, NULL, &band_rect);
    return error_code == 0 && !IsRectEmpty(&band_rect);
}

BOOL PRINT_CLASS::has_band() const
{
    return !IsRectEmpty(&band_rect);
}

int16_t PRINT_CLASS::band_bottom() const
{
    return band_rect.bottom;
}

BOOL PRINT_CLASS::text_out(int16_t x, int16_t y, LPCSTR text)
{
    return TextOut(hdc, x, y, text, static_cast<int16_t>(lstrlen(text)));
}

int16_t PRINT_CLASS::get_error() const
{
    return error_code;
}

int16_t PRINT_CLASS::set_error(int16_t code)
{
    error_code = code;
    return code;
}

void PRINT_CLASS::clear_error()
{
    error_code = 0;
}
