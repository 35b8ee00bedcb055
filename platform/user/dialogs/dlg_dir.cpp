// DlgDirList and DlgDirSelect: a dialog's list box filled from the DOS
// view with files, '[DIR]' entries, '[..]' and '[-c-]' drives, and the
// selected entry taken apart again into a name, 'dir\' or 'c:'.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepages/oem_ansi.h"
#include "platform/kernel/dos_directory.h"
#include "platform/kernel/dos_names.h"
#include "platform/kernel/dos_view.h"
#include "platform/kernel/journal.h"
#include "platform/user/windows/window_tree.h"
#include "platform/win16/user.h"

namespace {

using dos::DosError;
using dos::DosView;

// The journal shows the program's calls: what these two do inside goes
// through USER's own functions, not through the entry points.
HWND control(HWND dialog, int16_t id) {
    user::Window* w = user::find_window(dialog);
    if (!w) return 0;
    for (HWND c : w->children) {
        user::Window* k = user::find_window(c);
        if (k && static_cast<int16_t>(k->id) == id) return c;
    }
    return 0;
}

LRESULT send_pointer(HWND hwnd, UINT message, WPARAM wparam, const void* pointer) {
    return user::send_message(hwnd, message, wparam, reinterpret_cast<LPARAM>(pointer));
}

std::string to_oem(const char* ansi) {
    std::string out(std::strlen(ansi) + 1, '\0');
    codepages::ansi_to_oem(ansi, &out[0], out.size());
    return out.c_str();
}

std::string to_ansi(const std::string& oem) {
    std::string out(oem.size() + 1, '\0');
    codepages::oem_to_ansi(oem.c_str(), &out[0], out.size());
    return out.c_str();
}

// Whether a file goes into the list. Linux has no system or archive bits:
// a file is read-only, hidden (a '.' name), both, or an ordinary
// read-write file, which is listed unless DDL_EXCLUSIVE.
bool file_listed(const dos::DosEntry& e, UINT attributes) {
    bool plain = !e.read_only && !e.hidden;
    if (plain) return !(attributes & DDL_EXCLUSIVE);
    if (e.hidden && !(attributes & DDL_HIDDEN)) return false;
    if (e.read_only && !(attributes & DDL_READONLY)) return false;
    return true;
}

// Windows 3.1 lists names in lower case, as its dialogs show them.
std::vector<std::string> entries_for(const dos::DosDirectory& dir, bool at_root, const std::string& pattern,
                                     UINT attributes) {
    std::vector<std::string> out;
    for (const dos::DosEntry& e : dir.entries()) {
        if (e.kind == dos::EntryKind::directory) {
            if ((attributes & DDL_DIRECTORY) && (!e.hidden || (attributes & DDL_HIDDEN)))
                out.push_back('[' + dos::lower_ascii(e.dos_name) + ']');
        } else if (e.kind == dos::EntryKind::file) {
            if (file_listed(e, attributes) && dos::matches_pattern(pattern, e.dos_name))
                out.push_back(dos::lower_ascii(e.dos_name));
        }
    }
    if ((attributes & DDL_DIRECTORY) && !at_root) out.push_back("[..]");
    if (attributes & DDL_DRIVES)
        for (char drive : DosView::instance().drives()) out.push_back(std::string("[-") + static_cast<char>(drive + 32) + "-]");
    return out;
}

// A list box holds at most this many entries (its indices are 16-bit).
constexpr size_t k_list_box_capacity = 0x7FFF;

// The list box's own order (lstrcmpi), so that each LB_ADDSTRING of a
// sorted list box lands at its end. The entries are lower-case ASCII, for
// which lstrcmpi is byte order. Only the first `keep` in that order stay:
// a big directory is not sorted whole for the part of it a list can take.
void sort_like_list_box(std::vector<std::string>& entries, size_t keep = SIZE_MAX) {
    if (entries.size() > keep) {
        std::nth_element(entries.begin(), entries.begin() + static_cast<long>(keep), entries.end());
        entries.resize(keep);
    }
    std::sort(entries.begin(), entries.end());
}

void fill_list(HWND list, const std::vector<std::string>& entries) {
    send_pointer(list, WM_SETREDRAW, FALSE, nullptr);
    send_pointer(list, LB_RESETCONTENT, 0, nullptr);
    // A full list box keeps the entries it took: the first ones in its order.
    for (const std::string& entry : entries)
        if (send_pointer(list, LB_ADDSTRING, 0, entry.c_str()) == LB_ERRSPACE) break;
    send_pointer(list, WM_SETREDRAW, TRUE, nullptr);
}

}  // namespace

namespace user {

bool directory_entries(const char* spec, UINT attributes, std::vector<std::string>& out) {
    std::string oem = to_oem(spec && *spec ? spec : "*.*");
    size_t split = oem.find_last_of("\\/:");
    size_t pattern_at = split == std::string::npos ? 0 : split + 1;
    std::string pattern_text = oem.substr(pattern_at);
    DosView& view = DosView::instance();
    dos::DosPath dir;
    std::string pattern = "*.*";
    if (view.parse(oem.substr(0, pattern_at), DosView::Last::directory, dir) != DosError::none) return false;
    if (!pattern_text.empty() && !dos::normalize_component(pattern_text, true, pattern)) return false;
    std::string linux_dir;
    if (view.resolve_directory(dir, linux_dir) != DosError::none) return false;
    dos::DosDirectory* listing = dos::DirectoryCache::instance().get(linux_dir);
    if (!listing) return false;
    listing->read_attributes(linux_dir, [&](const dos::DosEntry& e) { return dos::matches_pattern(pattern, e.dos_name); });
    out = entries_for(*listing, dir.is_root(), pattern, attributes);
    sort_like_list_box(out);
    return true;
}

}  // namespace user

