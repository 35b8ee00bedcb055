// FILE_CLASS and FILEDB_CLASS on real files: the reads and their shortfall,
// which opens keep a handle, the file messages with their texts, styles and
// answers, and the two opens that report their own failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_library/file_object.h"
#include "dialog_library/path_helpers.h"
#include "tests/dialog_library/pelldlg_fixture.h"

namespace {

using FileObjectTest = PelldlgTest;

TEST_F(FileObjectTest, ANewObjectHoldsTheDefaultsAndClosesNothing)
{
    journal::start();
    {
        FILEDB_CLASS fresh;
        EXPECT_STREQ(fresh.pattern, "*.*");
        EXPECT_STREQ(fresh.caption, "");
        EXPECT_EQ(fresh.handle, 0);
        EXPECT_STREQ(fresh.path, "");
        EXPECT_EQ(fresh.message_caption, nullptr);
    }
    EXPECT_EQ(journal::count("_lclose"), 0);
}

TEST_F(FileObjectTest, ReadsReportTheirShortfallAndKeepTheStaleValue)
{
    scratch.write("three.bin", {0x01, 0x02, 0x03});
    FILE_CLASS file;
    ASSERT_NE(file.open("three.bin", OF_READ), HFILE_ERROR);
    EXPECT_NE(file.handle, 0);
    EXPECT_EQ(file.read_word(), 0x0201);
    EXPECT_EQ(file.read_status, 0);
    EXPECT_EQ(file.read_byte(), 0x03);
    EXPECT_EQ(file.read_status, 0);
    // Nothing left: read_value still holds 03 02 from the reads before.
    EXPECT_EQ(file.read_word(), 0x0203);
    EXPECT_EQ(file.read_status, 0xFE);
    file.close();
    EXPECT_EQ(file.handle, 0);

    ASSERT_NE(file.open("three.bin", OF_READ), HFILE_ERROR);
    BYTE buffer[10] = {};
    file.read(buffer, sizeof buffer);
    EXPECT_EQ(file.read_status, static_cast<BYTE>(3 - 10));
    EXPECT_EQ(buffer[2], 0x03);
}

TEST_F(FileObjectTest, OnlyOpensThatLeaveAFileOpenKeepAHandle)
{
    scratch.write("there.vrl", {1});
    journal::start();
    {
        FILE_CLASS file;
        EXPECT_NE(file.open("there.vrl", OF_PARSE), HFILE_ERROR);
        EXPECT_EQ(file.handle, 0);
        EXPECT_NE(file.open("there.vrl", OF_EXIST), HFILE_ERROR);
        EXPECT_EQ(file.handle, 0);
        EXPECT_EQ(file.open("missing.vrl", OF_READ), HFILE_ERROR);
        EXPECT_EQ(file.handle, 0);
        EXPECT_NE(file.open("there.vrl", OF_READ), HFILE_ERROR);
        EXPECT_NE(file.handle, 0);
        // Destroyed with the file open: it is closed.
    }
    EXPECT_EQ(journal::count("_lclose"), 1);
}

struct MessageCase {
    WORD kind;
    const char* text;
    long style;
    int answer;
    WORD result;
};

TEST_F(FileObjectTest, FileMessagesShowTheirTextsStylesAndAnswers)
{
    const MessageCase cases[] = {
        {FM_MEMORY_ERROR, "Memory error, task aborted", MB_OK | MB_ICONEXCLAMATION, IDOK, IDOK},
        {FM_CANNOT_OPEN, "Cannot open file DICE.VRL", MB_OK | MB_ICONEXCLAMATION, IDOK, IDOK},
        {FM_WRONG_TYPE, "File DICE.VRL is wrong type", MB_OK | MB_ICONEXCLAMATION, IDOK, IDOK},
        {FM_CANNOT_CREATE, "Cannot create file DICE.VRL", MB_OK | MB_ICONEXCLAMATION, IDOK, IDOK},
        {FM_REPLACE_EXISTING, "Replace existing DICE.VRL", MB_YESNO | MB_ICONQUESTION, IDYES, IDYES},
        {FM_REPLACE_EXISTING, "Replace existing DICE.VRL", MB_YESNO | MB_ICONQUESTION, IDNO, IDNO},
        {FM_WRONG_VERSION, "File DICE.VRL is wrong version", MB_OK | MB_ICONEXCLAMATION, IDOK, IDOK},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.text);
        copy_text(g_filedb.path, sizeof g_filedb.path, "C:\\DATA\\dice.vrl");
        ShownBox shown;
        run_steps_when_idle({[&] { shown = answer_message_box(c.answer); }});
        EXPECT_EQ(g_filedb.show_file_message(owner, c.kind), c.result);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.caption, "Pellix example");
        EXPECT_EQ(shown.style, c.style);
        EXPECT_STREQ(g_filedb.path, "C:\\DATA\\DICE.VRL") << "the name part is upper-cased in place";
    }
}

