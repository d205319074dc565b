#pragma once

#include "documents/common/CommandItem.h"
#include "documents/common/CurveWindowHost.h"
#include "documents/common/DocumentWindow.h"
#include "documents/common/PeakList.h"
#include "documents/common/SpectrumHandOff.h"
#include "processing/SpectrumArrays.h"
#include "processing/SpectrumDisplaySettings.h"

#include <QMainWindow>

#include <vector>

class QImage;

namespace halvex {

class DocumentHost;
class Settings;
struct CurveMark;
struct CurveScene;
struct ProcessedSpectrumReport;

// A computation of a processed spectrum from the source's wavelengths and absorbances.
using SpectrumTransform = SpectrumArrays (*)(const std::vector<double> &wavelength, const std::vector<double> &abs);
// Reads a kind's settings section: the display record and, where the section keeps one, the
// source file name.
using DisplaySettingsLoad = void (*)(Settings &settings, SpectrumDisplaySettings &s, QString &sourceFileName);
using DisplaySettingsWrite = void (*)(Settings &settings, const SpectrumDisplaySettings &s);
// Shows a kind's display options dialog modally over the exchange record.
using DisplayDialogRun = void (*)(DocumentHost &main, SpectrumDisplaySettings &exchange, const QString &sourceFileName);

// The display options dialog run of a dialog class constructed from the same three values.
template <typename Dialog>
void RunDisplayDialog(DocumentHost &main, SpectrumDisplaySettings &exchange, const QString &sourceFileName)
{
    Dialog dialog(main, exchange, sourceFileName);
    dialog.exec();
}

// What the kinds of processed-spectrum window choose differently.
struct ProcessedSpectrumPolicy {
    int captionString = 0;                // the empty window's caption and the hand-off's
    int kind = KindProcessedSpectrum;     // CheckFileType
    const SpectrumDisplayKeys *keys = nullptr; // the settings section ("Peak Height" among them)
    DataPaneLayout pane;                  // title, tabs (source, result, peaks), columns, width
    std::vector<CommandItem> popup;       // the picture's right-button menu
    bool marksOnRedraw = false;           // every full redraw draws the peak and valley marks
    bool titleBarFrame = false;           // frame in the active title bar's colour, grid always drawn
    int peakTab = 3;                      // the pane's tab of the peak list (its grid is one less)
    // The source is the window's one spectrum (no result): it is searched, marked, saved and
    // handed on, and the pane lists it alone.
    bool singleSpectrum = false;
    PeakCellColour peakCell = PeakCellColour::Text; // how a peak-list row shows its kind
    bool emptyListKeepsARow = false;      // a point list without points shows one empty row
    // A display mode other than 1 and 2 (a settings file may hold one) draws the curves and
    // marks in %T, the axis it shows; otherwise it shows the axis alone.
    bool otherModesDrawnAsTrans = false;
    const TickLadder &(*xLadder)() = nullptr; // the frame's wavelength ladder; null: the processed spectra's
    // Greyed while the window is active: print, measurement, delete, blank, max/min/average.
    std::vector<int> commandsNotCarriedOut = {116, 304, 305, 313, 315, 412};
    // The pane's title is the caption the window loads with, "-" and the pane's title string,
    // and stays so whatever the caption becomes.
    bool paneTitleWithCaption = false;
    // The kind's parts that need no code of their own; null: none, or the kind's own.
    DisplaySettingsLoad loadSettings = nullptr;
    DisplaySettingsWrite writeSettings = nullptr;
    SpectrumTransform transform = nullptr; // the result of the source
    DisplayDialogRun displayDialog = nullptr;
};

// The template of the processing windows: a source spectrum handed over point by point, a
// result computed from it, both drawn as curves with cursor readout, zoom, peak and valley
// marks, a docked pane with the points and the peak list, the type-12 save and the picture,
// text and spreadsheet exports. A kind of window gives its policy and its computation,
// settings and display options dialog; its constructor ends with Form_Load().
class ProcessedSpectrumWindow : public QMainWindow, public DocumentWindow, public SpectrumReceiver {
    Q_OBJECT
public:
    ProcessedSpectrumWindow(DocumentHost &main, ProcessedSpectrumPolicy policy, QWidget *parent = nullptr);
    ~ProcessedSpectrumWindow() override;
    ProcessedSpectrumWindow(const ProcessedSpectrumWindow &) = delete;
    ProcessedSpectrumWindow &operator=(const ProcessedSpectrumWindow &) = delete;

    // State read by name by other windows and dialogs.
    [[nodiscard]] const QString &SourceFileName() const { return m_sourceFileName; }
    // The home scale (the prefix's eight public values): what "Zoom Window" returns to, what a
    // save writes and the next hand-off passes on.
    [[nodiscard]] CurveScale &homeScale() { return m_curve.configured; }
    // The display record; its scale is the displayed (possibly zoomed) one.
    [[nodiscard]] SpectrumDisplaySettings DisplaySettings() const;
    [[nodiscard]] int32_t SourceCount() const { return m_sourceCount; }
    [[nodiscard]] int32_t ResultCount() const { return m_resultCount; }
    [[nodiscard]] const SpectrumArrays &source() const { return m_source; }
    [[nodiscard]] const SpectrumArrays &result() const { return m_result; }
    [[nodiscard]] const std::vector<int> &PeakList() const { return m_peaks; }
    [[nodiscard]] const std::vector<int> &ValleyList() const { return m_valleys; }
    [[nodiscard]] CurveWindowHost &curve() { return m_curve; }

