#pragma once

#include "app/InstrumentState.h"
#include "documents/common/BusyGuard.h"
#include "documents/common/DocumentExports.h"
#include "documents/common/DocumentWindow.h"
#include "documents/quantitation/QuaDocumentState.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace halvex {

class DataGrid;
class PageSurface;
class DocumentHost;
class QuaCurvePicture;
struct QuaEquation;
struct QuaPictureStyle;
class RetainedPicture;

// The quantitation document: a method, up to 20 standards with the curve fitted to them (or
// entered as coefficients), and the measured samples with their concentrations. The samples'
// grid fills the left half; the curve picture and the standards' grid share the right half.
class FrmQua final : public QWidget, public DocumentWindow, public QuaDocumentState {
    Q_OBJECT
public:
    explicit FrmQua(DocumentHost &main, QWidget *parent = nullptr);
    ~FrmQua() override;
    FrmQua(const FrmQua &) = delete;
    FrmQua &operator=(const FrmQua &) = delete;

    void SetWaveLength(double waveLength, int32_t wavelegnthID);
    [[nodiscard]] double GetWaveLength(int32_t wavelegnthID) const;
    // The number text of the curve equation, the report and the exports.
    [[nodiscard]] QString Get5BitString(double inData) const;

    // DocumentWindow
    [[nodiscard]] int CheckFileType() const override { return KindQuantitation; }
    // A measurement ends by itself; the standard curve has no zoom, peaks or maximum.
    [[nodiscard]] const std::vector<int> &commandsNotCarriedOut() const override
    {
        static const std::vector<int> commands = {305, 330, 331, 332, 402, 403, 412};
        return commands;
    }
    [[nodiscard]] QString OpenFileName() const override { return m_exports.documentPath(); }
    [[nodiscard]] bool isBusy() const override { return m_busy.isBusy(); }
    [[nodiscard]] bool askToQuit() override;
    [[nodiscard]] bool asksBeforeClosing() const override { return DataModified; }
    void ShowConfigWindow() override;
    bool mmuOpenFile(const OpenedFile &file) override;
    void mmuSaveFile() override;
    void mmuSaveAsFile() override;
    void mmuOperationRezero() override;
    void mmuStartTest() override;
    void blanksServeNoMore() override;
    void mmuDeleteReport() override;
    void CopyPicture() override;
    void mmuFileOutputBMP() override;
    void mmuFileOutputTXT() override;
    void mmuFileOutputXLS() override;
    void PrintReport() override;

    // The whole report on a page surface (PrintReport gives it the printer's); the product
    // name is the program's title. Stops when the printer fails.
    void PrintReportOn(PageSurface &page, const QString &productName);
    void PrintHeadInfor(PageSurface &page, const QString &productName);

    // The standard at grid row row (from 1) is measured; the column makes no difference.
    void MeasureStandard(int column, int row);
    // Fits the curve to the standards, shows the equation and redraws the picture.
    void CreateCurve();

    // The picture as last drawn: what the clipboard, the exports and the report take.
    [[nodiscard]] QImage picture() const;
    [[nodiscard]] DataGrid &recordGrid() { return *m_recordGrid; }
    [[nodiscard]] DataGrid &standardGrid() { return *m_standardGrid; }

    // Grids.
    void SetupRecordGrid();
    void FillRecordGrid();
    void SetupStandardGrid();
    void FillStandardGrid();
    void ShowCoefficientGrid();

    // Picture.
    void RedrawCurve();

