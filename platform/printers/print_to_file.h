// The Print To File dialog of Windows 3.1, which a job on the FILE: port
// shows when it starts (STARTDOC): the output file's name in an edit, with
// OK and Cancel. A name that exists is replaced only when the user says
// so, and only once the job is complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace printers {

// Where a job's output goes once the user has named the file.
struct OutputFile {
    FILE* file = nullptr;  // open for writing
    std::string target;    // the file the user named
    // What `file` writes: the target itself when it is new, else a hidden
    // file beside it that takes its place when the job is complete.
    std::string written;
};

enum class OutputAnswer : uint8_t { chosen, cancelled, failed };

// Asks for the output file of `document` (its ANSI name), offering a file
// in the current directory named after it that does not exist yet.
// `failed` when the dialog cannot be shown.
OutputAnswer ask_output_file(const std::string& document, OutputFile& out);

// Puts the complete output in place of the target; false (with errno)
// when it cannot, and the hidden file is then removed.
bool commit_output_file(const OutputFile& out);

// The name the dialog offers for `document` in `directory`.
std::string suggested_output_file(const std::string& directory, const std::string& document);

}  // namespace printers
