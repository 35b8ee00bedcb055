// PrintDlg and CommDlgExtendedError: the Print dialog (or Print Setup
// alone with PD_PRINTSETUP, or no dialog with PD_RETURNDEFAULT) over the
// installed printers, the DEVMODE and DEVNAMES blocks, and the printer DC.
#include <algorithm>

#include "platform/commdlg/commdlg_ids.h"
#include "platform/commdlg/dialog_blocks.h"
#include "platform/commdlg/print_dlg_state.h"
#include "platform/kernel/journal.h"
#include "platform/kernel/resources.h"
#include "platform/win16/user.h"

namespace commdlg {
namespace {

DWORD g_error = 0;

BOOL fail(DWORD error) {
    g_error = error;
    return FALSE;
}

// The printers of a scheduler that did not answer are missing from the
// dialog: the user is told why before it opens.
void say_spooler_silent(HWND owner, bool setup_only) {
    MessageBox(owner,
               "The print spooler (CUPS) does not answer, so its printers are not listed. "
               "The PDF file printer can be used.",
               setup_only ? "Print Setup" : "Print", MB_OK | MB_ICONEXCLAMATION);
}

bool has_template(int id) { return resources::find(resources::Type::dialog, MAKEINTRESOURCE(id)) != nullptr; }

// OK: the blocks, the flags and pages, and the DC when one was asked for.
BOOL finish(PRINTDLG& pd, const PrintRun& run, bool setup_only) {
    const printers::PrinterInfo& printer = run.choice.chosen();
    printers::PageSetup setup = run.choice.setup;
    if (!setup_only) {
        if (pd.Flags & PD_USEDEVMODECOPIES) {
            setup.copies = run.copies;
            pd.nCopies = 1;
        } else {
            setup.copies = 1;
            pd.nCopies = static_cast<WORD>(run.copies);
        }
        pd.Flags &= ~(PD_PAGENUMS | PD_SELECTION | PD_PRINTTOFILE | PD_COLLATE);
        pd.Flags |= run.range;
        if (run.print_to_file) pd.Flags |= PD_PRINTTOFILE;
        if (run.collate) pd.Flags |= PD_COLLATE;
        if (run.range == PD_PAGENUMS) {
            pd.nFromPage = run.from_page;
            pd.nToPage = run.to_page;
        }
    }
    const char* port = run.print_to_file ? "FILE:" : printer.port.c_str();
    if (DWORD error = write_devmode(pd.hDevMode, printer, setup)) return fail(error);
    if (DWORD error = write_devnames(pd.hDevNames, printer, port, run.choice.printer == 0)) return fail(error);
    if (pd.Flags & (PD_RETURNDC | PD_RETURNIC)) {
        DEVMODE dm = printers::make_devmode(printer, setup);
        pd.hDC = printers::create_printer_dc(printer, port, &dm);
        if (!pd.hDC) return fail(PDERR_CREATEICFAILURE);
    }
    return TRUE;
}

}  // namespace
}  // namespace commdlg

using namespace commdlg;

BOOL PrintDlg(PRINTDLG* pd) {
    JOURNAL("PrintDlg", pd ? static_cast<long>(pd->Flags) : 0L);
    g_error = 0;
    if (!pd) return fail(CDERR_INITIALIZATION);
    if (pd->lStructSize != sizeof(PRINTDLG)) return fail(CDERR_STRUCTSIZE);

    PrintRun run;
    run.request = pd;
    printers::PrinterListing listing = printers::list_printers();
    run.choice.printers = std::move(listing.printers);
    if (run.choice.printers.empty()) return fail(PDERR_NODEFAULTPRN);

    if (pd->Flags & PD_RETURNDEFAULT) {
        // The default printer's blocks without a dialog; the caller must
        // not hand any in.
        if (pd->hDevMode || pd->hDevNames) return fail(PDERR_RETDEFFAILURE);
        run.choice.setup = run.choice.chosen().defaults;
        return finish(*pd, run, true);
    }
    if (DWORD error = read_blocks(*pd, run.choice)) return fail(error);
    run.copies = std::max(1, static_cast<int>(run.choice.setup.copies));

    bool setup_only = (pd->Flags & PD_PRINTSETUP) != 0;
    if (!has_template(setup_only ? PRNSETUPDLGORD : PRINTDLGORD)) return fail(CDERR_FINDRESFAILURE);
    if (listing.spooler_silent) say_spooler_silent(pd->hwndOwner, setup_only);
    int result = setup_only ? run_setup_dialog(pd->hwndOwner, run.choice) : run_print_dialog(pd->hwndOwner, run);
    // The dialog is gone: the owner paints over where it was and is on the
    // screen before the caller goes on, which may be a job that reads no
    // message until its first page is out.
    if (pd->hwndOwner && IsWindow(pd->hwndOwner)) UpdateWindow(pd->hwndOwner);
    if (result < 0) return fail(CDERR_DIALOGFAILURE);
    if (result == 0) return FALSE;
    return finish(*pd, run, setup_only);
}

DWORD CommDlgExtendedError() { return g_error; }
