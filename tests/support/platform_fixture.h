// A fresh headless platform for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/testing.h"

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { headless::reset(); }
    void TearDown() override { headless::reset(); }
};

// A directory for a test's files, removed afterwards.
std::string make_temp_dir();
void remove_tree(const std::string& path);
