// Combo boxes in a modal dialog made from a template: while a list is down
// the dialog manager leaves Enter and Esc to it, so they close the list
// and do not end the dialog; with the list up they are the dialog's again.
// Tab walks on and closes the list. A dropped list closes when its dialog
// is hidden or minimised, however that happens.
#include <functional>

#include "platform/kernel/resources.h"
#include "tests/platform/user/controls/combobox_fixture.h"

namespace {

enum { ID_PAPER = 301, ID_NAME = 302 };

const DWORD kChild = WS_CHILD | WS_VISIBLE;
const resources::DialogItem k_items[] = {
    {"combobox", "", ID_PAPER, kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 6, 6, 80, 60},
    {"combobox", "", ID_NAME, kChild | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_TABSTOP, 6, 24, 80, 60},
    {"button", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 6, 40, 14},
    {"button", "Cancel", IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, 100, 24, 40, 14},
};
const resources::Dialog k_dialog = {WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                     32, 32, 150, 80, "Paper", "MS Sans Serif", 8, nullptr, k_items, 4};
const resources::Entry k_entries[] = {{resources::Type::dialog, "PAPERDB", &k_dialog, 1}};
resources::Registrar g_registrar(k_entries, 1);

std::vector<WORD> g_paper_codes;
bool g_ended = false;

BOOL paper_proc(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        for (const char* paper : {"Letter", "Legal", "A4"}) {
            SendDlgItemMessage(hdlg, ID_PAPER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(paper));
            SendDlgItemMessage(hdlg, ID_NAME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(paper));
        }
        SendDlgItemMessage(hdlg, ID_PAPER, CB_SETCURSEL, 0, 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (wparam == IDOK || wparam == IDCANCEL) {
        g_ended = true;
        EndDialog(hdlg, static_cast<int16_t>(wparam));
        return TRUE;
    }
    if (wparam == ID_PAPER) g_paper_codes.push_back(HIWORD(lparam));
    return FALSE;
}

struct DialogRun {
    int result = 0;
    int selection = -1;
    bool dropped_at_end = false;
    bool ended_by_keys = false;  // before the Esc that follows them
};

DialogRun run_dialog(const std::vector<std::pair<int, uint16_t>>& keys) {
    DialogRun run;
    g_ended = false;
    test_driver::when_idle([&] {
        HWND dialog = GetActiveWindow();
        HWND paper = GetDlgItem(dialog, ID_PAPER);
        // A dialog that ended here is still in its loop, waiting for a
        // message: one wakes it to see that it is over.
        auto wake = [dialog] { PostMessage(dialog, WM_NULL, 0, 0); };
        for (auto [vk, mods] : keys) {
            test_driver::key(vk, mods);
            test_driver::drain();
            if (g_ended) {
                run.ended_by_keys = true;
                return wake();
            }
        }
        run.selection = static_cast<int16_t>(SendMessage(paper, CB_GETCURSEL, 0, 0));
        run.dropped_at_end = SendMessage(paper, CB_GETDROPPEDSTATE, 0, 0) != 0;
        // Esc until the dialog has gone, and not a key more: a key left over
        // would reach the next dialog.
        for (int i = 0; i < 3 && !g_ended; ++i) {
            test_driver::key(VK_ESCAPE);
            test_driver::drain();
        }
        wake();
    });
    run.result = DialogBox(1, "PAPERDB", 0, paper_proc);
    return run;
}

TEST_F(ComboTest, DialogManagerLeavesEnterAndEscToADroppedList) {
    g_paper_codes.clear();
    DialogRun enter = run_dialog({{VK_F4, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}});
    EXPECT_EQ(enter.selection, 1);
    EXPECT_FALSE(enter.dropped_at_end);
    EXPECT_FALSE(enter.ended_by_keys) << "Enter closed the list, not the dialog";
    EXPECT_EQ(g_paper_codes, (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK,
                                                CBN_CLOSEUP, CBN_KILLFOCUS}));

    DialogRun esc = run_dialog({{VK_DOWN, test_driver::MOD_ALT}, {VK_ESCAPE, 0}});
    EXPECT_FALSE(esc.dropped_at_end);
    EXPECT_FALSE(esc.ended_by_keys) << "Esc closed the list, not the dialog";

    DialogRun ok = run_dialog({{VK_DOWN, 0}, {VK_RETURN, 0}});
    EXPECT_TRUE(ok.ended_by_keys);
    EXPECT_EQ(ok.result, IDOK) << "with the list up, Enter is the default button's";

    DialogRun tab = run_dialog({{VK_F4, 0}, {VK_TAB, 0}});
    EXPECT_FALSE(tab.dropped_at_end) << "Tab moves on and the list closes";
    EXPECT_FALSE(tab.ended_by_keys);
}

// Print Setup minimised with its paper list down: the list must not stay
// alone on the desktop, nor come back dropped with the dialog.
TEST_F(ComboTest, TheDroppedListClosesWhenItsDialogGoes) {
    const struct {
        const char* what;
        std::function<void(HWND dialog)> away, back;
    } cases[] = {
        {"the dialog hidden", [](HWND d) { ShowWindow(d, SW_HIDE); }, [](HWND d) { ShowWindow(d, SW_SHOW); }},
        {"the dialog minimised", [](HWND d) { ShowWindow(d, SW_MINIMIZE); },
         [](HWND d) { ShowWindow(d, SW_RESTORE); }},
        {"its owner minimised by the desktop", [this](HWND) { test_driver::minimize(parent); },
         [this](HWND) { test_driver::restore(parent); }},
    };
    for (const auto& c : cases) {
        bool dropped_before = false, dropped_away = true, shown_away = true, dropped_back = true, shown_back = true;
        g_ended = false;
        test_driver::when_idle([&] {
            HWND dialog = GetActiveWindow();
            HWND paper = GetDlgItem(dialog, ID_PAPER);
            test_driver::key(VK_F4);
            test_driver::drain();
            dropped_before = dropped(paper);
            HWND popup = GetParent(list_of(paper));  // the list's own window, while it is down
            c.away(dialog);
            test_driver::drain();
            dropped_away = dropped(paper);
            shown_away = IsWindowVisible(popup) != 0;
            c.back(dialog);
            test_driver::drain();
            dropped_back = dropped(paper);
            shown_back = IsWindowVisible(popup) != 0;
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(DialogBox(1, "PAPERDB", parent, paper_proc), IDCANCEL) << c.what;
        EXPECT_TRUE(dropped_before) << c.what;
        EXPECT_FALSE(dropped_away) << c.what;
        EXPECT_FALSE(shown_away) << c.what << ": the list stayed on the screen";
        EXPECT_FALSE(dropped_back || shown_back) << c.what << ": the list came back";
    }
}

}  // namespace
