#include "documents/common/TextExport.h"

#include "app/LocaleTime.h"
#include "app/NumberText.h"

#include <QLocale>

#include <cmath>
#include <limits>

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

QString ExportTimeText(const QDateTime &now)
{
    return QLocale::system().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') + SystemTimeText(now.time());
}

QString ExportRangeLine(const QString &label, double start, double end, const QString &unit, int displayMode,
                        const QDateTime &now)
{
    return label + FormatPattern(start, QStringLiteral("0.0")) + unit + QStringLiteral(" - ")
        + FormatPattern(end, QStringLiteral("0.0")) + unit + ExportModeTail(displayMode, now);
}

QString ExportModeTail(int displayMode, const QDateTime &now)
{
    if (displayMode != 1 && displayMode != 2)
        return QString();
    const QString mode = displayMode == 1 ? QStringLiteral("  Test Mode: Abs Mode") : QStringLiteral(" Test Mode: Trans.(%T) Mode");
    return mode + QStringLiteral("  Time:") + ExportTimeText(now);
}

QString JoinFields(const QStringList &fields, const QStringList &separators)
{
    QString line;
    for (int k = 0; k < fields.size(); ++k) {
        if (k > 0)
            line += k - 1 < separators.size() ? separators.at(k - 1) : QStringLiteral("\t");
        line += fields.at(k);
    }
    return line;
}

QString PeakRowText(int number, const ExportPoint &p)
{
    const QString tab = QStringLiteral("\t"), tab2 = QStringLiteral("\t\t");
    return JoinFields({FormatWhole(number), GeneralNumberText(p.x), GeneralNumberText(p.abs), GeneralNumberText(p.trans),
                       FormatWhole(p.sample), FormatWhole(p.reference), FormatWhole(p.dark)},
                      {tab, tab2, tab, tab2, tab2, tab2});
}

QString PointRowText(int number, const ExportPoint &p, const ExportFormats &f)
{
    const QString tab = QStringLiteral("\t"), tab2 = QStringLiteral("\t\t");
    return JoinFields({FormatWhole(number), FormatPattern(p.x, f.x), FormatPattern(p.abs, f.abs),
                       FormatPattern(p.trans, f.trans), FormatWhole(p.sample), FormatWhole(p.reference), FormatWhole(p.dark)},
                      {tab, tab2, tab, tab2, tab, tab2});
}

namespace {

// A field as the report of lost characters names it: its text, shortened when long.
QString FieldName(QStringView field)
{
    constexpr int kShown = 40;
    const QString text = field.trimmed().toString();
    return QLatin1Char('"') + (text.size() > kShown ? text.left(kShown) + QChar(0x2026) : text) + QLatin1Char('"');
}

void AppendLine(TextFile &file, CodePageText &codePage, const QString &line)
{
    QString lost;
    bool first = true;
    for (const QStringView field : QStringView(line).split(QLatin1Char('\t'))) {
        if (!first)
            file.bytes += '\t';
        first = false;
        file.bytes += codePage.encode(field, std::numeric_limits<int>::max(), lost);
        if (!lost.isEmpty()) {
            file.lost.add(FieldName(field), lost);
            lost.clear();
        }
    }
    file.bytes += "\r\n";
}

} // namespace

TextFile BuildTextFile(const std::vector<TextSection> &sections)
{
    TextFile file;
    CodePageText codePage(UserCodePage());
    for (const TextSection &section : sections) {
        for (const QString &line : section.heading)
            AppendLine(file, codePage, line);
        for (const QString &line : section.rows)
            AppendLine(file, codePage, line);
        if (section.rows.isEmpty() && !section.emptyText.isEmpty())
            AppendLine(file, codePage, section.emptyText);
    }
    return file;
}

} // namespace halvex
