/*
 * Adds the compare window's curves and legend entries to a scene whose mapping is already set,
 * reading each slot's arrays and settings by the same index.
 */
#include "processing/CompareScene.h"

#include "app/PathUtils.h"
#include "documents/common/CurveScene.h"
#include "documents/common/RgbColor.h"

namespace halvex {

void AddCompareCurves(CurveScene &scene, const CompareSettings &settings,
                      const std::array<SpectrumArrays, kCompareSlots> &slots)
{
    const PlotMapping &m = scene.mapping;
    // Set before the range check, so the legend margin applies even when the scene keeps only its
    // frame.
    scene.legendSetsMargin = true;
    if (!m.xUsable() || !(m.valueTop > m.valueBottom))
        return;
    for (int k = 0; k < kCompareSlots; ++k) {
        const SpectrumArrays &s = slots[size_t(k)];
        if (settings.FileName[size_t(k)].isEmpty() || s.size() == 0)
            continue;
        const QColor colour = RgbColor(settings.CurveColor[size_t(k)]);
        // Any mode but absorbance draws %T, the axis the window shows for it.
        const std::vector<double> &values = settings.DisplayMode == 1 ? s.abs : s.trans;
        scene.series.push_back(CurveSeries::Copy(s.wavelength.data(), values.data(), int(s.size()), colour));
        // The entry carries the slot index k, not the count of curves drawn, so empty slots leave
        // their places in the legend.
        scene.legend.push_back({k, colour, GetFileName(settings.FileName[size_t(k)])});
    }
}

} // namespace halvex
