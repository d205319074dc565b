/*
 * Builds the text exports of the curve windows. It formats numbers with the file's decimal point,
 * writes range and mode lines, and joins row fields with chosen runs of tabs. BuildTextFile then
 * turns a list of sections into code-page bytes. Each section writes its heading lines, then its
 * rows numbered from 1, or its emptyText when it has no rows. Every line ends in CR LF. While
 * encoding, TextWriter records under a readable name each field holding characters the code page
 * lacks: a line number for a plain line, a column title and record number for a row.
 */
#include "documents/common/TextExport.h"

#include "app/NumberText.h"
#include "datafiles/FileNumberForm.h"
#include "resources/StringTable.h"

#include <functional>
#include <limits>

namespace halvex {

ExportFormats ExportFileFormats(ExportFormats formats)
{
    // The caller's point and times sign are replaced by the file format's own.
    formats.point = FileDecimalPoint();
    formats.times = FileTimesSign();
    return formats;
}

QString WithExportStandIns(const QString &text)
{
    return CodePageText(UserCodePage()).withStandIns(text);
}

QString AbsColumnTitle(double waveLength, QChar point)
{
    return QStringLiteral("Abs(") + FormatPattern(waveLength, QStringLiteral("0.0"), point) + QStringLiteral("nm)");
}

QString ExportTimeText(const QDateTime &now)
{
    return FileDateTimeText(now, QStringLiteral(" "));
}

QString ExportRangeLine(const QString &label, double start, double end, const QString &unit, int displayMode,
                        const QDateTime &now, QChar point)
{
    return label + FormatPattern(start, QStringLiteral("0.0"), point) + unit + QStringLiteral(" - ")
        + FormatPattern(end, QStringLiteral("0.0"), point) + unit + ExportModeTail(displayMode, now);
}

QString ExportModeTail(int displayMode, const QDateTime &now)
{
    // Any mode other than 1 and 2 adds no tail, not even the time.
    if (displayMode != 1 && displayMode != 2)
        return QString();
    const QString mode = displayMode == 1 ? QStringLiteral("  Test Mode: Abs Mode") : QStringLiteral(" Test Mode: Trans.(%T) Mode");
    return mode + QStringLiteral("  Time:") + ExportTimeText(now);
}

QString JoinFields(const QStringList &fields, const QStringList &separators)
{
    QString line;
    // Field k is preceded by separator k-1. Fields past the end of separators get a single tab:
    // three fields joined with {"\t\t"} give "a\t\tb\tc".
    for (int k = 0; k < fields.size(); ++k) {
        if (k > 0)
            line += k - 1 < separators.size() ? separators.at(k - 1) : QStringLiteral("\t");
        line += fields.at(k);
    }
    return line;
}

QString PeakRowText(int number, const ExportPoint &p, QChar point)
{
    const QString tab = QStringLiteral("\t"), tab2 = QStringLiteral("\t\t");
    // Peak rows use FormatReal for the x, Abs and %T values. Point rows use the caller's patterns,
    // and put a single tab between sample and reference where peak rows put two.
    return JoinFields({FormatWhole(number), FormatReal(p.x, point), FormatReal(p.abs, point),
                       FormatReal(p.trans, point),
                       FormatWhole(p.sample), FormatWhole(p.reference), FormatWhole(p.dark)},
                      {tab, tab2, tab, tab2, tab2, tab2});
}

QString PointRowText(int number, const ExportPoint &p, const ExportFormats &f)
{
    const QString tab = QStringLiteral("\t"), tab2 = QStringLiteral("\t\t");
    return JoinFields({FormatWhole(number), FormatPattern(p.x, f.x, f.point), FormatPattern(p.abs, f.abs, f.point),
                       FormatPattern(p.trans, f.trans, f.point), FormatWhole(p.sample), FormatWhole(p.reference), FormatWhole(p.dark)},
                      {tab, tab2, tab, tab2, tab, tab2});
}

namespace {

constexpr int kRecordFieldString = 3452, kLineString = 3453, kColumnString = 3454;

// The field of a row joined with `separators` that the tab-separated stretch `stretch` belongs
// to (a stretch between the two tabs of a double tab belongs to the field before it).
int FieldOfStretch(int stretch, const QStringList &separators)
{
    // With separators {"\t", "\t\t"}, stretch 0 is field 0, stretches 1 and 2 are field 1, and
    // stretch 3 is field 2. The loop always ends: once past the separators, start grows by 1 for
    // each field.
    int field = 0;
    for (int start = 0;; ++field) {
        start += field < separators.size() ? int(separators.at(field).count(QLatin1Char('\t'))) : 1;
        if (stretch < start)
            return field;
    }
}

// Writes the lines of a text export and notes each field whose characters the code page lacks.
class TextWriter {
public:
    explicit TextWriter(TextFile &file) : m_file(file), m_codePage(UserCodePage()) {}

    void line(const QString &text)
    {
        // m_lines has already been incremented in append, so a plain line is named by its count
        // from 1, this line included.
        append(text, [this](int) { return ResString(kLineString).arg(m_lines); });
    }

    void row(const QString &text, const TextSection &section, int record)
    {
        append(text, [&](int stretch) {
            const int field = FieldOfStretch(stretch, section.separators);
            // The last heading line supplies the column titles, split at single tabs. A missing or
            // blank title falls back to a numbered column, counted from 1.
            const QString headings = section.heading.isEmpty() ? QString() : section.heading.last();
            QString column = headings.section(QLatin1Char('\t'), field, field).trimmed();
            if (column.isEmpty())
                column = ResString(kColumnString).arg(field + 1);
            return ResString(kRecordFieldString).arg(column, QString::number(record));
        });
    }

private:
    void append(const QString &text, const std::function<QString(int stretch)> &fieldName)
    {
        ++m_lines;
        QString lost;
        int stretch = 0;
        // Each tab-separated stretch is encoded on its own, so lost characters can be charged to
        // their field. The tabs between stretches are written back unchanged.
        for (const QStringView field : QStringView(text).split(QLatin1Char('\t'))) {
            if (stretch > 0)
                m_file.bytes += '\t';
            // lost collects this stretch's missing characters. It is cleared after they are
            // recorded, so each stretch reports only its own.
            m_file.bytes += m_codePage.encode(field, std::numeric_limits<int>::max(), lost);
            if (!lost.isEmpty()) {
                m_file.lost.add(fieldName(stretch), lost);
                lost.clear();
            }
            ++stretch;
        }
        m_file.bytes += "\r\n";
    }

    TextFile &m_file;
    CodePageText m_codePage;
    int m_lines = 0;
};

} // namespace

TextFile BuildTextFile(const std::vector<TextSection> &sections)
{
    TextFile file;
    TextWriter writer(file);
    for (const TextSection &section : sections) {
        for (const QString &line : section.heading)
            writer.line(line);
        // Records are numbered from 1 within each section, for the names of lost fields.
        for (int k = 0; k < section.rows.size(); ++k)
            writer.row(section.rows.at(k), section, k + 1);
        // An empty section with no emptyText writes nothing after its headings.
        if (section.rows.isEmpty() && !section.emptyText.isEmpty())
            writer.line(section.emptyText);
    }
    return file;
}

} // namespace halvex
