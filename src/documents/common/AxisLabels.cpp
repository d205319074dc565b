#include "documents/common/AxisLabels.h"

#include "app/NumberText.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace halvex {
namespace {

// What the labels of one axis are laid out for.
struct AxisRoom {
    const TickLadder &ladder;
    double start;
    double end;
    double length; // twips
    const QString &pattern;
    const TextWidth &width;
};

double Span(const TickSet &ticks)
{
    return double(ticks.topUnits - ticks.bottomUnits);
}

// Where tick c lies along the axis, twips from its start.
double TickAt(const AxisRoom &room, const TickSet &ticks, int64_t c)
{
    return double(c - ticks.bottomUnits) / Span(ticks) * room.length;
}

double StepLength(const AxisRoom &room, const TickSet &ticks)
{
    return double(ticks.stepUnits) / Span(ticks) * room.length;
}

// A label more than its own width inside both ends.
bool InsideEnds(const AxisRoom &room, double at, double labelWidth)
{
    return labelWidth < at && at < room.length - labelWidth;
}

double LabelWidth(const AxisRoom &room, const TickSet &ticks, int64_t c, bool exponent)
{
    return room.width(AxisNumber(ticks.value(c), exponent, room.pattern));
}

double WidestLabel(const AxisRoom &room, const TickSet &ticks, bool exponent)
{
    double widest = 0;
    for (const int64_t c : ticks.ticks)
        widest = std::max(widest, LabelWidth(room, ticks, c, exponent));
    return widest;
}

// Whether the label of tick c stands more than its own width inside both ends.
bool LabelInsideEnds(const AxisRoom &room, const TickSet &ticks, int64_t c, bool exponent)
{
    return InsideEnds(room, TickAt(room, ticks, c), LabelWidth(room, ticks, c, exponent));
}

// The lines of `step` over the room's range, none labelled yet.
AxisLabels Unlabelled(const AxisRoom &room, double step, bool exponent)
{
    AxisLabels labels;
    labels.ticks = EnumerateTicks(room.ladder, room.start, room.end, true, step);
    labels.exponent = exponent;
    return labels;
}

// The ladder's step with a label on the lines where they fit.
AxisLabels LabelsWhereTheyFit(const AxisRoom &room, double step, bool exponent)
{
    AxisLabels labels = Unlabelled(room, step, exponent);
    const TickSet &ticks = labels.ticks;
    if (ticks.topUnits <= ticks.bottomUnits)
        return labels;
    const double apart = WidestLabel(room, ticks, exponent) + room.width(QStringLiteral("0"));
    for (const int64_t c : LabelledTicks(ticks, StepLength(room, ticks), apart))
        if (LabelInsideEnds(room, ticks, c, exponent))
            labels.labelled.push_back(c);
    return labels;
}

// A step with a label on every line in one form, where they all fit.
std::optional<AxisLabels> LabelOnEveryLine(const AxisRoom &room, double step, bool exponent)
{
    AxisLabels labels = Unlabelled(room, step, exponent);
    const TickSet &ticks = labels.ticks;
    if (ticks.ticks.empty())
        return std::nullopt;
    for (const int64_t c : ticks.ticks)
        if (!LabelInsideEnds(room, ticks, c, exponent))
            return std::nullopt;
    if (ticks.ticks.size() > 1
        && StepLength(room, ticks) < WidestLabel(room, ticks, exponent) + room.width(QStringLiteral("0")))
        return std::nullopt;
    labels.labelled = ticks.ticks;
    return labels;
}

} // namespace

QString AxisNumber(double value, bool exponent, const QString &pattern)
{
    if (!std::isfinite(value))
        return QString();
    if (!exponent)
        return FormatPattern(value, pattern);
    return value == 0 ? QStringLiteral("0") : FormatWithExponent(value);
}

AxisLabels LayOutAxisLabels(const TickLadder &ladder, double start, double end, double length, const QString &pattern,
                            const TextWidth &width)
{
    const AxisRoom room{ladder, start, end, length, pattern, width};
    const double range = end - start, first = LadderStep(ladder, range);
    if (!PastLadderTable(ladder, range))
        return LabelsWhereTheyFit(room, first, false);
    // Ends the pattern writes with an exponent leave the axis no other form.
    const bool plainEnds = !ShownWithExponent(start) && !ShownWithExponent(end);
    const std::vector<bool> forms = plainEnds ? std::vector<bool>{false, true} : std::vector<bool>{true};
    std::vector<double> steps{first}; // those that leave at least 3
    for (double step = CoarserStep(ladder, range, first); step > 0; step = CoarserStep(ladder, range, step))
        steps.push_back(step);
    for (const bool exponent : forms)
        for (const double step : steps)
            if (std::optional<AxisLabels> labels = LabelOnEveryLine(room, step, exponent))
                return *labels;
    // Beyond the range a coarser step leaves the one line it holds, or none.
    for (double step = NextRoundStep(steps.back()); step <= range; step = NextRoundStep(step))
        for (const bool exponent : forms)
            if (std::optional<AxisLabels> labels = LabelOnEveryLine(room, step, exponent))
                return *labels;
    return LabelsWhereTheyFit(room, first, !plainEnds);
}

} // namespace halvex
