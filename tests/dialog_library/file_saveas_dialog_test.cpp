// The File Save as dialog end to end: the proposed name, new files created
// empty (1) and existing ones left alone (2), the default extension, names
// that are refused with a beep, the directory list, and the description
// variant's description edit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_library/file_object.h"
#include "resources/pelldlg_ids.h"
#include "tests/dialog_library/pelldlg_fixture.h"

namespace {

class FileSaveasDialog : public PelldlgTest {
protected:
    void SetUp() override
    {
        PelldlgTest::SetUp();
        scratch.make_directory("work/sub");
        ASSERT_EQ(chdir(scratch.at("work").c_str()), 0);
        copy_text(g_filedb.caption, sizeof g_filedb.caption, "File Save as");
    }

    int16_t run(std::vector<std::function<void()>> steps, bool described = false)
    {
        run_steps_when_idle(std::move(steps));
        return described ? g_filedb.run_description_saveas_dialog(owner, 0)
                         : g_filedb.run_file_saveas_dialog(owner, 0);
    }
    // Types a name and presses Enter; the dialog ends there.
    int16_t save_as(const char* name)
    {
        return run({[&] {
            type_into(item(ID_FILE_NAME), name);
            test_driver::key(VK_RETURN);
        }});
    }
    // Types a name that the dialog refuses: one beep, and it stays open.
    void refused(const char* name)
    {
        int beeps = test_driver::beep_count();
        int16_t result = run({
            [&] {
                type_into(item(ID_FILE_NAME), name);
                test_driver::key(VK_RETURN);
            },
            [&] {
                EXPECT_EQ(window_text(active()), "File Save as") << "still open";
                EXPECT_EQ(test_driver::beep_count(), beeps + 1);
                test_driver::key(VK_ESCAPE);
            },
        });
        EXPECT_EQ(result, 0);
    }
    static std::string edit() { return item_text(active(), ID_FILE_NAME); }
    static void ends_with(const std::string& text, const std::string& tail)
    {
        EXPECT_TRUE(text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
            << "'" << text << "' does not end with '" << tail << "'";
    }
};

TEST_F(FileSaveasDialog, ProposesThePatternOrAnEarlierName)
{
    const struct {
        const char* file_spec;
        const char* proposed;
    } cases[] = {{"", "*.vrl"}, {"OLD.VRL", "old.vrl"}};
    for (const auto& c : cases) {
        copy_text(g_filedb.file_spec, sizeof g_filedb.file_spec, c.file_spec);
        int16_t result = run({[&] {
            EXPECT_EQ(window_text(active()), "File Save as");
            EXPECT_EQ(edit(), c.proposed);
            EXPECT_TRUE(IsWindowEnabled(item(IDOK)));
            std::vector<std::string> dirs = list_entries(item(ID_DIRECTORY_LIST));
            EXPECT_NE(std::find(dirs.begin(), dirs.end(), "[sub]"), dirs.end());
            EXPECT_STREQ(g_filedb.file_spec, "*.vrl") << "the pattern is the file specification from now on";
            test_driver::key(VK_ESCAPE);
        }});
        EXPECT_EQ(result, 0);
    }
}

TEST_F(FileSaveasDialog, ANewNameIsCreatedEmptyAndAnExistingOneLeftAlone)
{
    EXPECT_EQ(save_as("results"), 1);
    ends_with(g_filedb.path, "\\WORK\\RESULTS.VRL");
    ASSERT_TRUE(scratch.exists("work/results.vrl")) << "created in lower case";
    EXPECT_EQ(scratch.read("work/results.vrl").size(), 0u);

    scratch.write("work/results.vrl", {9, 8, 7});
    EXPECT_EQ(save_as("results"), 2);
    ends_with(g_filedb.path, "\\WORK\\RESULTS.VRL");
    EXPECT_EQ(scratch.read("work/results.vrl"), (std::vector<uint8_t>{9, 8, 7}));

    // The reopen buffer names the same file for the caller's OF_REOPEN.
    EXPECT_STREQ(g_filedb.reopen_buffer.szPathName, g_filedb.path);
}

TEST_F(FileSaveasDialog, TheDefaultExtensionComesFromThePattern)
{
    EXPECT_EQ(save_as("notes.txt"), 1);
    ends_with(g_filedb.path, "\\NOTES.TXT");
    EXPECT_TRUE(scratch.exists("work/notes.txt"));

    // A directory's name is not entered: it is completed and saved as a file.
    EXPECT_EQ(save_as("sub"), 1);
    ends_with(g_filedb.path, "\\WORK\\SUB.VRL");
    EXPECT_TRUE(scratch.exists("work/sub.vrl"));

    // A trailing dot is an empty extension: the default one takes its place.
    EXPECT_EQ(save_as("later."), 1);
    ends_with(g_filedb.path, "\\WORK\\LATER.VRL");
    EXPECT_TRUE(scratch.exists("work/later.vrl"));

    // With "*.*" the extension appended is ".*", which no file can carry.
    copy_text(g_filedb.pattern, sizeof g_filedb.pattern, "*.*");
    refused("plain");
    EXPECT_STREQ(g_filedb.path, "plain.*") << "completed before it is looked up";
}

TEST_F(FileSaveasDialog, NamesThatCannotBeWrittenBeep)
{
    scratch.write("work/locked.vrl", {1, 2});
    ASSERT_EQ(chmod(scratch.at("work/locked.vrl").c_str(), 0444), 0);
    // A file without any write bit is read-only in the DOS view, also for
    // root.
    refused("locked.vrl");
    EXPECT_EQ(scratch.read("work/locked.vrl"), (std::vector<uint8_t>{1, 2}));
    refused("nodir\\new.vrl");
    EXPECT_FALSE(scratch.exists("work/nodir"));
}

// Too deep for the 96 bytes of `path`, or for OpenFile's 128: nothing is
// saved, the first refusal says why naming the limit, the next one beeps.
TEST_F(FileSaveasDialog, FullNamesTooLongAreRefusedAndTheFirstRefusalSaysWhy)
{
    const struct {
        int levels;
        const char* limit;
    } rows[] = {{10, "at most 95 characters"}, {16, "at most 127 characters"}};
    for (const auto& row : rows) {
        std::string deep = "work/deep" + std::to_string(row.levels);
        for (int i = 0; i < row.levels; ++i) deep += "/level" + std::to_string(10 + i);
        scratch.make_directory(deep);
        ASSERT_EQ(chdir(scratch.at(deep).c_str()), 0);
        int beeps = test_driver::beep_count();
        std::string told;
        int16_t result = run({
            [&] {
                type_into(item(ID_FILE_NAME), "results");
                test_driver::key(VK_RETURN);
            },
            [&] { told = answer_message_box(IDOK).text; },
            [&] {
                EXPECT_EQ(window_text(active()), "File Save as");
                EXPECT_EQ(test_driver::beep_count(), beeps);
                test_driver::key(VK_RETURN);
            },
            [&] {
                EXPECT_EQ(window_text(active()), "File Save as") << "told once: a beep now";
                EXPECT_EQ(test_driver::beep_count(), beeps + 1);
                test_driver::key(VK_ESCAPE);
            },
        });
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(scratch.exists(deep + "/results.vrl"));
        EXPECT_NE(told.find(row.limit), std::string::npos) << told;
    }
}

TEST_F(FileSaveasDialog, TheDirectoryListShowsAndEntersDirectories)
{
    int16_t result = run({
        [&] {
            std::vector<std::string> dirs = list_entries(item(ID_DIRECTORY_LIST));
            auto at = std::find(dirs.begin(), dirs.end(), "[sub]");
            ASSERT_NE(at, dirs.end());
            click_list_entry(item(ID_DIRECTORY_LIST), static_cast<int>(at - dirs.begin()));
        },
        [&] {
            EXPECT_EQ(edit(), "sub\\*.vrl");
            std::vector<std::string> dirs = list_entries(item(ID_DIRECTORY_LIST));
            auto at = std::find(dirs.begin(), dirs.end(), "[sub]");
            click_list_entry(item(ID_DIRECTORY_LIST), static_cast<int>(at - dirs.begin()), true);
        },
        [&] {
            EXPECT_EQ(edit(), "*.vrl");
            std::string shown = upper(item_text(active(), ID_DIRECTORY_TEXT));
            EXPECT_EQ(shown.substr(shown.size() - 9), "\\WORK\\SUB");
            type_into(item(ID_FILE_NAME), "inside");
            test_driver::key(VK_RETURN);
        },
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(scratch.exists("work/sub/inside.vrl"));
}

TEST_F(FileSaveasDialog, TheDescriptionVariantTakesFortyCharacters)
{
    copy_text(g_filedb.description, sizeof g_filedb.description, "Earlier run");
    int16_t result = run(
        {
            [&] {
                EXPECT_EQ(item_text(active(), ID_DESCRIPTION), "Earlier run");
                type_into(item(ID_DESCRIPTION), "A description that is longer than forty characters");
            },
            [&] {
                EXPECT_EQ(item_text(active(), ID_DESCRIPTION), "A description that is longer than forty ");
                type_into(item(ID_FILE_NAME), "told");
                test_driver::key(VK_RETURN);
            },
        },
        true);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(g_filedb.description_type, 1);
    EXPECT_STREQ(g_filedb.description, "A description that is longer than forty ");
    EXPECT_TRUE(scratch.exists("work/told.vrl"));
}

}  // namespace
