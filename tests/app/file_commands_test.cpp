// The File menu end to end on the headless screen: the results state as a
// table of (state before, event, state after), saving twice, a wrong file
// clearing the window, counters that travel through Open and Save as, and
// the dialogs as the commands set them up.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/dice.h"
#include "app/winmain.h"
#include "dialog_library/file_object.h"
#include "platform/kernel/dos_names.h"
#include "platform/kernel/journal.h"
#include "platform/test_driver.h"
#include "resources/pelldlg_ids.h"
#include "resources/vorle_ids.h"
#include "tests/support/file_dialog_support.h"

namespace {

const COLORREF BLUE = RGB(0, 0, 255);
constexpr uint16_t ALT = 4;
constexpr uint16_t CTRL = 2;

std::vector<uint8_t> results_image(uint8_t state, uint8_t sides, uint8_t dice, const std::vector<uint16_t>& counts)
{
    std::vector<uint8_t> bytes{0x84, 0x0B, state, sides, dice, 100, 0};
    for (int i = 0; i < SUM_COUNT_SLOTS; ++i) {
        uint16_t count = i < static_cast<int>(counts.size()) ? counts[i] : 0;
        bytes.push_back(static_cast<uint8_t>(count));
        bytes.push_back(static_cast<uint8_t>(count >> 8));
    }
    return bytes;
}

size_t entries_in(const std::string& path)
{
    size_t count = 0;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) count += e->d_name[0] != '.';
        closedir(d);
    }
    return count;
}

class FileMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_driver::reset();
        g_filedb.close();
        g_filedb.path[0] = 0;
        g_results_state = RESULTS_NONE;
        journal::start();
    }
    void TearDown() override
    {
        journal::stop();
        g_results_state = RESULTS_NONE;
        test_driver::reset();
    }

    // Runs the program; the steps run one per idle moment, the last one
    // ends the program.
    static int run(std::vector<std::function<void()>> steps)
    {
        steps.push_back([] { test_driver::key('X', CTRL); });
        run_steps_when_idle(std::move(steps));
        static char no_arguments[] = "";
        return WinMain(1, 0, no_arguments, SW_SHOWNORMAL);
    }
    static HWND main_window() { return test_driver::find_top_level("Pellix example"); }
    static HWND active() { return GetActiveWindow(); }
    static HWND item(int16_t id) { return GetDlgItem(GetActiveWindow(), id); }
    // Results as a finished test leaves them, shown in the window.
    static void test_results()
    {
        g_die_sides = 6;
        g_dice_count = 2;
        g_roll_times = 100;
        for (auto& count : g_sum_counts) count = 0;
        for (int i = 0; i < 11; ++i) g_sum_counts[i] = static_cast<uint16_t>(i < 6 ? i + 1 : 11 - i);
        g_sum_counts[5] = 10;  // 1+2+3+4+5+10+5+4+3+2+1 = 40
        g_results_state = RESULTS_UNSAVED;
    }
    static void menu(char item_mnemonic)
    {
        test_driver::key('F', ALT);
        test_driver::key(item_mnemonic);
    }
    static void name_and_ok(const char* name)
    {
        type_into(item(ID_FILE_NAME), name);
        test_driver::key(VK_RETURN);
    }
    static bool blue_somewhere(HWND hwnd)
    {
        RECT client;
        GetClientRect(hwnd, &client);
        for (int x = 0; x < client.right; x += 2)
            for (int y = client.bottom / 2; y < client.bottom; y += 4)
                if (test_driver::pixel(hwnd, x, y) == BLUE) return true;
        return false;
    }

    ScratchDirectory scratch;
};

// One row of the state table: the state before, what the user does (one
// step per idle moment, starting in the main window), the state after, and
// how many dialogs and message boxes came up on the way.
struct Row {
    const char* event;
    uint8_t before;
    std::vector<std::function<void()>> user;
    uint8_t after;
    int dialogs;
    int boxes;
};

