// The global memory blocks that PrintDlg exchanges with its caller: the
// DEVMODE (fixed part and driver bytes) and DEVNAMES (header and the
// driver, device and port strings).
#pragma once

#include "platform/commdlg/print_dlg_state.h"
#include "platform/win16/commdlg.h"

namespace commdlg {

// Reads the caller's blocks, when there are any, into `choice`: DEVNAMES
// names the printer, else the DEVMODE's device name does; the DEVMODE's
// settings apply when it is that printer's. Returns 0 or the
// CommDlgExtendedError code of a block that cannot be locked.
DWORD read_blocks(const PRINTDLG& pd, PrinterChoice& choice);

// Writes the choice into the caller's blocks, reusing each one that is
// large enough and replacing the others (GMEM_MOVEABLE). Returns 0 or the
// error code.
DWORD write_devmode(HGLOBAL& block, const printers::PrinterInfo& printer, const printers::PageSetup& setup);
DWORD write_devnames(HGLOBAL& block, const printers::PrinterInfo& printer, const char* port, bool is_default);

}  // namespace commdlg
