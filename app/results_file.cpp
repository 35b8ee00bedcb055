// Reading and writing the results file through g_filedb. A file is read
// whole into a local record and checked before anything becomes current,
// so that a short or nonsensical file cannot reach the histogram; a write
// counts only when every byte went out.
#include "app/results_file.h"

#include "app/dice.h"
#include "dialog_library/file_object.h"

namespace {

constexpr WORD COUNTS_SIZE = SUM_COUNT_SLOTS * 2;

struct ResultsRecord {
    uint8_t state;
    uint8_t sides;
    uint8_t dice;
    uint16_t times;
    uint16_t counts[SUM_COUNT_SLOTS];
};

// The histogram divides by the number of sums and by the largest of their
// counters: both must be usable.
bool usable(const ResultsRecord& record)
{
    int16_t bins = static_cast<int16_t>((record.sides - 1) * record.dice + 1);
    if (bins < 1 || bins > SUM_COUNT_SLOTS) return false;
    for (int16_t i = 0; i < bins; ++i)
        if (record.counts[i]) return true;
    return false;
}

// FALSE when the file ends before the record does.
BOOL read_record(ResultsRecord& record)
{
    record.state = g_filedb.read_byte();
    if (g_filedb.read_status) return FALSE;
    record.sides = g_filedb.read_byte();
    if (g_filedb.read_status) return FALSE;
    record.dice = g_filedb.read_byte();
    if (g_filedb.read_status) return FALSE;
    record.times = g_filedb.read_word();
    if (g_filedb.read_status) return FALSE;
    BYTE counts[COUNTS_SIZE];
    g_filedb.read(counts, sizeof counts);
    if (g_filedb.read_status) return FALSE;
    for (int i = 0; i < SUM_COUNT_SLOTS; ++i)
        record.counts[i] = static_cast<uint16_t>(counts[2 * i] | (counts[2 * i + 1] << 8));
    return TRUE;
}

void put_word(BYTE* at, uint16_t value)
{
    at[0] = static_cast<BYTE>(value & 0xFF);
    at[1] = static_cast<BYTE>(value >> 8);
}

}  // namespace

int read_results(HWND owner)
{
    if (!g_filedb.open_for_reading(owner)) return 0;

    ResultsRecord record{};
    WORD magic = g_filedb.read_word();
    bool good = g_filedb.read_status == 0 && magic == RESULTS_FILE_MAGIC && read_record(record) && usable(record);
    g_filedb.close();
    if (!good) {
        g_filedb.show_file_message(owner, FM_WRONG_TYPE);
        return 0;
    }

    // The state byte is read but not used: opened results are saved ones.
    g_die_sides = record.sides;
    g_dice_count = record.dice;
    g_roll_times = record.times;
    for (int i = 0; i < SUM_COUNT_SLOTS; ++i) g_sum_counts[i] = record.counts[i];
    return 1;
}

int write_results(HWND owner, int ask_replace)
{
    // Only a Yes replaces the file: a box that could not be shown keeps it.
    if (ask_replace && g_filedb.show_file_message(owner, FM_REPLACE_EXISTING) != IDYES) return 0;

    BYTE record[RESULTS_FILE_SIZE];
    put_word(record, RESULTS_FILE_MAGIC);
    record[2] = g_results_state;
    record[3] = g_die_sides;
    record[4] = g_dice_count;
    put_word(record + 5, g_roll_times);
    for (int i = 0; i < SUM_COUNT_SLOTS; ++i) put_word(record + 7 + 2 * i, g_sum_counts[i]);

    if (g_filedb.open(g_filedb.path, OF_REOPEN | OF_CREATE) == HFILE_ERROR) {
        g_filedb.show_file_message(owner, FM_CANNOT_CREATE);
        return 0;
    }
    // A failed or short write (a full disk) is not a save, and neither is a
    // close that could not put the new file in the old one's place.
    UINT written = _lwrite(g_filedb.handle, record, sizeof record);
    g_filedb.close();
    if (written != sizeof record || g_filedb.close_status == HFILE_ERROR) {
        g_filedb.show_file_message(owner, FM_CANNOT_CREATE);
        return 0;
    }
    return 1;
}
