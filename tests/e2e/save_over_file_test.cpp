// Save as over an existing results file through the program, in a hostile
// world: a file size limit with SIGXFSZ at its default, a folder the user
// may not write, a file the user may not write. Each run is a child process
// started as a program is (the start-up of main), as the user and under the
// limit of the row; it reports what the user saw.
#include <gtest/gtest.h>

#include <dirent.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/dice.h"
#include "app/winmain.h"
#include "platform/kernel/process_start.h"
#include "platform/test_driver.h"
#include "tests/support/file_dialog_support.h"

namespace {

constexpr uid_t k_nobody = 65534;
constexpr gid_t k_nogroup = 65534;
constexpr rlim_t k_no_limit = RLIM_INFINITY;

// What the user saw, as the child reports it.
struct Seen {
    char question[64] = {};  // the first message box, or "" when the dialog stayed open
    char message[64] = {};   // the one after it, or ""
    bool dialog_stayed = false;
    uint8_t state = 0xFF;    // the results state at the end
    int exit_code = -1;
};

// The program from its start, as `uid` under `limit`: a finished test is on
// screen; Save as onto `typed`, Yes to the question, OK to any message.
Seen save_as_in_child(uid_t uid, gid_t gid, rlim_t limit, const char* typed) {
    int report[2];
    if (pipe(report) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_DFL);
        kernel::start_process();
        struct rlimit small {limit, limit};
        if (limit != k_no_limit && setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(20);
        if (uid != getuid() && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) _exit(21);
        Seen seen;
        HWND main = 0;
        run_steps_when_idle({
            [&] {
                main = test_driver::find_top_level("Pellix example");
                g_die_sides = 6;
                g_dice_count = 2;
                g_roll_times = 100;
                for (auto& count : g_sum_counts) count = 0;
                g_sum_counts[5] = 100;
                g_results_state = RESULTS_UNSAVED;
                test_driver::key('F', test_driver::MOD_ALT);
                test_driver::key('A');
            },
            [&] {
                type_into(GetDlgItem(GetActiveWindow(), 50), typed);
                test_driver::key(VK_RETURN);
            },
            [&] {
                if (window_text(GetActiveWindow()) == "File Save as") {
                    seen.dialog_stayed = true;
                    test_driver::key(VK_ESCAPE);
                    return;
                }
                std::strncpy(seen.question, answer_message_box(IDYES).text.c_str(), sizeof seen.question - 1);
            },
            [&] {
                if (GetActiveWindow() != main)
                    std::strncpy(seen.message, answer_message_box(IDOK).text.c_str(), sizeof seen.message - 1);
            },
            [&] {
                seen.state = g_results_state;
                test_driver::key('X', test_driver::MOD_CTRL);
            },
        });
        char no_arguments[] = "";
        seen.exit_code = WinMain(1, 0, no_arguments, SW_SHOWNORMAL);
        (void)::write(report[1], &seen, sizeof seen);
        _exit(0);
    }
    close(report[1]);
    Seen seen;
    if (::read(report[0], &seen, sizeof seen) != sizeof seen) seen = Seen{};
    close(report[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) seen.exit_code = 100 + WTERMSIG(status);
    return seen;
}

class SaveOverAFile : public ::testing::Test {
protected:
    void SetUp() override {
        test_driver::reset();
        g_results_state = RESULTS_NONE;
        ASSERT_EQ(chmod(scratch.path().c_str(), 0755), 0);
        scratch.make_directory("box");
    }
    void TearDown() override { test_driver::reset(); }

    ino_t inode(const std::string& relative) const {
        struct stat st {};
        lstat(scratch.at(relative).c_str(), &st);
        return st.st_ino;
    }
    int hidden_files(const std::string& relative) const {
        int n = 0;
        if (DIR* d = opendir(scratch.at(relative).c_str())) {
            while (dirent* e = readdir(d)) n += e->d_name[0] == '.' && std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..");
            closedir(d);
        }
        return n;
    }

    ScratchDirectory scratch;
};

TEST_F(SaveOverAFile, WhatTheUserSeesAndWhatIsLeftOnDisk) {
    const std::vector<uint8_t> old_file(207, 7);
    const struct Row {
        const char* what;
        mode_t file_mode;
        mode_t folder_mode;
        uid_t saver;
        rlim_t limit;
        const char* message;  // after the question; "" for none
        bool saved;
        bool same_inode;  // written in place, or not at all
    } rows[] = {
        {"a size limit of 0", 0644, 0755, getuid(), 0, "Cannot create file RESULTS.VRL", false, true},
        {"a folder the user may not write", 0666, 0755, k_nobody, k_no_limit, "", true, true},
        {"a folder the user may not write and a size limit of 0", 0666, 0755, k_nobody, 0,
         "Cannot create file RESULTS.VRL", false, true},
        {"a file the user may not write", 0644, 0777, k_nobody, k_no_limit, nullptr, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (getuid() != 0 && (row.saver != getuid() || getuid() == k_nobody)) continue;
        ASSERT_EQ(chmod(scratch.at("box").c_str(), row.folder_mode), 0);
        scratch.write("box/results.vrl", old_file);
        ASSERT_EQ(chmod(scratch.at("box/results.vrl").c_str(), row.file_mode), 0);
        const ino_t before = inode("box/results.vrl");

        Seen seen = save_as_in_child(row.saver, k_nogroup, row.limit, "box\\results");
        EXPECT_EQ(seen.exit_code, 0) << "the program ended by itself";
        if (!row.message) {
            EXPECT_TRUE(seen.dialog_stayed) << "Save as refuses the name and stays open";
        } else {
            EXPECT_STREQ(seen.question, "Replace existing RESULTS.VRL");
            EXPECT_STREQ(seen.message, row.message);
        }
        EXPECT_EQ(seen.state, row.saved ? RESULTS_SAVED : RESULTS_UNSAVED) << "the test is still on screen";
        std::vector<uint8_t> after = scratch.read("box/results.vrl");
        if (row.saved) {
            ASSERT_EQ(after.size(), 207u);
            EXPECT_EQ(after[7 + 10], 100) << "the test's counts were written";
        } else {
            EXPECT_EQ(after, old_file);
        }
        EXPECT_EQ(inode("box/results.vrl") == before, row.same_inode);
        EXPECT_EQ(hidden_files("box"), 0) << "no hidden file is left";
    }
    if (getuid() != 0) GTEST_SKIP() << "the rows of another user need root";
}

}  // namespace
