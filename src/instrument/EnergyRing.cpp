#include "instrument/EnergyRing.h"

#include <cmath>

namespace halvex {

int32_t TrimmedRingMean(const EnergyRingArray &ring)
{
    int64_t largest = 0, smallest = 70000, sum = 0;
    for (const int32_t value : ring) {
        if (value > largest)
            largest = value;
        if (value < smallest)
            smallest = value;
        sum += value;
    }
    const double mean = double(sum - largest - smallest) / double(ring.size() - 2);
    return int32_t(std::nearbyint(mean));
}

} // namespace halvex
