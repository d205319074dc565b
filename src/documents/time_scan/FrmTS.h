#pragma once

#include "app/Blank.h"
#include "documents/common/SamplingPause.h"
#include "documents/common/ScanDocumentWindow.h"
#include "documents/time_scan/TsPlan.h"

#include <QTimer>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace halvex {

class DocumentHost;
class PageSurface;
struct CurveScene;
struct ReportCurveRect;
struct TimeRange;

// The time-scan document: measures the absorbance of one sample at one wavelength at fixed
// intervals, shows the points as a growing curve and a record list, finds peaks and valleys,
// zooms, and saves and opens its points in a time-scan file.
class FrmTS : public ScanDocumentWindow {
    Q_OBJECT
public:
    explicit FrmTS(DocumentHost &main, QWidget *parent = nullptr);
    ~FrmTS() override;

    // Settings state, read and written by the settings dialog; the configured (TS_) and
    // displayed scales and the display mode are the curve host's. The wavelength, interval and
    // configured time range are the next test's plan; the points keep their own (PointsPlan).
    double WorkWL = 0;          // nm
    int32_t IntervalSecond = 0; // interval index 0..9

    // The document's blank: its points are read at its gain and computed against it.
    Blank DocumentBlank;
    // A blank of this document's own was taken. A test needs one as well as a blank that serves
    // the work wavelength: the blank a new document starts with (the main window's) or an opened
    // file's (its points') may serve it without being one the document took.
    bool BlankDone = false;

    // DocumentWindow
    [[nodiscard]] int CheckFileType() const override { return KindTimeScan; }
    // No record is deleted and no maximum or minimum is taken here; a test is started while
    // none runs and stopped while one runs.
    [[nodiscard]] const std::vector<int> &commandsNotCarriedOut() const override;
    // A test counts as busy until its measuring has ended: no other instrument action starts
    // meanwhile.
    [[nodiscard]] bool isBusy() const override { return m_curve.isBusy() || m_measuring; }
    // A test's points are read from the event loop: its dialogs and saves go on beside them.
    [[nodiscard]] bool workRunning() const override { return m_curve.isBusy(); }
    // Changed points without a running test are saved at the question. A running test goes on
    // until the program's end is agreed, and its points are written once it has stopped; a Yes
    // to saving them chooses the file at once, so that nothing is asked once the test has stopped.
    [[nodiscard]] bool askToQuit() override;
    [[nodiscard]] bool asksBeforeClosing() const override { return m_testRunning || m_dataModified; }
    // A running test is stopped by a close or the program's end (it asks first); an export, or
    // a stopped test still ending, is waited for.
    [[nodiscard]] bool waitsBeforeClosing() const override { return m_curve.isBusy() || StoppedTestEnding(); }
    [[nodiscard]] QuitStep carryOutQuit() override;
    void mmuStartTest() override;
    void mmuStopTest() override;
    void mmuOperationRezero() override;
    void blanksServeNoMore() override { DocumentBlank.servesNoMore(); }
    void ShowConfigWindow() override;
    bool mmuOpenFile(const OpenedFile &source) override;
    void mmuSaveFile() override;
    void mmuSaveAsFile() override;
    void mmuZoomIn() override;
    void mmuZoomWindow() override;
    void FindPeak() override;
    void mmuFileOutputTXT() override;
    void PrintReportOn(PageSurface &page, const QString &productName) override;

    [[nodiscard]] bool TestRunning() const { return m_testRunning; }
    [[nodiscard]] bool DataModified() const { return m_dataModified; }
    [[nodiscard]] int RecordNo() const { return m_recordNo; }
    [[nodiscard]] int32_t IntervalMs() const { return m_intervalMs; }
    [[nodiscard]] const std::vector<int32_t> &TestEnergy() const { return m_testEnergy; }
    [[nodiscard]] const std::vector<double> &TestTime() const { return m_testTime; }
    // When the last test started on the wait clock: its points' times count from there.
    [[nodiscard]] int64_t TestStartMs() const { return m_startMs; }
    // The plan the points were read with, while the document holds points; else the settings'.
    [[nodiscard]] TsPointsPlan PointsPlan() const;

    // Absorbance and transmittance of point i with the document's blank.
    [[nodiscard]] double AbsOf(int i) const;
    [[nodiscard]] double TransOf(int i) const;

protected:
    // Asks to stop a running test (the window then stays open) and to save changed points.
    void closeEvent(QCloseEvent *event) override;

private:
    // The next test's plan as the settings give it.
    [[nodiscard]] TsPointsPlan SettingsPlan() const;
    void Form_Load();
    void LoadSettings();
    void SetIntervalStep();
    // The displayed scale becomes the configured one, times rounded to whole seconds.
    void ShowConfiguredScale();
    [[nodiscard]] CurveScene BuildScene() const override;
    // The time range Zoom Window shows: while the document holds points, the one they were
    // planned over, widened to hold every one of them (RangeHoldingPoints), whatever the
    // settings plan now; else the configured one in whole seconds.
    [[nodiscard]] TimeRange WindowTimeRange() const;
    // The displayed scale with the time range the curve shows: the one a zoom chose; else, while
    // the document holds points, the one Zoom Window shows; else the displayed one, which the
    // next test is planned over. The frame, the report's head, the exports and the zooms all
    // take this range.
    [[nodiscard]] CurveScale ShownScale() const;
    // Redraws the curve when its time range is no longer the one it shows (a point read late).
    void FitCurveToPoints();
    void FillPeakList();
    // The save question of changed points, carried out as it is answered; false when the
    // window is to stay.
    [[nodiscard]] bool askToSave();