// The buffer is split at its last '\', '/' or ':' into a directory
// and a pattern; a last part without wildcards that names a directory is
// that directory with "*.*". Nothing changes unless the directory exists
// and can be read. The buffer is left with the pattern as given ("*.*"
// when none was given and it has room for it): it only ever gets shorter.
int DlgDirList(HWND dialog, LPSTR spec, int16_t list_id, int16_t static_id, UINT attributes) {
    JOURNAL("DlgDirList", dialog, list_id, static_id, attributes);
    const char* given = spec ? spec : "*.*";
    std::string oem = to_oem(given);
    size_t split = oem.find_last_of("\\/:");
    size_t pattern_at = split == std::string::npos ? 0 : split + 1;
    std::string pattern_text = oem.substr(pattern_at);

    DosView& view = DosView::instance();
    dos::DosPath dir;
    std::string pattern = "*.*";
    bool whole_is_directory = false;
    if (!pattern_text.empty() && !dos::has_wildcards(pattern_text)) {
        std::string linux_dir;
        whole_is_directory = view.parse(oem, DosView::Last::directory, dir) == DosError::none &&
                             view.resolve_directory(dir, linux_dir) == DosError::none;
    }
    if (!whole_is_directory) {
        if (view.parse(oem.substr(0, pattern_at), DosView::Last::directory, dir) != DosError::none) return 0;
        if (!pattern_text.empty() && !dos::normalize_component(pattern_text, true, pattern)) return 0;
    }

    std::string linux_dir;
    if (view.resolve_directory(dir, linux_dir) != DosError::none) return 0;
    dos::DosDirectory* listing = dos::DirectoryCache::instance().get(linux_dir);
    if (!listing) return 0;
    // Only the files that may be listed need their attributes, read now:
    // a change of mode leaves the directory as it was.
    bool files_wanted = list_id && (!(attributes & DDL_EXCLUSIVE) || (attributes & (DDL_READONLY | DDL_HIDDEN)));
    if (files_wanted)
        listing->read_attributes(linux_dir, [&](const dos::DosEntry& e) { return dos::matches_pattern(pattern, e.dos_name); });
    if (view.change_directory(dir) != DosError::none) return 0;

    if (list_id) {
        if (HWND list = control(dialog, list_id)) {
            std::vector<std::string> entries = entries_for(*listing, dir.is_root(), pattern, attributes);
            sort_like_list_box(entries, k_list_box_capacity);
            fill_list(list, entries);
        }
    }
    if (HWND shown = static_id ? control(dialog, static_id) : 0)
        send_pointer(shown, WM_SETTEXT, 0, dos::lower_ascii(to_ansi(dir.text())).c_str());

    if (spec) {
        size_t length = std::strlen(spec);
        if (whole_is_directory || pattern_text.empty()) {
            if (length >= 3) std::memcpy(spec, "*.*", 4);
            else spec[0] = 0;
        } else {
            std::memmove(spec, spec + pattern_at, length - pattern_at + 1);
        }
    }
    return TRUE;
}

namespace {

// The selection of the list box: '[name]' gives "name\", '[-x-]' gives
// "x:", a file entry is copied as it stands. At most capacity - 1
// characters and a NUL are stored; with no selection nothing is.
BOOL select_into(HWND dialog, LPSTR buffer, int capacity, int16_t list_id) {
    if (!buffer || capacity <= 0) return FALSE;
    HWND list = control(dialog, list_id);
    if (!list) return FALSE;
    LRESULT index = send_pointer(list, LB_GETCURSEL, 0, nullptr);
    if (index < 0) return FALSE;
    LRESULT length = send_pointer(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), nullptr);
    if (length < 0) return FALSE;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    send_pointer(list, LB_GETTEXT, static_cast<WPARAM>(index), &text[0]);
    text.resize(std::strlen(text.c_str()));

    BOOL directory = FALSE;
    std::string chosen = text;
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        std::string inner = text.substr(1, text.size() - 2);
        directory = TRUE;
        if (inner.size() == 3 && inner[0] == '-' && inner[2] == '-') chosen = std::string(1, inner[1]) + ':';
        else chosen = inner + '\\';
    }
    size_t n = std::min(chosen.size(), static_cast<size_t>(capacity - 1));
    std::memcpy(buffer, chosen.data(), n);
    buffer[n] = 0;
    return directory;
}

}  // namespace

BOOL DlgDirSelectEx(HWND dialog, LPSTR buffer, int capacity, int16_t list_id) {
    JOURNAL("DlgDirSelectEx", dialog, capacity, list_id);
    return select_into(dialog, buffer, capacity, list_id);
}

// Windows 3.1's form has no capacity: the dialogs give it a file name
// buffer of 16 bytes or a larger path, so 16 is what it may fill.
BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int16_t list_id) {
    JOURNAL("DlgDirSelect", dialog, list_id);
    return select_into(dialog, buffer, 16, list_id);
}
