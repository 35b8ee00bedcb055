// The histogram told in words, for those who cannot see the bars: the
// settings, the range of the sums, the two sums that came up most often and
// the one that came up least.
#include "app/dice.h"
#include "app/main_window.h"

UINT histogram_description_message()
{
    static UINT message = RegisterWindowMessage("PellixAccessibleDescription");
    return message;
}

namespace {

const char* times(uint16_t count) { return count == 1 ? "time" : "times"; }

}  // namespace

int describe_histogram(LPSTR buffer, int capacity)
{
    if (!buffer || capacity < 1) return 0;
    buffer[0] = '\0';
    int16_t n = bin_count();
    if (g_results_state == RESULTS_NONE || n < 1 || n > SUM_COUNT_SLOTS) {
        return wsprintf(buffer, static_cast<size_t>(capacity), "%s", "No test yet: choose Run test to throw the dice");
    }
    int most = 0, second = -1, least = 0;
    for (int i = 1; i < n; ++i) {
        if (g_sum_counts[i] > g_sum_counts[most]) {
            second = most;
            most = i;
        } else if (second < 0 || g_sum_counts[i] > g_sum_counts[second]) {
            second = i;
        }
        if (g_sum_counts[i] < g_sum_counts[least]) least = i;
    }
    int low = g_dice_count;
    // Each part is cut at what is left of the buffer, never past it.
    size_t length = static_cast<size_t>(
        wsprintf(buffer, static_cast<size_t>(capacity), "%d %s with %d sides, %u rolls: sums %d to %d; most often %d (%u %s)",
                 g_dice_count, g_dice_count == 1 ? "die" : "dice", g_die_sides, g_roll_times, low, low + n - 1,
                 low + most, g_sum_counts[most], times(g_sum_counts[most])));
    if (second >= 0)
        length += static_cast<size_t>(wsprintf(buffer + length, static_cast<size_t>(capacity) - length,
                                               " and %d (%u %s)", low + second, g_sum_counts[second],
                                               times(g_sum_counts[second])));
    if (n > 1)
        length += static_cast<size_t>(wsprintf(buffer + length, static_cast<size_t>(capacity) - length,
                                               "; least often %d (%u %s)", low + least, g_sum_counts[least],
                                               times(g_sum_counts[least])));
    return static_cast<int>(length);
}
