// One Linux directory as DOS sees it: every entry with its 8.3 name, and
// the lookup of a DOS name component in it.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

enum class EntryKind : unsigned char { file, directory, other };

struct DosEntry {
    std::string name;      // the Linux name, UTF-8
    std::string dos_name;  // the 8.3 name the program sees, upper-case ASCII
    EntryKind kind = EntryKind::other;
    bool hidden = false;     // the Linux name starts with '.'
    bool read_only = false;  // only filled for the files read() is asked to stat
};

// DOS's read-only attribute of a file: no write permission bit at all (so
// that it holds for root too, as the attribute does on DOS), or none that
// lets this process write.
bool is_read_only(const struct stat& st);

class DosDirectory {
public:
    // Reads the entries of a Linux directory. The files that `wants_attributes`
    // picks (by 8.3 name, say) are also stat'ed for their read-only
    // attribute. False when the directory cannot be read.
    bool read(const std::string& linux_path,
              const std::function<bool(const DosEntry&)>& wants_attributes = nullptr);
    const std::vector<DosEntry>& entries() const { return m_entries; }

    // The entry a DOS name component (upper case, OEM) stands for: its
    // Linux name exactly, then in lower case (how the view creates names),
    // then any other Linux name equal to it without regard to case (the
    // first in byte order), then the entry whose 8.3 name it is.
    const DosEntry* find(std::string_view dos_component) const;
    const DosEntry* find_linux(std::string_view linux_name) const;

    // The same lookup straight on disk: tries the exact and lower-case
    // names with a stat before reading the whole directory. Gives the Linux
    // name, or false when there is no such entry.
    static bool lookup(const std::string& linux_dir, std::string_view dos_component, std::string& linux_name);

    // The 8.3 name a Linux name has in its directory, read from disk; when
    // the directory cannot be read, the name as it stands or its alias.
    static std::string short_name_in(const std::string& linux_dir, std::string_view linux_name);

private:
    void assign_short_names();

    std::vector<DosEntry> m_entries;
};

}  // namespace dos
