// The libraries that only printing needs come when printing needs them,
// not when the program starts: libcups with the first printer list, cairo
// with the first document. A run to the first frame leaves both unmapped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/winmain.h"
#include "platform/printers/pdf_document.h"
#include "platform/printers/printer_list.h"
#include "platform/test_driver.h"
#include "platform/win16.h"

namespace {

bool mapped(const char* library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

// Runs in a process of its own: exits 0, or 1 with the reason on stderr.
[[noreturn]] void start_then_list_printers() {
    auto fail = [](const char* why) {
        std::fprintf(stderr, "%s\n", why);
        std::_Exit(1);
    };
    if (mapped("/libcups.so")) fail("libcups is mapped before the program starts: it is linked in");
    if (mapped("/libcairo.so")) fail("cairo is mapped before the program starts: it is linked in");
    test_driver::reset();
    test_driver::when_idle([] { SendMessage(test_driver::find_top_level("Pellix example"), WM_CLOSE, 0, 0); });
    static char no_arguments[] = "";
    WinMain(1, 0, no_arguments, SW_SHOWNORMAL);
    if (mapped("/libcups.so")) fail("libcups was loaded by the start-up");
    if (mapped("/libcairo.so")) fail("cairo was loaded by the start-up");

    // A scheduler named but not there: the list still asks libcups, and
    // holds the fixed printers alone.
    std::string socket = ::testing::TempDir() + "no-such-cups.sock";
    ::setenv("CUPS_SERVER", socket.c_str(), 1);
    auto printers = printers::installed_printers();
    if (!mapped("/libcups.so")) fail("listing the printers did not load libcups");
    if (printers.empty() || printers.back().device != "PDF file") fail("the PDF printer is not listed last");

    std::string path = ::testing::TempDir() + "library-loading.pdf";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) fail("no temporary file for the document");
    printers::PdfDocument document;
    if (!document.open(file, printers::PageSetup{}, "Loading")) fail("the document did not open");
    if (!mapped("/libcairo.so")) fail("opening a document did not load cairo");
    document.abandon();
    std::remove(path.c_str());
    std::_Exit(0);
}

TEST(PrintingLibraries, LibcupsAndCairoComeWhenPrintingNeedsThemNotAtStartUp) {
    // A fresh process, whatever earlier tests in this one loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(start_then_list_printers(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
