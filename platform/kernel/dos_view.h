// The DOS view of the Linux file system: drive C: is the Linux root, its
// current directory is the process's, and DOS paths are parsed relative to
// it and resolved to Linux paths component by component.
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/dos_path.h"

namespace dos {

class DosView {
public:
    static DosView& instance();

    // The drive letters there are, upper case: only "C".
    std::string drives() const { return "C"; }
    bool is_drive(char letter) const;
    char current_drive() const { return 'C'; }
    // The Linux directory a drive's root stands for.
    std::string linux_root(char drive) const;

    // The current directory of a drive in DOS form, with Linux names.
    // C: follows the process's working directory, so what the program
    // changes is what the rest of the process sees.
    DosError current_directory(char drive, DosPath& out) const;

    // What the last component of a parsed name is: a file name (it must be
    // there and be a name) or one more directory (a trailing '\' is fine).
    enum class Last { file, directory };
    // Whose text it is: a name a user typed (or a program took from the
    // user), or a path in the view's own form (what OpenFile gave back in
    // szPathName), whose components are all 8.3 names.
    enum class Text { typed, dos_names };
    // Parses an OEM name: an optional drive, '\' or '/' separators, '.' and
    // '..' components; relative names start at the drive's current
    // directory, and '..' never goes above the drive's root. A typed
    // component that is the exact Linux name of an entry stands for that
    // entry, under its 8.3 name; else an 8.3 name or alias means its entry;
    // else a name that matches one entry without regard to case means that
    // one. A component that matches several twins that way, none exactly,
    // is refused. Names that are nothing of that are cut as DOS cuts them.
    DosError parse(std::string_view oem, Last last, DosPath& out, Text text = Text::typed) const;

    // The Linux path of a directory path, every component looked up.
    DosError resolve_directory(const DosPath& dir, std::string& linux_path) const;
    // Makes a directory the current directory of its drive (and the drive
    // the current drive).
    DosError change_directory(const DosPath& dir);

private:
    // The entry a typed component names in the directory parsed so far,
    // exactly or (`ignoring_case`) as the one entry that matches: its 8.3
    // and Linux names into `found`.
    bool typed_entry(const DosPath& dir, std::string_view piece, bool ignoring_case, bool& ambiguous,
                     DosComponent& found) const;
};

}  // namespace dos
