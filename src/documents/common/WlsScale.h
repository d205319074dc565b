#pragma once

#include "documents/common/CurveScale.h"

#include <cstdint>

namespace halvex {

// The scale held by the wavelength-scan settings and by a file's parameter block, which name
// their fields alike.
template <typename Source>
[[nodiscard]] CurveScale WlsScaleOf(const Source &s)
{
    return {s.StartWL, s.EndWL, s.AbsBottom, s.AbsTop, s.TransBottom, s.TransTop, double(s.EnergyBottom), double(s.EnergyTop)};
}

template <typename Target>
void SetWlsScale(Target &t, const CurveScale &scale)
{
    t.StartWL = scale.xStart;
    t.EndWL = scale.xEnd;
    t.AbsBottom = scale.absBottom;
    t.AbsTop = scale.absTop;
    t.TransBottom = scale.transBottom;
    t.TransTop = scale.transTop;
    t.EnergyBottom = int32_t(scale.energyBottom);
    t.EnergyTop = int32_t(scale.energyTop);
}

} // namespace halvex
