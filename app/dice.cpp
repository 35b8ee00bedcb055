// The dice test core: a 32-bit linear congruential generator whose bits 16
// to 30 are the random number, dice scaled from it, and the tally of sums.
#include "app/dice.h"

const uint8_t g_sides_choices[SIDES_CHOICE_COUNT] = {4, 6, 8, 10, 12, 20};

uint8_t g_results_state = RESULTS_NONE;
uint8_t g_die_sides = 6;
uint8_t g_dice_count = 2;
uint16_t g_roll_times = 100;
uint16_t g_sum_counts[SUM_COUNT_SLOTS] = {};
uint32_t g_random_state = 1;

void set_random_seed(uint16_t seed)
{
    g_random_state = seed;
}

namespace {

constexpr uint32_t MULTIPLIER = 22695477u;
constexpr uint32_t INCREMENT = 1u;

uint16_t random_of_state(uint32_t state)
{
    return static_cast<uint16_t>((state >> 16) & 0x7FFF);
}

}  // namespace

uint16_t next_random()
{
    g_random_state = g_random_state * MULTIPLIER + INCREMENT;  // wraps modulo 2^32
    return random_of_state(g_random_state);
}

int16_t die_value(uint8_t sides, uint16_t random)
{
    // Scaled, not taken modulo: the product needs 32 bits (20 * 32767).
    int32_t product = static_cast<int32_t>(sides) * static_cast<int32_t>(random);
    return static_cast<int16_t>(product / 32768 + 1);
}

int16_t bin_count()
{
    return static_cast<int16_t>((static_cast<int16_t>(g_die_sides) - 1) * static_cast<int16_t>(g_dice_count) + 1);
}

namespace {

// k steps of the generator are one affine map, x -> a_k x + c_k modulo
// 2^32 (a_k = a^k, c_k = a c_(k-1) + c), so every die of a roll comes
// straight from the state before the roll, and only one multiply-add per
// roll waits for the one before. A die's value less 1 is
// sides * random / 32768.
struct Jumps {
    uint32_t multiplier[2 * 255];  // entry k: k + 1 steps
    uint32_t increment[2 * 255];
    explicit Jumps(unsigned steps)
    {
        uint32_t a = 1, c = 0;
        for (unsigned k = 0; k < steps; ++k) {
            a *= MULTIPLIER;
            c = c * MULTIPLIER + INCREMENT;
            multiplier[k] = a;
            increment[k] = c;
        }
    }
    uint32_t after(unsigned steps, uint32_t state) const
    {
        return state * multiplier[steps - 1] + increment[steps - 1];
    }
};

uint32_t above_one(uint32_t sides, uint32_t state)
{
    return (sides * random_of_state(state)) >> 15;
}

// The dialog's settings, 1 to 4 dice: two rolls at a time from one state,
// each into a table of its own with room for every sum of the largest die,
// so that no count waits for the one before and no sum needs checking.
template <unsigned DICE>
uint32_t roll_few(uint32_t state, uint32_t sides, uint16_t times)
{
    constexpr unsigned most = DICE * 254 + 1;  // 255 sides: 0 to 254 above one per die
    uint32_t even[most] = {}, odd[most] = {};
    const Jumps jumps(2 * DICE);
    uint16_t roll = 0;
    for (; roll + 1 < times; roll += 2) {
        uint32_t first = 0, second = 0;
        for (unsigned k = 0; k < DICE; ++k) {
            first += above_one(sides, jumps.after(k + 1, state));
            second += above_one(sides, jumps.after(DICE + k + 1, state));
        }
        state = jumps.after(2 * DICE, state);
        ++even[first];
        ++odd[second];
    }
    if (roll < times) {
        uint32_t sum = 0;
        for (unsigned k = 0; k < DICE; ++k) sum += above_one(sides, jumps.after(k + 1, state));
        state = jumps.after(DICE, state);
        ++even[sum];
    }
    for (int i = 0; i < SUM_COUNT_SLOTS && i < static_cast<int>(most); ++i)
        g_sum_counts[i] = static_cast<uint16_t>(even[i] + odd[i]);
    return state;
}

// Any other number of dice, as an opened file may ask for: the sum is kept
// modulo 2^16, as the 16-bit sum of the dice values would be, and only
// sums that fit the table are counted.
uint32_t roll_many(uint32_t state, uint32_t sides, unsigned count, uint16_t times)
{
    if (count == 0) {
        // No dice: every roll sums to 0, and the generator does not move.
        g_sum_counts[0] = times;
        return state;
    }
    const Jumps jumps(count);
    for (uint16_t roll = 0; roll < times; ++roll) {
        uint32_t sum = 0;
        for (unsigned k = 0; k < count; ++k) sum += above_one(sides, jumps.after(k + 1, state));
        state = jumps.after(count, state);
        int index = static_cast<int16_t>(sum + count) - static_cast<int>(count);
        if (index >= 0 && index < SUM_COUNT_SLOTS) ++g_sum_counts[index];
    }
    return state;
}

}  // namespace

void run_dice_test()
{
    for (int i = 0; i < SUM_COUNT_SLOTS; ++i) g_sum_counts[i] = 0;
    const uint32_t sides = g_die_sides;
    const uint16_t times = g_roll_times;
    uint32_t& state = g_random_state;
    switch (g_dice_count) {
    case 1: state = roll_few<1>(state, sides, times); break;
    case 2: state = roll_few<2>(state, sides, times); break;
    case 3: state = roll_few<3>(state, sides, times); break;
    case 4: state = roll_few<4>(state, sides, times); break;
    default: state = roll_many(state, sides, g_dice_count, times); break;
    }
}
