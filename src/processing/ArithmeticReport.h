#pragma once

#include "documents/common/SheetModel.h"
#include "documents/common/TextExport.h"
#include "processing/SpectrumArrays.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

namespace halvex {

// What the arithmetic window's text and spreadsheet exports show: the result with the peaks
// and valleys of the last search, and both operands with their paths.
struct ArithmeticReport {
    QString caption;  // the window caption
    QString infoLine; // configured range, display mode and time of the export
    SpectrumArrays result;
    std::vector<int> peaks, valleys; // result indices
    std::array<SpectrumArrays, 2> operands;
    std::array<QString, 2> operandPaths; // "" when the operand has no file
    ExportFormats formats;               // wavelength, absorbance and %T display formats, decimal separator
    QByteArray picturePng;               // the curve picture; empty: none
};

// The text report: result with peaks and valleys, both operands, then the closing result list
// after the caption and the operand paths. Values that are not finite are left empty.
[[nodiscard]] TextFile ArithmeticTextFile(const ArithmeticReport &report);

// The workbook: the result sheet (peaks and valleys, result points, the picture at F2) and one
// sheet per operand, named after the caption and the operand file names, with the progress
// texts of their rows.
[[nodiscard]] Workbook ArithmeticWorkbook(const ArithmeticReport &report);

} // namespace halvex