TEST_F(FileMenu, TheResultsStateMachine)
{
    using Steps = std::vector<std::function<void()>>;
    auto choose = [](char mnemonic, const char* name) {
        return Steps{[mnemonic] { menu(mnemonic); }, [name] { name_and_ok(name); }};
    };
    auto cancel = [](char mnemonic) {
        return Steps{[mnemonic] { menu(mnemonic); }, [] { test_driver::key(VK_ESCAPE); }};
    };
    auto then_answer = [](Steps steps, int button) {
        steps.push_back([button] { answer_message_box(button); });
        return steps;
    };
    auto only_menu = [](char mnemonic) { return Steps{[mnemonic] { menu(mnemonic); }}; };

    const Row rows[] = {
        {"Open, dialog cancelled", RESULTS_UNSAVED, cancel('O'), RESULTS_UNSAVED, 1, 0},
        {"Open, dialog cancelled", RESULTS_NONE, cancel('O'), RESULTS_NONE, 1, 0},
        {"Open, file read", RESULTS_UNSAVED, choose('O', "good.vrl"), RESULTS_SAVED, 1, 0},
        {"Open, file read", RESULTS_NONE, choose('O', "good.vrl"), RESULTS_SAVED, 1, 0},
        {"Open, wrong type", RESULTS_SAVED, then_answer(choose('O', "bad.vrl"), IDOK), RESULTS_NONE, 1, 1},
        {"Open, wrong type", RESULTS_UNSAVED, then_answer(choose('O', "bad.vrl"), IDOK), RESULTS_NONE, 1, 1},
        {"Save", RESULTS_NONE, only_menu('S'), RESULTS_NONE, 0, 0},
        {"Save as", RESULTS_NONE, only_menu('A'), RESULTS_NONE, 0, 0},
        {"Save, file written", RESULTS_UNSAVED, choose('S', "new1"), RESULTS_SAVED, 1, 0},
        {"Save as, file written", RESULTS_UNSAVED, choose('A', "new2"), RESULTS_SAVED, 1, 0},
        {"Save", RESULTS_SAVED, only_menu('S'), RESULTS_SAVED, 0, 0},
        {"Save as, file written", RESULTS_SAVED, choose('A', "new3"), RESULTS_SAVED, 1, 0},
        {"Save as, dialog cancelled", RESULTS_UNSAVED, cancel('A'), RESULTS_UNSAVED, 1, 0},
        {"Save, replace answered No", RESULTS_UNSAVED, then_answer(choose('S', "good"), IDNO), RESULTS_UNSAVED, 1, 1},
        {"Save as, replace answered Yes", RESULTS_UNSAVED, then_answer(choose('A', "copy"), IDYES), RESULTS_SAVED, 1,
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.event) + " from state " + std::to_string(row.before));
        scratch.write("good.vrl", results_image(1, 4, 1, {1, 2, 3, 4}));
        scratch.write("bad.vrl", {0x0B, 0x84});
        scratch.write("copy.vrl", {});
        std::vector<uint8_t> good_before = scratch.read("good.vrl");
        int boxes = journal::count("MessageBox");
        int dialogs = journal::count("DialogBox");
        uint8_t seen_after = 0xFF;
        Steps steps{[&] {
            test_results();
            g_results_state = row.before;
            row.user[0]();
        }};
        steps.insert(steps.end(), row.user.begin() + 1, row.user.end());
        steps.push_back([&] {
            EXPECT_EQ(active(), main_window()) << "back in the main window";
            seen_after = g_results_state;
        });
        run(steps);
        EXPECT_EQ(seen_after, row.after);
        EXPECT_EQ(journal::count("DialogBox") - dialogs, row.dialogs);
        EXPECT_EQ(journal::count("MessageBox") - boxes, row.boxes);
        if (row.after == RESULTS_UNSAVED && row.boxes) {
            EXPECT_EQ(scratch.read("good.vrl"), good_before) << "answered No: the file is untouched";
        }
    }
}