    // Measurement (TsMeasurement.cpp).
    // Offers unsaved points for saving before a new test empties them; false: no test.
    [[nodiscard]] bool KeepUnsavedPoints();
    // Moves, blanks and plans; true when the points are scheduled.
    [[nodiscard]] bool BeginTest(const TsTestPlan &plan);
    [[nodiscard]] bool AskToStopTest();
    // A test that was told to stop and whose measuring has not ended yet.
    [[nodiscard]] bool StoppedTestEnding() const { return m_measuring && !m_testRunning; }
    // Whether the instrument stands at the work wavelength (the shared one): a start there takes
    // no blank of its own.
    [[nodiscard]] bool standsAtWorkWL() const;
    [[nodiscard]] bool MoveToWorkWL();
    // The blank, after a move to the work wavelength where the instrument stands elsewhere; a
    // failure is said once.
    [[nodiscard]] bool BlankAtWorkWL();
    [[nodiscard]] bool TakeBlank();
    void BeginMeasuring(const TsTestPlan &plan);
    // The schedule's next step is due: a point, or the plan's end.
    void MeasureDuePoint();
    // When the next step falls due on the wait clock.
    [[nodiscard]] int64_t NextDueMs() const;
    void ScheduleNextPoint();
    [[nodiscard]] bool BeginPoint(int i);
    void PointRead(int i, int64_t readMs, int32_t energy);
    // The test's measuring has ended (`planDone`: every point was read).
    void EndTest(bool planDone);
    void StopRunningTest();

    // Report blocks (TsReport.cpp).
    // Returns the y of the head's last rule.
    int32_t PrintHeadInfor(PageSurface &page, const QString &productName);
    void PrintCurve(PageSurface &page, const ReportCurveRect &rect, bool marks);
    [[nodiscard]] int32_t PrintPeakDataTable(PageSurface &page, int32_t topY);
    void PrintAllDataTable(PageSurface &page, int32_t topY);
    [[nodiscard]] std::array<QString, 4> PrintedRow(int number, int p) const;

    // Exports (TsExports.cpp).
    [[nodiscard]] QString ExportInformationLine(QChar point) const;
    [[nodiscard]] bool writeSheet(const QString &path, const DocumentExports::Progress &progress) override;

    // Records and files (TsFileCommands.cpp).
    [[nodiscard]] QStringList RecordRow(int i) const;
    void ResetRecordList();
    void AppendRecordRow(int i);
    void FillRecordList();
    [[nodiscard]] bool SaveDocument(bool saveAs);
    // The file a save writes (the save or the save-as road); empty when the save is to end.
    [[nodiscard]] QString ChooseDocumentPath(bool saveAs);
    [[nodiscard]] bool WriteDocumentFile(const QString &path);

    // A test begins or ends: Start Test and Stop Test change places in the menus (TsMeasurement.cpp).
    void setTestRunning(bool running);

    int32_t m_intervalMs = 1000;
    int m_recordNo = 0;
    TsPointsPlan m_pointsPlan; // the plan the points were read with (or their file's)
    std::vector<int32_t> m_testEnergy; // sample energy of each point
    std::vector<double> m_testTime;    // when each point was read, s
    bool m_testRunning = false; // false again once a test is told to stop
    bool m_measuring = false;   // from a test's start until its measuring has returned
    bool m_dataModified = false;
    QString m_quitSavePath; // where the program's end writes the stopped test's points

    // The running test: its plan, when it started on the wait clock (its start wait began
    // there, and its points' times count from there), when its steps fall due, and its timer.
    // The points are read from the event loop, so any dialog may stand open meanwhile.
    TsTestPlan m_plan;
    int64_t m_startMs = 0;
    TsSchedule m_schedule;
    QTimer m_pointTimer;
    std::optional<SamplingPause> m_testPause; // the live readings stop while a test runs
    bool m_startWaitOver = false;  // the first point fell due: what the test read counts as changed
    bool m_readingPoint = false;   // a point's reading waits for the instrument
    bool m_askingToStop = false;   // the stop question stands open: the schedule waits for it
    bool m_dueWhileAsking = false; // a step fell due while it stood open
};

} // namespace halvex
