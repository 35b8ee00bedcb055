// A fresh headless platform with a scratch directory as the current
// directory, g_filedb as an application leaves it before a dialog, an
// owner window to centre over, and the journal on.
#pragma once

#include <gtest/gtest.h>

#include "dialog_library/file_object.h"
#include "dialog_library/path_helpers.h"
#include "platform/kernel/journal.h"
#include "platform/test_driver.h"
#include "tests/support/file_dialog_support.h"

class PelldlgTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible top-level window at the given screen rectangle.
    HWND make_owner(int x, int y, int width, int height);
    // The dialog or message box that is up.
    static HWND active() { return GetActiveWindow(); }
    static HWND item(int16_t id) { return GetDlgItem(GetActiveWindow(), id); }

    ScratchDirectory scratch;
    HWND owner = 0;
};
