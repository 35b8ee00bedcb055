// The printers the Print dialog lists and CreateDC opens: the test printer
// first (and the default) when a test installed it, then "PDF file", then
// one printer per CUPS destination. Each has a driver, device and port name
// as DEVNAMES carries them, and a default DEVMODE.
#pragma once

#include <string>
#include <vector>

#include "platform/printers/page_setup.h"
#include "platform/win16.h"

namespace printers {

enum class PrinterKind : uint8_t { test, pdf, cups };

struct PrinterInfo {
    PrinterKind kind = PrinterKind::pdf;
    std::string driver;
    std::string device;
    std::string port;
    PageSetup defaults;
    UINT driver_extra = 0;  // DEVMODE bytes after the 68-byte fixed part
};

std::vector<PrinterInfo> installed_printers();

// The printer of that device name (and driver, when not null), without
// regard to case; false when there is none.
bool find_printer(const char* driver, const char* device, PrinterInfo& out);

// The printer's default DEVMODE (the fixed part) with `setup` in it.
DEVMODE make_devmode(const PrinterInfo& printer, const PageSetup& setup);
// The driver's bytes that follow the fixed part (driver_extra of them).
void fill_driver_extra(const PrinterInfo& printer, uint8_t* bytes);

// A printer DC; an output port of "FILE:" sends a CUPS printer's pages to a
// PDF file instead. 0 when the device cannot be made.
HDC create_printer_dc(const PrinterInfo& printer, const char* port, const DEVMODE* mode);

}  // namespace printers
