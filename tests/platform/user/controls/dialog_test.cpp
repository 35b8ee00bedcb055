// The edit and the list box inside a modal dialog, driven through the
// dialog manager's keyboard interface as a person would: the list keeps
// the arrows, Tab into the edit selects its text, typing replaces it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/kernel/resources.h"
#include "platform/test_driver.h"
#include "tests/support/platform_fixture.h"

namespace {

enum { ID_LIST = 201, ID_ROLLS = 206 };

const DWORD kChild = WS_CHILD | WS_VISIBLE;
const resources::DialogItem k_items[] = {
    {"listbox", "", ID_LIST, kChild | LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 18, 50, 68},
    {"edit", "", ID_ROLLS, kChild | ES_LEFT | WS_BORDER | WS_TABSTOP, 152, 6, 32, 12},
    {"button", "OK", IDOK, kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 134, 48, 50, 14},
    {"button", "Cancel", IDCANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, 134, 68, 50, 14},
};
const resources::Dialog k_dialog = {WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                     32, 32, 190, 90, "Rolls", "MS Sans Serif", 8, nullptr, k_items, 4};
const resources::Entry k_entries[] = {{resources::Type::dialog, "ROLLSDB", &k_dialog, 1}};
resources::Registrar g_registrar(k_entries, 1);

int g_rolls_notes = 0;
int g_list_changes = 0;

// Enables OK while the field holds 10 to 10000, on every notification of
// the field, as the program's own dialog does.
BOOL rolls_proc(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        for (const char* label : {" 4", " 6", " 8", "10", "12", "20"})
            SendDlgItemMessage(hdlg, ID_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
        SendDlgItemMessage(hdlg, ID_LIST, LB_SETCURSEL, 1, 0);
        SetDlgItemInt(hdlg, ID_ROLLS, 100, FALSE);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (wparam) {
        case IDOK:
        case IDCANCEL:
            EndDialog(hdlg, static_cast<int16_t>(wparam));
            return TRUE;
        case ID_ROLLS: {
            ++g_rolls_notes;
            BOOL translated;
            int16_t value = static_cast<int16_t>(GetDlgItemInt(hdlg, ID_ROLLS, &translated, TRUE));
            EnableWindow(GetDlgItem(hdlg, IDOK), value >= 10 && value <= 10000);
            return TRUE;
        }
        case ID_LIST:
            if (HIWORD(lparam) == LBN_SELCHANGE) ++g_list_changes;
            return FALSE;
    }
    return FALSE;
}

class EditListDialog : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        g_rolls_notes = 0;
        g_list_changes = 0;
    }
    // Runs the dialog; each step runs inside its modal loop once the
    // input of the step before has been handled.
    int run(std::vector<std::function<void(HWND)>> steps) {
        auto shared = std::make_shared<std::vector<std::function<void(HWND)>>>(std::move(steps));
        auto next = std::make_shared<std::function<void(size_t)>>();
        *next = [shared, next](size_t i) {
            test_driver::when_idle([shared, next, i] {
                (*shared)[i](GetActiveWindow());
                if (i + 1 < shared->size()) (*next)(i + 1);
            });
        };
        (*next)(0);
        int result = DialogBox(1, "rollsdb", 0, rolls_proc);
        *next = nullptr;
        return result;
    }
    static DWORD selection(HWND dlg) {
        return static_cast<DWORD>(SendDlgItemMessage(dlg, ID_ROLLS, EM_GETSEL, 0, 0));
    }
    static int current(HWND dlg) { return static_cast<int>(SendDlgItemMessage(dlg, ID_LIST, LB_GETCURSEL, 0, 0)); }
};

TEST_F(EditListDialog, ArrowsStayInTheListTabSelectsTheEditTypingReplacesIt) {
    int result = run({
        [](HWND dlg) {
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg, ID_LIST));
            EXPECT_EQ(current(dlg), 1) << "\" 6\" is the second entry";
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
            test_driver::key(VK_DOWN);
        },
        [](HWND dlg) {
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg, ID_LIST)) << "the list wants the arrows";
            EXPECT_EQ(current(dlg), 2);
            EXPECT_EQ(g_list_changes, 1);
            test_driver::key(VK_TAB);
        },
        [](HWND dlg) {
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg, ID_ROLLS));
            EXPECT_EQ(selection(dlg), static_cast<DWORD>(MAKELONG(0, 3))) << "Tab selects the whole text";
            test_driver::type("9");
        },
        [](HWND dlg) {
            char text[8];
            GetDlgItemText(dlg, ID_ROLLS, text, sizeof text);
            EXPECT_STREQ(text, "9");
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
            test_driver::type("0");
        },
        [](HWND dlg) {
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, IDOK)));
            test_driver::key(VK_RETURN);
        },
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_GE(g_rolls_notes, 3) << "SetDlgItemInt and each typed character notify";
}

}  // namespace
