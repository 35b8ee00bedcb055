// One Linux directory as DOS sees it: every entry with its 8.3 name, and
// the lookup of a DOS name component or a typed Linux name in it.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace dos {

enum class EntryKind : unsigned char { file, directory, other };

struct DosEntry {
    std::string name;      // the Linux name, UTF-8
    std::string dos_name;  // the 8.3 name the program sees, upper-case ASCII
    EntryKind kind = EntryKind::other;
    bool hidden = false;     // the Linux name starts with '.'
    bool read_only = false;  // only filled for the files read_attributes() is asked about
};

// DOS's read-only attribute of a file: no write permission bit at all.
// Whether this user may write it is another question (may_write).
bool is_read_only(const struct stat& st);

// Entries indexed by one of their names, by open addressing: no nodes and
// no copies of the keys, so that a big directory costs per entry what a
// small one does. `key_of(i)` gives the key of entry i.
class NameIndex {
public:
    // Empties the index and makes room for `count` entries.
    void reset(size_t count) {
        size_t size = 16;
        while (size < 2 * count) size *= 2;
        m_slots.assign(size, 0);
    }
    template <typename KeyOf>
    long find(std::string_view key, KeyOf key_of) const {
        if (m_slots.empty()) return -1;
        for (size_t at = first_slot(key);; at = (at + 1) & (m_slots.size() - 1)) {
            uint32_t slot = m_slots[at];
            if (slot == 0) return -1;
            if (key_of(slot - 1) == key) return static_cast<long>(slot - 1);
        }
    }
    // Adds entry `i` under `key`; false, adding nothing, when the key is taken.
    template <typename KeyOf>
    bool insert(std::string_view key, uint32_t i, KeyOf key_of) {
        for (size_t at = first_slot(key);; at = (at + 1) & (m_slots.size() - 1)) {
            uint32_t slot = m_slots[at];
            if (slot == 0) {
                m_slots[at] = i + 1;
                return true;
            }
            if (key_of(slot - 1) == key) return false;
        }
    }
    void swap(NameIndex& other) { m_slots.swap(other.m_slots); }

private:
    size_t first_slot(std::string_view key) const { return std::hash<std::string_view>{}(key) & (m_slots.size() - 1); }
    std::vector<uint32_t> m_slots;  // entry + 1; 0 is a free slot
};

// Every entry has exactly one 8.3 name and every 8.3 name one entry. A name
// that already is one keeps it, upper-cased; of names that differ only in
// case, the all-lower-case one (what the view creates) keeps it, else the
// first in byte order, and the others get aliases. The names an object has
// given stay with their entries through later reads for as long as the
// entries are there, and a new entry never takes one of them: a fresh
// object gives the same names to the same directory every time.
//
// A read costs what readdir costs: the entries of the last read are found
// again in readdir's order (which a change leaves as it was, but for the
// entries made or removed), only new entries are named, and the indexes
// that lookups use are made when a lookup first needs them.
class DosDirectory {
public:
    // Reads the entries of a Linux directory; false when it cannot be read.
    // The files that `wants_attributes` picks also get their attributes.
    bool read(const std::string& linux_path,
              const std::function<bool(const DosEntry&)>& wants_attributes = nullptr);
    // Fills in the read-only attribute of the files `wants` picks.
    void read_attributes(const std::string& linux_path, const std::function<bool(const DosEntry&)>& wants);
    const std::vector<DosEntry>& entries() const { return m_entries; }

    // The entry an 8.3 name component (upper case, OEM) stands for.
    const DosEntry* find(std::string_view dos_component) const;
    const DosEntry* find_linux(std::string_view linux_name) const;
    // The entry a name typed as it is on Linux (UTF-8) means: that exact
    // name, else the one entry equal to it without regard to ASCII case.
    // Where several twins match that way and none exactly, none is taken
    // and `ambiguous` is set: which one the user meant cannot be told.
    const DosEntry* find_typed(std::string_view linux_name, bool* ambiguous = nullptr) const;

    // The same lookups through the view's cache of directories (DirectoryCache).
    static bool lookup(const std::string& linux_dir, std::string_view dos_component, std::string& linux_name);
    // The 8.3 name a Linux name has in its directory; when the directory
    // cannot be read, the name as it stands or its alias.
    static std::string short_name_in(const std::string& linux_dir, std::string_view linux_name);

private:
    // Names the entries `unnamed` lists, which have none yet.
    void assign_short_names(const std::vector<uint32_t>& unnamed);
    const NameIndex& by_dos() const;
    const NameIndex& by_name() const;

    std::vector<DosEntry> m_entries;
    std::vector<DosEntry> m_spare;  // empty: the storage the next read fills
    // Made on first use after each read (see by_dos and by_name).
    mutable NameIndex m_by_dos;   // entries by 8.3 name
    mutable NameIndex m_by_name;  // entries by Linux name
    mutable bool m_by_dos_made = false;
    mutable bool m_by_name_made = false;
};

// The directories the view has read, each re-read only when its change
// time or modification time moves (or moved so recently that a change in
// the same clock tick could hide behind it).
class DirectoryCache {
public:
    static DirectoryCache& instance();
    // The directory, read or re-read as needed; nullptr when it cannot be read.
    DosDirectory* get(const std::string& linux_path);
    // Whether the directory is cached at all, changed or not.
    bool knows(const std::string& linux_path) const { return m_directories.count(linux_path) != 0; }
    void clear() { m_directories.clear(); }

private:
    struct Cached {
        DosDirectory directory;
        struct stat stamp {};
        bool settled = false;  // read well after its last change
    };
    std::unordered_map<std::string, Cached> m_directories;
};

}  // namespace dos
