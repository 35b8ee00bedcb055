// The printers the Print dialog lists and CreateDC opens, the default
// first: the test printer when a test installed it, else the desktop's
// default CUPS destination when it has one, else "PDF file"; then the
// others, "PDF file" before the CUPS destinations. Each has a driver,
// device and port name as DEVNAMES carries them, and a default DEVMODE.
#pragma once

#include <string>
#include <vector>

#include "platform/printers/page_setup.h"
#include "platform/win16/gdi.h"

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

struct PrinterListing {
    std::vector<PrinterInfo> printers;
    // The CUPS scheduler did not answer in time: its printers are missing.
    bool spooler_silent = false;
};

PrinterListing list_printers();
std::vector<PrinterInfo> installed_printers();

// The index in `list` of the printer that a name from DEVNAMES or from a
// DEVMODE names, without regard to case; -1 when none does. A DEVMODE
// holds 31 characters of a longer name: such a cut name finds the printer
// whose DEVMODE was last made under it in this run, else the only printer
// whose name starts with it.
int find_device_name(const std::vector<PrinterInfo>& list, const std::string& name);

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
