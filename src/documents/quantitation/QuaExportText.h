#pragma once

#include "documents/common/SheetModel.h"
#include "documents/common/TextExport.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace halvex {

struct QuaDocumentState;

// The number patterns of the exports, as the options set them, and the decimal separator of
// their numbers (the system's in the spreadsheet, the code page's in the text file).
struct QuaExportFormats {
    QString wavelength = QStringLiteral("0.0");
    QString abs = QStringLiteral("0.000");
    QString r = QStringLiteral("0.000000");
    QChar point = SystemDecimalPoint();
};

// The four head lines of the quantitation exports: title with the time, calibration mode,
// fitting method and the curve's equation.
[[nodiscard]] QStringList QuaExportHeadLines(const QuaDocumentState &doc, const QString &caption, const QDateTime &now,
                                             const QuaExportFormats &formats);

// The text export: head lines, the standards (with a valid fitted curve) and the samples.
[[nodiscard]] std::vector<TextSection> QuaTextSections(const QuaDocumentState &doc, const QString &caption,
                                                       const QDateTime &now, const QuaExportFormats &formats);

// The spreadsheet export's sheet: head lines, the standards (with a valid fitted curve), the
// samples, the column formats and the picture (PNG) beside the tables.
[[nodiscard]] Sheet QuaSheet(const QuaDocumentState &doc, const QString &caption, const QDateTime &now,
                             const QuaExportFormats &formats, const QByteArray &picturePng);

} // namespace halvex
