// Output file names for print jobs: the document name made safe for a
// file system.
#pragma once

#include <string>

namespace printers {

// Letters, digits, blanks, '-' and '_' of the ANSI name are kept (letters
// beyond ASCII as UTF-8), everything else becomes '_'; blanks at either
// end go, and an empty result is "Untitled".
std::string safe_document_name(const std::string& ansi_name);

}  // namespace printers
