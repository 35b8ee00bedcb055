// The list of printers, their DEVMODEs, and CreateDC for them.
#include "platform/printers/printer_list.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/gdi/printer_driver.h"
#include "platform/printers/printer_driver.h"
#include "platform/printers/cups_printers.h"
#include "platform/printers/pdf_device.h"
#include "platform/printers/test_printer.h"
#include "platform/printers/test_printer_device.h"

namespace printers {
namespace {

// The 4 driver bytes of the PDF and CUPS drivers: a mark and a version, so
// that a DEVMODE of another driver is recognised.
constexpr uint8_t driver_mark[4] = {'P', 'X', 'P', 1};

PrinterInfo test_printer_info() {
    PrinterInfo p;
    p.kind = PrinterKind::test;
    p.driver = "TESTPRN";
    p.device = "Test Printer";
    p.port = "TEST:";
    p.defaults.landscape = test_printer_options().landscape;
    // With no driver bytes announced, fill_driver_extra() writes nothing for this printer.
    p.driver_extra = 0;
    return p;
}

PrinterInfo pdf_printer_info() {
    PrinterInfo p;
    p.kind = PrinterKind::pdf;
    p.driver = "PDF";
    p.device = "PDF file";
    p.port = "FILE:";
    p.driver_extra = sizeof driver_mark;
    return p;
}

// Only `b` may be null, and null equals nothing; create_printer_dc() relies on this for a missing
// port.
bool same(const std::string& a, const char* b) { return b && strcasecmp(a.c_str(), b) == 0; }

// DEVMODE's device name: 31 characters and the terminator.
constexpr size_t cut_name_length = sizeof(DEVMODE{}.dmDeviceName) - 1;

// The printers whose names this run's DEVMODEs carried cut: the cut
// name, and the full name it stood for last.
std::vector<std::pair<std::string, std::string>>& handed_out() {
    static std::vector<std::pair<std::string, std::string>> names;
    return names;
}

void remember_cut_name(const std::string& cut, const std::string& full) {
    auto& names = handed_out();
    // Each cut name has one entry, compared without case, so a second long name with the same
    // first 31 characters replaces the first.
    for (auto& entry : names)
        if (same(entry.first, cut.c_str())) {
            entry = {cut, full};
            return;
        }
    names.emplace_back(cut, full);
}

// Windows names drivers by their file, with or without ".DRV".
bool same_driver(const std::string& driver, const char* name) {
    // A caller that names no driver accepts whichever one the device has.
    if (!name) return true;
    if (same(driver, name)) return true;
    size_t n = std::strlen(name);
    // For "CUPS.DRV" n is 8, so the driver must be 4 characters long and match "CUPS". Requiring n
    // > 4 keeps a bare ".DRV" from being taken for a suffix.
    return n > 4 && strcasecmp(name + n - 4, ".DRV") == 0 && driver.size() == n - 4 &&
           strncasecmp(driver.c_str(), name, n - 4) == 0;
}

}  // namespace

PrinterListing list_printers() {
    PrinterListing listing;
    std::vector<PrinterInfo>& list = listing.printers;
    bool test = test_printer_installed();
    if (test) list.push_back(test_printer_info());
    std::vector<PrinterInfo> queues;
    // With queues A and B, B the default and no test printer, the list becomes B, "PDF file", A.
    // With a test printer it is the test printer, "PDF file", A, B, since the list is no longer
    // empty when B comes up.
    for (const CupsDestination& d : cups_destinations(&listing.spooler_silent)) {
        PrinterInfo p;
        p.kind = PrinterKind::cups;
        p.driver = "CUPS";
        p.device = d.name;
        p.port = "CUPS:";
        p.defaults.paper = d.paper;
        p.driver_extra = sizeof driver_mark;
        // The desktop's default destination is the default printer,
        // unless a test installed its own.
        if (d.is_default && list.empty()) list.push_back(std::move(p));
        else queues.push_back(std::move(p));
    }
    list.push_back(pdf_printer_info());
    for (PrinterInfo& p : queues) list.push_back(std::move(p));
    return listing;
}

std::vector<PrinterInfo> installed_printers() { return list_printers().printers; }

int find_device_name(const std::vector<PrinterInfo>& list, const std::string& name) {
    // An exact match goes first, so a printer whose full name is 31 characters long is not
    // mistaken for a cut one.
    for (size_t i = 0; i < list.size(); ++i)
        if (same(list[i].device, name.c_str())) return static_cast<int>(i);
    // make_devmode() cuts only to exactly this length, so a name of another length that matched
    // nothing is simply unknown.
    if (name.size() != cut_name_length) return -1;
    // The remembered printer must still be in `list`; when its queue has gone, the search by
    // prefix below decides.
    for (const auto& [cut, full] : handed_out())
        if (same(cut, name.c_str()))
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].device == full) return static_cast<int>(i);
    int found = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].device.size() > name.size() && strncasecmp(list[i].device.c_str(), name.c_str(), name.size()) == 0) {
            // Two printers share the prefix, so the name is ambiguous and none is chosen rather
            // than a wrong one.
            if (found >= 0) return -1;
            found = static_cast<int>(i);
        }
    return found;
}

