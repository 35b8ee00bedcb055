// The Print To File dialog answered from inside its own modal loop.
#include "tests/support/print_to_file_support.h"

#include "platform/printers/print_to_file_ids.h"
#include "platform/test_driver.h"
#include "platform/win16.h"

namespace {

std::string text_of(HWND hwnd) {
    char text[1024] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

}  // namespace

void answer_print_to_file(PrintToFileSeen& seen, const std::string& name, bool cancel) {
    test_driver::when_idle([&seen, name, cancel] {
        HWND dialog = test_driver::active_window();
        if (text_of(dialog) != "Print To File") return;
        seen.seen = true;
        seen.caption = text_of(dialog);
        seen.label = text_of(GetDlgItem(dialog, ID_PRINT_TO_FILE_LABEL));
        HWND edit = GetDlgItem(dialog, ID_PRINT_TO_FILE_NAME);
        seen.suggested = text_of(edit);
        DWORD selection = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
        seen.name_selected = GetFocus() == edit && LOWORD(selection) == 0 &&
                             HIWORD(selection) == seen.suggested.size();
        if (!name.empty()) test_driver::type(name.c_str());
        test_driver::key(cancel ? VK_ESCAPE : VK_RETURN);
    });
}
