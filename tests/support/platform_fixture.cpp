// Shared test helpers.
#include "tests/support/platform_fixture.h"

#include <cstdlib>
#include <filesystem>

std::string make_temp_dir() {
    char pattern[] = "/tmp/pellix-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "";
}

void remove_tree(const std::string& path) {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}
