// The File Open dialog end to end in a scratch directory tree: what it
// shows when it opens, names, patterns, drives and directories typed into
// it, clicks and double clicks in both lists, refusals that only beep, and
// Cancel keeping a change of directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_library/file_dialogs.h"
#include "dialog_library/file_object.h"
#include "dialog_library/modal_dialog.h"
#include "resources/pelldlg_ids.h"
#include "tests/dialog_library/pelldlg_fixture.h"

namespace {

class FileOpenDialog : public PelldlgTest {
protected:
    void SetUp() override
    {
        PelldlgTest::SetUp();
        scratch.make_directory("work/sub/deeper");
        scratch.write("work/dice.vrl", {1});
        scratch.write("work/other.vrl", {2});
        scratch.write("work/notes.txt", {3});
        scratch.write("work/sub/inner.vrl", {4});
        ASSERT_EQ(chdir(scratch.at("work").c_str()), 0);
        copy_text(g_filedb.caption, sizeof g_filedb.caption, "File Open");
    }

    // Runs the dialog over the owner; `steps` drive it from inside.
    int16_t run(std::vector<std::function<void()>> steps, BYTE flags = 0)
    {
        run_steps_when_idle(std::move(steps));
        return g_filedb.run_file_open_dialog(owner, flags);
    }

