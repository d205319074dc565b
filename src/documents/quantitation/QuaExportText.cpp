/*
 * Builds the quantitation exports from the document state: the four head lines, the text file's
 * sections and the spreadsheet's sheet. Both exports share the head lines, the column header
 * (Header) and the row model (TableRow, filled by StandardRow or SampleRow). DataLine turns a row
 * into tab-separated text, while QuaSheet writes the same rows into cells. Standards appear only
 * while the curve comes from the standards and curveFitted() holds, and samples are limited to the
 * records in use.
 */
#include "documents/quantitation/QuaExportText.h"

#include "app/NumberText.h"
#include "documents/quantitation/QuaDocumentState.h"
#include "documents/quantitation/QuaNumberText.h"

#include <algorithm>
#include <optional>

namespace halvex {
namespace {

// With QUA_Curve_Item 1 the fitted coefficients are printed, each in parentheses so its sign
// stands alone. Otherwise the entered ones are printed without parentheses. Method 1 and any
// method outside 0 to 3 take the straight line with intercept.
QString EquationLine(const QuaDocumentState &doc, const QuaExportFormats &f)
{
    const auto g = [&f](double v) { return Get5BitString(v, f.abs, f.point); };
    const int method = doc.QUA_FittingLine;
    if (doc.QUA_Curve_Item == 1) {
        // The error text ends in a full-width exclamation mark, which QuaTextSections replaces for
        // the text file.
        if (!doc.curveFitted())
            return QStringLiteral("Error curve data Error\uFF01");
        // r is printed only for methods 0 and 1 (default); the polynomial lines omit it.
        const QString r = FormatPattern(doc.QUA_Sample_R, f.r, f.point);
        switch (method) {
        case 0: return "Conc.=(" + g(doc.QUA_Sample_K1) + ")xAbs   r=" + r;
        case 2: return "Conc.=(" + g(doc.QUA_Sample_K2) + ")xAbs^2+(" + g(doc.QUA_Sample_K1) + ")xAbs+(" + g(doc.QUA_Sample_K0) + ")";
        case 3:
            return "Conc.=(" + g(doc.QUA_Sample_K3) + ")xAbs^3+(" + g(doc.QUA_Sample_K2) + ")xAbs^2+(" + g(doc.QUA_Sample_K1)
                   + ")xAbs+(" + g(doc.QUA_Sample_K0) + ")";
        default: return "Conc.=(" + g(doc.QUA_Sample_K1) + ")xAbs+(" + g(doc.QUA_Sample_K0) + ")   r=" + r;
        }
    }
    // After a power the next coefficient carries its sign: "xAbs^2+10.000xAbs", never "xAbs^210.000xAbs".
    const auto afterPower = [&g](double v) {
        const QString text = g(v);
        return text.startsWith(QLatin1Char('-')) ? text : QLatin1Char('+') + text;
    };
    // The entered curve shows no r, as QUA_Sample_R belongs to the fit.
    switch (method) {
    case 0: return "Conc.=" + g(doc.QUA_Curve_K1) + "xAbs  ";
    case 2:
        // For example, a K1 of -3 is written as its own text with its minus, while a K1 of 3 gets
        // a '+' in front.
        return "Conc.=" + g(doc.QUA_Curve_K2) + "xAbs^2" + afterPower(doc.QUA_Curve_K1) + "xAbs+" + g(doc.QUA_Curve_K0);
    case 3:
        return "Conc.=" + g(doc.QUA_Curve_K3) + "xAbs^3" + afterPower(doc.QUA_Curve_K2) + "xAbs^2"
               + afterPower(doc.QUA_Curve_K1) + "xAbs+" + g(doc.QUA_Curve_K0);
    default: return "Conc.=" + g(doc.QUA_Curve_K1) + "xAbs+" + g(doc.QUA_Curve_K0);
    }
}

// Maps QUA_FittingLine to its head line; values outside 0 to 3 give the unknown label.
QString FittingLine(int method)
{
    switch (method) {
    case 0: return QStringLiteral("Filter Mode : First order and zero");
    case 1: return QStringLiteral("Filter Mode : First order filter");
    case 2: return QStringLiteral("Filter Mode : Second order Filter");
    case 3: return QStringLiteral("Filter Mode : Third order filter");
    default: return QStringLiteral("Filter Mode : Unknown filter");
    }
}

// Gives 5 fields, or 7 with two wavelengths. The samples flag changes only the label of the
// two-wavelength column.
QString Header(const QuaDocumentState &doc, const QuaExportFormats &f, bool samples)
{
    const QString w1 = FormatPattern(doc.MethodWaveLength[0], f.wavelength, f.point);
    QStringList fields{QStringLiteral("No."), QStringLiteral("Name"), "Abs(" + w1 + "nm)"};
    if (doc.twoWavelengths()) {
        const QString w2 = FormatPattern(doc.MethodWaveLength[1], f.wavelength, f.point);
        fields << "Abs(" + w2 + "nm)" << (samples ? "Abs(" + w1 + "nm-" + w2 + "nm)" : "Abs(" + w1 + "nm)-" + w2 + "nm)");
    }
    fields << "Conc.(" + doc.QUA_ConcUnit + ")" << QStringLiteral("Note.");
    return fields.join(QLatin1Char('\t'));
}

// The table rows as their fields: number, name, absorbance(s), concentration, note.
struct TableRow {
    QString name;
    std::vector<std::optional<double>> values; // absorbance(s), then the concentration; none: an empty field
    QString note;
};

// A standard's values not measured (or entered) yet are empty fields, as in its grid.
TableRow StandardRow(const QuaDocumentState &doc, int j)
{
    const size_t k = size_t(j);
    // A single StdAbsMeasured flag governs every absorbance field of a standard, so they are all
    // present or all empty.
    const auto measured = [&](int index) {
        return doc.StdAbsMeasured[k] ? std::optional<double>(doc.StdAbs[size_t(index)][k]) : std::nullopt;
    };
    // values holds 2 entries, or 4 with two wavelengths, and the concentration is always last;
    // DataLine and writeRow both rely on that order.
    TableRow row{doc.StdName[k], {measured(0)}, doc.StdNote[k]};
    if (doc.twoWavelengths())
        row.values.insert(row.values.end(), {measured(1), measured(2)});
    row.values.push_back(doc.StdConcEntered[k] ? std::optional<double>(doc.StdConc[k]) : std::nullopt);
    return row;
}

// Every sample field is present, concentration included. i must be below SampleRecords.size(),
// which RecordsInUse guarantees for its callers.
TableRow SampleRow(const QuaDocumentState &doc, int i)
{
    const QuaSampleRecord &r = doc.SampleRecords[size_t(i)];
    TableRow row{r.Name, {r.Abs[0]}, r.Note};
    if (doc.twoWavelengths())
        row.values.insert(row.values.end(), {r.Abs[1], r.Abs[2]});
    row.values.push_back(r.Conc);
    return row;
}

int RecordsInUse(const QuaDocumentState &doc)
{
    // Keeps loops inside SampleRecords even when QUA_RecordNo is negative or too large: a count of
    // 5 with 3 elements gives 3.
    return std::clamp<int>(doc.QUA_RecordNo, 0, int(doc.SampleRecords.size()));
}

QString DataLine(const QuaExportFormats &f, int number, const TableRow &row)
{
    QStringList fields{FormatWhole(number), row.name};
    for (size_t k = 0; k < row.values.size(); ++k) {
        const std::optional<double> &v = row.values[k];
        // The last value is the concentration, written with automatic precision; the absorbances
        // use the abs pattern. An empty value still yields a field, so the columns stay aligned.
        const bool conc = k + 1 == row.values.size();
        fields << (!v ? QString() : conc ? FormatAutoPrecision(*v, f.point) : FormatPattern(*v, f.abs, f.point));
    }
    fields << row.note;
    return fields.join(QLatin1Char('\t'));
}

} // namespace

QStringList QuaExportHeadLines(const QuaDocumentState &doc, const QString &caption, const QDateTime &now,
                               const QuaExportFormats &formats)
{
    const QString mode = doc.QUA_Curve_Item == 1
                             ? QStringLiteral("Standard Curve Mode. Sample Number: ") + FormatWhole(doc.QUA_SampleNO)
                             : QStringLiteral("Coefficient Mode");
    return {caption + QStringLiteral("  Time:") + ExportTimeText(now), mode, FittingLine(doc.QUA_FittingLine),
            EquationLine(doc, formats)};
}

std::vector<TextSection> QuaTextSections(const QuaDocumentState &doc, const QString &caption, const QDateTime &now,
                                         const QuaExportFormats &formats)
{
    std::vector<TextSection> sections;
    // The first section holds only the head lines, with no rows.
    sections.push_back({QuaExportHeadLines(doc, caption, now, formats), {}, {}});
    // The curve error is the program's own text: its full-width exclamation mark becomes "!", which
    // every code page stores.
    sections.front().heading.last().replace(QChar(0xFF01), QLatin1Char('!'));
    // The standards table is written only when the curve comes from the standards and serves;
    // otherwise the text holds the head lines and the samples alone.
    if (doc.QUA_Curve_Item == 1 && doc.curveFitted()) {
        TextSection standards{{QStringLiteral("Standard Sample Curve Data"), Header(doc, formats, false)}, {}, {}};
        for (int j = 0; j < doc.standardsInUse(); ++j)
            standards.rows << DataLine(formats, j + 1, StandardRow(doc, j));
        sections.push_back(standards);
    }
    TextSection samples{{QStringLiteral("Data Record"), Header(doc, formats, true)}, {}, QStringLiteral("No Quantitation Test Record!")};
    const int count = RecordsInUse(doc);
    for (int i = 0; i < count; ++i)
        samples.rows << DataLine(formats, i + 1, SampleRow(doc, i));
    sections.push_back(samples);
    return sections;
}

// Rows and columns of the sheet count from 0 here; row r here is row r + 1 of the sheet.
Sheet QuaSheet(const QuaDocumentState &doc, const QString &caption, const QDateTime &now, const QuaExportFormats &formats,
               const QByteArray &picturePng)
{
    // Sheet layout: rows 0 to 3 hold the head lines and row 4 a title. In standards mode, row 5
    // holds the standards header and rows 6 to 5 + s the standards. The record title then sits at
    // s + 6, its header below it and the records after that. With s 3 these are row 9, row 10 and
    // rows 11 onward. The standards rows stay reserved while the curve is not valid, so the record
    // table's place depends only on s.
    const bool two = doc.twoWavelengths();
    const int last = two ? 6 : 4;
    const int s = doc.standardsInUse(), n = RecordsInUse(doc);
    const bool standards = doc.QUA_Curve_Item == 1, valid = standards && doc.curveFitted();
    const int recordTitle = standards ? s + 6 : 4;
    // With no records, one row is kept for the message below the header.
    const int lastRow = n > 0 ? recordTitle + 1 + n : recordTitle + 2;
    // Number format and width of each column; the last column is the note.
    const std::vector<std::pair<QString, double>> columns =
        two ? std::vector<std::pair<QString, double>>{{"@", 5}, {"@", 22}, {"0.000", 14}, {"0.000", 14}, {"0.000", 22}, {"0.000", 14}, {"@", 22}}
            : std::vector<std::pair<QString, double>>{{"@", 5}, {"@", 22}, {"0.000", 14}, {"0.000", 14}, {"@", 22}};
    const auto isDataRow = [&](int row) {
        return (valid && row >= 6 && row < 6 + s) || (n > 0 && row >= recordTitle + 2 && row <= recordTitle + 1 + n);
    };
    const auto isBold = [&](int row, int col) {
        // The head line, the title, the header at row 5 and, in standards mode, the record title
        // and its header (columns 0 to 4) are bold.
        return row == 0 || row == 4 || row == 5 || (standards && col <= 4 && (row == recordTitle || row == recordTitle + 1));
    };
    const auto format = [&](int row, int col) {
        CellFormat f;
        f.numberFormat = columns[size_t(col)].first;
        f.fontSize = row == 0 ? 11 : 10;
        f.bold = isBold(row, col);
        f.align = isDataRow(row) ? CellFormat::Align::Centre : CellFormat::Align::General;
        return f;
    };

    Sheet sheet;
    sheet.name = caption;
    // Columns take the format of an ordinary row (row 1): not bold, size 10, general alignment.
    for (int c = 0; c <= last; ++c)
        sheet.columns.push_back({c, columns[size_t(c)].second, format(1, c)});
    // Every cell of the area is first set blank with its format, so empty cells are formatted too;
    // later writes overwrite them.
    for (int row = 0; row <= lastRow; ++row)
        for (int c = 0; c <= last; ++c)
            sheet.setBlank(row, c, format(row, c));
    QStringList head = QuaExportHeadLines(doc, caption, now, formats);
    for (QString &line : head)
        line = WithExportStandIns(line);
    // In coefficient mode recordTitle is 4, so row 4 itself is the record title. In standards mode
    // without a valid curve, it stays empty.
    const QString fifth = valid ? QStringLiteral("Standard Sample Curve Data") : standards ? QString() : QStringLiteral("Data Record");
    for (int row = 0; row < 5; ++row)
        sheet.merge(row, 0, last, row < 4 ? head[row] : fifth, format(row, 0));
    // The record title spans columns 0 to 4 only, while the head rows span to the last column.
    if (standards)
        sheet.merge(recordTitle, 0, 4, QStringLiteral("Data Record"), format(recordTitle, 0));

    const auto writeHeader = [&](int row, bool samples) {
        // The header's tab-separated fields are split so that each lands in its own column.
        const QStringList fields = WithExportStandIns(Header(doc, formats, samples)).split(QLatin1Char('\t'));
        for (int c = 0; c < fields.size(); ++c)
            sheet.setText(row, c, fields[c], format(row, c));
    };
    const auto writeRow = [&](int row, int number, const TableRow &data) {
        sheet.setText(row, 0, FormatWhole(number), format(row, 0));
        sheet.setText(row, 1, data.name, format(row, 1));
        // Values fill columns from 2; an empty one leaves its blank cell. With two wavelengths the
        // four values take columns 2 to 5 and the note takes column 6.
        for (size_t k = 0; k < data.values.size(); ++k)
            if (data.values[k])
                sheet.setNumber(row, int(k) + 2, *data.values[k], format(row, int(k) + 2));
        sheet.setText(row, last, data.note, format(row, last));
    };
    if (valid) {
        writeHeader(5, false);
        for (int j = 0; j < s; ++j)
            writeRow(6 + j, j + 1, StandardRow(doc, j));
    }
    writeHeader(recordTitle + 1, true);
    for (int i = 0; i < n; ++i)
        writeRow(recordTitle + 2 + i, i + 1, SampleRow(doc, i));
    if (n == 0)
        sheet.setText(recordTitle + 2, 0, QStringLiteral("No Quantitation Test Record!"), format(recordTitle + 2, 0));
    // Selection goes to recordTitle + 3 + n. In standards mode with s 3 and n 2 this is row 14,
    // with the records at rows 11 and 12.
    sheet.selectedRow = recordTitle + 3 + n;
    sheet.selectedColumn = 1;
    sheet.pictures.push_back({picturePng, 0, 0, 570, 0, 600, 400});
    return sheet;
}

} // namespace halvex
