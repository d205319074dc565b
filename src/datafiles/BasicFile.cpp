/*
 * Builds the version and time texts of the photometry parameter block.
 */
#include "datafiles/BasicFile.h"

#include "datafiles/FileNumberForm.h"
#include "datafiles/ProgramVersion.h"

namespace halvex {

QString BasicSoftwareVersionText()
{
    // Digits joined without separator: 1 and 62 give "162".
    return QString::number(ProgramVersion::Major) + QString::number(ProgramVersion::Minor);
}

QString BasicTestTimeText(const QDateTime &when)
{
    return FileDateTimeText(when, QStringLiteral("  "));
}

} // namespace halvex
