// The dice test core: the generator's sequence, the scaling of a die, the
// number of sums and the tally of a whole test.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "app/dice.h"

namespace {

// Puts the settings back to their start-up values around every test.
class DiceCore : public ::testing::Test {
protected:
    void SetUp() override { restore(); }
    void TearDown() override { restore(); }
    static void restore()
    {
        g_results_state = RESULTS_NONE;
        g_die_sides = 6;
        g_dice_count = 2;
        g_roll_times = 100;
        for (auto& count : g_sum_counts) count = 0;
        g_random_state = 1;
    }
    static std::vector<uint16_t> draw(int n)
    {
        std::vector<uint16_t> out;
        for (int i = 0; i < n; ++i) out.push_back(next_random());
        return out;
    }
    static long tally(int first, int last)
    {
        return std::accumulate(g_sum_counts + first, g_sum_counts + last, 0L);
    }
};

TEST_F(DiceCore, StartUpValues)
{
    EXPECT_EQ(g_results_state, RESULTS_NONE);
    EXPECT_EQ(g_die_sides, 6);
    EXPECT_EQ(g_dice_count, 2);
    EXPECT_EQ(g_roll_times, 100);
    const uint8_t expected[] = {4, 6, 8, 10, 12, 20};
    for (int i = 0; i < SIDES_CHOICE_COUNT; ++i) EXPECT_EQ(g_sides_choices[i], expected[i]) << i;
}

TEST_F(DiceCore, GeneratorSequencesFromKnownSeeds)
{
    set_random_seed(1);
    EXPECT_EQ(draw(5), (std::vector<uint16_t>{346, 130, 10982, 1090, 11656}));
    set_random_seed(0);
    EXPECT_EQ(draw(5), (std::vector<uint16_t>{0, 346, 130, 10982, 1090}));
}

TEST_F(DiceCore, SeedClearsTheUpperHalfOfTheState)
{
    g_random_state = 0xDEADBEEF;
    set_random_seed(0xFFFF);
    EXPECT_EQ(g_random_state, 0x0000FFFFu);
}

TEST_F(DiceCore, GeneratorStaysInFifteenBits)
{
    set_random_seed(0xBEEF);
    for (uint16_t r : draw(100000)) ASSERT_LE(r, 32767);
}

TEST_F(DiceCore, DieValueScalesTheRandomNumber)
{
    struct Case {
        uint8_t sides;
        uint16_t random;
        int16_t value;
    };
    const Case cases[] = {
        {6, 0, 1},     {6, 32767, 6},  {20, 0, 1},    {20, 32767, 20},
        {20, 1638, 1}, {20, 1639, 2},  {4, 8191, 1},  {4, 8192, 2},
        {12, 16384, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(die_value(c.sides, c.random), c.value) << int(c.sides) << " sides, r = " << c.random;
}

TEST_F(DiceCore, BinCount)
{
    struct Case {
        uint8_t sides;
        uint8_t dice;
        int16_t bins;
    };
    const Case cases[] = {
        {4, 1, 4}, {6, 2, 11}, {20, 4, 77}, {20, 1, 20}, {1, 4, 1},
        // Values no test can produce, as an opened file may hold them.
        {0, 4, -3}, {255, 4, 1017},
    };
    for (const Case& c : cases) {
        g_die_sides = c.sides;
        g_dice_count = c.dice;
        EXPECT_EQ(bin_count(), c.bins) << int(c.sides) << " x " << int(c.dice);
    }
}

TEST_F(DiceCore, TestFillsOnlyTheSumsThatCanOccur)
{
    struct Case {
        uint8_t sides;
        uint8_t dice;
        uint16_t times;
    };
    const Case cases[] = {{4, 1, 10}, {6, 2, 100}, {20, 4, 10000}, {12, 3, 777}};
    for (const Case& c : cases) {
        // Leftovers of an earlier test or file must not survive.
        for (auto& count : g_sum_counts) count = 9999;
        g_die_sides = c.sides;
        g_dice_count = c.dice;
        g_roll_times = c.times;
        set_random_seed(4242);
        run_dice_test();
        int bins = bin_count();
        EXPECT_EQ(tally(0, bins), c.times) << int(c.sides) << " x " << int(c.dice);
        EXPECT_EQ(tally(bins, SUM_COUNT_SLOTS), 0) << int(c.sides) << " x " << int(c.dice);
    }
}

TEST_F(DiceCore, TestLeavesTheResultsStateAlone)
{
    g_results_state = RESULTS_UNSAVED;
    run_dice_test();
    EXPECT_EQ(g_results_state, RESULTS_UNSAVED);
}

TEST_F(DiceCore, TestTalliesTheGeneratorsDice)
{
    // Rebuild the tally from the sequence itself: one number per die, in
    // order, scaled and summed per roll. Odd and even numbers of dice, and
    // the most dice a results file can ask for.
    struct Case {
        uint8_t sides;
        uint8_t dice;
        uint16_t times;
    };
    const Case cases[] = {{8, 3, 500}, {6, 1, 300}, {6, 2, 300}, {20, 4, 1000}, {4, 5, 200}, {255, 255, 20}};
    for (const Case& c : cases) {
        g_die_sides = c.sides;
        g_dice_count = c.dice;
        g_roll_times = c.times;
        set_random_seed(77);
        uint16_t expected[SUM_COUNT_SLOTS] = {};
        for (int roll = 0; roll < c.times; ++roll) {
            int16_t sum = 0;
            for (int die = 0; die < c.dice; ++die) sum = static_cast<int16_t>(sum + die_value(c.sides, next_random()));
            int index = sum - c.dice;
            if (index >= 0 && index < SUM_COUNT_SLOTS) ++expected[index];
        }
        uint32_t after = g_random_state;

        set_random_seed(77);
        run_dice_test();
        EXPECT_EQ(g_random_state, after) << "a test draws exactly times x dice numbers; dice " << int(c.dice);
        for (int i = 0; i < SUM_COUNT_SLOTS; ++i)
            EXPECT_EQ(g_sum_counts[i], expected[i]) << "sum index " << i << ", dice " << int(c.dice);
    }
}

TEST_F(DiceCore, ConsecutiveTestsContinueTheSequence)
{
    g_die_sides = 20;
    g_dice_count = 4;
    g_roll_times = 50;
    set_random_seed(1);
    run_dice_test();
    std::vector<uint16_t> first(g_sum_counts, g_sum_counts + SUM_COUNT_SLOTS);
    run_dice_test();
    std::vector<uint16_t> second(g_sum_counts, g_sum_counts + SUM_COUNT_SLOTS);
    EXPECT_NE(first, second);

    // The second test is the one that starts 200 numbers into the sequence.
    set_random_seed(1);
    draw(200);
    run_dice_test();
    EXPECT_EQ(std::vector<uint16_t>(g_sum_counts, g_sum_counts + SUM_COUNT_SLOTS), second);
}

TEST_F(DiceCore, SettingsFromAFileCannotWriteOutsideTheTable)
{
    g_die_sides = 255;
    g_dice_count = 4;
    g_roll_times = 1000;
    set_random_seed(3);
    run_dice_test();
    EXPECT_LE(tally(0, SUM_COUNT_SLOTS), 1000);
}

}  // namespace
