// The compiler's own table of Windows names agrees with the API headers
// (USER's part, platform/win16/user.h, where the style and dialog result
// names live, and the key codes of platform/win16/virtual_keys.h): a script
// that includes the headers' definitions compiles to the same bytes as one
// that relies on the built-in names.
#include <regex>

#include "tests/platform/rc/rc_tool.h"

namespace {

class BuiltInNames : public RcToolTest {};

TEST_F(BuiltInNames, MatchWin16Header) {
    std::string header = read(PELLIX_SOURCE_DIR "/platform/win16/user.h") +
                         read(PELLIX_SOURCE_DIR "/platform/win16/virtual_keys.h");
    std::regex define_re(R"(^#define\s+(((WS|DS|SS|BS|ES|LBS|VK)_\w+)|ID(OK|CANCEL|ABORT|RETRY|IGNORE|YES|NO))\s.*$)");
    std::string definitions, body;
    int count = 0;
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, define_re)) continue;
        definitions += line + "\n";
        std::string name = m[1].str();
        // Two 16-bit menu ids carry each 32-bit value.
        body += "  MENUITEM \"" + name + "\", (" + name + ") & 0xFFFF\n";
        body += "  MENUITEM \"" + name + "\", ((" + name + ") >> 16) & 0xFFFF\n";
        ++count;
    }
    ASSERT_GT(count, 100);
    write("from_header/names.h", definitions);
    write("from_header/names.rc", "#include \"names.h\"\nNAMES MENU\nBEGIN\n" + body + "END\n");
    write("built_in/names.rc", "NAMES MENU\nBEGIN\n" + body + "END\n");

    RcResult from_header = compile("from_header/names.rc", "from_header.cpp");
    RcResult built_in = compile("built_in/names.rc", "built_in.cpp");
    ASSERT_EQ(from_header.exit_code, 0) << from_header.errors;
    ASSERT_EQ(built_in.exit_code, 0) << built_in.errors;

    std::istringstream a(from_header.output), b(built_in.output);
    for (std::string la, lb; std::getline(a, la) && std::getline(b, lb);) EXPECT_EQ(la, lb);
}

}  // namespace
