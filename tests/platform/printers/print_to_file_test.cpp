// The Print To File dialog that a job on the FILE: port shows at STARTDOC,
// driven as a person would: what it offers, names typed as Linux paths,
// an existing file replaced only after Yes and only once the job is
// complete, names it refuses with the dialog still up, and Cancel.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <vector>

#include "platform/printers/print_to_file_ids.h"
#include "platform/test_driver.h"
#include "tests/support/print_to_file_support.h"
#include "tests/support/printing_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string window_text(HWND hwnd) {
    char text[1024] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// Runs each step when the program next waits for input.
void in_turn(std::vector<std::function<void()>> steps, size_t first = 0) {
    if (first >= steps.size()) return;
    test_driver::when_idle([steps, first] {
        steps[first]();
        in_turn(steps, first + 1);
    });
}

class PrintToFile : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        m_home = fs::current_path();
        dir = make_temp_dir();
        ASSERT_FALSE(dir.empty());
        dir = fs::canonical(dir).string();
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(m_home);
        remove_tree(dir);
        PrintingTest::TearDown();
    }

    static HDC open_pdf() { return CreateDC("PDF", "PDF file", "FILE:", nullptr); }

    // One page with a line of text, then ENDDOC; its result.
    int finish(HDC hdc) {
        TextOut(hdc, 100, 100, "Printed", 7);
        if (escape(hdc, NEWFRAME) <= 0) return -100;
        testing::internal::CaptureStderr();
        int r = escape(hdc, ENDDOC);
        said = testing::internal::GetCapturedStderr();
        return r;
    }

    // The entries of the test's folder, hidden ones too.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // In the message box in front: its text, then a click on `button`.
    static std::function<void()> answer_box(std::string& text, int16_t button) {
        return [&text, button] {
            HWND box = test_driver::active_window();
            char buffer[1024] = {};
            GetDlgItemText(box, -1, buffer, sizeof buffer);
            text = buffer;
            test_driver::click_center(GetDlgItem(box, button));
        };
    }
    // The active window's caption into `caption`, then Enter or Esc.
    static std::function<void()> key_in_front(std::string& caption, int vk) {
        return [&caption, vk] {
            caption = window_text(test_driver::active_window());
            test_driver::key(vk);
        };
    }

    std::string dir;
    std::string said;

private:
    fs::path m_home;
};

TEST_F(PrintToFile, OffersANewFileNamedAfterTheDocumentAndWritesIt) {
    HDC hdc = open_pdf();
    ASSERT_NE(hdc, 0);
    PrintToFileSeen seen;
    answer_print_to_file(seen);
    ASSERT_GT(start_doc(hdc, "Dice report"), 0);
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.caption, "Print To File");
    EXPECT_EQ(seen.label, "Output File Name:");
    EXPECT_EQ(seen.suggested, dir + "/Dice report.pdf");
    EXPECT_TRUE(seen.name_selected) << "typing replaces the offer";
    ASSERT_GT(finish(hdc), 0);
    DeleteDC(hdc);
    EXPECT_EQ(read_all(dir + "/Dice report.pdf").substr(0, 5), "%PDF-");
    EXPECT_NE(said.find("printed to " + dir + "/Dice report.pdf"), std::string::npos) << said;

    // The next job of that name is offered a name that is free.
    hdc = open_pdf();
    PrintToFileSeen again;
    answer_print_to_file(again);
    ASSERT_GT(start_doc(hdc, "Dice report"), 0);
    EXPECT_EQ(again.suggested, dir + "/Dice report (2).pdf");
    ASSERT_GT(finish(hdc), 0);
    DeleteDC(hdc);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Dice report (2).pdf", "Dice report.pdf"}));
}