bool find_printer(const char* driver, const char* device, PrinterInfo& out) {
    if (!device) return false;
    // The fixed printers are found without asking the CUPS scheduler.
    std::vector<PrinterInfo> fixed;
    if (test_printer_installed()) fixed.push_back(test_printer_info());
    fixed.push_back(pdf_printer_info());
    // "PDF file" therefore opens without a wait even when the scheduler is silent. A name that
    // matches neither fixed printer, or matches with another driver, goes on to the full list.
    for (const PrinterInfo& p : fixed)
        if (same(p.device, device) && same_driver(p.driver, driver)) {
            out = p;
            return true;
        }
    std::vector<PrinterInfo> list = installed_printers();
    int index = find_device_name(list, device);
    if (index < 0 || !same_driver(list[static_cast<size_t>(index)].driver, driver)) return false;
    out = list[static_cast<size_t>(index)];
    return true;
}

DEVMODE make_devmode(const PrinterInfo& printer, const PageSetup& setup) {
    // Zeroed, and at most 31 characters are copied in, so the device name keeps its terminator.
    DEVMODE dm{};
    size_t n = std::min(printer.device.size(), cut_name_length);
    std::memcpy(dm.dmDeviceName, printer.device.data(), n);
    // Recorded so that find_device_name() can lead the cut name back to this printer when the
    // program returns the DEVMODE.
    if (n < printer.device.size()) remember_cut_name(printer.device.substr(0, n), printer.device);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmDriverVersion = 0x0100;
    dm.dmSize = sizeof(DEVMODE);
    // Only announces the extra bytes: the caller must reserve them after the fixed part and have
    // fill_driver_extra() write them.
    dm.dmDriverExtra = printer.driver_extra;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    dm.dmOrientation = setup.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    dm.dmPaperSize = paper_code(setup.paper);
    dm.dmScale = 100;
    dm.dmCopies = static_cast<int16_t>(setup.copies);
    dm.dmPrintQuality = device_dpi;
    dm.dmYResolution = device_dpi;
    dm.dmColor = printer.kind == PrinterKind::test ? 1 : 2;  // monochrome, colour
    dm.dmDuplex = 1;
    return dm;
}

void fill_driver_extra(const PrinterInfo& printer, uint8_t* bytes) {
    // `bytes` needs room for driver_extra bytes. The size check means the mark is written whole or
    // not at all.
    if (printer.driver_extra >= sizeof driver_mark) std::memcpy(bytes, driver_mark, sizeof driver_mark);
}

HDC create_printer_dc(const PrinterInfo& printer, const char* port, const DEVMODE* mode) {
    PageSetup setup = setup_from_devmode(mode, printer.defaults);
    std::unique_ptr<gdi::Device> device;
    switch (printer.kind) {
    case PrinterKind::test: device = make_test_printer_device(setup); break;
    case PrinterKind::pdf: device = make_pdf_file_device(setup); break;
    case PrinterKind::cups:
        // The port is compared without case, and a null port counts as the queue's own, so the
        // pages then go to CUPS.
        device = same(std::string("FILE:"), port) ? make_pdf_file_device(setup)
                                                   : make_cups_device(printer.device, setup);
        break;
    }
    // The DC takes over the device; a null device gives 0, which CreateDC's caller sees as
    // failure.
    return device ? gdi::create_device_dc(std::move(device)) : 0;
}

}  // namespace printers

namespace {

HDC open_printer_dc(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* mode) {
    printers::PrinterInfo printer;
    // An unknown printer gives 0, the same answer as a device that could not be made.
    if (!printers::find_printer(driver, device, printer)) return 0;
    return printers::create_printer_dc(printer, output, mode);
}

}  // namespace

void printers::install_driver() { gdi::install_printer_driver(open_printer_dc); }
