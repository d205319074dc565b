#pragma once

#include "documents/common/CurveMarkSettings.h"
#include "documents/common/CurveWindowHost.h"
#include "documents/common/DocumentWindow.h"

#include <QMainWindow>

#include <vector>

class QPoint;

namespace halvex {

class CurveView;
class DocumentHost;
class FrmDataTabel;
class PageSurface;
struct CommandItem;
struct CurveScene;
struct PeakMarkStyle;

// What the wavelength- and time-scan documents share: the curve host (view, list pane, scales,
// zooms, exports), the marks and switches their settings dialogs edit, the found peaks and
// valleys, and the commands that work alike on both.
class ScanDocumentWindow : public QMainWindow, public DocumentWindow {
    Q_OBJECT
public:
    ~ScanDocumentWindow() override;
    ScanDocumentWindow(const ScanDocumentWindow &) = delete;
    ScanDocumentWindow &operator=(const ScanDocumentWindow &) = delete;

    // Settings state, read and written by the settings dialog.
    CurveMarkSettings marks; // peak height, colours, search and grid switches
    bool DataTableEnable = true;
    bool PrintCurvePicture = false, PrintPeakValleyData = false, PrintAllData = false;

    // DocumentWindow
    [[nodiscard]] QString OpenFileName() const override { return m_curve.exports().documentPath(); }
    [[nodiscard]] bool offersPeakHeight() const override { return true; }
    [[nodiscard]] double PeakHeight() const override { return marks.PeakHeight; }
    void setPeakHeight(double height) override { marks.PeakHeight = height; }
    // The peak-height dialog edits PeakHeight; the value is stored whether it was confirmed or not.
    void mmuSetPeakHeight() override;
    void mmuZoomOut() override;
    void PrintReport() override;
    void CopyPicture() override;
    void mmuFileOutputBMP() override;
    void mmuFileOutputXLS() override;

    // The whole report on a page surface (PrintReport gives it the printer's); the product
    // name is the program's title. Stops when the printer fails.
    virtual void PrintReportOn(PageSurface &page, const QString &productName) = 0;

    [[nodiscard]] const std::vector<int> &PeakIndex() const { return m_peakIndex; }
    [[nodiscard]] const std::vector<int> &ValleyIndex() const { return m_valleyIndex; }
    [[nodiscard]] CurveWindowHost &curve() { return m_curve; }
    [[nodiscard]] CurveView &curveView() { return m_curve.view(); }
    [[nodiscard]] FrmDataTabel &dataTable() { return m_curve.dataTable(); }

    // The full redraw: the kind's scene in the view.
    void RedrawCurveView();

protected:
    // What a kind of scan document chooses.
    struct ScanKind {
        int captionString = 0;
        CurveXAxis xAxis;
        const std::vector<DisplayMode> &modes;
        int otherModesAs = 0; // see CurveWindowHost
        const CurveMarkKeys &markKeys;
        const std::vector<CommandItem> &popup; // the picture's right-button menu
    };

    // The curve host, the form font and the caption; the kind's constructor then loads.
    ScanDocumentWindow(DocumentHost &main, const ScanKind &kind, QWidget *parent);

    // The kind's scene: frame, curve, marks.
    [[nodiscard]] virtual CurveScene BuildScene() const = 0;
    // After the settings dialog: a search switched off empties its list, the pane follows
    // its switch.
    void applyMarkSwitches();
    // The frame of the displayed scale in the scale colour, with the grid when it is on.
    [[nodiscard]] CurveScene markedFrame() const;
    // The peak and valley mark colours and detail switches; `xSuffix` follows a detail's x.
    [[nodiscard]] PeakMarkStyle markStyle(const QString &xSuffix) const;
    // The spreadsheet export's file at `path`; false when it could not be written.
    [[nodiscard]] virtual bool writeSheet(const QString &path, const DocumentExports::Progress &progress) = 0;
    // Finds the peaks and valleys of `abs` as the switches and the peak height say; the flank
    // walks stop at `leftWalkLimit`.
    void searchPeaks(const double *abs, int count, int leftWalkLimit);
    void information(int textNumber);

    DocumentHost &m_main;
    CurveWindowHost m_curve;
    std::vector<int> m_peakIndex, m_valleyIndex;

private:
    void showPopupMenu(const QPoint &globalPos);

    const CurveMarkKeys &m_markKeys;
    const std::vector<CommandItem> &m_popup;
};

} // namespace halvex