    // SpectrumReceiver
    void setSourceFileName(const QString &name) override { m_sourceFileName = name; }
    void setCaption(const QString &caption) override { setWindowTitle(caption); }
    [[nodiscard]] bool SetWLSRecord(int32_t recordId, double wavelength, double trans, double abs) override;
    [[nodiscard]] bool SetWLSRecordNo(int32_t recordNo) override;
    void GetResultData() override;
    void setHomeScale(const CurveScale &scale) override;
    void SetDisplayMode(int16_t displayMode) override { m_curve.displayMode = displayMode; }
    // The full redraw: frame and curves (and the marks where the policy says so).
    void ShowPicture() override;
    void DisplayRecordTable() override;

    // DocumentWindow
    [[nodiscard]] int CheckFileType() const override { return m_policy.kind; }
    [[nodiscard]] const std::vector<int> &commandsNotCarriedOut() const override { return m_policy.commandsNotCarriedOut; }
    [[nodiscard]] bool isBusy() const override { return m_curve.isBusy(); }
    [[nodiscard]] bool offersPeakHeight() const override { return true; }
    [[nodiscard]] double PeakHeight() const override { return m_display.marks.PeakHeight; }
    void setPeakHeight(double height) override { m_display.marks.PeakHeight = height; }
    void ShowConfigWindow() override;
    void mmuSaveFile() override { mmuSaveAsFile(); }
    void mmuSaveAsFile() override;
    void mmuFileOutputBMP() override;
    void mmuFileOutputXLS() override;
    void mmuFileOutputTXT() override;
    void CopyPicture() override;
    void mmuZoomOut() override;
    void mmuZoomIn() override;
    void mmuZoomWindow() override;
    void mmuSetPeakHeight() override;
    void FindPeak() override;
    void mmuSpectrumSmooth() override;
    void mmuSpectrumDev() override;

    // The peak and valley marks of the last search, over the picture and not in its image.
    void DrawAllPeakData();

protected:
    // The kind's parts, by default those its policy names. A kind that shows a single spectrum
    // computes nothing and has no display options dialog.
    virtual void loadSettings(SpectrumDisplaySettings &s);
    virtual void writeSettings(const SpectrumDisplaySettings &s);
    // The result of the first n source points (the arrays hold kMaxPoints entries): the
    // policy's transform over them, or none.
    [[nodiscard]] virtual SpectrumArrays computeResult(const SpectrumArrays &source, int32_t n) const;
    // Shows the kind's display options dialog modally over the exchange record: the policy's,
    // or none.
    virtual void runDisplayDialog(SpectrumDisplaySettings &exchange);

    // Frame, then the source curve (when the window has a source) and the result over it.
    [[nodiscard]] virtual CurveScene buildScene() const;

    // Caption, settings, home scale and pane; called at the end of the kind's constructor.
    void Form_Load();
    // A computed result becomes the window's (at most kMaxPoints points).
    void setResult(SpectrumArrays result);
    // Empties the peak and valley lists (the pane keeps its rows until the next search).
    void clearPeakLists();
    // Rows numbered from 1 below the header; only the header row for no points.
    void fillPointGrid(int grid, const SpectrumArrays &points, int32_t count);
    [[nodiscard]] DocumentHost &mainWindow() { return m_main; }

    void closeEvent(QCloseEvent *event) override;

private:
    void applyDisplaySettings(const SpectrumDisplaySettings &s);
    // The spectrum that is searched, marked, saved and handed on.
    [[nodiscard]] const SpectrumArrays &output() const { return m_policy.singleSpectrum ? m_source : m_result; }
    [[nodiscard]] int32_t outputCount() const { return m_policy.singleSpectrum ? m_sourceCount : m_resultCount; }
    [[nodiscard]] std::vector<CurveMark> peakMarks() const;
    // The mode the curves and marks are drawn in; null: none drawn.
    [[nodiscard]] const DisplayMode *drawnMode() const;
    void redraw();
    void fillPeakList();
    void handOff(int command);
    void showPopupMenu(const QPoint &globalPos);
    void information(int textNumber);
    [[nodiscard]] QImage curvePicture();
    [[nodiscard]] ProcessedSpectrumReport report(const ExportFormats &formats) const;

    DocumentHost &m_main;
    ProcessedSpectrumPolicy m_policy;
    CurveWindowHost m_curve;
    SpectrumDisplaySettings m_display; // colours, marks and pane switch; the scale lives in m_curve
    QString m_sourceFileName;
    SpectrumArrays m_source, m_result;
    int32_t m_sourceCount = 0, m_resultCount = 0;
    std::vector<int> m_peaks, m_valleys;
};

} // namespace halvex
