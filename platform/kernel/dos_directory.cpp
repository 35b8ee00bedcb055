// Reading a Linux directory into DOS entries: own 8.3 names where they are
// unambiguous, aliases for the rest, with a fixed order for the rare alias
// that two names share.
#include "platform/kernel/dos_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/kernel/dos_charset.h"
#include "platform/kernel/dos_names.h"

namespace dos {
namespace {

struct Credentials {
    uid_t uid = geteuid();
    gid_t gid = getegid();
    std::vector<gid_t> groups;
    Credentials() {
        int n = getgroups(0, nullptr);
        if (n > 0) {
            groups.resize(static_cast<size_t>(n));
            n = getgroups(n, groups.data());
            groups.resize(n > 0 ? static_cast<size_t>(n) : 0);
        }
    }
    bool in_group(gid_t g) const { return g == gid || std::find(groups.begin(), groups.end(), g) != groups.end(); }
};

const Credentials& credentials() {
    static const Credentials c;
    return c;
}

EntryKind kind_of(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return EntryKind::directory;
    if (S_ISREG(st.st_mode)) return EntryKind::file;
    return EntryKind::other;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

std::string join(const std::string& dir, std::string_view name) {
    std::string path = dir;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

bool exists(const std::string& path) {
    struct stat st;
    return fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool by_name(const std::vector<DosEntry>& entries, size_t a, size_t b) { return entries[a].name < entries[b].name; }

}  // namespace

bool is_read_only(const struct stat& st) {
    if ((st.st_mode & 0222) == 0) return true;
    const Credentials& me = credentials();
    if (me.uid == 0) return false;
    if (st.st_uid == me.uid) return (st.st_mode & S_IWUSR) == 0;
    if (me.in_group(st.st_gid)) return (st.st_mode & S_IWGRP) == 0;
    return (st.st_mode & S_IWOTH) == 0;
}

bool DosDirectory::read(const std::string& linux_path, const std::function<bool(const DosEntry&)>& wants_attributes) {
    m_entries.clear();
    DIR* dir = opendir(linux_path.c_str());
    if (!dir) return false;
    int fd = dirfd(dir);
    while (dirent* d = readdir(dir)) {
        std::string_view name = d->d_name;
        if (name == "." || name == "..") continue;
        DosEntry entry;
        entry.name = d->d_name;
        entry.hidden = name[0] == '.';
        if (d->d_type == DT_DIR) {
            entry.kind = EntryKind::directory;
        } else if (d->d_type == DT_REG) {
            entry.kind = EntryKind::file;
        } else if (d->d_type == DT_UNKNOWN || d->d_type == DT_LNK) {
            struct stat st;
            // A link that leads nowhere stays `other`.
            if (fstatat(fd, d->d_name, &st, 0) == 0) entry.kind = kind_of(st);
        }
        m_entries.push_back(std::move(entry));
    }
    assign_short_names();
    if (wants_attributes) {
        for (DosEntry& e : m_entries) {
            if (e.kind != EntryKind::file || !wants_attributes(e)) continue;
            struct stat st;
            if (fstatat(fd, e.name.c_str(), &st, 0) == 0) e.read_only = is_read_only(st);
        }
    }
    closedir(dir);
    return true;
}

// Own names go first and always keep their name. Every other entry tries
// its alias level by level; where names share an alias, the first of them
// in byte order keeps it and the others go on to the next level.
void DosDirectory::assign_short_names() {
    std::unordered_map<std::string, int> own_count;
    for (DosEntry& e : m_entries)
        if (is_short_name(e.name)) ++own_count[upper_ascii(e.name)];

    std::unordered_set<std::string> taken;
    std::vector<size_t> pending;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        DosEntry& e = m_entries[i];
        if (is_short_name(e.name)) {
            std::string own = upper_ascii(e.name);
            if (own_count[own] == 1) {
                e.dos_name = own;
                taken.insert(std::move(own));
                continue;
            }
        }
        pending.push_back(i);
    }
    auto order = [this](size_t a, size_t b) { return by_name(m_entries, a, b); };
    std::sort(pending.begin(), pending.end(), order);

    for (int level = 0; !pending.empty(); ++level) {
        std::map<std::string, std::vector<size_t>> by_alias;
        for (size_t i : pending) by_alias[make_alias(m_entries[i].name, level)].push_back(i);
        std::vector<size_t> next;
        for (auto& [alias, names] : by_alias) {
            size_t kept = 0;
            if (!taken.count(alias)) {
                m_entries[names[0]].dos_name = alias;
                taken.insert(alias);
                kept = 1;
            }
            next.insert(next.end(), names.begin() + static_cast<long>(kept), names.end());
        }
        std::sort(next.begin(), next.end(), order);
        pending.swap(next);
    }
}

const DosEntry* DosDirectory::find(std::string_view dos_component) const {
    std::string exact = oem_to_utf8(dos_component);
    std::string lower = lower_ascii(exact);
    const DosEntry* by_lower = nullptr;
    const DosEntry* by_case = nullptr;
    const DosEntry* by_alias = nullptr;
    for (const DosEntry& e : m_entries) {
        if (e.name == exact) return &e;
        if (e.name == lower) by_lower = &e;
        else if (equal_ignoring_case(e.name, exact) && (!by_case || e.name < by_case->name)) by_case = &e;
        if (e.dos_name == dos_component) by_alias = &e;
    }
    if (by_lower) return by_lower;
    if (by_case) return by_case;
    return by_alias;
}

const DosEntry* DosDirectory::find_linux(std::string_view linux_name) const {
    for (const DosEntry& e : m_entries)
        if (e.name == linux_name) return &e;
    return nullptr;
}

bool DosDirectory::lookup(const std::string& linux_dir, std::string_view dos_component, std::string& linux_name) {
    std::string exact = oem_to_utf8(dos_component);
    if (exists(join(linux_dir, exact))) {
        linux_name = exact;
        return true;
    }
    std::string lower = lower_ascii(exact);
    if (exists(join(linux_dir, lower))) {
        linux_name = lower;
        return true;
    }
    DosDirectory dir;
    if (!dir.read(linux_dir)) return false;
    const DosEntry* e = dir.find(dos_component);
    if (!e) return false;
    linux_name = e->name;
    return true;
}

std::string DosDirectory::short_name_in(const std::string& linux_dir, std::string_view linux_name) {
    DosDirectory dir;
    if (dir.read(linux_dir))
        if (const DosEntry* e = dir.find_linux(linux_name)) return e->dos_name;
    return is_short_name(linux_name) ? upper_ascii(linux_name) : make_alias(linux_name, 0);
}

}  // namespace dos
