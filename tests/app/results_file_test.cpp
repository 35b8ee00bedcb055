// The results file through g_filedb: the byte image of a saved test, reading
// it back, files that are refused with their messages while every global
// keeps its value, longer files, counters above the used ones, the replace
// question, and a write that does not go through whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <numeric>
#include <string>
#include <vector>

#include "app/dice.h"
#include "app/results_file.h"
#include "dialog_library/file_object.h"
#include "dialog_library/path_helpers.h"
#include "platform/kernel/journal.h"
#include "platform/test_driver.h"
#include "tests/support/file_dialog_support.h"

namespace {

// A results file as bytes.
std::vector<uint8_t> image(uint8_t state, uint8_t sides, uint8_t dice, uint16_t times,
                           const std::vector<uint16_t>& counts)
{
    // A 7-byte header, then 100 counters of two bytes each: 207 bytes. Two-byte values go low byte
    // first, so 100 rolls become 0x64 0x00 and 10000 rolls (0x2710) become 0x10 0x27. The casts
    // are needed because braces refuse a narrowing conversion.
    std::vector<uint8_t> bytes{0x84, 0x0B, state, sides, dice, static_cast<uint8_t>(times),
                               static_cast<uint8_t>(times >> 8)};
    // Counters the caller leaves out are written as 0, so a test names just the first few; entries
    // past the slots are ignored.
    for (int i = 0; i < SUM_COUNT_SLOTS; ++i) {
        uint16_t count = i < static_cast<int>(counts.size()) ? counts[i] : 0;
        bytes.push_back(static_cast<uint8_t>(count));
        bytes.push_back(static_cast<uint8_t>(count >> 8));
    }
    return bytes;
}

// A test starts with no file open, unsaved results for 100 rolls of two six-sided dice, zero
// counters and a running journal. It chooses a file name, then reads or writes through g_filedb
// and compares bytes, globals and message texts.
class ResultsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_driver::reset();
        g_filedb.close();
        g_filedb.message_caption = "Pellix example";
        set_globals(RESULTS_UNSAVED, 6, 2, 100, {});
        journal::start();
    }
    void TearDown() override
    {
        journal::stop();
        g_filedb.close();
        g_results_state = RESULTS_NONE;
        test_driver::reset();
    }

    static void set_globals(uint8_t state, uint8_t sides, uint8_t dice, uint16_t times,
                            const std::vector<uint16_t>& counts)
    {
        g_results_state = state;
        g_die_sides = sides;
        g_dice_count = dice;
        g_roll_times = times;
        for (int i = 0; i < SUM_COUNT_SLOTS; ++i)
            g_sum_counts[i] = i < static_cast<int>(counts.size()) ? counts[i] : 0;
    }
    // The results globals as one byte vector, so a single comparison shows whether one of them
    // changed. The inner braces build the counter vector from a pointer range, not from two
    // values.
    static std::vector<uint8_t> globals_image() { return image(g_results_state, g_die_sides, g_dice_count,
                                                               g_roll_times, {g_sum_counts, g_sum_counts + 100}); }

    // Leaves g_filedb as a file dialog would after choosing `name`.
    static void choose(const char* name)
    {
        // OF_PARSE fills in the full path without opening the file, so a name that does not exist,
        // or that is a directory, can be chosen too.
        ASSERT_NE(g_filedb.open(name, OF_PARSE), HFILE_ERROR) << name;
        copy_text(g_filedb.path, sizeof g_filedb.path, g_filedb.reopen_buffer.szPathName);
    }
    // read_results with any message answered; returns the result and the
    // message text ("" when none was shown).
    static std::pair<int, std::string> read_answering()
    {
        std::string text;
        int boxes = journal::count("MessageBox");
        // Queued before the read, because read_results does not return while its box waits for an
        // answer. The step writes to the local text, so it must not outlive this call.
        run_steps_when_idle({[&] { text = answer_message_box(IDOK).text; }});
        int result = read_results(0);
        // No box came: the answering step is dropped with the platform's
        // queues, so that it cannot answer a later box.
        if (journal::count("MessageBox") == boxes) test_driver::reset();
        return {result, text};
    }

    ScratchDirectory scratch;
};

