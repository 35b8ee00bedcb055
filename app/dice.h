// The dice test: its three settings, the results state, the table of sums,
// the program's own pseudo-random generator and the roll itself.
// Plain arithmetic over process-wide globals; nothing here needs Windows.
#pragma once

#include <cstdint>

// Values of g_results_state.
constexpr uint8_t RESULTS_NONE = 0;     // nothing to show
constexpr uint8_t RESULTS_UNSAVED = 1;  // a test ran and was not saved yet
constexpr uint8_t RESULTS_SAVED = 2;    // saved to, or opened from, a file

constexpr int SUM_COUNT_SLOTS = 100;
constexpr int SIDES_CHOICE_COUNT = 6;
constexpr uint16_t MIN_ROLL_TIMES = 10;
constexpr uint16_t MAX_ROLL_TIMES = 10000;
constexpr uint16_t RESULTS_FILE_MAGIC = 2948;

// The die sizes a user can choose, in the order of the Run Test list.
extern const uint8_t g_sides_choices[SIDES_CHOICE_COUNT];

extern uint8_t g_results_state;
extern uint8_t g_die_sides;
extern uint8_t g_dice_count;
extern uint16_t g_roll_times;
// Entry k counts the rolls whose sum was k + g_dice_count.
extern uint16_t g_sum_counts[SUM_COUNT_SLOTS];
extern uint32_t g_random_state;

// The generator's state becomes the seed; its upper 16 bits become 0.
void set_random_seed(uint16_t seed);
// Advances the generator and returns 0 to 32767.
uint16_t next_random();
// A 15-bit random number scaled to a die of `sides` sides: 1 to sides.
int16_t die_value(uint8_t sides, uint16_t random);
// The number of different sums of the current settings.
int16_t bin_count();
// Clears all counters and rolls g_dice_count dice g_roll_times times.
void run_dice_test();
