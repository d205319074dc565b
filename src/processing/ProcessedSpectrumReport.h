#pragma once

#include "documents/common/SheetModel.h"
#include "documents/common/TextExport.h"
#include "processing/SpectrumArrays.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace halvex {

// What the text and spreadsheet exports of a processed-spectrum window write: the caption and
// range line, the peak and valley indices into the result, the result and the source.
struct ProcessedSpectrumReport {
    QString caption;
    QString rangeLine;
    std::vector<int> peaks, valleys;
    const SpectrumArrays *result = nullptr;
    const SpectrumArrays *source = nullptr;
    int resultCount = 0, sourceCount = 0; // points of each to write
    QString sourceTitle;                  // the source file's name without its folder
    ExportFormats formats;
};

// The text export: heading, peak and valley rows, result rows, three empty lines, the source's
// name and its rows; four tab-separated fields per row.
[[nodiscard]] TextFile ProcessedSpectrumText(const ProcessedSpectrumReport &report);

// The spreadsheet export: the first sheet with heading, peak list, result and the picture at F2,
// the second with the source. Values that are not finite are written as text.
[[nodiscard]] Workbook ProcessedSpectrumWorkbook(const ProcessedSpectrumReport &report, const QByteArray &picturePng);

} // namespace halvex
