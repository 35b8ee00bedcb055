// The monkey: the whole of Vorle on the headless desktop, driven by random
// keys, typing, clicks, double clicks, drags and window changes, in a
// scratch directory of results files and oddly named entries, for a
// bounded time. It must never crash, hang, leak a window, a GDI object or a
// file handle, or change a file other than while saving.
//
//   MONKEY_SECONDS  how long to play (default 3; tools/test plays 30)
//   MONKEY_SEED     the seed to play again (default: from the clock)
//   MONKEY_ACTIONS  stop after this many actions instead of at the time
// The seed is printed first; the same seed plays the same actions.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/dice.h"
#include "app/winmain.h"
#include "platform/kernel/dos_handles.h"
#include "platform/kernel/journal.h"
#include "platform/test_driver.h"
#include "tests/support/file_dialog_support.h"

namespace {

// An unset variable and an empty one both give the fallback. strtol reads base 10 and stops at the
// first character that is no digit, so "30s" counts as 30 and a word without digits as 0.
long env_number(const char* name, long otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : otherwise;
}

// What a file is: enough to see that it changed.
struct FileStamp {
    off_t size = 0;
    // Whole seconds times 1,000,000,000 plus the nanosecond part, so that two writes within one
    // second can still be told apart.
    long long mtime_ns = 0;
    // Catches a file replaced by another one that happens to have the same size and time.
    ino_t inode = 0;
    bool operator!=(const FileStamp& o) const { return size != o.size || mtime_ns != o.mtime_ns || inode != o.inode; }
};

// Adds one entry for each thing below dir that is not a directory, keyed by its path relative to
// the first call: inside "sub" the prefix is "sub/", which gives "sub/inner.vrl". Directories are
// only walked through. One that cannot be opened adds nothing.
void snapshot_into(const std::string& dir, const std::string& prefix, std::map<std::string, FileStamp>& out) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        std::string path = dir + "/" + name;
        // lstat looks at a symbolic link itself, so a link to a directory is recorded as an entry
        // and not followed out of the tree or round in a loop.
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) snapshot_into(path, prefix + name + "/", out);
        else out[prefix + name] = {st.st_size, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec, st.st_ino};
    }
    closedir(d);
}

// Seven header bytes, then SUM_COUNT_SLOTS counters of two bytes each. Two-byte values go low byte
// first: times = 5000 is 0x1388 and is stored as 0x88, 0x13.
std::vector<uint8_t> results_file(uint8_t sides, uint8_t dice, uint16_t times) {
    std::vector<uint8_t> bytes{0x84, 0x0B, 2, sides, dice, static_cast<uint8_t>(times), static_cast<uint8_t>(times >> 8)};
    for (int i = 0; i < SUM_COUNT_SLOTS; ++i) {
        // A fixed pattern, not a tally that adds up to times: slot 1 holds 7, slot 7 holds 49,
        // slot 8 holds 56 % 50 = 6. Slots from dice * sides on are zero, so 2 dice with 6 sides
        // fill slots 0 to 11.
        uint16_t count = static_cast<uint16_t>(i < dice * sides ? (i * 7) % 50 : 0);
        bytes.push_back(static_cast<uint8_t>(count));
        bytes.push_back(static_cast<uint8_t>(count >> 8));
    }
    return bytes;
}

// play() runs WinMain on the test's own thread. Whenever the program waits for input, the idle
// callback calls step(), which checks the last action, queues the next and arms itself again. A
// second thread only watches that this keeps happening.
class Monkey {
public:
    // The scratch directory is held by reference, so it must outlive the monkey.
    Monkey(unsigned seed, double seconds, long max_actions, const ScratchDirectory& scratch)
        : m_random(seed), m_seconds(seconds), m_max_actions(max_actions), m_scratch(scratch) {}

