// Making the test printer's device for a DC (the printer list's side of
// platform/printers/test_printer.h).
#pragma once

#include <memory>

#include "platform/gdi/dc.h"
#include "platform/printers/page_setup.h"

namespace printers {

// A device with the options installed now; its bands follow the page
// orientation of `setup`.
std::unique_ptr<gdi::Device> make_test_printer_device(const PageSetup& setup);

}  // namespace printers
