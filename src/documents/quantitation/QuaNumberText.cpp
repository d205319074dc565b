/*
 * Chooses a decimal pattern from the band the value falls in and formats the value with it.
 */
#include "documents/quantitation/QuaNumberText.h"

#include "app/NumberText.h"

namespace halvex {

QString Get5BitString(double value, const QString &absStrFormat, QChar point)
{
    // For example, 150 is above 99.995 and gets "0.00", 5 gets absStrFormat, and -50 lies above
    // -99.9995 but not above -9.99995, so it gets "0.000".
    const QString pattern = value > 999.95      ? QStringLiteral("0.0")
                            : value > 99.995    ? QStringLiteral("0.00")
                            : value > 9.9995    ? QStringLiteral("0.000")
                            : value > -9.99995  ? absStrFormat
                            : value > -99.9995  ? QStringLiteral("0.000")
                            : value > -999.995  ? QStringLiteral("0.00")
                                                : QStringLiteral("0.0");
    return FormatPattern(value, pattern, point);
}

} // namespace halvex
