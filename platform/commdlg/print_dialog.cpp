// The Print dialog: the printer, the print range (all, selection, pages
// from/to within the caller's page limits), the print quality, copies,
// print to file and collate, and a Setup button that opens Print Setup
// over it.
#include <algorithm>
#include <string>

#include "platform/commdlg/commdlg_ids.h"
#include "platform/commdlg/common_dialog.h"
#include "platform/commdlg/print_dlg_state.h"
#include "platform/win16/user.h"

namespace commdlg {
namespace {

constexpr int max_copies = 999;

struct DialogData {
    PrintRun* run = nullptr;
    bool ready = false;  // EN_CHANGE during WM_INITDIALOG is not the user's typing
};

DialogTable<DialogData>& dialogs() {
    static DialogTable<DialogData> table;
    return table;
}

void show_printer(HWND dialog, const PrintRun& run) {
    std::string line = "Printer: " + printer_name_line(run.choice.chosen());
    SetDlgItemText(dialog, ID_PRINT_PRINTER, line.c_str());
}

void enable(HWND dialog, int16_t id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

void init_dialog(HWND dialog, PrintRun& run) {
    const PRINTDLG& pd = *run.request;
    DWORD flags = pd.Flags;
    show_printer(dialog, run);

    int16_t range = ID_PRINT_ALL;
    if (flags & PD_PAGENUMS) range = ID_PRINT_PAGES;
    else if (flags & PD_SELECTION) range = ID_PRINT_SELECTION;
    if (flags & PD_NOSELECTION) {
        enable(dialog, ID_PRINT_SELECTION, false);
        if (range == ID_PRINT_SELECTION) range = ID_PRINT_ALL;
    }
    if (flags & PD_NOPAGENUMS) {
        for (int16_t id : {ID_PRINT_PAGES, ID_PRINT_FROM_LABEL, ID_PRINT_FROM, ID_PRINT_TO_LABEL, ID_PRINT_TO})
            enable(dialog, id, false);
        if (range == ID_PRINT_PAGES) range = ID_PRINT_ALL;
    } else {
        SetDlgItemInt(dialog, ID_PRINT_FROM, pd.nFromPage, FALSE);
        SetDlgItemInt(dialog, ID_PRINT_TO, pd.nToPage, FALSE);
    }
    CheckRadioButton(dialog, ID_PRINT_ALL, ID_PRINT_PAGES, range);
    SendDlgItemMessage(dialog, ID_PRINT_FROM, EM_LIMITTEXT, 5, 0);
    SendDlgItemMessage(dialog, ID_PRINT_TO, EM_LIMITTEXT, 5, 0);

    int copies = (flags & PD_USEDEVMODECOPIES) ? run.choice.setup.copies : pd.nCopies;
    SetDlgItemInt(dialog, ID_PRINT_COPIES, static_cast<UINT>(std::clamp(copies, 1, max_copies)), FALSE);
    SendDlgItemMessage(dialog, ID_PRINT_COPIES, EM_LIMITTEXT, 3, 0);

    // The printers render at one resolution: the list offers that one.
    std::string quality = std::to_string(printers::device_dpi) + " dpi";
    SendDlgItemMessage(dialog, ID_PRINT_QUALITY, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(quality.c_str()));
    SendDlgItemMessage(dialog, ID_PRINT_QUALITY, CB_SETCURSEL, 0, 0);

    if (flags & PD_HIDEPRINTTOFILE) ShowWindow(GetDlgItem(dialog, ID_PRINT_TO_FILE), SW_HIDE);
    else if (flags & PD_DISABLEPRINTTOFILE) enable(dialog, ID_PRINT_TO_FILE, false);
    if (flags & PD_PRINTTOFILE) CheckDlgButton(dialog, ID_PRINT_TO_FILE, 1);
    if (flags & PD_COLLATE) CheckDlgButton(dialog, ID_PRINT_COLLATE, 1);
}

// A value the dialog cannot take: a beep, and the edit to correct with
// its text selected; the dialog stays.
bool refuse(HWND dialog, int16_t id) {
    MessageBeep(0);
    HWND edit = GetDlgItem(dialog, id);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, -1));
    return false;
}

bool accept(HWND dialog, PrintRun& run) {
    const PRINTDLG& pd = *run.request;
    run.range = PD_ALLPAGES;
    if (IsDlgButtonChecked(dialog, ID_PRINT_PAGES)) run.range = PD_PAGENUMS;
    else if (IsDlgButtonChecked(dialog, ID_PRINT_SELECTION)) run.range = PD_SELECTION;
    if (run.range == PD_PAGENUMS) {
        // Limits the caller left unset (max below min) allow any page.
        UINT low = pd.nMinPage, high = pd.nMaxPage >= pd.nMinPage ? pd.nMaxPage : 0xFFFF;
        BOOL ok = FALSE;
        UINT from = GetDlgItemInt(dialog, ID_PRINT_FROM, &ok, FALSE);
        if (!ok || from < low || from > high) return refuse(dialog, ID_PRINT_FROM);
        UINT to = GetDlgItemInt(dialog, ID_PRINT_TO, &ok, FALSE);
        if (!ok || to < from || to > high) return refuse(dialog, ID_PRINT_TO);
        run.from_page = static_cast<WORD>(from);
        run.to_page = static_cast<WORD>(to);
    }
    BOOL ok = FALSE;
    UINT copies = GetDlgItemInt(dialog, ID_PRINT_COPIES, &ok, FALSE);
    if (!ok || copies < 1 || copies > max_copies) return refuse(dialog, ID_PRINT_COPIES);
    run.copies = static_cast<int>(copies);
    run.print_to_file = IsDlgButtonChecked(dialog, ID_PRINT_TO_FILE) != 0;
    run.collate = IsDlgButtonChecked(dialog, ID_PRINT_COLLATE) != 0;
    return true;
}

BOOL print_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        auto* run = reinterpret_cast<PrintRun*>(lparam);
        dialogs().entry(dialog) = DialogData{run, false};
        init_dialog(dialog, *run);
        dialogs().entry(dialog).ready = true;
        return TRUE;
    }
    DialogData* found = dialogs().for_command(dialog, message);
    if (!found) return FALSE;
    DialogData& data = *found;
    switch (wparam) {
    case IDOK:
        if (accept(dialog, *data.run)) EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case ID_PRINT_SETUP: {
        PrinterChoice choice = data.run->choice;
        if (run_setup_dialog(dialog, choice) == 1) {
            data.run->choice = choice;
            show_printer(dialog, *data.run);
        }
        return TRUE;
    }
    case ID_PRINT_FROM:
    case ID_PRINT_TO:
        // Typing a page number chooses the page range, as in Windows.
        if (HIWORD(lparam) == EN_CHANGE && data.ready)
            CheckRadioButton(dialog, ID_PRINT_ALL, ID_PRINT_PAGES, ID_PRINT_PAGES);
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

std::string printer_name_line(const printers::PrinterInfo& printer) { return printer.device + " on " + printer.port; }

int run_print_dialog(HWND owner, PrintRun& run) {
    int result = run_dialog_template(PRINTDLGORD, owner, print_proc, reinterpret_cast<LPARAM>(&run));
    dialogs().sweep([&run](const DialogData& data) { return data.run == &run; });
    return result;
}

}  // namespace commdlg
