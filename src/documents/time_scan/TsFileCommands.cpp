// The time-scan document's record list, and saving and opening its file.
#include "documents/time_scan/FrmTS.h"

#include "app/NumberText.h"
#include "app/PathUtils.h"
#include "app/Settings.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ExportPath.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/TextExport.h"
#include "documents/time_scan/TsDocumentFile.h"
#include "documents/time_scan/TsSettings.h"
#include "instrument/PhotometricConversion.h"
#include "resources/StringTable.h"

namespace halvex {
namespace {

const QString kExtension = QStringLiteral(".tis");
constexpr int kColumns = 8;

} // namespace

// A point's row as it is written: number, time, absorbance, %T, energy and the blank's
// reference, dark and gain, in the display formats of this moment.
QStringList FrmTS::RecordRow(int i) const
{
    const size_t k = size_t(i);
    return {FormatWhole(i + 1),
            FormatPattern(m_testTime[k], QStringLiteral("0.0")) + QStringLiteral(" s"),
            FormatPattern(AbsOf(i), m_main.numberFormats().abs),
            FormatPattern(TransOf(i), m_main.numberFormats().trans),
            FormatWhole(m_testEnergy[k]),
            FormatWhole(DocumentBlank.referenceEnergy),
            FormatWhole(DocumentBlank.darkEnergy),
            FormatWhole(DocumentBlank.gain)};
}

void FrmTS::ResetRecordList()
{
    DataGrid &grid = m_curve.dataTable().grid(0);
    grid.setRowSource(0, {});
    grid.setRows(2);
    for (int c = 0; c < kColumns; ++c)
        grid.setText(1, c, QString());
    m_curve.dataTable().selectTab(1);
}

// A row written once stays as written: later format or blank changes do not rewrite it.
void FrmTS::AppendRecordRow(int i)
{
    DataGrid &grid = m_curve.dataTable().grid(0);
    grid.setRows(i + 2);
    const QStringList row = RecordRow(i);
    for (int c = 0; c < kColumns; ++c)
        grid.setText(i + 1, c, row[c]);
    grid.scrollToBottom();
}

// The whole list after an open, its texts made for the rows on the screen in the formats and
// with the blank of this moment.
void FrmTS::FillRecordList()
{
    DataGrid &grid = m_curve.dataTable().grid(0);
    if (m_recordNo == 0) {
        grid.setRowSource(0, {});
        grid.setRows(1);
        return;
    }
    const QString absFormat = m_main.numberFormats().abs, transFormat = m_main.numberFormats().trans;
    const int32_t full = DocumentBlank.referenceEnergy, dark = DocumentBlank.darkEnergy, amp = DocumentBlank.gain;
    grid.setRowSource(m_recordNo, [this, absFormat, transFormat, full, dark, amp](int i, int col) {
        if (i >= m_recordNo)
            return QString();
        const size_t k = size_t(i);
        switch (col) {
        case 0: return FormatWhole(i + 1);
        case 1: return FormatPattern(m_testTime[k], QStringLiteral("0.0")) + QStringLiteral(" s");
        case 2: return FormatPattern(CalcAbs(m_testEnergy[k], full, dark), absFormat);
        case 3: return FormatPattern(CalcTrans(m_testEnergy[k], full, dark), transFormat);
        case 4: return FormatWhole(m_testEnergy[k]);
        case 5: return FormatWhole(full);
        case 6: return FormatWhole(dark);
        case 7: return FormatWhole(amp);
        default: return QString();
        }
    });
}

// Opens a time-scan file into this document, all or nothing: a missing, foreign, short or
// oversized file changes nothing. The file's settings, blank and points replace the
// document's, and its plan stays the points' plan; colours, switches and found peaks stay.
bool FrmTS::mmuOpenFile(const OpenedFile &source)
{
    const QString &filePath = source.path();
    TimeScanFileData file;
    if (!ReadTimeScanFile(source, file)) {
        information(1214);
        return false;
    }
    WorkWL = file.WorkWL;
    IntervalSecond = file.IntervalSecond;
    m_curve.displayMode = file.DisplayMode;
    CurveScale &scale = m_curve.configured;
    scale.xStart = file.TS_StartSecond;
    scale.xEnd = file.TS_EndSecond;
    scale.absBottom = file.TS_AbsBottom;
    scale.absTop = file.TS_AbsTop;
    scale.transBottom = file.TS_TransBottom;
    scale.transTop = file.TS_TransTop;
    ShowConfiguredScale();
    DocumentBlank = file.blank;
    m_recordNo = int(file.points.size());
    m_testEnergy.resize(file.points.size());
    m_testTime.resize(file.points.size());
    for (size_t i = 0; i < file.points.size(); ++i) {
        m_testEnergy[i] = file.points[i].Energy;
        m_testTime[i] = file.points[i].Time;
    }
    m_pointsPlan = {file.WorkWL, file.IntervalSecond, scale.xStart, scale.xEnd};
    SetIntervalStep();
    RedrawCurveView();
    FillRecordList();
    m_main.settings().write(TsSettingKeys::FilePath, filePath);
    m_curve.exports().setDocumentPath(filePath);
    return true;
}

void FrmTS::mmuSaveAsFile()
{
    (void)SaveDocument(true);
}

void FrmTS::mmuSaveFile()
{
    (void)SaveDocument(false);
}

// The save road (its own file when it has the extension, else the save-as dialog) or the
// save-as road; false when nothing was saved.
bool FrmTS::SaveDocument(bool saveAs)
{
    const QString path = ChooseDocumentPath(saveAs);
    return !path.isEmpty() && WriteDocumentFile(path);
}

QString FrmTS::ChooseDocumentPath(bool saveAs)
{
    return saveAs ? ChooseSaveAsPath(m_main, this, OpenFileName(), kExtension, ResString(980), TsSettingKeys::FilePath)
                  : ChooseSavePath(m_main, this, OpenFileName(), kExtension, ResString(980), TsSettingKeys::FilePath);
}

// Writes the plan the points were read with, the configured scale, the blank and the points;
// the old file is replaced only by a complete new one, and a failed write is reported with the
// points still counted as changed.
bool FrmTS::WriteDocumentFile(const QString &path)
{
    TimeScanFileData file;
    const TsPointsPlan plan = PointsPlan();
    const CurveScale &scale = m_curve.configured;
    file.WorkWL = plan.workWL;
    file.TS_StartSecond = plan.startSecond;
    file.TS_EndSecond = plan.endSecond;
    file.IntervalSecond = plan.intervalIndex;
    file.DisplayMode = int16_t(m_curve.displayMode);
    file.TS_AbsBottom = scale.absBottom;
    file.TS_AbsTop = scale.absTop;
    file.TS_TransBottom = scale.transBottom;
    file.TS_TransTop = scale.transTop;
    file.blank = DocumentBlank;
    file.points.resize(size_t(m_recordNo));
    for (size_t i = 0; i < file.points.size(); ++i)
        file.points[i] = {m_testEnergy[i], m_testTime[i]};
    if (!WriteTimeScanFile(path, file)) {
        information(1213);
        return false;
    }
    setWindowTitle(GetFileName(path));
    m_dataModified = false;
    m_curve.exports().setDocumentPath(path);
    return true;
}

} // namespace halvex
