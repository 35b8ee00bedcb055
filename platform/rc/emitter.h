// Writes a compiled script as C++: static tables in the records of
// platform/kernel/resources.h and a Registrar that registers them.
#pragma once

#include <string>

#include "platform/rc/script.h"

namespace rc {

// The same script always gives the same text.
std::string emit_cpp(const Script& script, const std::string& script_name);

}  // namespace rc