TEST_F(FileMenu, SavingTwiceWritesTheSavedState)
{
    int dialogs = 0;
    run({
        [] {
            test_results();
            menu('S');
        },
        [] { name_and_ok("results"); },
        [&] {
            ASSERT_EQ(scratch.read("results.vrl").size(), 207u);
            EXPECT_EQ(scratch.read("results.vrl")[2], RESULTS_UNSAVED);
            EXPECT_EQ(g_results_state, RESULTS_SAVED);
            dialogs = journal::count("DialogBox");
            menu('S');
        },
        [&] {
            EXPECT_EQ(journal::count("DialogBox"), dialogs) << "a second Save does nothing";
            menu('A');
        },
        [] {
            EXPECT_EQ(window_text(active()), "File Save as");
            EXPECT_EQ(item_text(active(), ID_FILE_NAME), "*.vrl") << "the pattern is proposed";
            name_and_ok("results");
        },
        [] {
            ShownBox box = answer_message_box(IDYES);
            EXPECT_EQ(box.text, "Replace existing RESULTS.VRL");
            EXPECT_EQ(box.caption, "Pellix example");
            EXPECT_EQ(box.style, MB_YESNO | MB_ICONQUESTION);
        },
        [&] { EXPECT_EQ(scratch.read("results.vrl")[2], RESULTS_SAVED); },
    });
}

TEST_F(FileMenu, AWrongFileClearsTheWindow)
{
    scratch.write("bad.vrl", {0x0B, 0x84, 1, 6, 2, 100, 0});
    run({
        [] {
            test_results();
            InvalidateRect(main_window(), nullptr, FALSE);
            UpdateWindow(main_window());
            EXPECT_TRUE(blue_somewhere(main_window()));
            menu('O');
        },
        [] { name_and_ok("bad.vrl"); },
        [] {
            ShownBox box = answer_message_box(IDOK);
            EXPECT_EQ(box.text, "File BAD.VRL is wrong type");
            EXPECT_EQ(box.caption, "Pellix example");
            EXPECT_EQ(box.style, MB_OK | MB_ICONEXCLAMATION);
        },
        [] {
            EXPECT_EQ(g_results_state, RESULTS_NONE);
            EXPECT_FALSE(blue_somewhere(main_window())) << "no bars after a refused file";
            EXPECT_EQ(g_die_sides, 6) << "the test's settings stay as defaults";
            EXPECT_EQ(g_dice_count, 2);
        },
    });
}

TEST_F(FileMenu, CountersAboveTheUsedOnesTravelThroughOpenAndSaveAs)
{
    std::vector<uint16_t> counts(100, 0);
    counts[0] = 3;
    counts[1] = 7;
    counts[64] = 4242;
    scratch.write("odd.vrl", results_image(1, 2, 1, counts));
    run({
        [] { menu('O'); },
        [] { name_and_ok("odd.vrl"); },
        [] {
            EXPECT_EQ(g_results_state, RESULTS_SAVED);
            EXPECT_TRUE(blue_somewhere(main_window()));
            menu('A');
        },
        [] { name_and_ok("again"); },
    });
    std::vector<uint8_t> expected = results_image(2, 2, 1, counts);
    EXPECT_EQ(scratch.read("again.vrl"), expected);
}

TEST_F(FileMenu, TheDialogsOpenCentredWithTheirCaptionsAndPattern)
{
    for (char mnemonic : {'O', 'A'}) {
        run({
            [mnemonic] {
                test_results();
                menu(mnemonic);
            },
            [mnemonic] {
                EXPECT_EQ(window_text(active()), mnemonic == 'O' ? "File Open" : "File Save as");
                EXPECT_EQ(item_text(active(), ID_FILE_NAME), "*.vrl");
                RECT dialog, parent;
                GetWindowRect(active(), &dialog);
                GetWindowRect(main_window(), &parent);
                EXPECT_EQ(dialog.left,
                          parent.left + (parent.right - parent.left) / 2 - (dialog.right - dialog.left) / 2);
                EXPECT_EQ(dialog.top, parent.top + (parent.bottom - parent.top) / 2 - (dialog.bottom - dialog.top) / 2);
                test_driver::key(VK_ESCAPE);
            },
        });
    }
}

