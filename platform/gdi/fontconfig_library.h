// fontconfig, loaded the first time a face is not where Debian's packages
// put it (or a test asks fontconfig itself): a program that finds its faces
// in the font folders never maps it, nor the XML parser it brings.
#pragma once

#include <fontconfig/fontconfig.h>

namespace gdi {

#define PELLIX_FONTCONFIG_CALLS(F)                                                                                  \
    F(FcInit) F(FcFini) F(FcPatternCreate) F(FcPatternDestroy) F(FcPatternAddString) F(FcPatternAddInteger)         \
    F(FcPatternAddBool) F(FcConfigSubstitute) F(FcDefaultSubstitute) F(FcFontMatch) F(FcPatternGetString)          \
    F(FcPatternGetInteger)

struct Fontconfig {
#define PELLIX_FONTCONFIG_FIELD(name) decltype(&::name) name = nullptr;
    PELLIX_FONTCONFIG_CALLS(PELLIX_FONTCONFIG_FIELD)
#undef PELLIX_FONTCONFIG_FIELD
};

// Loaded and initialised on the first call, given back at exit (so that
// leak checkers see only the program's own allocations); null when the
// library or its configuration cannot be had.
const Fontconfig* fontconfig();

}  // namespace gdi
