// MessageBox: a small modal dialog built in memory from the text, caption
// and style: an icon, the word-wrapped text beside it and a centred row of
// push buttons, in the bold System font as Windows 3.1 drew them, laid out
// in its dialog units and never narrower than the caption needs.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/display_dc.h"
#include "platform/kernel/journal.h"
#include "platform/user/dialogs/dialog_manager.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/windows/window_state.h"

namespace user {
namespace {

constexpr int16_t text_id = -1;

// Dialog units of the layout, in the System font's units (8 x 16 pixels
// for 4 x 8 units).
constexpr int margin = 6;
constexpr int gap = 6;  // between the icon and the text, and above the buttons
constexpr int button_width = 36;
constexpr int button_height = 12;
constexpr int button_gap = 4;
constexpr int bottom_margin = 5;

struct ButtonSpec {
    int16_t id;
    const char* text;
};

struct Box {
    UINT style = 0;
    std::vector<ButtonSpec> buttons;
    int default_button = 0;
    LONG base = 0;
    POINT icon_at{};  // dialog units
    HWND hwnd = 0;
};

std::vector<ButtonSpec> buttons_for(UINT style) {
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        default: return {{IDOK, "OK"}};
    }
}

bool has_icon(UINT style) {
    UINT icon = style & MB_ICONMASK;
    return icon == MB_ICONHAND || icon == MB_ICONQUESTION || icon == MB_ICONEXCLAMATION || icon == MB_ICONASTERISK;
}

// Boxes being shown, by the key passed as the dialog's creation parameter
// (LPARAM is 32 bits, too narrow for a pointer); boxes may nest.
std::map<LONG, Box*>& boxes_by_key() {
    static std::map<LONG, Box*> map;
    return map;
}

Box* box_of(HWND dialog) {
    for (auto& entry : boxes_by_key())
        if (entry.second->hwnd == dialog) return entry.second;
    return nullptr;
}

int px_to_du_x(int px, LONG base) { return (px * 4 + LOWORD(base) - 1) / LOWORD(base); }
int px_to_du_y(int px, LONG base) { return (px * 8 + HIWORD(base) - 1) / HIWORD(base); }
int du_to_px_x(int du, LONG base) { return du * LOWORD(base) / 4; }
int du_to_px_y(int du, LONG base) { return du * HIWORD(base) / 8; }

// The text's size in pixels when wrapped at `limit` pixels, measured with
// the format the static control draws it with.
SIZE measure_text(HFONT font, const char* text, int limit) {
    auto surface = std::make_shared<gdi::Surface>(1, 1);
    HDC hdc = gdi::create_display_dc(surface, POINT{0, 0}, RECT{0, 0, 1, 1});
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    RECT r{0, 0, static_cast<int16_t>(limit), 0};
    DrawText(hdc, text, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT);
    SelectObject(hdc, old);
    gdi::delete_display_dc(hdc);
    return SIZE{static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(std::max<int>(r.bottom - r.top, tm.tmHeight))};
}

void centre_on_screen(HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    SetWindowPos(dialog, 0, static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Esc and the system menu's Close arrive as IDCANCEL: they answer Cancel
// when the box has that button, OK when OK is its only button, and are
// ignored otherwise (Yes/No, Abort/Retry/Ignore), as on Windows.
int16_t cancel_answer(const Box& box) {
    for (const ButtonSpec& b : box.buttons)
        if (b.id == IDCANCEL) return IDCANCEL;
    if ((box.style & MB_TYPEMASK) == MB_OK) return IDOK;
    return 0;
}

BOOL CALLBACK message_box_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto it = boxes_by_key().find(static_cast<LONG>(lparam));
            if (it == boxes_by_key().end()) return TRUE;
            Box& box = *it->second;
            box.hwnd = dialog;
            // Where Esc answers nothing, Close is grey, and the desktop's
            // frame offers no close either.
            if (cancel_answer(box) == 0) set_close_enabled(dialog, false);
            centre_on_screen(dialog);
            HWND focus = GetDlgItem(dialog, box.buttons[box.default_button].id);
            if (!focus) return TRUE;
            SetFocus(focus);
            return FALSE;
        }
        case WM_PAINT: {
            Box* box = box_of(dialog);
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(dialog, &ps);
            if (box && hdc && has_icon(box->style))
                draw_message_box_icon(hdc, du_to_px_x(box->icon_at.x, box->base), du_to_px_y(box->icon_at.y, box->base),
                                      box->style);
            EndPaint(dialog, &ps);
            return TRUE;
        }
        case WM_COMMAND: {
            Box* box = box_of(dialog);
            if (!box) return FALSE;
            int16_t id = static_cast<int16_t>(wparam);
            bool is_button = std::any_of(box->buttons.begin(), box->buttons.end(),
                                         [&](const ButtonSpec& b) { return b.id == id; });
            if (id == IDCANCEL) id = cancel_answer(*box);
            else if (!is_button) id = 0;
            if (id) EndDialog(dialog, id);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

}  // namespace user

using namespace user;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    JOURNAL("MessageBox", owner, static_cast<long>(style));
    if (!text) text = "";
    if (!caption) caption = "Error";  // only a null caption: an empty one is an empty title

    Box box;
    box.style = style;
    box.buttons = buttons_for(style);
    int default_button = (style & 0x0F00) >> 8;
    box.default_button = default_button < static_cast<int>(box.buttons.size()) ? default_button : 0;

    // A template without DS_SETFONT is laid out in the System font, and
    // its controls keep that font.
    auto font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LONG base = base_units_of_font(font);
    box.base = base;

    // Where the text goes and how wide it may grow: about two thirds of
    // the screen, less the margins and the icon.
    bool icon = has_icon(style);
    int icon_w = icon ? px_to_du_x(message_box_icon_size, base) : 0;
    int icon_h = icon ? px_to_du_y(message_box_icon_size, base) : 0;
    int text_x = icon ? margin + icon_w + gap : margin;
    int limit = std::max(64, GetSystemMetrics(SM_CXSCREEN) * 2 / 3 - du_to_px_x(text_x + margin, base));
    SIZE text_px = measure_text(font, text, limit);
    // The title bar holds the system menu's box at its left and the
    // desktop's buttons (up to three) at its right; a desktop that centres
    // the caption keeps as much room on either side.
    int caption_bar = GetSystemMetrics(SM_CYCAPTION);
    int caption_px = measure_text(font, caption, 32767).cx + 6 * caption_bar + 2 * du_to_px_x(margin, base);
    int text_w = px_to_du_x(text_px.cx, base);
    int text_h = px_to_du_y(text_px.cy, base);
    int text_y = margin + std::max(0, (icon_h - text_h) / 2);
    box.icon_at = POINT{static_cast<int16_t>(margin), static_cast<int16_t>(margin)};

    int count = static_cast<int>(box.buttons.size());
    int row_w = count * button_width + (count - 1) * button_gap;
    int width = std::max({text_x + text_w + margin, row_w + 2 * margin, px_to_du_x(caption_px, base)});
    int buttons_y = std::max(margin + icon_h, text_y + text_h) + gap;
    int height = buttons_y + button_height + bottom_margin;
    int row_x = (width - row_w) / 2;

    std::vector<resources::DialogItem> items;
    items.push_back({"static", text, text_id, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX,
                     static_cast<int16_t>(text_x), static_cast<int16_t>(text_y), static_cast<int16_t>(text_w),
                     static_cast<int16_t>(text_h)});
    for (int i = 0; i < count; ++i) {
        DWORD kind = i == box.default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        DWORD group = i == 0 ? WS_GROUP : 0;
        items.push_back({"button", box.buttons[i].text, box.buttons[i].id,
                         static_cast<uint32_t>(WS_CHILD | WS_VISIBLE | WS_TABSTOP | group | kind),
                         static_cast<int16_t>(row_x + i * (button_width + button_gap)), static_cast<int16_t>(buttons_y),
                         button_width, button_height});
    }
    resources::Dialog tpl{};
    tpl.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    tpl.cx = static_cast<int16_t>(width);
    tpl.cy = static_cast<int16_t>(height);
    tpl.caption = caption;
    tpl.items = items.data();
    tpl.item_count = static_cast<uint16_t>(items.size());

    static LONG next_key = 0;
    LONG key = ++next_key;
    boxes_by_key()[key] = &box;
    int result = run_modal_dialog(tpl, 0, owner, message_box_proc, key);
    boxes_by_key().erase(key);
    return result < 0 ? 0 : result;
}