// What is typed in File Open or Save as reaches the entry it names: the
// exact Linux name first (of twins that differ in case, the one typed), an
// 8.3 name or alias next, then a long name that matches one entry without
// regard to case; text that matches several twins that way and none
// exactly is refused with a beep. Save as puts the default extension on the
// typed name before looking it up. Each row: the folder's entries, the
// command and the text typed, the file opened or written ("" : refused),
// and for Save as the question asked before replacing.
TEST_F(FileMenu, TypedNamesReachTheFileTheyName)
{
    const std::string dice_upper = dos::lower_ascii(dos::make_alias("DICE.VRL", 0));
    const std::string data_mixed = dos::make_alias("Data.vrl", 0);
    const std::string folder_alias_file = dos::lower_ascii(dos::make_alias("experiment-data", 0)) + ".vrl";
    const struct {
        std::vector<std::string> files;
        std::vector<std::string> folders;
        char command;
        std::string typed;
        std::string reached;
        std::string question;
    } rows[] = {
        {{"data-file.VRL", "Data-File.vrl"}, {}, 'O', "data-file.VRL", "data-file.VRL", ""},
        {{"data-file.VRL", "Data-File.vrl"}, {}, 'O', "Data-File.vrl", "Data-File.vrl", ""},
        {{"data-file.VRL", "Data-File.vrl"}, {}, 'O', "data-file.vrl", "", ""},
        {{"data-file.VRL", "Data-File.vrl"}, {}, 'O', "DATA-FILE.VRL", "", ""},
        {{"data-file.VRL", "Data-File.vrl"}, {}, 'A', "DATA-FILE", "", ""},
        {{"Data.vrl", "DATA.vrl"}, {}, 'O', "Data.vrl", "Data.vrl", ""},
        {{"Data.vrl", "DATA.vrl"}, {}, 'O', "DATA.vrl", "DATA.vrl", ""},
        {{"Data.vrl", "DATA.vrl"}, {}, 'O', "data.vrl", "DATA.vrl", ""},  // the 8.3 name listed
        {{"Data.vrl", "DATA.vrl"}, {}, 'A', "Data", "Data.vrl", "Replace existing " + data_mixed},
        {{"Data.vrl", "DATA.vrl"}, {}, 'A', "Data.vrl", "Data.vrl", "Replace existing " + data_mixed},
        {{"Data.vrl", "DATA.vrl"}, {}, 'A', "DATA.VRL", "DATA.vrl", "Replace existing DATA.VRL"},
        {{"dice.vrl", "DICE.VRL"}, {}, 'O', "dice.vrl", "dice.vrl", ""},
        {{"dice.vrl", "DICE.VRL"}, {}, 'O', "DICE.VRL", "DICE.VRL", ""},
        {{"dice.vrl", "DICE.VRL"}, {}, 'O', dice_upper, "DICE.VRL", ""},
        {{"dice.vrl", "DICE.VRL"}, {}, 'A', "dice", "dice.vrl", "Replace existing DICE.VRL"},
        {{"Experiment-Long-Name.vrl"}, {}, 'O', "Experiment-Long-Name.vrl", "Experiment-Long-Name.vrl", ""},
        {{"Experiment-Long-Name.vrl"}, {}, 'O', "experiment-long-name.vrl", "Experiment-Long-Name.vrl", ""},
        {{}, {"experiment-data"}, 'A', "experiment-data", "experime.vrl", ""},
        {{folder_alias_file}, {"experiment-data"}, 'A', "experiment-data", "experime.vrl", ""},
        {{"experiment-data.vrl"}, {"experiment-data"}, 'A', "experiment-data", "experiment-data.vrl",
         "Replace existing " + dos::make_alias("experiment-data.vrl", 0)},
    };
    int row_number = 0;
    for (const auto& row : rows) {
        const std::string folder = "row" + std::to_string(++row_number);
        scratch.make_directory(folder);
        ASSERT_EQ(chdir(scratch.at(folder).c_str()), 0);
        for (const std::string& name : row.folders) scratch.make_directory(folder + "/" + name);
        for (size_t i = 0; i < row.files.size(); ++i)
            scratch.write(folder + "/" + row.files[i], results_image(RESULTS_SAVED, static_cast<uint8_t>(10 + i), 1, {1}));
        const std::string label = std::string(1, row.command) + " '" + row.typed + "' in " + folder;

        g_die_sides = 0;
        if (row.command == 'A') test_results();
        std::string question;
        int beeps = test_driver::beep_count();
        std::vector<std::function<void()>> steps = {[&] { menu(row.command); }, [&] { name_and_ok(row.typed.c_str()); }};
        if (row.reached.empty())
            steps.push_back([&] {
                EXPECT_EQ(window_text(active()), row.command == 'O' ? "File Open" : "File Save as") << label;
                EXPECT_EQ(test_driver::beep_count(), beeps + 1) << label;
                test_driver::key(VK_ESCAPE);
            });
        else if (!row.question.empty())
            steps.push_back([&] { question = answer_message_box(IDYES).text; });
        EXPECT_EQ(run(steps), 0) << label;
        EXPECT_EQ(question, row.question) << label;

        for (size_t i = 0; i < row.files.size(); ++i) {
            bool written = row.command == 'A' && row.files[i] == row.reached;
            EXPECT_EQ(scratch.read(folder + "/" + row.files[i])[3], written ? 6 : 10 + i) << label << ": " << row.files[i];
        }
        if (row.command == 'O') {
            auto at = std::find(row.files.begin(), row.files.end(), row.reached);
            EXPECT_EQ(g_die_sides, at == row.files.end() ? 0 : 10 + (at - row.files.begin())) << label;
        } else if (!row.reached.empty()) {
            ASSERT_TRUE(scratch.exists(folder + "/" + row.reached)) << label;
            EXPECT_EQ(scratch.read(folder + "/" + row.reached)[3], 6) << label;
        }
        size_t expected_entries = row.files.size() + row.folders.size();
        if (row.command == 'A' && !row.reached.empty() &&
            std::find(row.files.begin(), row.files.end(), row.reached) == row.files.end())
            ++expected_entries;
        EXPECT_EQ(entries_in(scratch.at(folder)), expected_entries) << label << ": nothing else is made";
        ASSERT_EQ(chdir(scratch.path().c_str()), 0);
    }
}

// In a directory too deep for a file's full name, File Open and Save as
// say so once, naming the limit, and nothing is read or written.
TEST_F(FileMenu, TooDeepADirectorySaysWhyItsFilesAreRefused)
{
    std::string deep = "deep";
    for (int i = 0; i < 12; ++i) deep += "/level" + std::to_string(10 + i);
    scratch.make_directory(deep);
    scratch.write(deep + "/x.vrl", results_image(RESULTS_SAVED, 12, 1, {1}));
    for (char command : {'O', 'A'}) {
        ASSERT_EQ(chdir(scratch.at(deep).c_str()), 0);
        g_die_sides = 0;
        if (command == 'A') test_results();
        std::string told;
        EXPECT_EQ(run({[command] { menu(command); }, [] { name_and_ok("x.vrl"); },
                       [&] { told = answer_message_box(IDOK).text; }, [] { test_driver::key(VK_ESCAPE); }}),
                  0);
        EXPECT_NE(told.find("at most 95 characters"), std::string::npos) << command << ": " << told;
        EXPECT_EQ(g_die_sides, command == 'O' ? 0 : 6);
        EXPECT_EQ(scratch.read(deep + "/x.vrl")[3], 12) << command;
    }
}

}  // namespace
