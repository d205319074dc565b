/*
 * A table of the three spectrum display modes, where member pointers pick each mode's number
 * pattern in ExportFormats and its range ends in CurveScale, with lookups by mode number. A mode
 * without a pattern works in whole numbers: readouts round, while scale texts and stored ranges
 * truncate.
 */
#include "documents/common/DisplayModes.h"

#include "app/NumberText.h"
#include "documents/common/TextExport.h"
#include "instrument/PhotometricConversion.h"

#include <cmath>

namespace halvex {
namespace {

double SampleEnergy(int32_t sample, int32_t, int32_t)
{
    // Energy mode shows the sample's energy itself; reference and dark are unused.
    return double(sample);
}

} // namespace

QString DisplayMode::valueText(double value, const ExportFormats &formats) const
{
    // With no pattern, halves round to even, so 2.5 shows "2" and 3.5 shows "4".
    return format ? FormatPattern(value, formats.*format) : FormatWhole(RoundHalfEven(value));
}

QString DisplayMode::valuePattern(const ExportFormats &formats) const
{
    return format ? formats.*format : QString();
}

QString DisplayMode::scaleText(double value, const ExportFormats &formats) const
{
    // The conversion to int64_t truncates toward zero, unlike valueText: 2.7 shows "2" and -2.7
    // shows "-2".
    return format ? FormatPattern(value, formats.*format) : FormatWhole(int64_t(value));
}

void DisplayMode::setRange(CurveScale &scale, double bottomValue, double topValue) const
{
    // Truncating as scaleText does keeps a stored end equal to the text its box shows.
    scale.*bottom = format ? bottomValue : std::trunc(bottomValue);
    scale.*top = format ? topValue : std::trunc(topValue);
}

const std::vector<DisplayMode> &SpectrumDisplayModes()
{
    // The table is built once on the first call; the references and pointers handed out stay valid
    // for the program's life.
    static const std::vector<DisplayMode> modes = {
        {1, &AbsorbanceLadder, false, QStringLiteral("0.000"), kAbsScaleRange.lowest, kAbsScaleRange.highest, 0.001, 703,
         QStringLiteral("Absorbancy Data (Abs)"), QStringLiteral("Abs"), true, &ExportFormats::abs,
         &CurveScale::absBottom, &CurveScale::absTop, &CalcAbs},
        {2, &TransmittanceLadder, false, QStringLiteral("0.0"), kTransScaleRange.lowest, kTransScaleRange.highest, 0.1, 705,
         QStringLiteral("Transmission Data.(%T)"), QStringLiteral("%T"), false, &ExportFormats::trans,
         &CurveScale::transBottom, &CurveScale::transTop, &CalcTrans},
        {3, &EnergyLadder, true, QStringLiteral("0"), kEnergyScaleRange.lowest, kEnergyScaleRange.highest, 10, 708, QStringLiteral("Energy Data"), QString(),
         false, nullptr, &CurveScale::energyBottom, &CurveScale::energyTop, &SampleEnergy},
    };
    return modes;
}

const DisplayMode *FindDisplayMode(const std::vector<DisplayMode> &modes, int number)
{
    for (const DisplayMode &m : modes)
        if (m.number == number)
            return &m;
    return nullptr;
}

RubberBandRules ValueZoomRules(const DisplayMode *mode, const ExportFormats &formats)
{
    RubberBandRules rules;
    if (mode) {
        rules.valuePattern = mode->valuePattern(formats);
        rules.minValueSpan = mode->minZoomSpan;
    } else {
        rules.zoomValues = false;
    }
    return rules;
}

const DisplayMode &DisplayModeOrFirst(const std::vector<DisplayMode> &modes, int number)
{
    const DisplayMode *mode = FindDisplayMode(modes, number);
    // The modes must not be empty, since front() is taken when no number matches.
    return mode ? *mode : modes.front();
}

} // namespace halvex
