// The description open dialog's file list: each file shown with the
// description in its header when its type word is T or T + 1, and with
// "<Wrong type!>" otherwise, including files too short for their header.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dialog_library/file_object.h"
#include "resources/pelldlg_ids.h"
#include "tests/dialog_library/pelldlg_fixture.h"

namespace {

std::vector<uint8_t> header(uint16_t type, uint16_t length, const std::string& text)
{
    std::vector<uint8_t> bytes{static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8),
                               static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
    for (char c : text) bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(0xAA);  // the file's own data
    return bytes;
}

class Descriptions : public PelldlgTest {
protected:
    void SetUp() override
    {
        PelldlgTest::SetUp();
        scratch.make_directory("work");
        scratch.write("work/a.dsc", header(5, 9, "First run"));
        scratch.write("work/b.dsc", header(7, 3, "abc"));
        scratch.write("work/c.dsc", {});
        scratch.write("work/d.dsc", {0x05, 0x00, 0x09});          // shorter than its header
        scratch.write("work/e.dsc", header(5, 0, ""));            // an empty description
        scratch.write("work/f.dsc", header(5, 300, std::string(300, 'x')));  // longer than fits
        scratch.write("work/g.dsc", {0x05, 0x00, 0x32, 0x00, 'o', 'n', 'l', 'y'});  // 50 announced, 4 there
        ASSERT_EQ(chdir(scratch.at("work").c_str()), 0);
        copy_text(g_filedb.pattern, sizeof g_filedb.pattern, "*.dsc");
    }

    // The file list as the dialog shows it with expected type `type`.
    std::vector<std::string> listed(WORD type)
    {
        std::vector<std::string> entries;
        run_steps_when_idle({[&] {
            entries = list_entries(item(ID_FILE_LIST));
            test_driver::key(VK_ESCAPE);
        }});
        EXPECT_EQ(g_filedb.run_description_open_dialog(owner, type, 0), 0);
        return entries;
    }
};

const std::string WRONG = " \t<Wrong type!>";

TEST_F(Descriptions, TypeTAndTPlusOneAreDescribed)
{
    const std::string cut = " \t" + std::string(81 - 5 - 2, 'x');
    struct Case {
        WORD type;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {5, {"a.dsc \tFirst run", "b.dsc" + WRONG, "c.dsc" + WRONG, "d.dsc" + WRONG, "e.dsc \t", "f.dsc" + cut,
             "g.dsc" + WRONG}},
        {4, {"a.dsc \tFirst run", "b.dsc" + WRONG, "c.dsc" + WRONG, "d.dsc" + WRONG, "e.dsc \t", "f.dsc" + cut,
             "g.dsc" + WRONG}},
        {6, {"a.dsc" + WRONG, "b.dsc \tabc", "c.dsc" + WRONG, "d.dsc" + WRONG, "e.dsc" + WRONG, "f.dsc" + WRONG,
             "g.dsc" + WRONG}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("T = " + std::to_string(c.type));
        EXPECT_EQ(listed(c.type), c.entries);
        EXPECT_EQ(g_filedb.handle, 0) << "no file stays open";
    }
}

TEST_F(Descriptions, AnEmptyListStaysEmpty)
{
    copy_text(g_filedb.pattern, sizeof g_filedb.pattern, "*.non");
    EXPECT_TRUE(listed(5).empty());
}

TEST_F(Descriptions, ADescribedEntryOpensByItsName)
{
    run_steps_when_idle({[&] { click_list_entry(item(ID_FILE_LIST), 0, true); }});
    EXPECT_EQ(g_filedb.run_description_open_dialog(owner, 5, 0), 1);
    std::string path = g_filedb.path;
    EXPECT_EQ(path.substr(path.size() - 11), "\\WORK\\A.DSC");
}

TEST_F(Descriptions, AnotherDirectoryIsDescribedToo)
{
    scratch.make_directory("work/sub");
    scratch.write("work/sub/h.dsc", header(5, 4, "deep"));
    std::vector<std::string> entries;
    run_steps_when_idle({
        [&] {
            type_into(item(ID_FILE_NAME), "sub");
            test_driver::key(VK_RETURN);
        },
        [&] {
            entries = list_entries(item(ID_FILE_LIST));
            test_driver::key(VK_ESCAPE);
        },
    });
    g_filedb.run_description_open_dialog(owner, 5, 0);
    EXPECT_EQ(entries, std::vector<std::string>{"h.dsc \tdeep"});
}

}  // namespace
