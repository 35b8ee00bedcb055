// The Options dialog behind Print Setup: the settings a printer of this
// system has of its own. The printers render every page at one resolution
// to PDF, so what can be chosen is the number of copies; the dialog also
// says at what resolution and to where the pages go.
#include <algorithm>
#include <string>

#include "platform/commdlg/commdlg_ids.h"
#include "platform/commdlg/common_dialog.h"
#include "platform/commdlg/print_dlg_state.h"
#include "platform/win16/user.h"

namespace commdlg {
namespace {

constexpr int max_copies = 999;

DialogTable<PrinterChoice*>& dialogs() {
    static DialogTable<PrinterChoice*> table;
    return table;
}

std::string output_line(const printers::PrinterInfo& printer) {
    switch (printer.kind) {
    case printers::PrinterKind::pdf: return "Pages go to a PDF file, named as printing starts.";
    case printers::PrinterKind::cups: return "Pages go to the print queue " + printer.device + ".";
    case printers::PrinterKind::test: break;
    }
    return "Pages are kept for the test that asked for them.";
}

void init_dialog(HWND dialog, const PrinterChoice& choice) {
    std::string name = "Printer: " + printer_name_line(choice.chosen());
    SetDlgItemText(dialog, ID_OPTIONS_PRINTER, name.c_str());
    SetDlgItemInt(dialog, ID_OPTIONS_COPIES, static_cast<UINT>(std::clamp(choice.setup.copies, 1, max_copies)), FALSE);
    SendDlgItemMessage(dialog, ID_OPTIONS_COPIES, EM_LIMITTEXT, 3, 0);
    std::string resolution = "Resolution: " + std::to_string(printers::device_dpi) + " dots per inch";
    SetDlgItemText(dialog, ID_OPTIONS_RESOLUTION, resolution.c_str());
    SetDlgItemText(dialog, ID_OPTIONS_OUTPUT, output_line(choice.chosen()).c_str());
}

BOOL options_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        auto* choice = reinterpret_cast<PrinterChoice*>(lparam);
        dialogs().entry(dialog) = choice;
        init_dialog(dialog, *choice);
        return TRUE;
    }
    PrinterChoice** choice = dialogs().for_command(dialog, message);
    if (!choice) return FALSE;
    switch (wparam) {
    case IDOK: {
        BOOL ok = FALSE;
        UINT copies = GetDlgItemInt(dialog, ID_OPTIONS_COPIES, &ok, FALSE);
        if (!ok || copies < 1 || copies > max_copies) {
            // A count the printer cannot take: the field to correct, selected.
            MessageBeep(0);
            HWND edit = GetDlgItem(dialog, ID_OPTIONS_COPIES);
            SetFocus(edit);
            SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, -1));
            return TRUE;
        }
        (*choice)->setup.copies = static_cast<int>(copies);
        EndDialog(dialog, 1);
        return TRUE;
    }
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

int run_options_dialog(HWND owner, PrinterChoice& choice) {
    if (choice.printers.empty()) return -1;
    int result = run_dialog_template(PRNOPTIONSDLGORD, owner, options_proc, reinterpret_cast<LPARAM>(&choice));
    dialogs().sweep([&choice](PrinterChoice* entered) { return entered == &choice; });
    return result;
}

}  // namespace commdlg
