// The time-scan document's text and spreadsheet exports.
#include "documents/time_scan/FrmTS.h"

#include "app/Clock.h"
#include "app/NumberText.h"
#include "app/RunAside.h"
#include "documents/common/CurveView.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/SheetExport.h"
#include "documents/common/TextExport.h"

#include <QImage>

#include <utility>

namespace halvex {
namespace {

const QStringList &ColumnTitles()
{
    // The text export, both of its sections and the sheet's columns all take these seven titles;
    // writeSheet indexes them 0..6, so their order must match the row fields.
    static const QStringList titles = {QStringLiteral("No."),    QStringLiteral("Time(s)"),       QStringLiteral("Abs"),
                                       QStringLiteral("Trans(%T)"), QStringLiteral("Energy"), QStringLiteral("Energy(100%T)"),
                                       QStringLiteral("Energy(0%T)")};
    return titles;
}

// Empty fields before the energy and before the dark energy keep the values under their titles
// at tab stops of eight.
const QStringList &RowSeparators()
{
    // Six separators for seven fields, one between each neighbouring pair.
    static const QStringList separators = {QStringLiteral("\t"), QStringLiteral("\t"), QStringLiteral("\t"),
                                           QStringLiteral("\t\t"), QStringLiteral("\t"), QStringLiteral("\t\t")};
    return separators;
}

const QString kPeakTitle = QStringLiteral("PeaK/Valley Data Record");
const QString kNoPeakText = QStringLiteral("No Peak Data.");
const QString kDataTitle = QStringLiteral("Time Scan Data Record");
const QString kNoDataText = QStringLiteral("Error: No Time Scan Data Record!");

} // namespace

// "Wavelength: 546.0 nm   Time: 0.0s-1000.0s" with the mode and the time of the export: the
// points' wavelength and the time range their curve shows.
QString FrmTS::ExportInformationLine(QChar point) const
{
    // ShownScale gives the time range the curve currently shows (zoomed, or widened to hold every
    // point), not the stored plan.
    const CurveScale shown = ShownScale();
    return QStringLiteral("Wavelength: ") + FormatPattern(PointsPlan().workWL, QStringLiteral("0.0"), point) + QStringLiteral(" nm   Time: ")
        + FormatPattern(shown.xStart, QStringLiteral("0.0"), point) + QStringLiteral("s-")
        + FormatPattern(shown.xEnd, QStringLiteral("0.0"), point) + QStringLiteral("s") + ExportModeTail(m_curve.displayMode == 1 ? 1 : 2, m_main.clock().now());
}

void FrmTS::mmuFileOutputTXT()
{
    // The lambda only builds the text; the exports helper decides where it is written.
    m_curve.exports().exportText([this] {
        // The formats are read when the lambda runs, so the export uses the number settings in
        // force at that moment.
        const ExportFormats formats = ExportFileFormats(m_main.numberFormats());
        auto row = [this, &formats](int number, int p) {
            const size_t k = size_t(p);
            return JoinFields({FormatWhole(number), FormatPattern(m_testTime[k], QStringLiteral("0.0"), formats.point),
                               FormatPattern(AbsOf(p), formats.abs, formats.point), FormatPattern(TransOf(p), formats.trans, formats.point),
                               FormatWhole(m_testEnergy[k]), FormatWhole(DocumentBlank.referenceEnergy), FormatWhole(DocumentBlank.darkEnergy)},
                              RowSeparators());
        };
        const QString titles = ColumnTitles().join(QLatin1Char('\t'));
        TextSection head{{windowTitle(), ExportInformationLine(formats.point)}, {}, {}};
        TextSection peaks{{kPeakTitle, titles}, {}, kNoPeakText};
        TextSection points{{kDataTitle, titles}, {}, kNoDataText};
        int number = 0;
        // One counter runs through both lists, so two peaks and one valley are numbered 1, 2 and
        // 3.
        for (const std::vector<int> *list : {&m_peakIndex, &m_valleyIndex})
            for (int p : *list)
                peaks.rows << row(++number, p);
        // The loop stops at m_recordNo, which bounds the indexes into m_testTime and m_testEnergy.
        for (int i = 0; i < m_recordNo; ++i)
            points.rows << row(i, i); // records are numbered from 0 here
        return BuildTextFile({head, peaks, points});
    });
}

bool FrmTS::writeSheet(const QString &path, const DocumentExports::Progress &progress)
{
    const ExportFormats formats = ExportFileFormats(m_main.numberFormats());
    SheetReport r;
    r.caption = windowTitle();
    r.rangeLine = ExportInformationLine(formats.point);
    r.peakTitle = kPeakTitle;
    r.noPeakText = kNoPeakText;
    r.dataTitle = kDataTitle;
    r.noDataText = kNoDataText;
    const QStringList &t = ColumnTitles();
    // Each column has its title, its cell pattern and its width. Number cells use "@" as their
    // pattern, and the energy columns use "0" for whole values.
    r.columns = {{t[0], QStringLiteral("@"), 5},  {t[1], QStringLiteral("0.0"), 17}, {t[2], formats.abs, 8},
                 {t[3], formats.trans, 13},          {t[4], QStringLiteral("0"), 15},   {t[5], QStringLiteral("0"), 15},
                 {t[6], QStringLiteral("0"), 15}};
    // The six values follow the columns t[1]..t[6], and `number` fills column t[0]. The sheet rows
    // take times and energies as plain numbers, with no text formatting.
    auto row = [this](int number, int p) {
        const size_t k = size_t(p);
        return SheetRow{number, {m_testTime[k], AbsOf(p), TransOf(p), double(m_testEnergy[k]), double(DocumentBlank.referenceEnergy),
                                 double(DocumentBlank.darkEnergy)}};
    };
    // The peaks, the valleys and the records are all passed with the same row builder, so every
    // section's cells line up under one set of columns.
    AddCurveSheetRows(r, m_peakIndex, m_valleyIndex, m_recordNo, row);
    // The picture is the current view's image, so the sheet shows the curve as it is on screen.
    r.picturePng = SheetPicturePng(m_curve.view().image());
    // `r` is captured by reference; this holds because RunAsideFor returns the finished Workbook
    // before `r` goes out of scope.
    Workbook book = RunAsideFor([&r] { return Workbook{{CurveReportSheet(r)}}; });
    // The workbook is moved into the writer, which reports its progress through `progress`.
    return WriteWorkbook(path, std::move(book), progress);
}

} // namespace halvex
