#pragma once

#include "documents/common/SheetModel.h"
#include "documents/common/TextExport.h"
#include "processing/SpectrumArrays.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace halvex {

// What the processed-spectrum viewer exports: its caption, the information line, the points
// of the file it shows and the peaks and valleys of its last search (point indices).
struct ViewerReport {
    QString caption;
    QString infoLine;
    SpectrumArrays points;
    std::vector<int> peaks;
    std::vector<int> valleys;
};

// The information line of the viewer's exports: the configured wavelength range, then for
// display modes 1 and 2 the mode and the time of the export; numbers with `point`.
[[nodiscard]] QString ViewerInfoLine(double startWL, double endWL, int displayMode, const QDateTime &now, QChar point);

// The text export: caption, information line, the peak and valley table, then the point
// table; four fields per row separated by single tabs, in the given number formats and point.
[[nodiscard]] TextFile ViewerTextFile(const ViewerReport &report, const ExportFormats &formats);

// The one sheet of the spreadsheet export: caption, information line and the two tables in
// columns A to D, every cell of them in Verdana 10 with borders; absorbance and %T columns in
// the given number formats, the wavelength column in "0.0".
[[nodiscard]] Sheet ViewerSheet(const ViewerReport &report, const QString &absFormat, const QString &transFormat);

} // namespace halvex
