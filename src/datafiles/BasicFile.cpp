#include "datafiles/BasicFile.h"

#include "app/LocaleTime.h"
#include "datafiles/ProgramVersion.h"

#include <QDateTime>
#include <QLocale>

namespace halvex {

QString BasicSoftwareVersionText()
{
    return QString::number(ProgramVersion::Major) + QString::number(ProgramVersion::Minor);
}

QString BasicTestTimeText(const QDateTime &when)
{
    return QLocale::system().toString(when.date(), QLocale::ShortFormat) + QStringLiteral("  ") + SystemTimeText(when.time());
}

} // namespace halvex
