// The printers as GDI's printer driver: what the program's start (and the
// test driver's reset) installs so that CreateDC opens the printers listed.
#pragma once

namespace printers {

void install_driver();

}  // namespace printers
