// Safe file names for printed documents.
#include "platform/printers/file_names.h"

#include "platform/codepages/ansi.h"
#include "platform/printers/pdf_document.h"

namespace printers {
namespace {

// Turns a document's ANSI title into a UTF-8 file name stem, replacing what is not a letter,
// digit, space, '-' or '_'. The limit counts input characters, not output bytes: 64 accented
// letters become 128 bytes.
constexpr size_t max_stem = 64;

bool is_ascii_alnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The letters of code page 1252 above 0x7F.
bool is_high_letter(unsigned char c) {
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the letters.
    switch (c) {
    case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB5: case 0xBA: return true;
    default: return c >= 0xC0 && c != 0xD7 && c != 0xF7;
    }
}

}  // namespace

// Dots and slashes become '_', so a/b.txt gives a_b_txt and cannot name another directory.
std::string safe_document_name(const std::string& ansi_name) {
    std::string out;
    size_t kept = 0;
    for (unsigned char c : ansi_name) {
        if (kept == max_stem) break;
        ++kept;
        if (is_ascii_alnum(c) || c == ' ' || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else if (is_high_letter(c)) {
            char byte = static_cast<char>(c);
            out += codepages::ansi_to_utf8(std::string_view(&byte, 1));
        } else {
            out += '_';
        }
    }
    // An empty or all-space name has nothing left to keep.
    size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return "Untitled";
    size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

}  // namespace printers
