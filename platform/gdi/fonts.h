// Whether the fonts that GDI stands on are installed: program start-up
// asks once and reports the missing ones instead of showing blank text.
#pragma once

#include <string>

namespace gdi {

// True when DejaVu Sans, DejaVu Sans Bold and DejaVu Sans Mono are found;
// otherwise false with a one-line reason and the fix in `error`.
bool fonts_available(std::string& error);

}  // namespace gdi