    // Plays until the time or the actions run out; the program is started
    // again whenever it exits.
    void play() {
        m_start = std::chrono::steady_clock::now();
        // The baseline is taken before the first run, so the files the test itself wrote do not
        // count as changes.
        snapshot_into(m_scratch.path(), "", m_files);
        std::thread watchdog([this] { watch(); });
        // WinMain is called many times in one process, so its globals keep what the last run left
        // in them. The starting values are kept here and put back before each run, as a new
        // process would have them.
        const uint8_t sides = g_die_sides, dice = g_dice_count;
        const uint16_t times = g_roll_times;
        while (!time_is_up() && !::testing::Test::HasFailure()) {
            m_ending = false;
            m_ending_steps = 0;
            g_results_state = RESULTS_NONE;
            g_die_sides = sides;
            g_dice_count = dice;
            g_roll_times = times;
            for (auto& count : g_sum_counts) count = 0;
            test_driver::reset();
            // Drawn from the seeded generator and not from the real clock, so that a replay of the
            // seed gets the same time.
            test_driver::set_calendar_seconds(static_cast<long long>(m_random() % 100000));
            // Must be armed before WinMain, which returns only when the program has ended.
            test_driver::when_idle([this] { step(); });
            char no_arguments[] = "";
            int code = WinMain(1, 0, no_arguments, SW_SHOWNORMAL);
            ++m_runs;
            EXPECT_EQ(code, 0);
            check_leaks();
            // Looks once more after WinMain returned, for changes made since the last step.
            check_files();
        }
        // Set before the join: the watchdog leaves its loop only when it sees this, and a thread
        // must be joined before its object is destroyed.
        m_done = true;
        watchdog.join();
        test_driver::reset();
        test_driver::set_calendar_seconds(-1);
        std::printf("monkey: %ld actions (%ld in dialogs and message boxes) in %d runs of the program, %d saves that "
                    "changed files, %d walks out of the scratch directory undone\n",
                    m_actions, m_in_dialogs, m_runs, m_saves, m_walks_back);
        for (auto& [caption, count] : m_captions) std::printf("monkey:   %6ld in \"%s\"\n", count, caption.c_str());
    }

private:
    bool time_is_up() const {
        // A positive action limit replaces the clock altogether; MONKEY_SECONDS then has no
        // effect.
        if (m_max_actions > 0) return m_actions >= m_max_actions;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count() >= m_seconds;
    }

    // Runs each time the program waits for input: checks what the last
    // action did, then gives the next one.
    void step() {
        // Counts every return to waiting for input, also those while the program is being ended,
        // which m_actions leaves out. The watchdog goes by this number.
        ++m_progress;
        // Reads the journal of the last action, so it has to come before journal::start() below.
        check_files();
        EXPECT_EQ(dos::open_file_count(), 0) << "a file left open after action " << m_actions;
        keep_inside_scratch();
        // After a failure the monkey stops playing but still closes the program down, so that
        // WinMain returns and play() can leave its loop. m_ending stays set until the next run
        // begins.
        if (::testing::Test::HasFailure()) m_ending = true;
        journal::start();
        if (!m_ending && time_is_up()) m_ending = true;
        if (m_ending) {
            end_program();
        } else {
            ++m_actions;
            act();
        }
        test_driver::when_idle([this] { step(); });
    }

    // A number from 0 to n - 1. n must be above zero, as the remainder by zero is undefined.
    int pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    // Both ends are included: between(1, 12) is 1 + pick(12), thus 1 to 12.
    int between(int low, int high) { return low + pick(high - low + 1); }

    HWND main_window() const { return test_driver::find_top_level("Pellix example"); }

    // The window input goes to: the active one, or the main window.
    HWND target() const {
        HWND active = test_driver::active_window();
        return active ? active : main_window();
    }

    // The visible direct children only, not their own children. A null window gives an empty list.
    std::vector<HWND> controls_of(HWND top) const {
        std::vector<HWND> out;
        for (HWND c = top ? GetWindow(top, GW_CHILD) : 0; c; c = GetWindow(c, GW_HWNDNEXT))
            if (IsWindowVisible(c)) out.push_back(c);
        return out;
    }

    // A point inside a window, now and then just outside it (its frame,
    // caption or menu bar).
    POINT somewhere(HWND hwnd) {
        RECT r;
        GetClientRect(hwnd, &r);
        // An empty client area would make pick() divide by zero, so each side counts as at least
        // 1.
        int w = std::max<int>(1, r.right), h = std::max<int>(1, r.bottom);
        // In client coordinates, where a negative y lies above the client area. With w = 100, x
        // runs from -8 to 108. The braces draw x before y, which keeps the order of random numbers
        // fixed for a replay.
        if (pick(10) == 0) return {static_cast<int16_t>(between(-8, w + 8)), static_cast<int16_t>(between(-40, h + 8))};
        return {static_cast<int16_t>(pick(w)), static_cast<int16_t>(pick(h))};
    }