TEST_F(ResultsFile, ASavedTestHasTheDocumentedImage)
{
    set_random_seed(1);
    run_dice_test();
    choose("dice.vrl");
    EXPECT_EQ(write_results(0, 0), 1);
    EXPECT_EQ(journal::count("MessageBox"), 0);
    std::vector<uint8_t> bytes = scratch.read("dice.vrl");
    ASSERT_EQ(bytes.size(), 207u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7),
              (std::vector<uint8_t>{0x84, 0x0B, 0x01, 0x06, 0x02, 0x64, 0x00}));
    int used = 0, above = 0;
    // Counter i lies at bytes 7 + 2i and 8 + 2i, the last at 205 and 206. Two six-sided dice use
    // counters 0 to 10 for the sums 2 to 12, and each roll adds one, so they total 100.
    for (int i = 0; i < 100; ++i) (i <= 10 ? used : above) += bytes[7 + 2 * i] | (bytes[8 + 2 * i] << 8);
    EXPECT_EQ(used, 100);
    EXPECT_EQ(above, 0);
    // The comparison includes the state byte, so after the save the global state still matches
    // what the file holds.
    EXPECT_EQ(bytes, globals_image());
    EXPECT_EQ(g_filedb.handle, 0);
}

TEST_F(ResultsFile, ReadingGivesBackEverythingButTheState)
{
    // The counters add up to 11 while the header says 10000 rolls, and the file is still accepted:
    // the two are not compared.
    scratch.write("saved.vrl", image(1, 20, 4, 10000, {1, 2, 3, 0, 5}));
    choose("saved.vrl");
    // Set to values other than the file's, so a field that was not read is noticed.
    set_globals(RESULTS_NONE, 6, 2, 100, {});
    auto [result, message] = read_answering();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(message, "");
    EXPECT_EQ(g_die_sides, 20);
    EXPECT_EQ(g_dice_count, 4);
    EXPECT_EQ(g_roll_times, 10000);
    EXPECT_EQ(g_sum_counts[4], 5);
    EXPECT_EQ(g_results_state, RESULTS_NONE) << "the caller sets the state";
    EXPECT_EQ(g_filedb.handle, 0);
}

TEST_F(ResultsFile, AFileLongerThanTheRecordIsRead)
{
    std::vector<uint8_t> bytes = image(2, 4, 1, 10, {1, 2, 3, 4});
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    scratch.write("long.vrl", bytes);
    choose("long.vrl");
    EXPECT_EQ(read_answering().first, 1);
    EXPECT_EQ(g_die_sides, 4);
    EXPECT_EQ(g_sum_counts[3], 4);
    // The last counter ends at byte 206, just before the added bytes, and stays free of them.
    EXPECT_EQ(g_sum_counts[99], 0);
}

TEST_F(ResultsFile, CountersAboveTheUsedOnesAreKeptAndWrittenBack)
{
    std::vector<uint16_t> counts(100, 0);
    counts[0] = 7;
    counts[50] = 123;
    counts[99] = 65535;
    std::vector<uint8_t> original = image(2, 4, 1, 10, counts);
    scratch.write("odd.vrl", original);
    choose("odd.vrl");
    ASSERT_EQ(read_answering().first, 1);
    EXPECT_EQ(g_sum_counts[50], 123);
    EXPECT_EQ(g_sum_counts[99], 65535);
    // read_results leaves the state alone, so it is set here to match the state byte 2 of the
    // original; otherwise the copy would differ in that byte.
    g_results_state = RESULTS_SAVED;
    choose("copy.vrl");
    EXPECT_EQ(write_results(0, 0), 1);
    EXPECT_EQ(scratch.read("copy.vrl"), original);
}

TEST_F(ResultsFile, UnusableFilesAreRefusedAndChangeNothing)
{
    // Its one nonzero counter byte is at offset 7, which is why clearing that byte leaves the
    // counters all 0.
    std::vector<uint8_t> good = image(1, 6, 2, 100, {1});
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<uint8_t> reversed = good;
    std::swap(reversed[0], reversed[1]);
    // Together with the 4 dice set next this makes 4 * 255 - 4 + 1 = 1017 sums, far more than the
    // 100 counters.
    std::vector<uint8_t> huge = with(3, 255);
    huge[4] = 4;
    const Case cases[] = {
        {"empty", {}, "File BAD.VRL is wrong type"},
        {"only the magic", {0x84, 0x0B}, "File BAD.VRL is wrong type"},
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1), "File BAD.VRL is wrong type"},
        {"wrong magic", with(0, 0x00), "File BAD.VRL is wrong type"},
        {"magic in the wrong byte order", reversed, "File BAD.VRL is wrong type"},
        {"sides 0", with(3, 0), "File BAD.VRL is wrong type"},
        {"255 sides and 4 dice", huge, "File BAD.VRL is wrong type"},
        {"all counters 0", with(7, 0), "File BAD.VRL is wrong type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scratch.write("bad.vrl", c.bytes);
        choose("bad.vrl");
        // Unlike the file's values, so one that is taken over before the file is refused shows up.
        set_globals(RESULTS_SAVED, 8, 3, 500, {0, 4, 9});
        std::vector<uint8_t> before = globals_image();
        auto [result, message] = read_answering();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(globals_image(), before) << "no global changed";
        EXPECT_EQ(g_filedb.handle, 0) << "the file was closed";
    }
}

