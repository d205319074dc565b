// The processed-spectrum window's save and exports.
#include "processing/ProcessedSpectrumWindow.h"

#include "app/Clock.h"
#include "app/PathUtils.h"
#include "app/Settings.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ExportPath.h"
#include "documents/common/SheetExport.h"
#include "documents/common/SpectrumFiles.h"
#include "documents/common/TextExport.h"
#include "documents/common/WlsScale.h"
#include "processing/ProcessedSpectrumReport.h"
#include "resources/StringTable.h"

#include <QImage>

#include <utility>

namespace halvex {

// The result as a processed-spectrum file with the home scale; the caption becomes the file's
// title and the path the source name only after a complete write.
void ProcessedSpectrumWindow::mmuSaveAsFile()
{
    // An empty path ends the save without writing anything.
    const QString path = ChooseSaveAsPath(m_main, this, m_sourceFileName, QStringLiteral(".wls"), ResString(928),
                                          WlsFilePathKey, ProcessedFilePathKey);
    if (path.isEmpty())
        return;
    ProcessedSpectrum file;
    WlsFileParam &p = file.param;
    // The file takes the home scale, not the displayed one, so a zoom does not change what is
    // saved.
    SetWlsScale(p, m_curve.configured);
    p.IntervalWL = WlsFile2Format::kIntervalWL;
    const SpectrumArrays &points = output();
    // In single-spectrum mode the records come from the source, otherwise from the result. Each
    // record joins transmittance, absorbance and wavelength at one index.
    p.RecordNo = outputCount();
    p.DisplayMode = m_curve.displayMode;
    file.records.resize(size_t(outputCount()));
    for (size_t i = 0; i < file.records.size(); ++i)
        file.records[i] = {points.trans[i], points.abs[i], points.wavelength[i]};
    // On failure, message 1213 is shown, and the caption and source name stay as they were.
    if (!WlsFile2WriteAll(path, file, WriteMode::ReplaceExisting)) {
        information(1213);
        return;
    }
    setWindowTitle(GetFileName(path));
    m_sourceFileName = path;
}

// The view's image, which the bitmap and spreadsheet exports write.
QImage ProcessedSpectrumWindow::curvePicture()
{
    return m_curve.view().image();
}

// The clipboard takes the picture as shown, marks included; the files take its image.
void ProcessedSpectrumWindow::CopyPicture()
{
    m_curve.exports().copyPicture(m_curve.view().shownImage());
}

void ProcessedSpectrumWindow::mmuFileOutputBMP()
{
    m_curve.exports().exportBitmap(curvePicture());
}

// The exports' contents, numbers written with the formats' decimal separator.
ProcessedSpectrumReport ProcessedSpectrumWindow::report(const ExportFormats &formats) const
{
    ProcessedSpectrumReport r;
    // The range line uses the home scale and the clock's current time. result and source point
    // into this window's arrays, so the report is valid only while the window and its arrays are
    // unchanged.
    r.caption = windowTitle();
    r.rangeLine = ExportRangeLine(QStringLiteral("Scan Wavelength: "), m_curve.configured.xStart, m_curve.configured.xEnd,
                                  QStringLiteral(" nm"), m_curve.displayMode, m_main.clock().now(), formats.point);
    r.peaks = m_peaks;
    r.valleys = m_valleys;
    r.result = &m_result;
    r.resultCount = m_resultCount;
    r.source = &m_source;
    r.sourceCount = m_sourceCount;
    r.sourceTitle = GetFileName(m_sourceFileName);
    r.formats = formats;
    return r;
}

void ProcessedSpectrumWindow::mmuFileOutputTXT()
{
    // The report is built only when the export calls the lambda, so it uses the number formats
    // current at that moment.
    m_curve.exports().exportText([this] { return ProcessedSpectrumText(report(ExportFileFormats(m_main.numberFormats()))); });
}

void ProcessedSpectrumWindow::mmuFileOutputXLS()
{
    m_curve.exports().exportSpreadsheet([this](const QString &path, const DocumentExports::Progress &progress) {
        // The picture is captured as PNG at write time, and the progress callback is handed on to
        // the workbook writer.
        Workbook book = ProcessedSpectrumWorkbook(report(ExportFileFormats(m_main.numberFormats())), SheetPicturePng(curvePicture()));
        return WriteWorkbook(path, std::move(book), progress);
    });
}

} // namespace halvex
