// The Dlg* helpers: control texts, numbers and check states by control id.
#include <cstdio>
#include <cstring>

#include "platform/kernel/journal.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/win16/gdi.h"

using namespace user;

// Works on a dialog's controls by id instead of by window handle. The id helpers find the control
// with GetDlgItem and then act on it through a message or its window text; with no such control,
// the setters do nothing and the getters give 0. The number helpers convert on top of the text
// helpers. The two base unit functions use no ids: they measure a font to turn dialog units into
// pixels.
LRESULT SendDlgItemMessage(HWND dialog, int16_t id, UINT message, WPARAM wparam, LPARAM lparam) {
    JOURNAL("SendDlgItemMessage", dialog, id, message, wparam, static_cast<long>(lparam));
    HWND control = GetDlgItem(dialog, id);
    return control ? send_message(control, message, wparam, lparam) : 0;
}

void SetDlgItemText(HWND dialog, int16_t id, LPCSTR text) {
    JOURNAL("SetDlgItemText", dialog, id);
    if (HWND control = GetDlgItem(dialog, id)) SetWindowText(control, text);
}

int GetDlgItemText(HWND dialog, int16_t id, LPSTR buffer, int count) {
    JOURNAL("GetDlgItemText", dialog, id, count);
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // A missing control leaves an empty string, so the caller does not read what was in the
        // buffer before.
        if (buffer && count > 0) buffer[0] = 0;
        return 0;
    }
    return GetWindowText(control, buffer, count);
}

void SetDlgItemInt(HWND dialog, int16_t id, UINT value, BOOL is_signed) {
    JOURNAL("SetDlgItemInt", dialog, id, value, is_signed);
    char text[8];
    // The cast decides the sign: 0xFFFF is written as "-1" here and as "65535" below.
    if (is_signed) std::snprintf(text, sizeof text, "%d", static_cast<int16_t>(value));
    else std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    SetDlgItemText(dialog, id, text);
}

// Leading and trailing blanks are allowed, a minus sign only when signed;
// anything else, an empty text or a value out of the 16-bit range reads as
// 0 with `translated` FALSE.
UINT GetDlgItemInt(HWND dialog, int16_t id, BOOL* translated, BOOL is_signed) {
    JOURNAL("GetDlgItemInt", dialog, id, is_signed);
    // Set first, so that each early return below already reports failure.
    if (translated) *translated = FALSE;
    char text[64];
    if (!GetDlgItemText(dialog, id, text, sizeof text)) return 0;
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    if (is_signed && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        // Tested per digit, so a long run of digits cannot overflow: the value never passes 655359
        // before the return.
        if (value > 65535) return 0;
    }
    while (*p == ' ') ++p;
    if (*p) return 0;
    if (negative) value = -value;
    // "40000" is accepted unsigned but refused signed, while "-32768" just fits.
    if (is_signed ? (value < -32768 || value > 32767) : value > 65535) return 0;
    if (translated) *translated = TRUE;
    // A negative number comes back as its 16-bit pattern: -5 is returned as 65531.
    return static_cast<UINT>(static_cast<uint16_t>(value));
}

void CheckRadioButton(HWND dialog, int16_t first, int16_t last, int16_t check) {
    JOURNAL("CheckRadioButton", dialog, first, last, check);
    // The counter is an int, so the loop also ends when `last` is 32767.
    for (int id = first; id <= last; ++id)
        if (HWND control = GetDlgItem(dialog, static_cast<int16_t>(id)))
            send_message(control, BM_SETCHECK, id == check ? 1 : 0, 0);
}

void CheckDlgButton(HWND dialog, int16_t id, UINT check) {
    if (HWND control = GetDlgItem(dialog, id)) send_message(control, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int16_t id) {
    JOURNAL("IsDlgButtonChecked", dialog, id);
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(send_message(control, BM_GETCHECK, 0, 0)) : 0;
}

LONG GetDialogBaseUnits() { return base_units_of_font(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))); }

void MapDialogRect(HWND dialog, RECT* rect) {
    if (!rect) return;
    LONG base = base_units_of_font(dialog_font(dialog));
    // Multiplying before dividing keeps the fraction: 3 units at a base width of 7 give 21 / 4 = 5
    // pixels.
    rect->left = static_cast<int16_t>(rect->left * LOWORD(base) / 4);
    rect->right = static_cast<int16_t>(rect->right * LOWORD(base) / 4);
    rect->top = static_cast<int16_t>(rect->top * HIWORD(base) / 8);
    rect->bottom = static_cast<int16_t>(rect->bottom * HIWORD(base) / 8);
}
