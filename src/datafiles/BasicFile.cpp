#include "datafiles/BasicFile.h"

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
    const QLocale locale = QLocale::system();
    // The long time format with seconds, without the time zone that some locales append.
    const QString timeFormat = locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
    return locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral("  ")
        + locale.toString(when.time(), timeFormat);
}

} // namespace halvex
