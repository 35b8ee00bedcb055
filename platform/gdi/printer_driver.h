// The printer driver as GDI sees it. CreateDC is GDI's, but GDI knows no
// printer: the printers module installs the driver that finds the printer a
// name gives and opens its DC, as Windows loads a printer's driver for it.
#pragma once

#include "platform/win16/gdi.h"

namespace gdi {

// Opens the DC of the printer that `driver` and `device` name, printing to
// `output` with `mode` (null for the printer's defaults); 0 when there is
// no such printer or it cannot print.
using PrinterDriver = HDC (*)(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* mode);

// Until one is installed CreateDC opens nothing.
void install_printer_driver(PrinterDriver driver);

}  // namespace gdi
