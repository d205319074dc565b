#pragma once

#include "app/NumberText.h"
#include "datafiles/CodePage.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace halvex {

// One point of a curve window's exports: its x value, absorbance, %T and three energies.
struct ExportPoint {
    double x = 0;
    double abs = 0;
    double trans = 0;
    int32_t sample = 0, reference = 0, dark = 0;
};

// The display formats of the options: the x, absorbance and %T patterns of the point rows, and
// the pattern of a calibration curve's coefficients; and the decimal separator and the
// multiplication sign of formulas they are written with (the system's on screen, the code page's
// in the exports: ExportFileFormats).
struct ExportFormats {
    QString x = QStringLiteral("0.0");
    QString abs = QStringLiteral("0.000");
    QString trans = QStringLiteral("0.0");
    QString coefficient = QStringLiteral("0.000000");
    QChar point = SystemDecimalPoint();
    QChar times = QChar(0x00D7);
};

// The formats of the text and spreadsheet exports, so that both write the same texts: the decimal
// separator and the multiplication sign that the user's code page holds (FileDecimalPoint,
// FileTimesSign).
[[nodiscard]] ExportFormats ExportFileFormats(ExportFormats formats);

// A spreadsheet export's text as its text export writes it: a character the user's code page
// lacks is given the stand-in that the code page holds (CodePageText::withStandIns), so that a
// unit reads the same in both.
[[nodiscard]] QString WithExportStandIns(const QString &text);

// The time of an export: the date in the system's short form, a blank, and the system's clock
// time, as text files keep them (FileDateTimeText).
[[nodiscard]] QString ExportTimeText(const QDateTime &now);
// The title of the absorbance at a wavelength, as columns and formulas write it: "Abs(546.0nm)".
[[nodiscard]] QString AbsColumnTitle(double waveLength, QChar point = SystemDecimalPoint());

// The range line of the text and spreadsheet exports: label, the range in "0.0" with the unit,
// then for display mode 1 or 2 the mode and the time of the export (nothing for other modes).
[[nodiscard]] QString ExportRangeLine(const QString &label, double start, double end, const QString &unit,
                                      int displayMode, const QDateTime &now, QChar point = SystemDecimalPoint());

// The mode and time that end a range line: for display mode 1 or 2 the mode's words and the
// time of the export; nothing for other modes.
[[nodiscard]] QString ExportModeTail(int displayMode, const QDateTime &now);

// Fields joined by the separators of their kind of row: separators[k] stands between field k
// and field k + 1 (a tab where the list is shorter).
[[nodiscard]] QString JoinFields(const QStringList &fields, const QStringList &separators);

// A peak row carries the unrounded values; valley and point rows the display values. Fields are
// separated by one or two tabs as readers of these files expect.
[[nodiscard]] QString PeakRowText(int number, const ExportPoint &p, QChar point);
[[nodiscard]] QString PointRowText(int number, const ExportPoint &p, const ExportFormats &formats);

// One section of a text export: its heading lines, then its rows, or the empty text when
// there are none (no line at all when that is empty too). The last heading line names the
// rows' columns, one between each two tabs; `separators` are those that joined each row's
// fields (JoinFields) where they are not single tabs.
struct TextSection {
    QStringList heading;
    QStringList rows;
    QString emptyText;
    QStringList separators = {};
};

// A text export's bytes, and the characters of its fields (texts between tabs) that the code
// page lacked and that were left out: a row's field named by its column's heading (its number
// where the heading has none) and its record, counted from 1 in its section; any other line by
// its line number.
struct TextFile {
    QByteArray bytes;
    LostCharacters lost;
};

// The whole file in the user's code page, every line ended by CR LF.
[[nodiscard]] TextFile BuildTextFile(const std::vector<TextSection> &sections);

} // namespace halvex