    void type_random() {
        static const char k_chars[] = "abcdefghijklmnopqrstuvwxyzDICE0123456789.*?-_~ ";
        std::string text;
        // The - 1 leaves out the terminating zero of the array, which would otherwise be typed now
        // and then.
        for (int n = between(1, 12); n > 0; --n) text += k_chars[pick(sizeof k_chars - 1)];
        // One time in four the random text gives way to a name that can lead to a file in the
        // scratch directory, since random letters hardly ever spell one.
        if (pick(4) == 0) text = pick(2) ? "dice" : "keep.vrl";
        test_driver::type(text.c_str());
    }

    void press_random_key() {
        static const int k_keys[] = {VK_TAB,  VK_RETURN, VK_ESCAPE, VK_UP,    VK_DOWN,  VK_LEFT, VK_RIGHT,
                                     VK_HOME, VK_END,    VK_PRIOR,  VK_NEXT,  VK_SPACE, VK_BACK, VK_DELETE,
                                     VK_F10,  VK_MENU,   'F',       'O',      'S',      'A',     'R',
                                     'H',     'X',       'Y',       'N',      'C',      '5',     VK_F1};
        int vk = k_keys[pick(sizeof k_keys / sizeof k_keys[0])];
        // Repeated entries are weights: of eight, four have no modifier, two are Alt, one is Shift
        // and one is Ctrl.
        static const uint16_t k_mods[] = {0, 0, 0, 0, test_driver::MOD_SHIFT, test_driver::MOD_ALT, test_driver::MOD_ALT,
                                          test_driver::MOD_CTRL};
        uint16_t mods = k_mods[pick(sizeof k_mods / sizeof k_mods[0])];
        // Ctrl+X is Exit: let it happen, but not all the time.
        if (vk == 'X' && mods == test_driver::MOD_CTRL && pick(10) != 0) mods = 0;
        test_driver::key(vk, mods);
    }

    void act() {
        HWND top = target();
        // Without a window there is nothing to aim at. The action has been counted already, so an
        // action limit is still reached.
        if (!top) return;
        if (top != main_window()) {
            ++m_in_dialogs;
            char caption[64] = {};
            GetWindowText(top, caption, sizeof caption);
            ++m_captions[caption];
        }
        std::vector<HWND> controls = controls_of(top);
        // A window without visible children is aimed at itself.
        HWND control = controls.empty() ? top : controls[pick(static_cast<int>(controls.size()))];
        // The main window's commands are where everything starts, and a
        // dialog that is never left hides the others.
        if (top == main_window() && pick(3) == 0) {
            // The first letter is pressed with Alt, the second without. "R" has no second letter:
            // its command[1] is the terminating zero. "FO" stands twice and so comes up twice as
            // often as the others.
            static const char* const k_commands[] = {"FO", "FO", "FA", "FS", "R", "HA", "FX"};
            const char* command = k_commands[pick(sizeof k_commands / sizeof k_commands[0])];
            // Exit goes through one time in five. Otherwise this action does nothing, so that runs
            // last longer.
            if (command[1] == 'X' && pick(5) != 0) return;
            test_driver::key(command[0], test_driver::MOD_ALT);
            if (command[1]) test_driver::key(command[1]);
            return;
        }
        if (top != main_window() && pick(40) == 0) {
            test_driver::key(VK_ESCAPE);
            return;
        }
        // The limits below add up: under 25 is a key (25 in 100), 25 to 34 typing (10 in 100), 35
        // to 54 a click (20 in 100), and so on. Changing one limit changes the share of its
        // neighbour too.
        int what = pick(100);
        if (what < 25) {
            press_random_key();
        } else if (what < 35) {
            type_random();
        } else if (what < 55) {
            POINT p = somewhere(control);
            test_driver::click(control, p.x, p.y);
        } else if (what < 65) {
            POINT p = somewhere(control);
            test_driver::double_click(control, p.x, p.y);
        } else if (what < 72) {
            if (HWND main = main_window()) test_driver::click_menu_bar(main, pick(260), pick(20));
        } else if (what < 80) {
            // A drag within one control, with a stop halfway, so that the control gets moves while
            // the button is down and not just a press and a release.
            POINT a = somewhere(control), b = somewhere(control);
            test_driver::mouse_down(control, a.x, a.y);
            test_driver::mouse_move(control, (a.x + b.x) / 2, (a.y + b.y) / 2);
            test_driver::mouse_move(control, b.x, b.y);
            test_driver::mouse_up(control, b.x, b.y);
        } else if (what < 84) {
            POINT p = somewhere(top);
            test_driver::mouse_move(top, p.x, p.y);
        } else if (what < 92) {
            // Sizes run from 0 to 899 by 0 to 699, so the window is also asked to be nothing at
            // all.
            if (HWND main = main_window()) test_driver::resize(main, pick(900), pick(700));
        } else if (what < 95) {
            if (HWND main = main_window()) {
                test_driver::minimize(main);
                // Half of the time the window stays minimized, and later actions meet it that way
                // until one restores it.
                if (pick(2)) test_driver::restore(main);
            }
        } else if (what < 97) {
            if (HWND main = main_window()) test_driver::restore(main);
        } else if (top != main_window() || pick(10) == 0) {
            // A dialog is closed whenever this is drawn, the main window only one time in ten, as
            // that may end the run.
            test_driver::close_box(top);
        }
    }

