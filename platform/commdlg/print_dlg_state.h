// What the Print and Print Setup dialogs work on while PrintDlg runs: the
// printers to choose from, the chosen one and its page setup, and the
// Print dialog's range and copies.
#pragma once

#include <string>
#include <vector>

#include "platform/printers/page_setup.h"
#include "platform/printers/printer_list.h"
#include "platform/win16/commdlg.h"

namespace commdlg {

struct PrinterChoice {
    std::vector<printers::PrinterInfo> printers;
    size_t printer = 0;  // index into printers; 0 is the default printer
    printers::PageSetup setup;

    const printers::PrinterInfo& chosen() const { return printers[printer]; }
};

struct PrintRun {
    PRINTDLG* request = nullptr;
    PrinterChoice choice;
    // The Print dialog's answers, valid after OK.
    DWORD range = PD_ALLPAGES;  // PD_ALLPAGES, PD_SELECTION or PD_PAGENUMS
    WORD from_page = 0, to_page = 0;
    int copies = 1;
    bool print_to_file = false;
    bool collate = false;
};

// "<device> on <port>", as both dialogs name a printer.
std::string printer_name_line(const printers::PrinterInfo& printer);

// The dialogs, modal over `owner`: 1 for OK (the run or choice then holds
// the user's settings), 0 for Cancel, -1 when the dialog cannot be made.
int run_print_dialog(HWND owner, PrintRun& run);
int run_setup_dialog(HWND owner, PrinterChoice& choice);
// The chosen printer's own settings (copies), behind Print Setup's Options.
int run_options_dialog(HWND owner, PrinterChoice& choice);

}  // namespace commdlg
