// What the Print and Print Setup dialogs share: their data kept per dialog
// window while the dialog lives, and running a template of COMMDLG's own.
#pragma once

#include <iterator>
#include <map>

#include "platform/win16/commdlg.h"
#include "platform/win16/user.h"

namespace commdlg {

// Each dialog's data, entered at WM_INITDIALOG and dropped at WM_DESTROY;
// what a dialog that never got WM_DESTROY left is swept when its run ends.
template <class Data>
class DialogTable {
public:
    // The dialog's entry, made when it has none.
    Data& entry(HWND dialog) { return m_entries[dialog]; }

    // The data for a WM_COMMAND to a dialog in the table. Null for every
    // other message and for a dialog not in the table; WM_DESTROY drops the
    // dialog's entry.
    Data* for_command(HWND dialog, UINT message) {
        auto it = m_entries.find(dialog);
        if (it == m_entries.end()) return nullptr;
        if (message == WM_DESTROY) {
            m_entries.erase(it);
            return nullptr;
        }
        return message == WM_COMMAND ? &it->second : nullptr;
    }

    // The dialog's entry for any message, or null.
    Data* find(HWND dialog) {
        auto it = m_entries.find(dialog);
        return it == m_entries.end() ? nullptr : &it->second;
    }

    // Drops every entry for which `belongs` is true.
    template <class Predicate>
    void sweep(Predicate belongs) {
        for (auto it = m_entries.begin(); it != m_entries.end();)
            it = belongs(it->second) ? m_entries.erase(it) : std::next(it);
    }

private:
    std::map<HWND, Data> m_entries;
};

// The dialog template `ordinal` run modally over `owner` with `proc`; its
// result, or -1 when there is no such template or the dialog cannot be made.
int run_dialog_template(WORD ordinal, HWND owner, DLGPROC proc, LPARAM param);

}  // namespace commdlg