TEST_F(FileObjectTest, AMessageAboutAPathWithoutBackslashNamesAllOfIt)
{
    copy_text(g_filedb.path, sizeof g_filedb.path, "c:dice.vrl");
    ShownBox shown;
    run_steps_when_idle({[&] { shown = answer_message_box(IDOK); }});
    g_filedb.show_file_message(owner, FM_WRONG_TYPE);
    EXPECT_EQ(shown.text, "File C:DICE.VRL is wrong type");
}

TEST_F(FileObjectTest, ALongNameIsCutToTheMessageBuffer)
{
    std::string long_name(70, 'a');
    copy_text(g_filedb.path, sizeof g_filedb.path, ("C:\\" + long_name).c_str());
    ShownBox shown;
    run_steps_when_idle({[&] { shown = answer_message_box(IDOK); }});
    g_filedb.show_file_message(owner, FM_CANNOT_OPEN);
    EXPECT_EQ(shown.text, "Cannot open file " + std::string(39 - 17, 'A'));
    EXPECT_EQ(std::string(g_filedb.path), "C:\\" + std::string(70, 'A'));
}

// OpenFile with OF_PARSE fills the reopen buffer as a file dialog would.
void choose(const char* name)
{
    ASSERT_NE(g_filedb.open(name, OF_PARSE), HFILE_ERROR);
    copy_text(g_filedb.path, sizeof g_filedb.path, g_filedb.reopen_buffer.szPathName);
}

TEST_F(FileObjectTest, OpenForReadingReportsAFileThatCannotBeOpened)
{
    choose("absent.vrl");
    ShownBox shown;
    run_steps_when_idle({[&] { shown = answer_message_box(IDOK); }});
    EXPECT_EQ(g_filedb.open_for_reading(owner), 0);
    EXPECT_EQ(shown.text, "Cannot open file ABSENT.VRL");
    EXPECT_EQ(g_filedb.handle, 0);

    scratch.write("present.vrl", {1, 2});
    choose("present.vrl");
    EXPECT_EQ(g_filedb.open_for_reading(owner), 1);
    EXPECT_NE(g_filedb.handle, 0);
    g_filedb.close();
    EXPECT_EQ(journal::count("MessageBox"), 1);
}

TEST_F(FileObjectTest, OpenForWritingAsksOnlyWithTheReplaceOption)
{
    struct Case {
        const char* what;
        WORD options;
        int answer;  // 0: no question expected
        WORD result;
        size_t size_after;
    };
    const Case cases[] = {
        {"no option: truncated without a question", 0, 0, 1, 0},
        {"option, answered No: untouched", FILE_CONFIRM_REPLACE, IDNO, 0, 4},
        {"option, answered Yes: truncated", FILE_CONFIRM_REPLACE, IDYES, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scratch.write("old.vrl", {1, 2, 3, 4});
        choose("old.vrl");
        g_filedb.options = c.options;
        ShownBox shown;
        if (c.answer) run_steps_when_idle({[&] { shown = answer_message_box(c.answer); }});
        journal::start();
        EXPECT_EQ(g_filedb.open_for_writing(owner), c.result);
        g_filedb.close();
        EXPECT_EQ(journal::count("MessageBox"), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(shown.text, "Replace existing OLD.VRL");
        }
        EXPECT_EQ(scratch.read("old.vrl").size(), c.size_after);
    }
}

TEST_F(FileObjectTest, OpenForWritingReportsAFileThatCannotBeCreated)
{
    choose("nodir\\new.vrl");
    ShownBox shown;
    run_steps_when_idle({[&] { shown = answer_message_box(IDOK); }});
    EXPECT_EQ(g_filedb.open_for_writing(owner), 0);
    EXPECT_EQ(shown.text, "Cannot create file NEW.VRL");
    EXPECT_EQ(g_filedb.handle, 0);
}

// A save whose new file cannot take the old one's place (something else
// has taken the name meanwhile) did not land: close says so through
// close_status, and the next close that lands clears it.
TEST_F(FileObjectTest, CloseTellsWhetherTheFileLanded)
{
    scratch.write("old.vrl", {1, 2, 3});
    choose("old.vrl");
    ASSERT_EQ(g_filedb.open_for_writing(owner), 1);
    EXPECT_EQ(_lwrite(g_filedb.handle, "new", 3), 3u);
    ASSERT_EQ(rename(scratch.at("old.vrl").c_str(), scratch.at("aside.vrl").c_str()), 0);
    scratch.make_directory("old.vrl");
    scratch.write("old.vrl/inside", {0});
    g_filedb.close();
    EXPECT_EQ(g_filedb.close_status, HFILE_ERROR);
    EXPECT_EQ(g_filedb.handle, 0);
    g_filedb.close();
    EXPECT_EQ(g_filedb.close_status, HFILE_ERROR) << "a close with nothing open changes nothing";

    choose("aside.vrl");
    ASSERT_EQ(g_filedb.open_for_writing(owner), 1);
    EXPECT_EQ(_lwrite(g_filedb.handle, "new", 3), 3u);
    g_filedb.close();
    EXPECT_EQ(g_filedb.close_status, 0);
    EXPECT_EQ(scratch.read("aside.vrl"), (std::vector<uint8_t>{'n', 'e', 'w'}));
}

}  // namespace
