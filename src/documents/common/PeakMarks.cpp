/*
 * Turns the index lists from the peak search into curve marks, peaks before valleys. The marks
 * take x and values at those indices, so both arrays must cover every listed index. A skipped
 * entry still uses its number, so the numbers on the marks match the list rows.
 */
#include "documents/common/PeakMarks.h"

#include "app/NumberText.h"
#include "documents/common/CurveScale.h"
#include "documents/common/DisplayModes.h"
#include "documents/common/TextExport.h"

namespace halvex {

std::vector<CurveMark> PeakValleyMarks(const double *x, const double *values, const std::vector<int> &peaks,
                                       const std::vector<int> &valleys, const DisplayMode &mode,
                                       const ExportFormats &formats, const CurveScale &shown, const PeakMarkStyle &style)
{
    std::vector<CurveMark> marks;
    auto add = [&](int p, int number, bool isPeak) {
        const double at = x[p];
        // The x range test includes both ends, and the return comes before any mark is built.
        if (p == 1 || at < shown.xStart || at > shown.xEnd)
            return;
        CurveMark mark;
        mark.x = at;
        mark.value = values[p];
        mark.detail = isPeak ? style.peakDetail : style.valleyDetail;
        // Above when a peak meets peaksPointUp, or when a valley meets a mode that does not point
        // peaks up.
        mark.above = isPeak == mode.peaksPointUp;
        mark.color = isPeak ? style.peak : style.valley;
        // Example: x 532.46 with suffix "nm-" begins "532.5nm-", followed by the mode's value text
        // and its unit.
        mark.text = mark.detail ? FormatPattern(at, QStringLiteral("0.0")) + style.xSuffix + mode.valueText(values[p], formats) + mode.unit
                                : FormatWhole(number);
        marks.push_back(mark);
    };
    const int peakNo = int(peaks.size());
    for (int i = 0; i < peakNo; ++i)
        add(peaks[size_t(i)], i + 1, true);
    for (size_t i = 0; i < valleys.size(); ++i)
        add(valleys[i], peakNo + int(i) + 1, false);
    return marks;
}

} // namespace halvex
