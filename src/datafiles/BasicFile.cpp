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
    return QLocale::system().toString(when.date(), QLocale::ShortFormat) + QStringLiteral("  ") + SystemTimeText(when.time());
}

QString SystemTimeText(const QTime &time)
{
    const QLocale locale = QLocale::system();
    // The long time format with seconds, without the time zone that some locales append.
    const QString timeFormat = locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
    return locale.toString(time, timeFormat);
}

} // namespace halvex
