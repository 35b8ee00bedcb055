// libFuzzer target for the results reader: every input becomes the bytes
// of a real file in a scratch directory (in memory when /dev/shm is
// there), chosen through g_filedb as the File Open dialog would, and
// read_results must either refuse it leaving every global as it was, or
// take a record that the histogram can draw.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/dice.h"
#include "app/results_file.h"
#include "dialog_library/file_object.h"
#include "dialog_library/path_helpers.h"
#include "platform/test_driver.h"

namespace {

char g_directory[64];
char g_file[4096];

void remove_scratch()
{
    unlink(g_file);
    rmdir(g_directory);
}

struct Globals {
    uint8_t state, sides, dice;
    uint16_t times;
    uint16_t counts[SUM_COUNT_SLOTS];
};

Globals snapshot()
{
    Globals g{g_results_state, g_die_sides, g_dice_count, g_roll_times, {}};
    std::memcpy(g.counts, g_sum_counts, sizeof g.counts);
    return g;
}

// A refused file shows one message box. Its answer waits in the input
// queue before the box is made, so the box takes it before it is ever
// painted; when no box comes, the key goes to no window and is dropped.
void answer_box_if_any()
{
    test_driver::key(VK_RETURN);
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "results reader: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    test_driver::reset();
    // Memory-backed where there is such a file system: no disk in the loop.
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::snprintf(g_directory, sizeof g_directory, "%s/pellix-fuzz-XXXXXX", base);
    if (!mkdtemp(g_directory) || chdir(g_directory) != 0) fail("no scratch directory");
    std::snprintf(g_file, sizeof g_file, "%s/fuzz.vrl", g_directory);
    std::atexit(remove_scratch);
    g_filedb.message_caption = "Pellix example";
    if (g_filedb.open("fuzz.vrl", OF_PARSE) == HFILE_ERROR) fail("OF_PARSE refused the name");
    copy_text(g_filedb.path, sizeof g_filedb.path, g_filedb.reopen_buffer.szPathName);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int fd = open(g_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) fail("cannot write the input file");
    if (size && write(fd, data, size) != static_cast<ssize_t>(size)) fail("short write of the input");
    close(fd);

    Globals before = snapshot();
    answer_box_if_any();
    int result = read_results(0);
    test_driver::drain();
    Globals after = snapshot();
    if (g_filedb.handle) fail("the file was left open");

    if (result == 0) {
        if (std::memcmp(&before, &after, sizeof before) != 0) fail("a refused file changed a global");
        return 0;
    }
    if (result != 1) fail("a result other than 0 or 1");
    if (size < RESULTS_FILE_SIZE) fail("a short file was taken");
    int16_t bins = bin_count();
    if (bins < 1 || bins > SUM_COUNT_SLOTS) fail("a file with an unusable number of sums was taken");
    bool any = false;
    for (int16_t i = 0; i < bins; ++i) any = any || g_sum_counts[i] != 0;
    if (!any) fail("a file without counts was taken");
    for (int i = 0; i < SUM_COUNT_SLOTS; ++i)
        if (g_sum_counts[i] != (data[7 + 2 * i] | (data[8 + 2 * i] << 8))) fail("a counter differs from the file");
    return 0;
}
