#include "documents/quantitation/FrmQua.h"

#include "app/CommonDialog.h"
#include "app/FormFont.h"
#include "app/Settings.h"
#include "app/Twips.h"
#include "app/UiFont.h"
#include "documents/common/ClosingQuestions.h"
#include "documents/common/DataGrid.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/PaneShare.h"
#include "documents/common/PlotMapping.h"
#include "documents/common/RetainedPicture.h"
#include "documents/common/TextExport.h"
#include "documents/quantitation/FrmQuaConfig.h"
#include "documents/quantitation/QuaCurvePicture.h"
#include "documents/quantitation/QuaDocumentFile.h"
#include "documents/quantitation/QuaNumberText.h"
#include "documents/quantitation/QuaSettings.h"
#include "resources/StringTable.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace halvex {

FrmQua::FrmQua(DocumentHost &main, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
    , m_busy(main)
    , m_exports(main, *this, m_busy)
    , m_recordGrid(new DataGrid(this))
    , m_standardGrid(new DataGrid(this))
    , m_pictureBox(new RetainedPicture(this))
{
    m_recordGrid->setObjectName(QStringLiteral("RecordGrid"));
    m_standardGrid->setObjectName(QStringLiteral("QuaConfigGrid"));
    m_pictureBox->setObjectName(QStringLiteral("QuaLinePic"));
    m_pictureBox->setBackground(palette().color(QPalette::Window));
    m_pictureBox->installEventFilter(this);
    for (DataGrid *grid : {m_recordGrid, m_standardGrid}) {
        grid->setRows(2);
        grid->setCols(2);
        connect(grid, &DataGrid::popupMenuRequested, this, &FrmQua::ShowPopupMenu);
    }
    m_standardGrid->setTypingEdits([this](int row, int col) { return standardCellEdits(row, col); });
    m_recordGrid->setTypingEdits([this](int, int col) { return recordCellEdits(col); });
    connect(m_standardGrid, &DataGrid::cellDoubleClicked, this, &FrmQua::QuaConfigGrid_DblClick);
    connect(m_recordGrid, &DataGrid::cellDoubleClicked, this, &FrmQua::RecordGrid_DblClick);
    connect(m_standardGrid, &DataGrid::cellEdited, this, &FrmQua::StandardCellEdited);
    connect(m_recordGrid, &DataGrid::cellEdited, this, &FrmQua::RecordCellEdited);
    // Columns widened to their texts may need a wider record list.
    connect(m_recordGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
        if (isVisible() && section < m_recordGrid->horizontalHeader()->count() - 1
            && RecordPaneWidth() != m_recordGrid->width())
            ArrangePanes();
    });
    Form_Load();
}

FrmQua::~FrmQua() = default;

void FrmQua::Form_Load()
{
    ApplyFormFont(this, m_main.uiFont());
    setWindowTitle(ResString(104));
    SetupRecordGrid();
    LayoutPanes();
    QuaSettings s;
    LoadQuaSettings(m_main.settings(), s);
    applySettings(s);
    FillRecordGrid();
    SetupStandardGrid();
}

void FrmQua::SetWaveLength(double waveLength, int32_t wavelegnthID)
{
    if (wavelegnthID >= 0 && wavelegnthID <= 2)
        MethodWaveLength[size_t(wavelegnthID)] = waveLength;
}

double FrmQua::GetWaveLength(int32_t wavelegnthID) const
{
    return wavelegnthID >= 0 && wavelegnthID <= 2 ? MethodWaveLength[size_t(wavelegnthID)] : 0.0;
}

QString FrmQua::Get5BitString(double inData) const
{
    return halvex::Get5BitString(inData, m_main.numberFormats().abs);
}

