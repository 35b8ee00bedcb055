// A fresh headless platform for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/test_driver.h"

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { test_driver::reset(); }
    void TearDown() override { test_driver::reset(); }
};

// A directory for a test's files, removed afterwards.
std::string make_temp_dir();
void remove_tree(const std::string& path);