    static std::vector<std::string> files() { return upper_all(list_entries(item(ID_FILE_LIST))); }
    static std::vector<std::string> directories() { return upper_all(list_entries(item(ID_DIRECTORY_LIST))); }
    static std::string edit() { return item_text(active(), ID_FILE_NAME); }
    static std::string directory() { return upper(item_text(active(), ID_DIRECTORY_TEXT)); }
    static bool dialog_up() { return window_text(active()) == "File Open"; }
    static std::string cwd_name()
    {
        char here[4096] = {};
        return getcwd(here, sizeof here) ? std::string(here) : std::string();
    }
    static std::vector<std::string> upper_all(std::vector<std::string> entries)
    {
        for (std::string& e : entries) e = upper(e);
        return entries;
    }
    static std::vector<std::string> sorted(std::vector<std::string> entries)
    {
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    // Where an entry is in a list, whatever the list's sort order.
    static int index_of(int16_t list, const std::string& entry)
    {
        std::vector<std::string> entries = upper_all(list_entries(item(list)));
        auto at = std::find(entries.begin(), entries.end(), entry);
        return at == entries.end() ? -1 : static_cast<int>(at - entries.begin());
    }
    static void ends_with(const std::string& text, const std::string& tail)
    {
        EXPECT_TRUE(text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
            << "'" << text << "' does not end with '" << tail << "'";
    }
    void type_and_ok(const char* text)
    {
        type_into(item(ID_FILE_NAME), text);
        test_driver::key(VK_RETURN);
    }
    void cancel() { test_driver::click_center(item(IDCANCEL)); }

    const std::vector<std::string> work_directories{"[-C-]", "[..]", "[SUB]"};
};

TEST_F(FileOpenDialog, OpensWithTheListsThePatternAndTheDirectory)
{
    int16_t result = run({
        [&] {
            EXPECT_TRUE(dialog_up());
            ends_with(directory(), "\\WORK");
            EXPECT_EQ(files(), (std::vector<std::string>{"DICE.VRL", "OTHER.VRL"}));
            EXPECT_EQ(sorted(directories()), work_directories);
            EXPECT_EQ(edit(), "*.vrl");
            EXPECT_STREQ(g_filedb.file_spec, "*.vrl");
            EXPECT_TRUE(IsWindowEnabled(item(IDOK)));
            cancel();
        },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(FileOpenDialog, OkIsEnabledExactlyWhileTheEditHoldsText)
{
    run({
        [&] { type_into(item(ID_FILE_NAME), ""); },
        [&] {
            EXPECT_EQ(edit(), "");
            EXPECT_FALSE(IsWindowEnabled(item(IDOK)));
            test_driver::type("d");
        },
        [&] {
            EXPECT_TRUE(IsWindowEnabled(item(IDOK)));
            cancel();
        },
    });
}

TEST_F(FileOpenDialog, ATypedPatternListsItsFilesAndStaysOpen)
{
    int16_t result = run({
        [&] { type_and_ok("*.txt"); },
        [&] {
            EXPECT_TRUE(dialog_up());
            EXPECT_EQ(files(), std::vector<std::string>{"NOTES.TXT"});
            EXPECT_EQ(edit(), "*.txt");
            EXPECT_STREQ(g_filedb.file_spec, "*.txt");
            EXPECT_EQ(test_driver::beep_count(), 0);
            cancel();
        },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(FileOpenDialog, ATypedPlaceBecomesCurrent)
{
    struct Case {
        const char* typed;
        const char* directory_tail;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"sub", "\\WORK\\SUB", {"INNER.VRL"}},
        {"sub\\", "\\WORK\\SUB", {"INNER.VRL"}},
        {"c:", "\\WORK", {"DICE.VRL", "OTHER.VRL"}},
        {"sub\\*.*", "\\WORK\\SUB", {"INNER.VRL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(chdir(scratch.at("work").c_str()), 0);
        int beeps = test_driver::beep_count();
        int16_t result = run({
            [&] { type_and_ok(c.typed); },
            [&] {
                EXPECT_TRUE(dialog_up());
                ends_with(directory(), c.directory_tail);
                EXPECT_EQ(files(), c.files);
                EXPECT_EQ(test_driver::beep_count(), beeps);
                cancel();
            },
        });
        EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(cwd_name(), scratch.at("work/sub")) << "the last place typed stays current";
}

TEST_F(FileOpenDialog, ATypedNameOpensOnlyAnExistingFile)
{
    struct Case {
        const char* typed;
        int16_t result;
        const char* path_tail;
    };
    const Case cases[] = {
        {"dice", 0, nullptr},  // looked up as 'DICE.'
        {"missing.vrl", 0, nullptr},
        {"nodir\\*.vrl", 0, nullptr},
        {"dice.vrl", 1, "\\WORK\\DICE.VRL"},
        {"DICE.VRL extra words", 1, "\\WORK\\DICE.VRL"},
        {"sub\\inner.vrl", 1, "\\WORK\\SUB\\INNER.VRL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        int beeps = test_driver::beep_count();
        std::vector<std::function<void()>> steps{[&] { type_and_ok(c.typed); }};
        if (!c.result)
            steps.push_back([&] {
                EXPECT_TRUE(dialog_up()) << "a refusal leaves the dialog open";
                EXPECT_EQ(test_driver::beep_count(), beeps + 1);
                cancel();
            });
        int16_t result = run(steps);
        EXPECT_EQ(result, c.result);
        if (c.path_tail) {
            ends_with(g_filedb.path, c.path_tail);
            EXPECT_EQ(std::string(g_filedb.path).substr(0, 3), "C:\\");
            EXPECT_STREQ(g_filedb.path, g_filedb.reopen_buffer.szPathName) << "ASCII names convert unchanged";
        }
    }
}

TEST_F(FileOpenDialog, ClicksInTheFileList)
{
    int16_t result = run({
        [&] { click_list_entry(item(ID_DIRECTORY_LIST), index_of(ID_DIRECTORY_LIST, "[SUB]")); },
        [&] {
            EXPECT_NE(SendMessage(item(ID_DIRECTORY_LIST), LB_GETCURSEL, 0, 0), LB_ERR);
            click_list_entry(item(ID_FILE_LIST), index_of(ID_FILE_LIST, "OTHER.VRL"));
        },
        [&] {
            EXPECT_EQ(edit(), "other.vrl");
            EXPECT_EQ(SendMessage(item(ID_DIRECTORY_LIST), LB_GETCURSEL, 0, 0), LB_ERR)
                << "a file click removes the directory selection";
            click_list_entry(item(ID_FILE_LIST), index_of(ID_FILE_LIST, "DICE.VRL"), true);
        },
    });
    EXPECT_EQ(result, 1) << "a double click opens the file at once";
    ends_with(g_filedb.path, "\\WORK\\DICE.VRL");
}

TEST_F(FileOpenDialog, ClicksInTheDirectoryList)
{
    int16_t result = run({
        [&] {
            // Selected without a notification, so the file specification
            // stays the pattern.
            SendMessage(item(ID_FILE_LIST), LB_SETCURSEL, 0, 0);
            click_list_entry(item(ID_DIRECTORY_LIST), index_of(ID_DIRECTORY_LIST, "[SUB]"));
        },
        [&] {
            EXPECT_EQ(upper(edit()), "SUB\\*.VRL");
            EXPECT_EQ(SendMessage(item(ID_FILE_LIST), LB_GETCURSEL, 0, 0), LB_ERR);
            click_list_entry(item(ID_DIRECTORY_LIST), index_of(ID_DIRECTORY_LIST, "[SUB]"), true);
        },
        [&] {
            ends_with(directory(), "\\WORK\\SUB");
            EXPECT_EQ(files(), std::vector<std::string>{"INNER.VRL"});
            EXPECT_EQ(sorted(directories()), (std::vector<std::string>{"[-C-]", "[..]", "[DEEPER]"}));
            EXPECT_EQ(edit(), "*.vrl");
            click_list_entry(item(ID_DIRECTORY_LIST), index_of(ID_DIRECTORY_LIST, "[..]"), true);
        },
        [&] {
            ends_with(directory(), "\\WORK");
            EXPECT_EQ(files(), (std::vector<std::string>{"DICE.VRL", "OTHER.VRL"}));
            EXPECT_EQ(test_driver::beep_count(), 0);
            cancel();
        },
    });
    EXPECT_EQ(result, 0);
}

TEST_F(FileOpenDialog, CancelKeepsTheDirectoryChangeAndTheScratchPath)
{
    int16_t result = run({
        [&] { click_list_entry(item(ID_DIRECTORY_LIST), index_of(ID_DIRECTORY_LIST, "[SUB]"), true); },
        [&] { cancel(); },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(cwd_name(), scratch.at("work/sub"));
    EXPECT_EQ(upper(g_filedb.path), "*.VRL") << "the scratch text of the last listing";
}

TEST_F(FileOpenDialog, CentresOverItsOwnerWithTheCaptionGiven)
{
    copy_text(g_filedb.caption, sizeof g_filedb.caption, "Pick a file");
    run({
        [&] {
            EXPECT_EQ(window_text(active()), "Pick a file");
            RECT dialog, parent;
            GetWindowRect(active(), &dialog);
            GetWindowRect(owner, &parent);
            EXPECT_EQ(dialog.left, parent.left + (parent.right - parent.left) / 2 - (dialog.right - dialog.left) / 2);
            EXPECT_EQ(dialog.top, parent.top + (parent.bottom - parent.top) / 2 - (dialog.bottom - dialog.top) / 2);
            cancel();
        },
    }, DLG_CENTER);
}

// A full name that does not fit the 96 bytes of `path`, or deeper still
// OpenFile's 128, is refused whole, never cut into the name of another
// file. The first refusal in a dialog says why in a message box naming the
// limit, later ones beep, and [..] still steps back up.
TEST_F(FileOpenDialog, FullNamesTooLongAreRefusedAndTheFirstRefusalSaysWhy)
{
    const struct {
        int levels;
        const char* limit;
    } rows[] = {{10, "at most 95 characters"}, {16, "at most 127 characters"}};
    for (const auto& row : rows) {
        std::string deep = "work/deep" + std::to_string(row.levels);
        for (int i = 0; i < row.levels; ++i) deep += "/level" + std::to_string(10 + i);
        scratch.make_directory(deep);
        scratch.write(deep + "/x.vrl", {1});
        ASSERT_EQ(chdir(scratch.at(deep).c_str()), 0);
        const std::string parent = cwd_name().substr(0, cwd_name().rfind('/'));
        int beeps = test_driver::beep_count();
        std::string told;
        int16_t result = run({
            [&] {
                EXPECT_EQ(files(), std::vector<std::string>{"X.VRL"}) << "listed";
                type_and_ok("x.vrl");
            },
            [&] { told = answer_message_box(IDOK).text; },
            [&] {
                EXPECT_TRUE(dialog_up());
                EXPECT_EQ(test_driver::beep_count(), beeps);
                click_list_entry(item(ID_FILE_LIST), 0, true);
            },
            [&] {
                EXPECT_TRUE(dialog_up()) << "told once: a beep now";
                EXPECT_EQ(test_driver::beep_count(), beeps + 1);
                click_list_entry(item(ID_DIRECTORY_LIST), index_of(ID_DIRECTORY_LIST, "[..]"), true);
            },
            [&] {
                EXPECT_EQ(cwd_name(), parent);
                cancel();
            },
        });
        EXPECT_EQ(result, 0) << row.levels;
        EXPECT_NE(told.find(row.limit), std::string::npos) << told;
        EXPECT_NE(told.find("too long"), std::string::npos) << told;
    }
}

TEST_F(FileOpenDialog, AMissingTemplateIsNoDialog)
{
    MODALDIALOG_CLASS runner(1);
    EXPECT_EQ(runner.run(owner, FILEOPENPROC, "NoSuchDB"), -1);
    EXPECT_EQ(runner.proc_instance, nullptr);
}

}  // namespace
