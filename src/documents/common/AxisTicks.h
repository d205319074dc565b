#pragma once

#include <cstdint>
#include <vector>

namespace halvex {

// The tick ladder of one axis: the step is the one of the first threshold that the range
// exceeds strictly, else the last step. An open ladder goes on where its largest step would
// give too many: a range above `openAbove` takes the least of 1, 2 and 5 times a power of ten
// that it holds no more than `openSteps` times, so that any range has a few steps. Ticks are
// counted in whole scale units (1/scale of the axis unit) so that no rounding error accumulates.
struct TickLadder {
    std::vector<double> thresholds; // descending
    std::vector<double> steps;      // one more than thresholds
    int64_t scale = 1;              // scale units per axis unit
    double openAbove = 0;
    int openSteps = 0;              // 0: the largest step serves any longer range
};

[[nodiscard]] const TickLadder &AbsorbanceLadder();    // Abs, scale 10000
[[nodiscard]] const TickLadder &TransmittanceLadder(); // %T, scale 10
[[nodiscard]] const TickLadder &EnergyLadder();        // counts, scale 1
[[nodiscard]] const TickLadder &WavelengthLadder();    // nm, scale 10
[[nodiscard]] const TickLadder &TimeLadder();          // s, scale 10, open
// The wavelength ticks of the processed-spectrum windows' frame (nm, scale 10).
[[nodiscard]] const TickLadder &ProcessedWavelengthLadder();

// The step of a range; not finite for a range that is not (an open ladder's).
[[nodiscard]] double LadderStep(const TickLadder &ladder, double range);

// Whether a range lies past an open ladder's table, where its steps follow the round rule.
[[nodiscard]] bool PastLadderTable(const TickLadder &ladder, double range);

// The next step after a positive `step` by the round rule: 1, 2 and 5 times a power of ten.
[[nodiscard]] double NextRoundStep(double step);

// For a range past an open ladder's table, the next step after `step` by the same rule (1, 2 and
// 5 times a power of ten) that the range still holds at least 3 times; 0 where there is none.
[[nodiscard]] double CoarserStep(const TickLadder &ladder, double range, double step);

// The ticks of a range, in counting units, all strictly inside (bottom, top). A counting unit
// is a scale unit; where a range's ends are too large for those, it is the finest power of ten
// of axis units that they fit (a step shorter than that gives no ticks).
struct TickSet {
    int64_t bottomUnits = 0; // bottom in counting units, rounded halves to even
    int64_t topUnits = 0;
    int64_t stepUnits = 0;
    std::vector<int64_t> ticks;
    int64_t divisor = 1;     // counting units per axis unit: the scale, or 1
    double multiplier = 1;   // axis units per counting unit: 1, or a power of ten

    // The axis value of a count.
    [[nodiscard]] double value(int64_t units) const { return double(units) * multiplier / double(divisor); }
};

// A step and the ends of a range in the ladder's counting units (ticks left empty); false
// when no counting unit holds them.
[[nodiscard]] bool ToTickUnits(const TickLadder &ladder, double step, double low, double high, TickSet &set);

// Largest tick count a frame draws; a range that would give more draws no grid.
constexpr int64_t kMaxTicks = 1000;

// Ticks strictly between bottom and top (compared as doubles when unitCompare is false, as
// whole scale units when true: energy and wavelength). A reversed, empty or non-finite range
// gives no ticks. The step is the ladder's for the range, or the one given.
[[nodiscard]] TickSet EnumerateTicks(const TickLadder &ladder, double bottom, double top, bool unitCompare);
[[nodiscard]] TickSet EnumerateTicks(const TickLadder &ladder, double bottom, double top, bool unitCompare, double step);

// Every how many ticks a label is written on an axis where one tick step is `stepLength` long
// and a label takes `labelLength` along it (its text and the gap it keeps): 1, 2 or 5 times a
// power of ten, the least that keeps labels that far apart, so that the labelled values stay
// round. 0 (no labels) for a step without length or labels that no stride keeps apart.
[[nodiscard]] int64_t LabelStride(double stepLength, double labelLength);

// The ticks of `set` that carry a label at that stride: the multiples of the stride's step.
[[nodiscard]] std::vector<int64_t> LabelledTicks(const TickSet &set, double stepLength, double labelLength);

// The value `parts` tenths of the way from min to max, as an axis label shows it: worked out in
// units of 1/scale (halves to even) so that labels come out exact, and from the limits
// themselves where those units run past a double's whole numbers, so that any finite limits
// give a value between them.
[[nodiscard]] double AxisValue(double min, double max, int parts, double scale);

// Whole scale units of a value, halves to even; false when it does not fit safely.
[[nodiscard]] bool ToScaleUnits(double value, int64_t scale, int64_t &units);

} // namespace halvex