    // Cell editing and the pop-up menu.
    void QuaConfigGrid_DblClick(int row, int col);
    void RecordGrid_DblClick(int row, int col);
    void ShowPopupMenu(const QPoint &globalPos);
    // The cells a double-click opens the editor on, where typing starts an edit too.
    [[nodiscard]] bool standardCellEdits(int row, int col) const;
    [[nodiscard]] bool recordCellEdits(int col) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void LayoutPanes();
    void ArrangePanes();
    [[nodiscard]] int RecordPaneWidth() const;
    void RefreshPicture();
    // What the whole picture shows besides the axes: nothing more (an entered equation aside),
    // the standards alone, or the curve with its equation (and standards).
    enum class PictureContent { Axes, Standards, Curve };
    // Sets the axis limits for what the whole picture shows, and tells what that is.
    [[nodiscard]] PictureContent setWholePictureAxes();
    // The whole picture as the window shows it: axes, and the equation, standards and curve
    // the document has.
    void DrawWholePicture(QuaCurvePicture &picture);
    // The equation the whole picture shows: the one in use when the curve is drawn or entered,
    // else none.
    [[nodiscard]] QuaEquation wholePictureEquation(bool curve) const;
    // The equation of the curve that computes the concentrations: the entered coefficients in
    // coefficient mode, the fitted ones otherwise.
    [[nodiscard]] QuaEquation equationInUse() const;
    [[nodiscard]] QuaPictureStyle pictureStyle() const;
    // Draws into the retained picture and shows the result.
    void paintPicture(const std::function<void(QuaCurvePicture &)> &draw, bool clear);
    void information(int textNumber);
    void CurveError(); // "Curve Create Error!"
    // The save question of a close or of the program's end, carried out as it is answered;
    // false when the window is to stay.
    [[nodiscard]] bool askToSave();
    void StandardCellEdited(int row, int col, const QString &text);
    void RecordCellEdited(int row, int col, const QString &text);
    void WriteDocumentFile(const QString &path);
    [[nodiscard]] QString CoefficientLine() const;
    void PrintStandardTable(PageSurface &page);
    void PrintRecordList(PageSurface &page);
    [[nodiscard]] int recordColumns() const { return twoWavelengths() ? 7 : 5; }
    // Sample record r, the i-th, as the record grid and the report show it: number, name,
    // absorbance(s), concentration, note.
    [[nodiscard]] QStringList sampleCells(const QuaSampleRecord &r, int i, const QString &absFormat) const;
    [[nodiscard]] QString sampleCell(const QuaSampleRecord &r, int i, int col, const QString &absFormat) const;
    // The absorbance cell(s) of standard j as the grid and the report show them: empty while it
    // is not measured.
    [[nodiscard]] QStringList standardAbsCells(int j) const;
    // The concentration cell of standard j as the grid shows it: empty while none was entered.
    [[nodiscard]] QString standardConcCell(int j) const;

    // Measurements (QuaMeasure.cpp).
    // A wavelength reading: whether the instrument answers; says the communication error when not.
    [[nodiscard]] bool probeInstrument();
    [[nodiscard]] bool BlankAt(int index, Blank &blank);
    void MeasureStandardAt(int row);
    // The string that says why no standard is read now (no instrument is connected, samples
    // exist, or no blank serves the method), or 0.
    [[nodiscard]] int standardRefusal() const;
    [[nodiscard]] bool ReadAbsorbanceAt(int index, double &absorbance);
    // The absorbance of a reading at method wavelength index against its blank, shown in the
    // live readout; false, with the communication error shown, for no reading or a zero one.
    [[nodiscard]] bool AbsorbanceOfReading(int index, const std::optional<int32_t> &reading, double &absorbance);
    [[nodiscard]] bool MeasureSample(int position);
    [[nodiscard]] bool ReadSample(int position, QuaSampleRecord &record);

    // What the user typed into the row of a sample while it was read (by name and note). A
    // reading that fails takes its row away; what was typed into it comes back with the next
    // reading at the same sampler position, and is let go once a reading there is complete.
    struct TypedSampleText {
        std::optional<QString> name, note;
    };

    DocumentHost &m_main;
    BusyState m_busy;
    DocumentExports m_exports; // holds the document's file path
    int EditRow = 0, EditCol = 0;

    DataGrid *m_recordGrid;
    // By sampler position (0: without the sampler).
    std::array<TypedSampleText, InstrumentState::kSamplerPositions + 1> m_typedWhileRead;
    int m_positionRead = -1; // the position whose sample is being read, -1 while none is
    int m_recordNoteWidth = 0; // pixels: the record list's last column as set, before it stretches
    DataGrid *m_standardGrid;
    RetainedPicture *m_pictureBox;
};

} // namespace halvex
