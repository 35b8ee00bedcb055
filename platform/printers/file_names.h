// Output file names for print jobs: the document name made safe for a
// file system, and a new file that never replaces an existing one.
#pragma once

#include <cstdio>
#include <string>

namespace printers {

// Letters, digits, blanks, '-' and '_' of the ANSI name are kept (letters
// beyond ASCII as UTF-8), everything else becomes '_'; blanks at either
// end go, and an empty result is "Untitled".
std::string safe_document_name(const std::string& ansi_name);

// Creates "<dir>/<stem><ext>", or "<stem> (2)<ext>", "(3)", ... when that
// exists, open for writing; null (and errno) when no name can be created.
FILE* create_new_file(const std::string& dir, const std::string& stem, const std::string& ext, std::string& path);

}  // namespace printers
