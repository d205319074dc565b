#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace halvex {

// One point of a curve window's exports: its x value, absorbance, %T and three energies.
struct ExportPoint {
    double x = 0;
    double abs = 0;
    double trans = 0;
    int32_t sample = 0, reference = 0, dark = 0;
};

// The number formats of the point rows: x, absorbance and %T patterns.
struct ExportFormats {
    QString x = QStringLiteral("0.0");
    QString abs = QStringLiteral("0.000");
    QString trans = QStringLiteral("0.0");
};

// A number's default text: integers in plain decimal, other values with at most 15 significant
// digits, no trailing zeros, the system's decimal separator, exponent form such as 1E-05 for
// very small or large magnitudes.
[[nodiscard]] QString GeneralNumberText(double value);

// The range line of the text and spreadsheet exports: label, the range in "0.0" with the unit,
// then for display mode 1 or 2 the mode and the time of the export (nothing for other modes).
[[nodiscard]] QString ExportRangeLine(const QString &label, double start, double end, const QString &unit,
                                      int displayMode, const QDateTime &now);

// A peak row carries the unrounded values; valley and point rows the display values. Fields are
// separated by one or two tabs as readers of these files expect.
[[nodiscard]] QString PeakRowText(int number, const ExportPoint &p);
[[nodiscard]] QString PointRowText(int number, const ExportPoint &p, const ExportFormats &formats);

// The texts of one curve window's text export.
struct TextExportLayout {
    QString caption;
    QString rangeLine;
    QString peakTitle;    // "Peak/Valley Data Record"
    QString noPeakText;   // "No Peak/Valley Data."
    QString header;       // column headers joined by tabs
    QString dataTitle;    // "Wavelength Scan Data Record"
    QString noDataText;   // "Error: No Wavelength Scan Data Record!"
};

// The whole file: lines ended by CR LF, single-byte Latin-1 text.
[[nodiscard]] QByteArray BuildTextExport(const TextExportLayout &layout, const QStringList &peakRows,
                                         const QStringList &pointRows);

// Writes the bytes through a temporary file that replaces the target only when complete.
[[nodiscard]] bool WriteWholeFile(const QString &path, const QByteArray &bytes);

} // namespace halvex
