// The wavelength-scan document's exports: clipboard picture, bitmap, text and spreadsheet files.
#include "documents/wavelength_scan/FrmWLS.h"

#include "app/CopyPicture.h"
#include "app/NumberText.h"
#include "app/TempFileCommit.h"
#include "documents/common/CurveView.h"
#include "documents/common/ExportPath.h"
#include "documents/common/SheetExport.h"
#include "documents/common/TextExport.h"
#include "resources/StringTable.h"
#include "shell/FrmMain.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>

namespace halvex {
namespace {

const QString kSheetErrorText = QStringLiteral("Output xls File Error!");

QString ColumnHeaderLine()
{
    return QStringLiteral("No.\tWavelength(nm)\tAbs\tTrans(%T)\tEnergy\tEnergy(100%T)\tEnergy(0%T)");
}

QString RangeLine(double start, double end, int displayMode, const QDateTime &now)
{
    return ExportRangeLine(QStringLiteral("Scan Wavelength: "), start, end, QStringLiteral(" nm"), displayMode, now);
}

// The spreadsheet filter keeps the program's form with the .xlsx pattern.
QString SheetFilter()
{
    QString filter = ResString(935);
    filter.replace(QStringLiteral("*.xls"), QStringLiteral("*.xlsx"));
    return filter;
}

} // namespace

ExportPoint FrmWLS::exportPoint(int index) const
{
    const size_t k = size_t(index);
    return {m_wavelength[k], m_abs[k], m_trans[k], m_sampleEnergy[k], m_refEnergy[k], m_darkEnergy[k]};
}

QImage FrmWLS::curvePicture()
{
    return m_view->image();
}

void FrmWLS::CopyPicture()
{
    CopyPictureToClipboard(curvePicture());
}

void FrmWLS::mmuFileOutputBMP()
{
    const QString path = ChooseExportPath(m_main.commonDialog(), this, QStringLiteral(".bmp"), ResString(934));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!curvePicture().save(&buffer, "BMP") || !WriteWholeFile(path, bytes))
        information(1213);
}

void FrmWLS::mmuFileOutputTXT()
{
    const QString path = ChooseExportPath(m_main.commonDialog(), this, QStringLiteral(".txt"), ResString(921));
    if (path.isEmpty())
        return;
    const ExportFormats formats{m_main.WaveLengthStrFormat, m_main.AbsStrFormat, m_main.TransStrFormat};
    TextSection head{{windowTitle(), RangeLine(StartWL, EndWL, DisplayMode, m_main.clock().now())}, {}, {}};
    TextSection peaks{{QStringLiteral("Peak/Valley Data Record"), ColumnHeaderLine()}, {}, QStringLiteral("No Peak/Valley Data.")};
    TextSection points{{QStringLiteral("Wavelength Scan Data Record"), ColumnHeaderLine()},
                       {},
                       QStringLiteral("Error: No Wavelength Scan Data Record!")};
    int number = 0;
    for (int p : m_peakIndex)
        peaks.rows << PeakRowText(++number, exportPoint(p));
    for (int p : m_valleyIndex)
        peaks.rows << PointRowText(++number, exportPoint(p), formats);
    for (int i = 0; i < m_recordNo; ++i)
        points.rows << PointRowText(i + 1, exportPoint(i), formats);
    if (!WriteWholeFile(path, BuildTextFile({head, peaks, points})))
        information(1213);
}

void FrmWLS::mmuFileOutputXLS()
{
    if (m_busy)
        return;
    const QString path = ChooseExportPath(m_main.commonDialog(), this, QStringLiteral(".xlsx"), SheetFilter());
    if (path.isEmpty())
        return;
    if (!MayReplaceFile(path)) {
        information(1213);
        return;
    }
    SheetReport r;
    r.caption = windowTitle();
    r.rangeLine = RangeLine(StartWL, EndWL, DisplayMode, m_main.clock().now());
    r.peakTitle = QStringLiteral("Peak/Valley Data Record");
    r.noPeakText = QStringLiteral("No Peak/Valley Data.");
    r.dataTitle = QStringLiteral("Wavelength Scan Data Record");
    r.noDataText = QStringLiteral("Error: No Wavelength Scan Data Record!");
    r.columns = {{QStringLiteral("No."), QStringLiteral("@"), 5},
                 {QStringLiteral("Wavelength(nm)"), QStringLiteral("0.0"), 17},
                 {QStringLiteral("Abs"), m_main.AbsStrFormat, 8},
                 {QStringLiteral("Trans(%T)"), m_main.TransStrFormat, 13},
                 {QStringLiteral("Energy"), QStringLiteral("0"), 15},
                 {QStringLiteral("Energy(100%T)"), QStringLiteral("0"), 15},
                 {QStringLiteral("Energy(0%T)"), QStringLiteral("0"), 15}};
    auto row = [this](int number, int index) {
        const ExportPoint p = exportPoint(index);
        return SheetRow{number, {p.x, p.abs, p.trans, double(p.sample), double(p.reference), double(p.dark)}};
    };
    int number = 0;
    for (const std::vector<int> *list : {&m_peakIndex, &m_valleyIndex})
        for (int p : *list)
            r.peakRows.push_back(row(++number, p));
    for (int i = 0; i < m_recordNo; ++i)
        r.pointRows.push_back(row(i + 1, i));
    QImage picture = curvePicture();
    picture.setDotsPerMeterX(3780); // 96 dpi, so the sheet's pixel size is the picture's
    picture.setDotsPerMeterY(3780);
    QBuffer buffer(&r.picturePng);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    m_busy = true;
    const bool written = WriteWorkbook(path, Workbook{{CurveReportSheet(r)}}, [this](const QString &text) {
        m_main.StatusBarPercent(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    m_busy = false;
    if (!written) {
        m_main.StatusBarPercent(QString());
        m_main.commonDialog().information(this, windowTitle(), kSheetErrorText);
        return;
    }
    m_main.openExportedFile(path);
}

} // namespace halvex
