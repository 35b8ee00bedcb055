// Reading a Linux directory into DOS entries: own 8.3 names where they are
// unambiguous, aliases for the rest, names that stay with their entries,
// and the cache that spares re-reading a directory that has not changed.
#include "platform/kernel/dos_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "platform/codepages/oem.h"
#include "platform/kernel/dos_long_paths.h"
#include "platform/kernel/dos_names.h"

namespace dos {
namespace {

EntryKind kind_of(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return EntryKind::directory;
    if (S_ISREG(st.st_mode)) return EntryKind::file;
    return EntryKind::other;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

bool has_upper(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string join(const std::string& dir, std::string_view name) {
    std::string path = dir;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

bool is_lower_short_name(std::string_view name) { return is_short_name(name) && !has_upper(name); }

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool same_stamp(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && same_time(a.st_ctim, b.st_ctim) &&
           same_time(a.st_mtim, b.st_mtim);
}

// File times are taken from a clock that moves in ticks of a few
// milliseconds: a change within the tick of a read would leave the times
// as they were. A directory changed less than this before it was read is
// read again next time.
constexpr long k_tick_ns = 50'000'000;

bool changed_just_before(const struct stat& st, const timespec& read_at) {
    auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    long long latest = std::max(ns(st.st_ctim), ns(st.st_mtim));
    return latest + k_tick_ns >= ns(read_at);
}

}  // namespace

bool is_read_only(const struct stat& st) { return (st.st_mode & 0222) == 0; }

bool DosDirectory::read(const std::string& linux_path, const std::function<bool(const DosEntry&)>& wants_attributes) {
    int fd = open_directory(linux_path);
    DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
    if (!dir) {
        if (fd >= 0) close(fd);
        m_entries.clear();
        m_by_dos.reset(0);
        m_by_name.reset(0);
        return false;
    }
    // The names of the last read go back to the entries that are still there.
    std::vector<DosEntry> previous;
    previous.swap(m_entries);
    NameIndex previous_by_name;
    previous_by_name.swap(m_by_name);
    m_entries.reserve(previous.size());
    while (dirent* d = readdir(dir)) {
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        DosEntry& entry = m_entries.emplace_back();
        entry.name = name;
        entry.hidden = name[0] == '.';
        if (d->d_type == DT_DIR) {
            entry.kind = EntryKind::directory;
        } else if (d->d_type == DT_REG) {
            entry.kind = EntryKind::file;
        } else if (d->d_type == DT_UNKNOWN || d->d_type == DT_LNK) {
            struct stat st;
            // A link that leads nowhere stays `other`.
            if (fstatat(fd, name, &st, 0) == 0) entry.kind = kind_of(st);
        }
    }
    closedir(dir);
    assign_short_names(previous, previous_by_name);
    if (wants_attributes) read_attributes(linux_path, wants_attributes);
    return true;
}

void DosDirectory::read_attributes(const std::string& linux_path, const std::function<bool(const DosEntry&)>& wants) {
    int fd = open_directory(linux_path);
    if (fd < 0) return;
    for (DosEntry& e : m_entries) {
        if (e.kind != EntryKind::file || !wants(e)) continue;
        struct stat st;
        e.read_only = fstatat(fd, e.name.c_str(), &st, 0) == 0 && is_read_only(st);
    }
    close(fd);
}

// Names given before go back to their entries first. Then own names: each
// free 8.3 name to one entry, the all-lower-case one first (what the view
// creates), then the others in byte order. Every other entry, in byte
// order, tries its alias level by level: where names share an alias, the
// first of them keeps it and the others go on to the next level.
void DosDirectory::assign_short_names(const std::vector<DosEntry>& previous, const NameIndex& previous_by_name) {
    const size_t n = m_entries.size();
    m_by_dos.reset(n);
    m_by_name.reset(n);
    auto dos_of = [this](size_t i) -> std::string_view { return m_entries[i].dos_name; };
    auto name_of = [this](size_t i) -> std::string_view { return m_entries[i].name; };
    auto previous_name_of = [&previous](size_t i) -> std::string_view { return previous[i].name; };
    auto give = [&](size_t i, std::string dos_name) {
        if (!m_by_dos.insert(dos_name, static_cast<uint32_t>(i), dos_of)) return false;
        m_entries[i].dos_name = std::move(dos_name);
        return true;
    };
    std::vector<size_t> unnamed;
    for (size_t i = 0; i < n; ++i) {
        m_by_name.insert(m_entries[i].name, static_cast<uint32_t>(i), name_of);
        long before = previous_by_name.find(m_entries[i].name, previous_name_of);
        if (before < 0 || !give(i, previous[static_cast<size_t>(before)].dos_name)) unnamed.push_back(i);
    }
    auto order = [this](size_t a, size_t b) { return m_entries[a].name < m_entries[b].name; };

    std::vector<size_t> mixed_case, pending;
    for (size_t i : unnamed) {
        const std::string& name = m_entries[i].name;
        if (!is_short_name(name)) pending.push_back(i);
        else if (has_upper(name)) mixed_case.push_back(i);
        else if (!give(i, upper_ascii(name))) pending.push_back(i);
    }
    std::sort(mixed_case.begin(), mixed_case.end(), order);
    for (size_t i : mixed_case)
        if (!give(i, upper_ascii(m_entries[i].name))) pending.push_back(i);

    std::sort(pending.begin(), pending.end(), order);
    for (int level = 0; !pending.empty(); ++level) {
        std::vector<size_t> next;
        for (size_t i : pending)
            if (!give(i, make_alias(m_entries[i].name, level))) next.push_back(i);
        pending.swap(next);
    }
}

const DosEntry* DosDirectory::find(std::string_view dos_component) const {
    long i = m_by_dos.find(dos_component, [this](size_t k) -> std::string_view { return m_entries[k].dos_name; });
    return i < 0 ? nullptr : &m_entries[static_cast<size_t>(i)];
}

const DosEntry* DosDirectory::find_linux(std::string_view linux_name) const {
    long i = m_by_name.find(linux_name, [this](size_t k) -> std::string_view { return m_entries[k].name; });
    return i < 0 ? nullptr : &m_entries[static_cast<size_t>(i)];
}

const DosEntry* DosDirectory::find_typed(std::string_view linux_name, bool* ambiguous) const {
    if (ambiguous) *ambiguous = false;
    if (const DosEntry* e = find_linux(linux_name)) return e;
    const DosEntry* found = nullptr;
    for (const DosEntry& e : m_entries) {
        if (!equal_ignoring_case(e.name, linux_name)) continue;
        if (found) {
            if (ambiguous) *ambiguous = true;
            return nullptr;
        }
        found = &e;
    }
    return found;
}

// A lower-case 8.3 name always has its own name in a directory read
// afresh, so a directory not read yet need not be read for it.
bool DosDirectory::lookup(const std::string& linux_dir, std::string_view dos_component, std::string& linux_name) {
    DirectoryCache& cache = DirectoryCache::instance();
    if (!cache.knows(linux_dir)) {
        std::string lower = lower_ascii(codepages::oem_to_utf8(dos_component));
        struct stat st;
        if (is_lower_short_name(lower) && lstat_any(join(linux_dir, lower), st) == 0) {
            linux_name = lower;
            return true;
        }
    }
    DosDirectory* dir = cache.get(linux_dir);
    if (!dir) {
        // A directory that may be passed through but not read: only names
        // as they stand can be found in it.
        struct stat st;
        for (std::string name : {codepages::oem_to_utf8(dos_component), lower_ascii(codepages::oem_to_utf8(dos_component))}) {
            if (lstat_any(join(linux_dir, name), st) == 0) {
                linux_name = name;
                return true;
            }
        }
        return false;
    }
    const DosEntry* e = dir->find(dos_component);
    if (!e) return false;
    linux_name = e->name;
    return true;
}

std::string DosDirectory::short_name_in(const std::string& linux_dir, std::string_view linux_name) {
    DirectoryCache& cache = DirectoryCache::instance();
    if (is_lower_short_name(linux_name) && !cache.knows(linux_dir)) return upper_ascii(linux_name);
    if (DosDirectory* dir = cache.get(linux_dir))
        if (const DosEntry* e = dir->find_linux(linux_name)) return e->dos_name;
    return is_short_name(linux_name) ? upper_ascii(linux_name) : make_alias(linux_name, 0);
}

DirectoryCache& DirectoryCache::instance() {
    static DirectoryCache cache;
    return cache;
}

DosDirectory* DirectoryCache::get(const std::string& linux_path) {
    struct stat before;
    if (stat_any(linux_path, before) != 0 || !S_ISDIR(before.st_mode)) {
        m_directories.erase(linux_path);
        return nullptr;
    }
    Cached& c = m_directories[linux_path];
    if (c.settled && same_stamp(c.stamp, before)) return &c.directory;
    timespec read_at{};
    clock_gettime(CLOCK_REALTIME, &read_at);
    // Another directory at this path (removed and made again) starts afresh.
    if (c.stamp.st_ino != before.st_ino || c.stamp.st_dev != before.st_dev) c.directory = DosDirectory();
    if (!c.directory.read(linux_path)) {
        m_directories.erase(linux_path);
        return nullptr;
    }
    c.stamp = before;
    c.settled = !changed_just_before(before, read_at);
    return &c.directory;
}

}  // namespace dos
