// A fresh headless platform with one plain top-level window whose DCs the
// Pellcore objects can take, and the journal reduced to the calls that
// concern DCs and GDI objects.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/journal.h"
#include "platform/test_driver.h"
#include "platform/win16.h"

class PellcoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The journal's names since start(), only those in `kept_calls`.
    static std::vector<std::string> calls();
    // The recorded arguments of every call of `name`, in order.
    static std::vector<std::vector<long>> args_of(const std::string& name);

    HWND window = 0;
    HDC borrowed_a = 0;  // memory DCs owned by the test, lent to objects
    HDC borrowed_b = 0;
    HBITMAP picture = 0;
};
