#include "instrument/EnergyRing.h"

#include <gtest/gtest.h>

#include <vector>

namespace halvex {
namespace {

// The ring after these readings, and the readings after which the readouts refresh (1-based).
struct Filled {
    EnergyRing ring;
    std::vector<int> refreshes;
};

Filled FillWith(const std::vector<int32_t> &readings)
{
    Filled f;
    for (size_t i = 0; i < readings.size(); ++i)
        if (f.ring.add(readings[i]))
            f.refreshes.push_back(int(i) + 1);
    return f;
}

std::vector<int32_t> Readings(int count, int32_t (*value)(int))
{
    std::vector<int32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(value(i));
    return out;
}

// The mean of the readings held: trimmed of its largest and smallest from three readings on,
// halves to even; over the last 20 once the ring has come round.
TEST(EnergyRing, MeanOfTheReadingsHeld)
{
    const struct {
        const char *what;
        std::vector<int32_t> readings;
        int32_t mean;
    } rows[] = {
        {"one", {1234}, 1234},
        {"two, halves to even", {100, 101}, 100},
        {"two, halves to even upwards", {101, 102}, 102},
        {"three: the middle one", {5000, 1, 900}, 900},
        {"five trimmed", {10, 20, 30, 40, 1000}, 30},
        {"full ring, one low reading trimmed", Readings(20, [](int i) { return i == 7 ? 0 : 1000; }), 1000},
        {"full ring, 100.5 to even", Readings(20, [](int i) { return i % 2 ? 101 : 100; }), 100},
        {"come round: the first five are gone", Readings(25, [](int i) { return i < 5 ? 60000 : 2000; }), 2000},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const Filled f = FillWith(row.readings);
        EXPECT_EQ(f.ring.mean(), row.mean);
    }
}

// The readouts refresh at the first reading after a restart and whenever slot 4, 9, 14 or 19
// was written; a restart forgets every reading.
TEST(EnergyRing, RefreshesAndRestart)
{
    Filled f = FillWith(Readings(42, [](int) { return 500; }));
    EXPECT_EQ(f.refreshes, (std::vector<int>{1, 5, 10, 15, 20, 25, 30, 35, 40}));

    f.ring.restart();
    EXPECT_FALSE(f.ring.mean().has_value());
    EXPECT_TRUE(f.ring.add(700)); // the first reading again, into the first slot
    EXPECT_EQ(f.ring.mean(), 700);
    for (int i = 2; i <= 4; ++i)
        EXPECT_FALSE(f.ring.add(900));
    EXPECT_TRUE(f.ring.add(900));
    EXPECT_EQ(f.ring.mean(), 900); // of the five since the restart: none of the 500s
}

} // namespace
} // namespace halvex