// A check over all 100 counters would find 100 rolls here; the refusal shows that the test for
// empty results looks at the used counters alone.
TEST_F(ResultsFile, CountersOnlyAboveTheUsedOnesAreRefused)
{
    std::vector<uint16_t> counts(100, 0);
    counts[11] = 100;  // two six-sided dice use counters 0 to 10
    scratch.write("high.vrl", image(1, 6, 2, 100, counts));
    choose("high.vrl");
    auto [result, message] = read_answering();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(message, "File HIGH.VRL is wrong type");
}

TEST_F(ResultsFile, WhatCannotBeOpenedIsReported)
{
    scratch.make_directory("data.vrl");
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{"data.vrl", "Cannot open file DATA.VRL"}, {"absent.vrl", "Cannot open file ABSENT.VRL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choose(c.name);
        std::vector<uint8_t> before = globals_image();
        auto [result, message] = read_answering();
        EXPECT_EQ(result, 0);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(globals_image(), before);
    }
}

// The second argument of write_results turns the question on: 2 asks here, while the tests that
// pass 0 write without it. After No the old 3 bytes remain.
TEST_F(ResultsFile, TheReplaceQuestionDecidesWhetherToWrite)
{
    const struct {
        int answer;
        int result;
        size_t size;
    } cases[] = {{IDNO, 0, 3}, {IDYES, 1, 207}};
    for (const auto& c : cases) {
        scratch.write("old.vrl", {1, 2, 3});
        choose("old.vrl");
        std::string text;
        run_steps_when_idle({[&] { text = answer_message_box(c.answer).text; }});
        EXPECT_EQ(write_results(0, 2), c.result);
        EXPECT_EQ(text, "Replace existing OLD.VRL");
        EXPECT_EQ(scratch.read("old.vrl").size(), c.size);
    }
}

TEST_F(ResultsFile, AFileThatCannotBeCreatedIsReported)
{
    // The folder was never made, so creation fails; the message shows the file name without its
    // folder.
    choose("nodir\\new.vrl");
    std::string text;
    run_steps_when_idle({[&] { text = answer_message_box(IDOK).text; }});
    EXPECT_EQ(write_results(0, 0), 0);
    EXPECT_EQ(text, "Cannot create file NEW.VRL");
}

// A file size limit makes the write stop part way, as a full disk would:
// a new file is left as far as it got, an existing one as it was.
TEST_F(ResultsFile, AShortWriteIsNoSave)
{
    // Differs from the globals that SetUp leaves, so a replaced or partly replaced file does not
    // pass for the old one.
    const std::vector<uint8_t> old_bytes = image(RESULTS_SAVED, 4, 3, 7, {1, 2, 3});
    // A whole record has 207 bytes, so a limit of 206 is the largest that still fails, and 0 lets
    // no byte through.
    const struct {
        const char* name;
        bool existing;
        rlim_t limit;
        const char* message;
    } cases[] = {
        {"full.vrl", false, 100, "Cannot create file FULL.VRL"},
        {"keep.vrl", true, 0, "Cannot create file KEEP.VRL"},
        {"keep.vrl", true, 100, "Cannot create file KEEP.VRL"},
        {"keep.vrl", true, 206, "Cannot create file KEEP.VRL"},
    };
    for (const auto& c : cases) {
        if (c.existing) scratch.write(c.name, old_bytes);
        choose(c.name);
        struct rlimit old_limit;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
        struct rlimit small = old_limit;
        // Only the soft limit drops; a lowered hard limit could not be raised again without
        // privileges.
        small.rlim_cur = c.limit;
        // By default SIGXFSZ ends the process; when it is ignored, the write fails with an error
        // that can be reported.
        auto old_signal = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        std::string text;
        run_steps_when_idle({[&] { text = answer_message_box(IDOK).text; }});
        int result = write_results(0, 0);
        // The limit holds for the whole process, so it goes back before the checks, whose output
        // may be going to a file as well.
        setrlimit(RLIMIT_FSIZE, &old_limit);
        signal(SIGXFSZ, old_signal);
        EXPECT_EQ(result, 0) << c.name << " " << c.limit;
        EXPECT_EQ(text, c.message);
        if (c.existing) EXPECT_EQ(scratch.read(c.name), old_bytes) << c.limit;
        else EXPECT_EQ(scratch.read(c.name).size(), c.limit);
        EXPECT_EQ(g_filedb.handle, 0);
    }
}

}  // namespace
