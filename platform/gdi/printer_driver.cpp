// CreateDC through the installed printer driver.
#include "platform/gdi/printer_driver.h"

#include "platform/kernel/journal.h"

namespace {
gdi::PrinterDriver g_driver = nullptr;
}  // namespace

void gdi::install_printer_driver(PrinterDriver driver) { g_driver = driver; }

// Printers only: the display has its DCs from GetDC and BeginPaint.
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data) {
    JOURNAL("CreateDC");
    return g_driver ? g_driver(driver, device, output, static_cast<const DEVMODE*>(init_data)) : 0;
}
