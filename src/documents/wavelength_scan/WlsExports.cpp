// The wavelength-scan document's text and spreadsheet exports.
#include "documents/wavelength_scan/FrmWLS.h"

#include "app/Clock.h"
#include "app/NumberText.h"
#include "app/RunAside.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/SheetExport.h"
#include "documents/common/TextExport.h"
#include "resources/StringTable.h"

#include <QImage>

#include <utility>

namespace halvex {
namespace {

// One header line serves both the peak/valley section and the data section; its seven
// tab-separated columns match the row texts.
QString ColumnHeaderLine()
{
    return QStringLiteral("No.\tWavelength(nm)\tAbs\tTrans(%T)\tEnergy\tEnergy(100%T)\tEnergy(0%T)");
}

QString RangeLine(double start, double end, int displayMode, const QDateTime &now, QChar point)
{
    return ExportRangeLine(QStringLiteral("Scan Wavelength: "), start, end, QStringLiteral(" nm"), displayMode, now, point);
}

} // namespace

// index must lie inside the arrays; callers pass peak or valley indices, or 0..m_recordNo-1.
ExportPoint FrmWLS::exportPoint(int index) const
{
    const size_t k = size_t(index);
    return {m_wavelength[k], m_abs[k], m_trans[k], m_sampleEnergy[k], m_refEnergy[k], m_darkEnergy[k]};
}

void FrmWLS::mmuFileOutputTXT()
{
    // The file is built as three sections: a head with the caption and the displayed range at the
    // current clock time, the peak/valley table, and every recorded point.
    m_curve.exports().exportText([this] {
        const ExportFormats formats = ExportFileFormats(m_main.numberFormats());
        const CurveScale &shown = m_curve.displayed;
        TextSection head{{windowTitle(), RangeLine(shown.xStart, shown.xEnd, m_curve.displayMode, m_main.clock().now(), formats.point)},
                         {},
                         {}};
        TextSection peaks{{QStringLiteral("Peak/Valley Data Record"), ColumnHeaderLine()}, {}, QStringLiteral("No Peak/Valley Data.")};
        TextSection points{{QStringLiteral("Wavelength Scan Data Record"), ColumnHeaderLine()},
                           {},
                           QStringLiteral("Error: No Wavelength Scan Data Record!")};
        // Numbering continues from the peaks into the valleys, as in the peak list.
        int number = 0;
        for (int p : m_peakIndex)
            peaks.rows << PeakRowText(++number, exportPoint(p), formats.point);
        for (int p : m_valleyIndex)
            peaks.rows << PointRowText(++number, exportPoint(p), formats);
        // Data rows are numbered from 1, one row per recorded point.
        for (int i = 0; i < m_recordNo; ++i)
            points.rows << PointRowText(i + 1, exportPoint(i), formats);
        return BuildTextFile({head, peaks, points});
    });
}

// Produces the same sections as the text export, as a workbook. The range line comes from the
// displayed scale, not the configured one.
bool FrmWLS::writeSheet(const QString &path, const DocumentExports::Progress &progress)
{
    const ExportFormats formats = ExportFileFormats(m_main.numberFormats());
    SheetReport r;
    r.caption = windowTitle();
    r.rangeLine = RangeLine(m_curve.displayed.xStart, m_curve.displayed.xEnd, m_curve.displayMode, m_main.clock().now(),
                            formats.point);
    r.peakTitle = QStringLiteral("Peak/Valley Data Record");
    r.noPeakText = QStringLiteral("No Peak/Valley Data.");
    r.dataTitle = QStringLiteral("Wavelength Scan Data Record");
    r.noDataText = QStringLiteral("Error: No Wavelength Scan Data Record!");
    r.columns = {{QStringLiteral("No."), QStringLiteral("@"), 5},
                 {QStringLiteral("Wavelength(nm)"), QStringLiteral("0.0"), 17},
                 {QStringLiteral("Abs"), formats.abs, 8},
                 {QStringLiteral("Trans(%T)"), formats.trans, 13},
                 {QStringLiteral("Energy"), QStringLiteral("0"), 15},
                 {QStringLiteral("Energy(100%T)"), QStringLiteral("0"), 15},
                 {QStringLiteral("Energy(0%T)"), QStringLiteral("0"), 15}};
    auto row = [this](int number, int index) {
        const ExportPoint p = exportPoint(index);
        // The energies are widened to double because a sheet row holds only doubles.
        return SheetRow{number, {p.x, p.abs, p.trans, double(p.sample), double(p.reference), double(p.dark)}};
    };
    AddCurveSheetRows(r, m_peakIndex, m_valleyIndex, m_recordNo, row);
    r.picturePng = SheetPicturePng(m_curve.view().image());
    // The sheet is assembled inside RunAsideFor; the finished workbook is then written with the
    // caller's progress callback.
    Workbook book = RunAsideFor([&r] { return Workbook{{CurveReportSheet(r)}}; });
    return WriteWorkbook(path, std::move(book), progress);
}

} // namespace halvex
