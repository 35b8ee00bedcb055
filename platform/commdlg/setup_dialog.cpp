// The Print Setup dialog of Windows 3.1: the default printer or a specific
// one from a drop-down list, portrait or landscape with a picture of the
// page, the paper size and source from drop-down lists, and Options... for
// the printer's own settings. It edits a copy of the choice and hands it
// back only on OK.
#include <algorithm>
#include <string>

#include "platform/commdlg/commdlg_ids.h"
#include "platform/commdlg/common_dialog.h"
#include "platform/commdlg/print_dlg_state.h"
#include "platform/win16/user.h"

namespace commdlg {
namespace {

constexpr printers::Paper papers[] = {printers::Paper::letter, printers::Paper::a4};
// The printers take paper from wherever they hold it: one source to show.
constexpr const char* only_source = "Auto Select";

// The caller's choice, and the copy the dialog edits until OK.
struct SetupData {
    PrinterChoice* given = nullptr;
    PrinterChoice edited;
};

DialogTable<SetupData>& dialogs() {
    static DialogTable<SetupData> table;
    return table;
}

LPARAM text_param(const char* text) { return reinterpret_cast<LPARAM>(text); }

RECT picture_rect(HWND dialog) {
    RECT r{};
    HWND place = GetDlgItem(dialog, ID_SETUP_ORIENTATION_PICTURE);
    if (!place) return r;
    GetWindowRect(place, &r);
    POINT top_left{r.left, r.top}, bottom_right{r.right, r.bottom};
    ScreenToClient(dialog, &top_left);
    ScreenToClient(dialog, &bottom_right);
    return RECT{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
}

// The orientation's picture, as Windows 3.1 shows it: a sheet with a
// turned-down corner and a large letter, upright or on its side.
void draw_orientation(HWND dialog, HDC hdc, bool landscape) {
    RECT area = picture_rect(dialog);
    int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return;
    int sheet_w = landscape ? w : w * 3 / 4, sheet_h = landscape ? h * 3 / 4 : h;
    int x = area.left + (w - sheet_w) / 2, y = area.top + (h - sheet_h) / 2;
    RECT sheet{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + sheet_w),
               static_cast<int16_t>(y + sheet_h)};
    FillRect(hdc, &area, GetSysColorBrush(COLOR_WINDOW));
    FillRect(hdc, &sheet, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(hdc, &sheet, GetSysColorBrush(COLOR_WINDOWFRAME));
    int fold = std::max(3, std::min(sheet_w, sheet_h) / 4);
    for (int k = 0; k < fold; ++k) {
        // The corner is cut off along a diagonal, and its fold drawn in.
        RECT cut{static_cast<int16_t>(sheet.right - fold + k), static_cast<int16_t>(sheet.top + k),
                 sheet.right, static_cast<int16_t>(sheet.top + k + 1)};
        FillRect(hdc, &cut, GetSysColorBrush(COLOR_BTNFACE));
        RECT edge{static_cast<int16_t>(cut.left - 1), cut.top, cut.left, cut.bottom};
        FillRect(hdc, &edge, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    RECT fold_line{static_cast<int16_t>(sheet.right - fold), static_cast<int16_t>(sheet.top + fold - 1), sheet.right,
                   static_cast<int16_t>(sheet.top + fold)};
    FillRect(hdc, &fold_line, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT fold_side{static_cast<int16_t>(sheet.right - fold), sheet.top, static_cast<int16_t>(sheet.right - fold + 1),
                   static_cast<int16_t>(sheet.top + fold)};
    FillRect(hdc, &fold_side, GetSysColorBrush(COLOR_WINDOWFRAME));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    RECT letter = sheet;
    DrawText(hdc, "A", 1, &letter, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(hdc, old);
}

void fill_papers(HWND dialog, const PrinterChoice& choice) {
    SendDlgItemMessage(dialog, ID_SETUP_PAPER, CB_RESETCONTENT, 0, 0);
    for (printers::Paper paper : papers)
        SendDlgItemMessage(dialog, ID_SETUP_PAPER, CB_ADDSTRING, 0, text_param(printers::paper_label(paper)));
    SendDlgItemMessage(dialog, ID_SETUP_PAPER, CB_SETCURSEL, choice.setup.paper == printers::Paper::a4 ? 1 : 0, 0);
    SendDlgItemMessage(dialog, ID_SETUP_SOURCE, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(dialog, ID_SETUP_SOURCE, CB_ADDSTRING, 0, text_param(only_source));
    SendDlgItemMessage(dialog, ID_SETUP_SOURCE, CB_SETCURSEL, 0, 0);
}

void show_orientation(HWND dialog, const PrinterChoice& choice) {
    CheckRadioButton(dialog, ID_SETUP_PORTRAIT, ID_SETUP_LANDSCAPE,
                     choice.setup.landscape ? ID_SETUP_LANDSCAPE : ID_SETUP_PORTRAIT);
    RECT r = picture_rect(dialog);
    InvalidateRect(dialog, &r, TRUE);
}

void init_dialog(HWND dialog, const PrinterChoice& choice) {
    std::string current = "(currently " + printer_name_line(choice.printers.front()) + ")";
    SetDlgItemText(dialog, ID_SETUP_DEFAULT_NAME, current.c_str());
    for (const printers::PrinterInfo& p : choice.printers)
        SendDlgItemMessage(dialog, ID_SETUP_PRINTERS, CB_ADDSTRING, 0, text_param(printer_name_line(p).c_str()));
    SendDlgItemMessage(dialog, ID_SETUP_PRINTERS, CB_SETCURSEL, static_cast<WPARAM>(choice.printer), 0);
    CheckRadioButton(dialog, ID_SETUP_DEFAULT, ID_SETUP_SPECIFIC,
                     choice.printer == 0 ? ID_SETUP_DEFAULT : ID_SETUP_SPECIFIC);
    show_orientation(dialog, choice);
    fill_papers(dialog, choice);
}

// The printer the dialog now points at: the default, or the list's.
size_t printer_shown(HWND dialog, const PrinterChoice& choice) {
    LRESULT picked = SendDlgItemMessage(dialog, ID_SETUP_PRINTERS, CB_GETCURSEL, 0, 0);
    if (IsDlgButtonChecked(dialog, ID_SETUP_DEFAULT) || picked < 0 ||
        static_cast<size_t>(picked) >= choice.printers.size())
        return 0;
    return static_cast<size_t>(picked);
}

// Another printer brings its own settings, as a driver's would.
void switch_printer(HWND dialog, PrinterChoice& choice) {
    size_t now = printer_shown(dialog, choice);
    if (now == choice.printer) return;
    choice.printer = now;
    choice.setup = choice.chosen().defaults;
    show_orientation(dialog, choice);
    fill_papers(dialog, choice);
}

void read_controls(HWND dialog, PrinterChoice& choice) {
    choice.printer = printer_shown(dialog, choice);
    choice.setup.landscape = IsDlgButtonChecked(dialog, ID_SETUP_LANDSCAPE) != 0;
    LRESULT paper = SendDlgItemMessage(dialog, ID_SETUP_PAPER, CB_GETCURSEL, 0, 0);
    if (paper >= 0 && paper < static_cast<LRESULT>(sizeof papers / sizeof papers[0])) choice.setup.paper = papers[paper];
}

BOOL setup_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        SetupData& data = dialogs().entry(dialog);
        data.given = reinterpret_cast<PrinterChoice*>(lparam);
        data.edited = *data.given;
        init_dialog(dialog, data.edited);
        return TRUE;
    }
    if (message == WM_PAINT) {
        if (!dialogs().find(dialog)) return FALSE;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(dialog, &ps);
        if (hdc) draw_orientation(dialog, hdc, IsDlgButtonChecked(dialog, ID_SETUP_LANDSCAPE) != 0);
        EndPaint(dialog, &ps);
        return TRUE;
    }
    SetupData* data = dialogs().for_command(dialog, message);
    if (!data) return FALSE;
    PrinterChoice* choice = &data->edited;
    WORD code = HIWORD(lparam);
    switch (wparam) {
    case IDOK: {
        read_controls(dialog, *choice);
        *data->given = *choice;
        EndDialog(dialog, 1);
        return TRUE;
    }
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case ID_SETUP_PRINTERS:
        // Picking from the list means a specific printer.
        if (code == CBN_SELCHANGE) {
            CheckRadioButton(dialog, ID_SETUP_DEFAULT, ID_SETUP_SPECIFIC, ID_SETUP_SPECIFIC);
            switch_printer(dialog, *choice);
        }
        return TRUE;
    case ID_SETUP_DEFAULT:
    case ID_SETUP_SPECIFIC:
        // Exactly one of the two stays checked, whatever checked the
        // other before, and the printer follows the one the user chose.
        if (code == BN_CLICKED) {
            CheckRadioButton(dialog, ID_SETUP_DEFAULT, ID_SETUP_SPECIFIC, static_cast<int16_t>(wparam));
            switch_printer(dialog, *choice);
        }
        return TRUE;
    case ID_SETUP_PORTRAIT:
    case ID_SETUP_LANDSCAPE:
        if (code == BN_CLICKED) {
            choice->setup.landscape = wparam == ID_SETUP_LANDSCAPE;
            show_orientation(dialog, *choice);
        }
        return TRUE;
    case ID_SETUP_OPTIONS: {
        read_controls(dialog, *choice);
        PrinterChoice edited = *choice;
        if (run_options_dialog(dialog, edited) == 1) *choice = edited;
        return TRUE;
    }
    default: return FALSE;
    }
}

}  // namespace

int run_setup_dialog(HWND owner, PrinterChoice& choice) {
    if (choice.printers.empty()) return -1;
    int result = run_dialog_template(PRNSETUPDLGORD, owner, setup_proc, reinterpret_cast<LPARAM>(&choice));
    dialogs().sweep([&choice](const SetupData& data) { return data.given == &choice; });
    return result;
}

}  // namespace commdlg