// What the user types is a Linux path: relative to the current directory,
// absolute, or under the home folder with "~/", blanks round it dropped,
// ANSI letters as their UTF-8.
TEST_F(PrintToFile, TypedNamesArePathsOfTheDesktop) {
    fs::create_directories(dir + "/sub");
    fs::create_directories(dir + "/home");
    fs::create_directories(dir + "/elsewhere");
    std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", (dir + "/home").c_str(), 1);
    struct Case {
        std::string typed, file;
    } cases[] = {
        {"sub/typed.pdf", dir + "/sub/typed.pdf"},
        {dir + "/elsewhere/absolute.pdf", dir + "/elsewhere/absolute.pdf"},
        {"~/in home.pdf", dir + "/home/in home.pdf"},
        {"  padded.pdf  ", dir + "/padded.pdf"},
        {"R\xE9sum\xE9.pdf", dir + "/R\xC3\xA9sum\xC3\xA9.pdf"},
    };
    for (const Case& c : cases) {
        HDC hdc = open_pdf();
        PrintToFileSeen seen;
        answer_print_to_file(seen, c.typed);
        EXPECT_GT(start_doc(hdc, "Typed"), 0) << c.typed;
        EXPECT_GT(finish(hdc), 0) << c.typed;
        DeleteDC(hdc);
        EXPECT_EQ(read_all(c.file).substr(0, 5), "%PDF-") << c.typed << " -> " << c.file;
    }
    ::setenv("HOME", old_home.c_str(), 1);
}

// An existing file: "Replace existing ...?" first; No keeps the dialog up.
// After Yes the old file stays whole until the job is complete, keeps its
// mode, and nothing is left beside it; an aborted job leaves it as it was.
TEST_F(PrintToFile, AnExistingFileIsReplacedOnlyAfterYesAndOnlyWhenTheJobIsComplete) {
    const std::string old_file = dir + "/old.pdf";
    for (bool complete : {false, true}) {
        write_file(old_file, "old contents");
        ::chmod(old_file.c_str(), 0640);
        HDC hdc = open_pdf();
        PrintToFileSeen seen;
        answer_print_to_file(seen, "old.pdf");
        std::string first_box, second_box, after_no;
        in_turn({answer_box(first_box, IDNO),
                 [&after_no] {
                     after_no = window_text(test_driver::active_window());
                     test_driver::key(VK_RETURN);
                 },
                 answer_box(second_box, IDYES)});
        ASSERT_GT(start_doc(hdc, "Old"), 0);
        EXPECT_EQ(first_box, "Replace existing " + old_file + "?");
        EXPECT_EQ(after_no, "Print To File") << "No leaves the dialog up";
        EXPECT_EQ(second_box, first_box);
        EXPECT_EQ(read_all(old_file), "old contents") << "the old file stays while the job runs";
        if (complete) {
            ASSERT_GT(finish(hdc), 0);
            EXPECT_EQ(read_all(old_file).substr(0, 5), "%PDF-");
            EXPECT_EQ(fs::status(old_file).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        } else {
            TextOut(hdc, 0, 0, "x", 1);
            EXPECT_GT(escape(hdc, ABORTDOC), 0);
            EXPECT_EQ(read_all(old_file), "old contents");
        }
        DeleteDC(hdc);
        EXPECT_EQ(entries(), std::vector<std::string>{"old.pdf"}) << (complete ? "complete" : "aborted");
    }
}

// A folder's name and an empty name are refused with the dialog still up;
// Cancel then ends the job before it starts, as an abort does, and leaves
// no file.
TEST_F(PrintToFile, RefusedNamesKeepTheDialogAndCancelEndsTheJob) {
    fs::create_directories(dir + "/sub");
    HDC hdc = open_pdf();
    PrintToFileSeen seen;
    answer_print_to_file(seen, "sub");
    std::string folder_box, after_folder, after_empty;
    int beeps = 0;
    in_turn({answer_box(folder_box, IDOK),
             [&after_folder, &beeps] {
                 after_folder = window_text(test_driver::active_window());
                 beeps = test_driver::beep_count();
                 test_driver::key(VK_DELETE);  // the refused name is selected
                 test_driver::key(VK_RETURN);
             },
             [&after_empty, &beeps] {
                 after_empty = window_text(test_driver::active_window());
                 beeps = test_driver::beep_count() - beeps;
                 test_driver::key(VK_ESCAPE);
             }});
    EXPECT_EQ(start_doc(hdc, "Refused"), SP_USERABORT);
    EXPECT_EQ(folder_box, dir + "/sub is a folder. Type the name of a file.");
    EXPECT_EQ(after_folder, "Print To File");
    EXPECT_EQ(after_empty, "Print To File");
    EXPECT_EQ(beeps, 1) << "an empty name beeps";
    EXPECT_EQ(escape(hdc, NEWFRAME), SP_ERROR) << "no job was started";
    DeleteDC(hdc);
    EXPECT_EQ(entries(), std::vector<std::string>{"sub"});
}

}  // namespace
