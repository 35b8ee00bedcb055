// The Print Setup dialog: the default printer or a specific one from the
// list, portrait or landscape, and the paper size. It edits a copy of the
// choice and hands it back only on OK.
#include <string>

#include "platform/commdlg/commdlg_ids.h"
#include "platform/commdlg/common_dialog.h"
#include "platform/commdlg/print_dlg_state.h"

namespace commdlg {
namespace {

constexpr printers::Paper papers[] = {printers::Paper::letter, printers::Paper::a4};

DialogTable<PrinterChoice*>& dialogs() {
    static DialogTable<PrinterChoice*> table;
    return table;
}

LPARAM text_param(const std::string& text) { return reinterpret_cast<LPARAM>(text.c_str()); }

void init_dialog(HWND dialog, const PrinterChoice& choice) {
    std::string current = "(currently " + printer_name_line(choice.printers.front()) + ")";
    SetDlgItemText(dialog, ID_SETUP_DEFAULT_NAME, current.c_str());
    for (const printers::PrinterInfo& p : choice.printers)
        SendDlgItemMessage(dialog, ID_SETUP_PRINTERS, LB_ADDSTRING, 0, text_param(printer_name_line(p)));
    SendDlgItemMessage(dialog, ID_SETUP_PRINTERS, LB_SETCURSEL, static_cast<WPARAM>(choice.printer), 0);
    CheckRadioButton(dialog, ID_SETUP_DEFAULT, ID_SETUP_SPECIFIC,
                     choice.printer == 0 ? ID_SETUP_DEFAULT : ID_SETUP_SPECIFIC);
    CheckRadioButton(dialog, ID_SETUP_PORTRAIT, ID_SETUP_LANDSCAPE,
                     choice.setup.landscape ? ID_SETUP_LANDSCAPE : ID_SETUP_PORTRAIT);
    for (printers::Paper paper : papers)
        SendDlgItemMessage(dialog, ID_SETUP_PAPER, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(printers::paper_label(paper)));
    SendDlgItemMessage(dialog, ID_SETUP_PAPER, LB_SETCURSEL, choice.setup.paper == printers::Paper::a4 ? 1 : 0, 0);
}

void accept(HWND dialog, PrinterChoice& choice) {
    LRESULT picked = SendDlgItemMessage(dialog, ID_SETUP_PRINTERS, LB_GETCURSEL, 0, 0);
    if (IsDlgButtonChecked(dialog, ID_SETUP_DEFAULT) || picked < 0 ||
        static_cast<size_t>(picked) >= choice.printers.size())
        choice.printer = 0;
    else
        choice.printer = static_cast<size_t>(picked);
    choice.setup.landscape = IsDlgButtonChecked(dialog, ID_SETUP_LANDSCAPE) != 0;
    LRESULT paper = SendDlgItemMessage(dialog, ID_SETUP_PAPER, LB_GETCURSEL, 0, 0);
    if (paper >= 0 && paper < static_cast<LRESULT>(sizeof papers / sizeof papers[0])) choice.setup.paper = papers[paper];
}

BOOL setup_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        auto* choice = reinterpret_cast<PrinterChoice*>(lparam);
        dialogs().entry(dialog) = choice;
        init_dialog(dialog, *choice);
        return TRUE;
    }
    PrinterChoice** choice = dialogs().for_command(dialog, message);
    if (!choice) return FALSE;
    switch (wparam) {
    case IDOK:
        accept(dialog, **choice);
        EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case ID_SETUP_PRINTERS:
        // Picking from the list means a specific printer.
        if (HIWORD(lparam) == LBN_SELCHANGE || HIWORD(lparam) == LBN_DBLCLK)
            CheckRadioButton(dialog, ID_SETUP_DEFAULT, ID_SETUP_SPECIFIC, ID_SETUP_SPECIFIC);
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

int run_setup_dialog(HWND owner, PrinterChoice& choice) {
    if (choice.printers.empty()) return -1;
    int result = run_dialog_template(PRNSETUPDLGORD, owner, setup_proc, reinterpret_cast<LPARAM>(&choice));
    dialogs().sweep([&choice](PrinterChoice* entered) { return entered == &choice; });
    return result;
}

}  // namespace commdlg