    // Out of every dialog, menu and message box, then out of the program.
    void end_program() {
        // Counted from the start of the ending. A program that ignores 400 steps would keep
        // WinMain from ever returning, so the process is aborted. abort() need not flush stdout,
        // hence the fflush before it.
        if (++m_ending_steps > 400) {
            ADD_FAILURE() << "the program does not end after the monkey stopped";
            std::fflush(stdout);
            std::abort();
        }
        HWND main = main_window();
        HWND top = target();
        // The main window is gone already; what is left is for WinMain to return.
        if (!main) return;
        // No single key answers every box, so the keys take turns. In a dialog, step 1 presses N,
        // step 2 Return, steps 3 and 4 Escape. In the main window Escape first leaves any open
        // menu, and every fourth step tries Ctrl+X.
        switch (m_ending_steps % 4) {
        case 0: test_driver::key(VK_ESCAPE); break;
        case 1: test_driver::key(top == main ? VK_ESCAPE : 'N'); break;
        case 2: test_driver::key(top == main ? VK_ESCAPE : VK_RETURN); break;
        default:
            if (top == main) test_driver::key('X', test_driver::MOD_CTRL);
            else test_driver::key(VK_ESCAPE);
        }
        if (m_ending_steps > 200 && top) test_driver::close_box(top);
    }

    // The directory list can walk anywhere; the monkey walks back before
    // anything could be saved out there.
    void keep_inside_scratch() {
        char here[4096];
        // When getcwd fails, the empty string is not inside the scratch directory either, and the
        // monkey walks back.
        std::string cwd = getcwd(here, sizeof here) ? here : "";
        // The prefix alone is not enough: "/tmp/ab" begins with "/tmp/a" but is not inside it. The
        // path must end there or go on with a slash.
        if (cwd.compare(0, m_scratch.path().size(), m_scratch.path()) == 0 &&
            (cwd.size() == m_scratch.path().size() || cwd[m_scratch.path().size()] == '/'))
            return;
        ++m_walks_back;
        ASSERT_EQ(chdir(m_scratch.path().c_str()), 0);
    }

    // Files change only while the program creates one (OpenFile with
    // OF_CREATE, which Save and Save as do and nothing else).
    void check_files() {
        std::map<std::string, FileStamp> now;
        snapshot_into(m_scratch.path(), "", now);
        // Names are unique in both maps. With equal sizes and every present name known with the
        // same stamp, nothing can have been added, changed or removed.
        if (now.size() == m_files.size()) {
            bool same = true;
            for (auto& [name, stamp] : now) {
                auto it = m_files.find(name);
                if (it == m_files.end() || it->second != stamp) same = false;
            }
            if (same) return;
        }
        bool created = false;
        // The journal holds the calls since the last step began, so a creation found here belongs
        // to the action just done.
        for (const journal::Entry& e : journal::entries())
            if (e.name == "OpenFile" && !e.args.empty() && (e.args[0] & OF_CREATE)) created = true;
        // Adds 1 or 0. It is reached only when something differs, so a save that left every stamp
        // alone is not counted.
        m_saves += created;
        for (auto& [name, stamp] : now) {
            auto it = m_files.find(name);
            bool changed = it == m_files.end() || it->second != stamp;
            EXPECT_TRUE(!changed || created) << name << " changed at action " << m_actions << " without a save";
        }
        for (auto& [name, stamp] : m_files)
            EXPECT_TRUE(now.count(name) || created) << name << " went away at action " << m_actions;
        // The new state becomes the baseline, so that one change is reported once and not again at
        // every later step.
        m_files = std::move(now);
    }