// The method dialog, then the standards in use, the picture and both grids again. Each method
// wavelength takes a blank held for it; the standards and the fitted curve follow the method
// as it now is (incomplete standards are no curve error). A change to what the document's file
// holds is a change to save (a new document holds nothing the settings do not keep until its
// standards are read or typed, which are changes of their own).
void FrmQua::ShowConfigWindow()
{
    if (isBusy())
        return;
    const QuaCurveBasis before = curveBasis();
    QuaDocumentState unchanged = *this;
    unchanged.StdCount = standardsOfMethod();
    {
        FrmQuaConfig dialog(m_main, *this);
        dialog.exec();
    }
    StdCount = standardsOfMethod();
    keepBlanksForMethod();
    const bool rejected = followMethodChange(before) && QUA_Curve_Item == 1;
    if (!OpenFileName().isEmpty() && !SameFile(unchanged, *this))
        DataModified = true;
    RefreshPicture();
    SetupRecordGrid();
    FillRecordGrid();
    SetupStandardGrid();
    // Said over the window as it now is, the curve no longer shown.
    if (rejected)
        CurveError();
}

void FrmQua::information(int textNumber)
{
    m_main.commonDialog().information(this, windowTitle(), ResString(textNumber));
}

// A document with changes asks to save them; the window stays open unless they were saved or
// the user chose not to. A running measurement keeps it open.
void FrmQua::closeEvent(QCloseEvent *event)
{
    if (isBusy() || !askToSave()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool FrmQua::askToQuit()
{
    return !isBusy() && askToSave();
}

bool FrmQua::askToSave()
{
    return SaveQuestionLetsClose(m_main.commonDialog(), this, DataModified, [this] {
        mmuSaveFile();
        return !DataModified;
    });
}

// Half the window, or as much more as shows every record column (the stretching last one at
// its own width) while the picture keeps a third; less, down to none, where the picture would
// keep less than a curve needs.
int FrmQua::RecordPaneWidth() const
{
    const int w = width();
    const int curveNeeds = int(std::ceil(QuaCurvePicture::kCurveWidth / kTwipsPerScreenPixel));
    const QHeaderView *header = m_recordGrid->horizontalHeader();
    const int last = header->count() - 1;
    int need = 2 * m_recordGrid->frameWidth() + m_recordGrid->verticalScrollBar()->sizeHint().width()
        + m_recordNoteWidth;
    for (int c = 0; c < last; ++c)
        need += header->sectionSize(c);
    const int wanted = need > w / 2 && need <= (2 * w) / 3 ? need : w / 2;
    return PaneShare(w, wanted, curveNeeds, m_recordGrid->minimumSizeHint().width());
}

// Left the samples; right the picture above (two thirds) and the standards below. The lists
// give way (down to none) where the picture would be too small for a curve.
void FrmQua::LayoutPanes()
{
    const int w = width(), h = height(), left = RecordPaneWidth();
    const int curveNeeds = int(std::ceil(QuaCurvePicture::kCurveHeight / kTwipsPerScreenPixel));
    const int below = PaneShare(h, h / 3, curveNeeds, m_standardGrid->minimumSizeHint().height());
    m_recordGrid->setGeometry(0, 0, left, h);
    m_recordGrid->setVisible(left > 0);
    m_pictureBox->setGeometry(left, 0, w - left, h - below);
    m_standardGrid->setGeometry(left, h - below, w - left, below);
    m_standardGrid->setVisible(below > 0);
}

void FrmQua::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ArrangePanes();
}

// The panes for the window's size and the record columns, the standards' note column to the
// rest of its grid, and the picture drawn again at its size.
void FrmQua::ArrangePanes()
{
    LayoutPanes();
    const int columns = m_standardGrid->cols();
    if (columns >= 5) {
        int sum = 0;
        for (int c = 0; c < 4; ++c)
            sum += int(PixelsToTwips(m_standardGrid->columnWidth(c)));
        const int gridWidth = int(PixelsToTwips(m_standardGrid->width()));
        m_standardGrid->setColWidth(4, gridWidth > sum + 1500 ? gridWidth - sum - 400 : 1100);
    }
    RefreshPicture();
}

bool FrmQua::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pictureBox && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton)
            ShowPopupMenu(mouse->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

// --- picture ---

QuaPictureStyle FrmQua::pictureStyle() const
{
    QuaPictureStyle style;
    style.fontFamily = m_main.uiFont().UiFontName;
    style.absFormat = m_main.numberFormats().abs;
    style.rFormat = m_main.numberFormats().coefficient;
    style.background = m_pictureBox->background();
    style.buttonText = palette().color(QPalette::ButtonText);
    style.highlight = palette().color(QPalette::Highlight);
    return style;
}

void FrmQua::paintPicture(const std::function<void(QuaCurvePicture &)> &draw, bool clear)
{
    const QuaPictureStyle style = pictureStyle();
    const double w = PixelsToTwips(m_pictureBox->width()), h = PixelsToTwips(m_pictureBox->height());
    if (clear)
        m_pictureBox->clear();
    m_pictureBox->draw([&](QPainter &p) {
        QuaCurvePicture picture(p, w, h, style);
        draw(picture);
    });
}

QImage FrmQua::picture() const
{
    return m_pictureBox->image();
}

// New axes from the standards and the curve, then everything drawn again.
void FrmQua::RedrawCurve()
{
    if (!UpdateCurveAxes())
        return;
    paintPicture([this](QuaCurvePicture &p) {
        p.DrawCurveAxes(*this);
        p.DrawEquation(equationInUse());
        if (QUA_Curve_Item != 2)
            p.DrawStandards(*this);
        p.DrawCurve(*this);
    }, true);
}

void FrmQua::RefreshPicture()
{
    paintPicture([this](QuaCurvePicture &p) { DrawWholePicture(p); }, true);
}

FrmQua::PictureContent FrmQua::setWholePictureAxes()
{
    const bool curve = curveFitted();
    if (!(curve || fitRejected()) || !UpdateCurveAxes(curve ? AxesCover::StandardsAndCurve : AxesCover::StandardsAlone))
        return PictureContent::Axes;
    return curve ? PictureContent::Curve : PictureContent::Standards;
}

// With a fitted curve whose axes can be set: the axes for it, its equation, the standards and
// the curve; with standards whose fit gives no curve: the axes for them and the standards
// alone; otherwise the axes as they are and an entered equation.
void FrmQua::DrawWholePicture(QuaCurvePicture &picture)
{
    const PictureContent content = setWholePictureAxes();
    picture.DrawCurveAxes(*this);
    picture.DrawEquation(wholePictureEquation(content == PictureContent::Curve));
    if (content != PictureContent::Axes && QUA_Curve_Item != 2)
        picture.DrawStandards(*this);
    if (content == PictureContent::Curve)
        picture.DrawCurve(*this);
}

QuaEquation FrmQua::wholePictureEquation(bool curve) const
{
    return curve || QUA_Curve_Item == 2 ? equationInUse() : QuaEquation{};
}

QuaEquation FrmQua::equationInUse() const
{
    if (QUA_Curve_Item == 2)
        return {QUA_FittingLine, QUA_Curve_K0, QUA_Curve_K1, QUA_Curve_K2, QUA_Curve_K3, 1.0};
    return {QUA_FittingLine, QUA_Sample_K0, QUA_Sample_K1, QUA_Sample_K2, QUA_Sample_K3, QUA_Sample_R};
}

void FrmQua::CopyPicture()
{
    m_exports.copyPicture(picture());
}

// Standards in use not yet complete leave no curve, without a message. A fit that gives no
// curve leaves the standards alone in the picture, with no line and no equation, before the
// curve error is said.
void FrmQua::CreateCurve()
{
    const CurveOutcome outcome = halvex::CreateCurve(*this, StdCount, QUA_FittingLine, QUA_WaveLength_No);
    if (storeCurve(outcome) && outcome.status == CurveStatus::Accepted) {
        paintPicture([this](QuaCurvePicture &p) { p.DrawEquation(equationInUse()); }, false);
        RedrawCurve();
        return;
    }
    RefreshPicture();
    if (outcome.status != CurveStatus::Incomplete && !QUA_Sample_Enabled)
        CurveError();
}

void FrmQua::CurveError()
{
    m_main.commonDialog().information(this, windowTitle(), ResString(1209), CommonDialog::Icon::Critical);
}

} // namespace halvex
