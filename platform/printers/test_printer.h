// A recording printer for tests: installed, it is the Print dialog's
// default printer. It can be a whole-page device or a banding device (N
// bands a page, portrait or landscape), records every escape and every
// TextOut with its page and band, can make one escape fail, and calls a
// test's hook while a page spools, before the abort procedure runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace printers {

struct TestPrinterOptions {
    bool banding = false;
    int bands_per_page = 3;
    bool landscape = false;   // the device's own orientation; DEVMODE decides what PrintDlg reports
    int page_width = 2400;    // device units (HORZRES)
    int page_height = 3168;   // device units (VERTRES)
    int escape_to_fail = 0;   // NEWFRAME, NEXTBAND, STARTDOC, ... or 0 for none
    int fail_on_call = 1;     // which call of that escape fails (1 = the first)
    int fail_result = -1;     // the escape's result when it fails (0 or an SP_ code)
    std::function<void()> on_spool;  // runs inside NEWFRAME and NEXTBAND
};

struct TextRecord {
    int page;  // from 1
    int band;  // from 1; 0 on a whole-page device
    int x;
    int y;
    std::string text;
};

struct EscapeRecord {
    int escape;
    int result;
};

void install_test_printer(const TestPrinterOptions& options);
void remove_test_printer();
bool test_printer_installed();
const TestPrinterOptions& test_printer_options();
const std::vector<TextRecord>& test_printer_text();
const std::vector<EscapeRecord>& test_printer_escapes();
void clear_test_printer_records();

}  // namespace printers