    void check_leaks() {
        test_driver::Counts c = test_driver::counts();
        EXPECT_EQ(c.windows, 0) << "windows left after the program ended";
        EXPECT_EQ(c.dcs, 0) << "DCs left after the program ended";
        // What the first run leaves is taken as the program's normal stock, and later runs may not
        // exceed it: after 12, another 12 passes and 13 fails.
        if (m_gdi_after_first_run < 0) m_gdi_after_first_run = c.gdi_objects;
        EXPECT_LE(c.gdi_objects, m_gdi_after_first_run) << "GDI objects left after run " << m_runs;
        EXPECT_EQ(dos::open_file_count(), 0);
    }

    // A hang is an action that never comes back to waiting for input.
    void watch() {
        // No real count is -1, so the first round always notes a time.
        long last = -1;
        auto since = std::chrono::steady_clock::now();
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            long now = m_progress;
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(60)) {
                // The hanging thread cannot be stopped from here, so the whole process is aborted.
                // The seed printed at the start leads back to this action.
                std::fprintf(stderr, "monkey: no progress for 60 s after action %ld: the program hangs\n", m_actions);
                std::abort();
            }
        }
    }

    // The source of every choice, the calendar included. An extra draw anywhere shifts all later
    // ones, and an old seed then plays something else.
    std::mt19937 m_random;
    double m_seconds;
    long m_max_actions;
    const ScratchDirectory& m_scratch;
    std::chrono::steady_clock::time_point m_start;
    std::map<std::string, FileStamp> m_files;
    long m_actions = 0;
    // Written by the playing thread and read by the watchdog, hence atomic, as is m_done.
    std::atomic<long> m_progress{0};
    std::atomic<bool> m_done{false};
    int m_runs = 0;
    int m_walks_back = 0;
    long m_in_dialogs = 0;
    std::map<std::string, long> m_captions;
    int m_saves = 0;
    // -1 until the first run has ended.
    int m_gdi_after_first_run = -1;
    bool m_ending = false;
    int m_ending_steps = 0;
};

TEST(Monkey, RandomInputNeverBreaksTheProgramOrItsFiles) {
    // The mask keeps a random seed within 31 bits, so that it stays positive when it is recorded
    // as an int below.
    unsigned seed = static_cast<unsigned>(env_number("MONKEY_SEED", static_cast<long>(std::random_device{}() & 0x7FFFFFFF)));
    double seconds = static_cast<double>(env_number("MONKEY_SECONDS", 3));
    long actions = env_number("MONKEY_ACTIONS", 0);
    std::printf("monkey: MONKEY_SEED=%u (%s)\n", seed, actions > 0 ? "bounded by actions" : "bounded by time");
    // Flushed at once, so that the seed is in the output even if the process aborts later.
    std::fflush(stdout);
    RecordProperty("seed", static_cast<int>(seed));

    ScratchDirectory scratch;
    scratch.write("dice.vrl", results_file(6, 2, 100));
    // Differs from the name above only in case; where the file system tells case apart, these are
    // two files with different contents.
    scratch.write("DICE.VRL", results_file(20, 3, 5000));
    scratch.write("keep.vrl", results_file(4, 1, 10));
    scratch.write("Results run 38.vrl", results_file(8, 2, 300));
    scratch.write("Experiment-Long-Name.vrl", results_file(12, 4, 999));
    // Four bytes, so the file ends inside the seven-byte header that results_file() writes.
    scratch.write("broken.vrl", {0x84, 0x0B, 9, 200});
    scratch.write("notes.txt", {'h', 'i'});
    scratch.make_directory("sub");
    scratch.write("sub/inner.vrl", results_file(10, 2, 50));
    scratch.make_directory("Long Directory Name");
    scratch.write("locked.vrl", results_file(6, 1, 6));
    // Made read-only after it was written, so that opening it to save can fail.
    chmod(scratch.at("locked.vrl").c_str(), 0444);

    Monkey monkey(seed, seconds, actions, scratch);
    monkey.play();
    journal::stop();
    if (::testing::Test::HasFailure()) std::printf("monkey: replay with MONKEY_SEED=%u\n", seed);
}

}  // namespace
