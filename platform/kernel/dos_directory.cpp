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

// How far on from where the last entry was found its successor is looked
// for: past this many entries removed since the last read, names are
// found through an index instead.
constexpr size_t k_look_ahead = 4;
// Up to this many new entries are named without an index of the names.
constexpr size_t k_few_new_entries = 4;

bool changed_just_before(const struct stat& st, const timespec& read_at) {
    auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    long long latest = std::max(ns(st.st_ctim), ns(st.st_mtim));
    return latest + k_tick_ns >= ns(read_at);
}

}  // namespace

bool is_read_only(const struct stat& st) { return (st.st_mode & 0222) == 0; }

bool DosDirectory::read(const std::string& linux_path, const std::function<bool(const DosEntry&)>& wants_attributes) {
    m_by_dos_made = m_by_name_made = false;
    int fd = open_directory(linux_path);
    DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
    if (!dir) {
        if (fd >= 0) close(fd);
        m_entries.clear();
        m_spare.clear();
        return false;
    }
    // The entries of the last read keep their names: each is looked for at
    // the place after the last one found (or a few places on, past entries
    // removed since), and only what is not found there by name.
    // The entries go into the storage the read before last left (a big
    // vector freed and made anew would be fresh pages, each a fault, on
    // every read of a big directory).
    std::vector<DosEntry>& previous = m_spare;
    previous.swap(m_entries);
    m_entries.clear();
    std::vector<bool> found_again(previous.size());
    std::vector<uint32_t> not_found;
    m_entries.reserve(previous.size() + 16);
    size_t next = 0;
    while (dirent* d = readdir(dir)) {
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        const std::string_view name_view(name);
        size_t at = next;
        const size_t stop = std::min(previous.size(), next + k_look_ahead);
        while (at < stop && (found_again[at] || previous[at].name != name_view)) ++at;
        if (at < stop) {
            found_again[at] = true;
            m_entries.push_back(std::move(previous[at]));
            next = at + 1;
        } else {
            not_found.push_back(static_cast<uint32_t>(m_entries.size()));
            m_entries.emplace_back().name = name;
        }
        DosEntry& entry = m_entries.back();
        entry.hidden = name[0] == '.';
        entry.read_only = false;
        entry.kind = EntryKind::other;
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

    // Entries that moved in readdir's order are found by name.
    std::vector<uint32_t> unnamed;
    if (!not_found.empty()) {
        NameIndex previous_by_name;
        size_t left = 0;
        for (size_t i = 0; i < previous.size(); ++i) left += !found_again[i];
        if (left) {
            previous_by_name.reset(left);
            auto previous_name_of = [&previous](size_t i) -> std::string_view { return previous[i].name; };
            for (size_t i = 0; i < previous.size(); ++i)
                if (!found_again[i]) previous_by_name.insert(previous[i].name, static_cast<uint32_t>(i), previous_name_of);
            for (uint32_t i : not_found) {
                long before = previous_by_name.find(m_entries[i].name, previous_name_of);
                if (before >= 0) m_entries[i].dos_name = std::move(previous[static_cast<size_t>(before)].dos_name);
                else unnamed.push_back(i);
            }
        } else {
            unnamed = std::move(not_found);
        }
    }
    if (!unnamed.empty()) assign_short_names(unnamed);
    previous.clear();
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

// Own names first: each free 8.3 name to one entry, the all-lower-case one
// first (what the view creates), then the first of the others in byte
// order. Every other entry tries its alias level by level: where names
// share an alias, the first of them in byte order keeps it and the others
// go on to the next level. Each round gives each free name to the first of
// the entries that want it, which is what going through them in byte order
// gives, without sorting them.
//
// All-lower-case names never compete with each other, and an alias (it
// always holds a '~') can only meet a name with a '~': so the names kept
// to be checked against are the ones given before, the twins' own names
// and the names with a '~', and most entries are named without an index.
void DosDirectory::assign_short_names(const std::vector<uint32_t>& unnamed) {
    std::vector<uint32_t> lower, twins, pending;  // all-lower-case 8.3 names, other 8.3 names, the rest
    size_t with_tilde = 0;
    for (uint32_t i : unnamed) {
        const std::string& name = m_entries[i].name;
        if (!is_short_name(name)) pending.push_back(i);
        else if (has_upper(name)) twins.push_back(i);
        else lower.push_back(i), with_tilde += name.find('~') != std::string::npos;
    }

    // For a few new entries a look through the names costs less than an
    // index of the names given before.
    const bool few = unnamed.size() <= k_few_new_entries;
    auto dos_of = [this](size_t i) -> std::string_view { return m_entries[i].dos_name; };
    NameIndex kept;  // (not `few`) the names that later claims must not take
    if (!few) {
        const size_t given_before = m_entries.size() - unnamed.size();
        // Every name kept: those given before, and at most one for each new
        // entry but the all-lower-case ones that take their own name free
        // of '~' (only names given before can keep one from it).
        kept.reset(given_before + with_tilde + twins.size() + pending.size() + (given_before ? lower.size() : 0));
        if (given_before)
            for (size_t i = 0; i < m_entries.size(); ++i)
                if (!m_entries[i].dos_name.empty()) kept.insert(m_entries[i].dos_name, static_cast<uint32_t>(i), dos_of);
    }
    auto taken = [&](std::string_view name) {
        if (!few) return kept.find(name, dos_of) >= 0;
        for (const DosEntry& e : m_entries)
            if (e.dos_name == name) return true;
        return false;
    };
    auto give = [&](uint32_t entry, std::string name, bool keep) {
        m_entries[entry].dos_name = std::move(name);
        if (!few && keep) kept.insert(m_entries[entry].dos_name, entry, dos_of);
    };

    struct Claim {
        uint32_t entry;
        std::string name;
        bool beaten = false;  // a name that goes to another claim, or one taken
    };
    // Marks in each group of claims of one name all but the first in byte
    // order; `by_claim` then finds a name's first claim.
    auto first_claims = [this](std::vector<Claim>& claims, NameIndex& by_claim) {
        by_claim.reset(claims.size());
        auto claim_of = [&claims](size_t c) -> std::string_view { return claims[c].name; };
        std::vector<uint32_t> first(claims.size());
        for (size_t c = 0; c < claims.size(); ++c) {
            long at = by_claim.find(claims[c].name, claim_of);
            if (at < 0) {
                by_claim.insert(claims[c].name, static_cast<uint32_t>(c), claim_of);
                first[c] = static_cast<uint32_t>(c);
                continue;
            }
            uint32_t& best = first[static_cast<size_t>(at)];
            if (m_entries[claims[c].entry].name < m_entries[claims[best].entry].name) {
                claims[best].beaten = true;
                best = static_cast<uint32_t>(c);
            } else {
                claims[c].beaten = true;
            }
        }
    };

    // The twins' own names: the all-lower-case twin takes it first.
    std::vector<Claim> twin_claims;
    for (uint32_t i : twins) twin_claims.push_back({i, upper_ascii(m_entries[i].name)});
    NameIndex twin_index;
    first_claims(twin_claims, twin_index);
    auto twin_of = [&twin_claims](size_t c) -> std::string_view { return twin_claims[c].name; };
    for (uint32_t i : lower) {
        std::string name = upper_ascii(m_entries[i].name);
        if (taken(name)) {
            pending.push_back(i);
            continue;
        }
        // Kept where a twin or an alias could claim it: the twins then find it taken.
        const bool keep = (!twin_claims.empty() && twin_index.find(name, twin_of) >= 0) ||
                          name.find('~') != std::string::npos;
        give(i, std::move(name), keep);
    }
    for (Claim& c : twin_claims) {
        if (!c.beaten && !taken(c.name)) give(c.entry, std::move(c.name), true);
        else pending.push_back(c.entry);
    }

    // Aliases, level by level.
    std::vector<Claim> claims;
    for (int level = 0; !pending.empty(); ++level) {
        claims.clear();
        for (uint32_t i : pending) claims.push_back({i, make_alias(m_entries[i].name, level)});
        NameIndex by_claim;
        first_claims(claims, by_claim);
        pending.clear();
        std::vector<size_t> won;
        for (size_t c = 0; c < claims.size(); ++c) {
            if (!claims[c].beaten && !taken(claims[c].name)) won.push_back(c);
            else pending.push_back(claims[c].entry);
        }
        for (size_t c : won) give(claims[c].entry, std::move(claims[c].name), true);
    }
}

const NameIndex& DosDirectory::by_dos() const {
    if (!m_by_dos_made) {
        auto dos_of = [this](size_t i) -> std::string_view { return m_entries[i].dos_name; };
        m_by_dos.reset(m_entries.size());
        for (size_t i = 0; i < m_entries.size(); ++i) m_by_dos.insert(m_entries[i].dos_name, static_cast<uint32_t>(i), dos_of);
        m_by_dos_made = true;
    }
    return m_by_dos;
}

const NameIndex& DosDirectory::by_name() const {
    if (!m_by_name_made) {
        auto name_of = [this](size_t i) -> std::string_view { return m_entries[i].name; };
        m_by_name.reset(m_entries.size());
        for (size_t i = 0; i < m_entries.size(); ++i) m_by_name.insert(m_entries[i].name, static_cast<uint32_t>(i), name_of);
        m_by_name_made = true;
    }
    return m_by_name;
}

const DosEntry* DosDirectory::find(std::string_view dos_component) const {
    long i = by_dos().find(dos_component, [this](size_t k) -> std::string_view { return m_entries[k].dos_name; });
    return i < 0 ? nullptr : &m_entries[static_cast<size_t>(i)];
}

const DosEntry* DosDirectory::find_linux(std::string_view linux_name) const {
    long i = by_name().find(linux_name, [this](size_t k) -> std::string_view { return m_entries[k].name; });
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
