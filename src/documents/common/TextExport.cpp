#include "documents/common/TextExport.h"

#include "app/NumberText.h"

#include <QLocale>
#include <QSaveFile>

#include <cmath>

namespace halvex {

QString GeneralNumberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return FormatWhole(int64_t(value));
    QString text = QLocale::system().toString(value, 'g', 15);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    text.remove(QLocale::system().groupSeparator());
    return text;
}

QString ExportRangeLine(const QString &label, double start, double end, const QString &unit, int displayMode,
                        const QDateTime &now)
{
    QString line = label + FormatPattern(start, QStringLiteral("0.0")) + unit + QStringLiteral(" - ")
        + FormatPattern(end, QStringLiteral("0.0")) + unit;
    if (displayMode != 1 && displayMode != 2)
        return line;
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    line += displayMode == 1 ? QStringLiteral("  Test Mode: Abs Mode") : QStringLiteral(" Test Mode: Trans.(%T) Mode");
    line += QStringLiteral("  Time:") + locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(now.time(), timeFormat.trimmed());
    return line;
}

QString PeakRowText(int number, const ExportPoint &p)
{
    const QString tab = QStringLiteral("\t"), tab2 = QStringLiteral("\t\t");
    return FormatWhole(number) + tab + GeneralNumberText(p.x) + tab2 + GeneralNumberText(p.abs) + tab
        + GeneralNumberText(p.trans) + tab2 + FormatWhole(p.sample) + tab2 + FormatWhole(p.reference) + tab2
        + FormatWhole(p.dark);
}

QString PointRowText(int number, const ExportPoint &p, const ExportFormats &f)
{
    const QString tab = QStringLiteral("\t"), tab2 = QStringLiteral("\t\t");
    return FormatWhole(number) + tab + FormatPattern(p.x, f.x) + tab2 + FormatPattern(p.abs, f.abs) + tab
        + FormatPattern(p.trans, f.trans) + tab2 + FormatWhole(p.sample) + tab + FormatWhole(p.reference) + tab2
        + FormatWhole(p.dark);
}

QByteArray BuildTextExport(const TextExportLayout &layout, const QStringList &peakRows, const QStringList &pointRows)
{
    QStringList lines = {layout.caption, layout.rangeLine, layout.peakTitle, layout.header};
    if (peakRows.isEmpty())
        lines << layout.noPeakText;
    else
        lines << peakRows;
    lines << layout.dataTitle << layout.header;
    if (pointRows.isEmpty())
        lines << layout.noDataText;
    else
        lines << pointRows;
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace halvex
