// A DOS path in the view's canonical form: a drive and the upper-case 8.3
// components below its root, each with its Linux name once that is known.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dos {

// The DOS error codes OpenFile reports in OFSTRUCT.nErrCode.
enum class DosError : uint16_t {
    none = 0,
    file_not_found = 0x02,
    path_not_found = 0x03,
    too_many_open_files = 0x04,
    access_denied = 0x05,
    invalid_access = 0x0C,
    invalid_drive = 0x0F,
    general_failure = 0x1F,
};

// The error a failed Linux call stands for.
DosError error_from_errno(int error, DosError otherwise = DosError::general_failure);

struct DosComponent {
    std::string dos;         // upper-case OEM, as the program sees it
    std::string linux_name;  // empty until resolved
};

struct DosPath {
    char drive = 'C';
    std::vector<DosComponent> components;

    bool is_root() const { return components.empty(); }
    // "C:\DIR\NAME.EXT", or "C:\" for the root.
    std::string text() const;
    // The path without its last component.
    DosPath parent() const;
};

}  // namespace dos
