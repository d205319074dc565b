#pragma once

#include "processing/CompareSettings.h"
#include "processing/SpectrumArrays.h"

#include <array>

namespace halvex {

struct CurveScene;

// The compare window's picture on its frame scene: a right margin for the legend that follows
// the picture's width and its titles (SizedMapping), the size rules of every curve picture,
// then for every slot that holds a file, in slot order, its curve (absorbance in mode 1, %T in any
// other mode, as the value axis shows it) and its legend entry at the slot's place. A scale or wavelength range
// without extent keeps the frame alone.
void AddCompareCurves(CurveScene &scene, const CompareSettings &settings,
                      const std::array<SpectrumArrays, kCompareSlots> &slots);

} // namespace halvex
