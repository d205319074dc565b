#include "QuaTestFixture.h"

#include "LeaveEveryBox.h"
#include "PaintRecorder.h"
#include "RecordingPageSurface.h"
#include "TestLocale.h"
#include "app/NumberText.h"
#include "documents/quantitation/FrmQuaConfig.h"
#include "documents/quantitation/QuaExportText.h"
#include "documents/quantitation/QuaSettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

using namespace halvex;

namespace {

class FrmQuaWindow : public QuaTest {
protected:
    QString setting(const char *key) const
    {
        return Settings(dir.filePath("config.ini")).ReadSetting(QStringLiteral("Quantitative Measurement"), QLatin1String(key));
    }
    // Two standards measured at 0.1 and 0.3 Abs, no concentrations yet.
    void measuredStandards(FrmQua &q)
    {
        q.StdCount = 2;
        q.StdAbs[0][0] = 0.1;
        q.StdAbs[0][1] = 0.3;
        q.StdAbsMeasured[0] = q.StdAbsMeasured[1] = true;
        q.FillStandardGrid();
    }
    static void loseFocus(QWidget *w)
    {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(w, &out);
    }
};

TEST_F(FrmQuaWindow, NewDocumentTakesTheSettingsMethodAndShowsEmptyGrids)
{
    FrmQua &q = open();
    EXPECT_EQ(setting("WaveLength 1"), "546");
    EXPECT_EQ(q.QUA_SampleNO, 2);
    EXPECT_EQ(q.CheckFileType(), 1);
    EXPECT_EQ(q.GetWaveLength(3), 0.0);
    q.SetWaveLength(600, 3);
    EXPECT_EQ(q.MethodWaveLength, (std::array<double, 3>{546, 546, 546}));
    q.SetupRecordGrid(); // the load lays the grid out before the method is read
    EXPECT_EQ(headers(q.recordGrid()), QStringList({"No.", "Name", "Abs[546.0nm]", "mg/ml", "Note."}));
    EXPECT_EQ(q.recordGrid().rows(), 2);
    EXPECT_EQ(row(q.recordGrid(), 1), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(headers(q.standardGrid()), QStringList({"No.", "Name", "Absorbance(Abs)", "Conc.", "Note"}));
    EXPECT_EQ(q.standardGrid().rows(), 3);
    EXPECT_EQ(q.standardGrid().text(2, 0), "2");
}

// The record list takes more than half a window too narrow for its columns at half, and its
// columns then show without a scroll bar; a wide window keeps the halves.
TEST_F(FrmQuaWindow, RecordListWidensUntilItsColumnsShow)
{
    FrmQua &q = open();
    q.QUA_WaveLength_No = 1;
    const struct {
        int width;
        bool halves;
    } cases[] = {{900, false}, {1800, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        q.resize(c.width, 600);
        q.SetupRecordGrid();
        QCoreApplication::processEvents(); // the columns fit their texts
        DataGrid &grid = q.recordGrid();
        EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
        if (c.halves)
            EXPECT_EQ(grid.width(), c.width / 2);
        else
            EXPECT_GT(grid.width(), c.width / 2);
        EXPECT_GE(c.width - grid.width(), c.width / 3); // the picture keeps a third
    }
}

// In a window too small for lists and a curve, the record list and then the standards give way
// (down to none) so that the picture keeps the room its plot needs.
TEST_F(FrmQuaWindow, ListsGiveWayToThePictureInASmallWindow)
{
    FrmQua &q = open();
    auto *picture = q.findChild<QWidget *>(QStringLiteral("QuaLinePic"));
    ASSERT_NE(picture, nullptr);
    const struct {
        QSize window;
        bool records, standards;
    } cases[] = {{{600, 450}, true, true}, {{320, 160}, true, false}, {{190, 125}, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << " x " << c.window.height());
        q.resize(c.window);
        QCoreApplication::processEvents();
        EXPECT_EQ(q.recordGrid().isVisible(), c.records);
        EXPECT_EQ(q.standardGrid().isVisible(), c.standards);
        EXPECT_GE(picture->width(), std::min(c.window.width(), 200));
        EXPECT_GE(picture->height(), std::min(c.window.height(), 127));
        EXPECT_EQ(picture->width() + (c.records ? q.recordGrid().width() : 0), c.window.width());
    }
}

TEST_F(FrmQuaWindow, TwoWavelengthAndCoefficientGrids)
{
    FrmQua &q = open();
    q.QUA_WaveLength_No = 2;
    q.MethodWaveLength[1] = 620;
    q.recordUnderMeasurement() = {QStringLiteral("s1"), {0.5, 0.25, 0.25}, 12.5, QStringLiteral("n")};
    q.QUA_RecordNo = 1;
    q.SetupRecordGrid();
    q.FillRecordGrid();
    q.SetupStandardGrid();
    const QString combined = QStringLiteral("\u0394Abs[(1.0000)x546.0nm + (-1.0000)x620.0nm]");
    EXPECT_EQ(headers(q.recordGrid()),
              QStringList({"No.", "Name", "Abs[546.0nm]", "Abs[620.0nm]", combined, "mg/ml", "Note."}));
    EXPECT_EQ(row(q.recordGrid(), 1), QStringList({"1", "s1", "0.500", "0.250", "0.250", " 12.500", "n"}));
    EXPECT_EQ(headers(q.standardGrid()),
              QStringList({"No.", "Name", "Abs[546.0nm]", "Abs[620.0nm]", combined, "Conc.", "Note"}));

    q.QUA_Curve_Item = 2;
    q.SetupStandardGrid();
    EXPECT_EQ(headers(q.standardGrid()), QStringList({"", "", "", "", "", "", ""}));
    EXPECT_EQ(row(q.standardGrid(), 1), QStringList({"", "Coefficient Mode", "", "", "", "", ""}));
}

TEST_F(FrmQuaWindow, ConcentrationEntryFitsAndLettersAreRefused)
{
    FrmQua &q = open();
    measuredStandards(q);
    Q_EMIT q.standardGrid().cellEdited(1, 3, QStringLiteral("1"));
    EXPECT_TRUE(q.DataModified);
    EXPECT_FALSE(q.QUA_Sample_Enabled); // the second standard has no concentration yet
    q.DataModified = false;
    Q_EMIT q.standardGrid().cellEdited(2, 3, QStringLiteral("abc"));
    EXPECT_EQ(q.standardGrid().text(2, 3), "");
    EXPECT_FALSE(q.StdConcEntered[1]);
    EXPECT_FALSE(q.DataModified);
    Q_EMIT q.standardGrid().cellEdited(2, 3, QStringLiteral("3"));
    EXPECT_TRUE(q.QUA_Sample_Enabled); // method 0 through (0.1, 1) and (0.3, 3)
    EXPECT_DOUBLE_EQ(q.QUA_Sample_K1, 10.0);
    EXPECT_EQ(q.QUA_Sample_R, 1.0);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // A text that does not read shows again at once the value the curve, file and exports use
    // ("3,05" where the decimal separator is ".").
    for (const char *typed : {"x", "3,05"}) {
        SCOPED_TRACE(typed);
        Q_EMIT q.standardGrid().cellEdited(2, 3, QLatin1String(typed));
        EXPECT_EQ(q.standardGrid().text(2, 3), "3.0000");
        EXPECT_EQ(q.StdConc[1], 3.0);
    }
    q.FillStandardGrid();
    EXPECT_EQ(q.standardGrid().text(2, 3), "3.0000"); // the stored value again
    Q_EMIT q.standardGrid().cellEdited(1, 4, QStringLiteral("blank"));
    EXPECT_EQ(q.StdNote[0], "blank");
}

TEST_F(FrmQuaWindow, RejectedFitShowsTheCurveError)
{
    FrmQua &q = open();
    q.QUA_FittingLine = 1;
    measuredStandards(q);
    q.StdAbs[0][1] = 0.1; // equal absorbances
    Q_EMIT q.standardGrid().cellEdited(1, 3, QStringLiteral("1"));
    Q_EMIT q.standardGrid().cellEdited(2, 3, QStringLiteral("2"));
    EXPECT_FALSE(q.QUA_Sample_Enabled);
    EXPECT_EQ(messagesTitled("Quantitation 1"), QStringList{"Curve Create Error!"});
}

// What the window's picture shows, read from its pixels: the equation (the one thing drawn in
// the highlight colour), the standards (red crosses) and the curve (red anywhere else in the
// plot's frame, whose bottom a flat curve at 0 covers).
struct PictureShows {
    bool equation = false;
    int standards = 0;
    bool curve = false;
    bool operator==(const PictureShows &o) const
    {
        return equation == o.equation && standards == o.standards && curve == o.curve;
    }
};

void PrintTo(const PictureShows &s, std::ostream *os)
{
    *os << "equation " << s.equation << ", standards " << s.standards << ", curve " << s.curve;
}

PictureShows Shows(FrmQua &q)
{
    const QImage picture = q.picture();
    const double scale = picture.devicePixelRatio() / 15; // image pixels per twip
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const double w = image.width() / scale, h = image.height() / scale;
    std::vector<QPointF> crosses;
    for (int j = 0; j < q.standardsInUse(); ++j) {
        const double x = (q.curveAbs(j) - q.AxisAbsMin) * (w - 1500) / (q.AxisAbsMax - q.AxisAbsMin) + 1200;
        const double y = (q.AxisConcMax - q.StdConc[size_t(j)]) * (h - 1300) / (q.AxisConcMax - q.AxisConcMin) + 300;
        crosses.push_back(QPointF(x, y) * scale);
    }
    const QRectF plot = QRectF(QPointF(1200, 300) * scale, QPointF(w - 300, h - 1000) * scale).adjusted(-2, -2, 2, 2);
    const QRgb red = qRgb(255, 0, 0), highlight = q.palette().color(QPalette::Highlight).rgb();
    std::vector<bool> crossSeen(crosses.size());
    PictureShows shows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            shows.equation = shows.equation || c == highlight;
            if (c != red || !plot.contains(x, y))
                continue;
            bool atCross = false;
            for (size_t k = 0; k < crosses.size(); ++k)
                if (std::abs(x - crosses[k].x()) <= 6 && std::abs(y - crosses[k].y()) <= 6)
                    atCross = crossSeen[k] = true;
            shows.curve = shows.curve || !atCross;
        }
    shows.standards = int(std::count(crossSeen.begin(), crossSeen.end(), true));
    return shows;
}

// The report draws the window's picture afresh: its texts and red lines (two per standard, one
// per twip of plot width for the curve).
struct ReportedPicture {
    QStringList texts;
    qsizetype redLines = 0;
};

ReportedPicture ReportPicture(FrmQua &q)
{
    RecordingPageSurface page;
    q.PrintReportOn(page, "Halvex");
    test::PaintRecorder picture;
    if (page.pictures.size() == 1) {
        QPainter p(&picture);
        p.drawPicture(0, 0, page.pictures[0]);
    }
    return {picture.textsOnly(), picture.linesIn(QColor(255, 0, 0)).size()};
}

// A fit the standards give no curve by shows them alone: no line, no equation, no r, while the
// curve error stands, after a refused Start and in the file reopened. An accepted fit draws all.
TEST_F(FrmQuaWindow, RejectedFitShowsTheStandardsAlone)
{
    const struct {
        const char *name;
        std::vector<double> abs;
        std::vector<const char *> conc;
        const char *thenStandard2; // typed as standard 2's concentration after the others
        bool accepted;
    } cases[] = {
        {"1, 3, 1, 3", {0.1, 0.2, 0.32, 0.4}, {"1", "3", "1", "3"}, nullptr, false},
        {"a line, then 40 for standard 2", {0.1, 0.2, 0.3, 0.4}, {"1", "2", "2.9", "4.1"}, "40", false},
        {"a line", {0.1, 0.2, 0.3, 0.4}, {"1", "2", "2.9", "4.1"}, nullptr, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FrmQua &q = open();
        // No standards in use yet: nothing to show, and the axes the window starts with.
        EXPECT_EQ(Shows(q), PictureShows{});
        EXPECT_EQ(std::make_pair(q.AxisAbsMax, q.AxisConcMax), std::make_pair(3.0, 10.0));
        q.QUA_Curve_Item = 1;
        q.QUA_FittingLine = 1;
        q.QUA_SampleNO = q.StdCount = 4;
        for (size_t j = 0; j < 4; ++j) {
            q.StdAbs[0][j] = c.abs[j];
            q.StdAbsMeasured[j] = true;
        }
        q.SetupStandardGrid();
        dialogs->shown.clear();
        std::optional<PictureShows> whileSaid;
        dialogs->onInformation = [&] { whileSaid = Shows(q); };
        for (int j = 0; j < 4; ++j)
            Q_EMIT q.standardGrid().cellEdited(j + 1, 3, QLatin1String(c.conc[size_t(j)]));
        if (c.thenStandard2) {
            ASSERT_TRUE(q.QUA_Sample_Enabled);
            Q_EMIT q.standardGrid().cellEdited(2, 3, QLatin1String(c.thenStandard2));
        }
        dialogs->onInformation = nullptr;
        ASSERT_EQ(q.QUA_Sample_Enabled, c.accepted);
        EXPECT_EQ(dialogs->messages(), c.accepted ? QStringList() : QStringList{"Curve Create Error!"});
        const PictureShows expected{c.accepted, 4, c.accepted};
        EXPECT_EQ(Shows(q), expected);
        const ReportedPicture report = ReportPicture(q);
        EXPECT_EQ(report.texts.count(QStringLiteral("Conc.=")), c.accepted ? 1 : 0);
        EXPECT_EQ(report.texts.filter(QStringLiteral("r = ")).size(), c.accepted ? 1 : 0);
        if (c.accepted)
            continue;
        EXPECT_EQ(report.redLines, 8);
        EXPECT_EQ(whileSaid, expected);

        main->ConnectFlag = true;
        q.Blanks[0].waveLength = q.MethodWaveLength[0];
        dialogs->shown.clear();
        q.mmuStartTest();
        main->ConnectFlag = false;
        EXPECT_EQ(dialogs->messages(), QStringList{"Curve Create Error!"});
        EXPECT_EQ(Shows(q), expected);

        dialogs->paths = {dir.filePath(QLatin1String(c.thenStandard2 ? "edited" : "rejected"))};
        q.mmuSaveAsFile();
        const QString path = q.OpenFileName();
        ASSERT_FALSE(path.isEmpty());
        FrmQua &reopened = open();
        ASSERT_TRUE(reopened.mmuOpenFile(path));
        EXPECT_EQ(Shows(reopened), expected);
    }
}

TEST_F(FrmQuaWindow, ConcentrationCellsAreLockedOnceSamplesExist)
{
    FrmQua &q = open();
    q.QuaConfigGrid_DblClick(1, 3);
    EXPECT_TRUE(q.standardGrid().editing());
    FrmQua &measured = open();
    measured.QUA_RecordNo = 1;
    measured.QuaConfigGrid_DblClick(2, 3);
    EXPECT_FALSE(measured.standardGrid().editing());
    measured.QuaConfigGrid_DblClick(2, 1); // names stay editable
    EXPECT_TRUE(measured.standardGrid().editing());
}

TEST_F(FrmQuaWindow, DeleteAsksAndMovesTheLaterRecordsUp)
{
    FrmQua &q = open();
    q.mmuDeleteReport();
    EXPECT_EQ(dialogs->messages(), QStringList{"Remove Record Error!"});
    for (const char *name : {"a", "b", "c"}) {
        q.recordUnderMeasurement().Name = QLatin1String(name);
        ++q.QUA_RecordNo;
    }
    q.FillRecordGrid();
    q.recordGrid().setCurrentCell(2, 1);
    q.mmuDeleteReport(); // answered No
    EXPECT_EQ(q.QUA_RecordNo, 3);
    dialogs->answers = {CommonDialog::Answer::Yes};
    q.mmuDeleteReport();
    EXPECT_EQ(questions(), QStringList(2, "Are you sure to remove Record <2>from this file?"));
    EXPECT_EQ(q.QUA_RecordNo, 2);
    EXPECT_TRUE(q.DataModified);
    EXPECT_EQ(row(q.recordGrid(), 2), QStringList({"2", "c", "0.000", "0.0000", ""}));
    EXPECT_EQ(q.recordGrid().rows(), 3);
    EXPECT_EQ(q.recordGrid().currentRow(), 2); // the current cell stays
    EXPECT_EQ(q.recordGrid().currentCol(), 1);
    q.recordGrid().setCurrentCell(2, 3);
    dialogs->answers = {CommonDialog::Answer::Yes};
    q.mmuDeleteReport(); // the last record: the current cell moves up to the new last row
    EXPECT_EQ(row(q.recordGrid(), 1), QStringList({"1", "a", "0.000", "0.0000", ""}));
    EXPECT_EQ(q.recordGrid().currentRow(), 1);
    EXPECT_EQ(q.recordGrid().currentCol(), 3);
}

TEST_F(FrmQuaWindow, CloseAsksOnlyWithChangesAndKeepsUnsavedWork)
{
    FrmQua &q = open();
    EXPECT_TRUE(q.close());
    EXPECT_TRUE(questions().isEmpty());
    FrmQua &changed = open();
    changed.DataModified = true;
    dialogs->answers = {CommonDialog::Answer::Cancel, CommonDialog::Answer::Yes, CommonDialog::Answer::No};
    EXPECT_FALSE(changed.close()); // Cancel
    EXPECT_FALSE(changed.close()); // Yes, but nothing was saved
    EXPECT_TRUE(changed.close());  // No
    EXPECT_EQ(questions(), QStringList(3, "Are you sure to save the Record?"));
}

TEST_F(FrmQuaWindow, DialogCorrectsFieldsWhenTheyLoseTheFocus)
{
    FrmQua &q = open();
    FrmQuaConfig dialog(*main, q);
    auto *wl = child<QLineEdit>(dialog, "WavelengthText0");
    const std::pair<const char *, const char *> wavelengths[] = {
        {"1200", "1100.0"}, {"150", "190.0"}, {"546.24", "546.2"}, {"", "1100.0"}, {"word", "1100.0"}};
    for (const auto &[typed, shown] : wavelengths) {
        wl->setText(QLatin1String(typed));
        loseFocus(wl);
        EXPECT_EQ(wl->text(), QLatin1String(shown)) << typed;
    }
    auto *k = child<QLineEdit>(dialog, "ParaText1");
    const std::pair<const char *, const char *> coefficients[] = {
        {"100000", "99999.9"}, {"-100000", "-99999.9"}, {"12.5", " 12.500"}, {"0", "0.0000"}, {"word", "99999.9"}};
    for (const auto &[typed, shown] : coefficients) {
        k->setText(QLatin1String(typed));
        loseFocus(k);
        EXPECT_EQ(k->text(), QLatin1String(shown)) << typed;
    }
}

TEST_F(FrmQuaWindow, DialogEnablesTheFieldsOfItsChoices)
{
    FrmQua &q = open();
    FrmQuaConfig dialog(*main, q);
    auto enabled = [&] {
        QString out;
        for (int i = 0; i < 4; ++i)
            out += child<QLineEdit>(dialog, qPrintable(QStringLiteral("ParaText%1").arg(i)))->isEnabled() ? '1' : '0';
        return out;
    };
    child<QComboBox>(dialog, "FormularCombo")->setCurrentIndex(3);
    EXPECT_EQ(enabled(), "0000");
    child<QRadioButton>(dialog, "ParameterOption")->setChecked(true);
    EXPECT_EQ(enabled(), "1111");
    child<QComboBox>(dialog, "FormularCombo")->setCurrentIndex(0);
    EXPECT_EQ(enabled(), "0100");
    EXPECT_FALSE(child<QLineEdit>(dialog, "WavelengthText1")->isEnabled());
    child<QComboBox>(dialog, "WaveLengthNoCombo")->setCurrentIndex(1);
    EXPECT_TRUE(child<QLineEdit>(dialog, "WavelengthText1")->isEnabled());
}

TEST_F(FrmQuaWindow, DialogOkAppliesAndStoresTheMethod)
{
    FrmQua &q = open();
    FrmQuaConfig dialog(*main, q);
    child<QComboBox>(dialog, "SampleNoCombo")->setCurrentIndex(4);
    child<QComboBox>(dialog, "ConcUnitCombo")->setEditText(QStringLiteral("mmol"));
    child<QLineEdit>(dialog, "WavelengthText1")->setText(QStringLiteral("600")); // disabled, applied all the same
    dialog.OKCmd_Click();
    EXPECT_EQ(q.QUA_SampleNO, 5);
    EXPECT_EQ(q.QUA_ConcUnit, "mmol");
    EXPECT_EQ(q.MethodWaveLength[1], 600.0);
    EXPECT_EQ(setting("Sample Number"), "5");
    EXPECT_EQ(setting("Conc Unit"), "mmol");
    EXPECT_EQ(setting("Custom Conc Unit"), "mmol");
    EXPECT_EQ(setting("WaveLength 2"), "600");
    EXPECT_EQ(setting("WaveLength Para 3"), "-1");
    FrmQuaConfig again(*main, q);
    EXPECT_EQ(child<QComboBox>(again, "ConcUnitCombo")->itemText(10), "mmol");
}

// Values from config.ini with more decimals than the boxes show, in enabled and disabled boxes,
// stay as they are when the dialog is opened and OK pressed with no change.
TEST_F(FrmQuaWindow, DialogOkWithNoChangeKeepsEveryExactValue)
{
    for (const char *locale : {"en_US", "ar_EG", "de_DE"}) {
        SCOPED_TRACE(locale);
        const ScopedLocale scoped{QLocale(QLatin1String(locale))};
        Settings &s = main->settings();
        s.write(QuaSettingKeys::CurveItem, 2); // coefficients: K1 is enabled
        s.write(QuaSettingKeys::CurveK1, 0.0123456);
        s.write(QuaSettingKeys::CurveK3, 2.34567); // disabled with a straight line
        s.write(QuaSettingKeys::WaveLength1, 546.25);
        s.write(QuaSettingKeys::WaveLengthPara1, 1.23456);
        FrmQua &q = open();
        FrmQuaConfig dialog(*main, q);
        EXPECT_EQ(child<QLineEdit>(dialog, "ParaText1")->text(), FormatAutoPrecision(0.0123456));
        LeaveEveryBox(dialog);
        dialog.OKCmd_Click();
        EXPECT_EQ(q.QUA_Curve_K1, 0.0123456);
        EXPECT_EQ(q.QUA_Curve_K3, 2.34567);
        EXPECT_EQ(q.MethodWaveLength[0], 546.25);
        EXPECT_EQ(q.QUA_WavelengthPara1, 1.23456);
        const std::pair<const char *, const char *> stored[] = {
            {"Curve K1", "0.0123456"}, {"Curve K3", "2.34567"}, {"WaveLength 1", "546.25"}, {"WaveLength Para 1", "1.23456"}};
        for (const auto &[key, text] : stored)
            EXPECT_EQ(setting(key), QLatin1String(text)) << key;
    }
}

TEST_F(FrmQuaWindow, DialogOkWithRecordsOffersANewDocumentInstead)
{
    FrmQua &q = open();
    q.QUA_RecordNo = 1;
    FrmQuaConfig dialog(*main, q);
    child<QComboBox>(dialog, "SampleNoCombo")->setCurrentIndex(7);
    dialog.OKCmd_Click(); // answered No
    EXPECT_EQ(questions(), QStringList{"The current have records,are you sure create new file?"});
    EXPECT_EQ(dialogs->shown.last().title, "Quantitation Option");
    EXPECT_EQ(q.QUA_SampleNO, 2);
    EXPECT_EQ(setting("Sample Number"), "2");
}

TEST_F(FrmQuaWindow, CancelledMethodDialogStillRebuilds)
{
    FrmQua &q = open();
    q.QUA_SampleNO = 4;
    q.Blanks[0].waveLength = q.MethodWaveLength[0]; // as a blank at the method wavelength leaves it
    WhenModal([](QWidget &) { return true; }, [](QWidget &w) { w.close(); });
    q.ShowConfigWindow();
    EXPECT_EQ(q.StdCount, 4);
    EXPECT_EQ(q.standardGrid().rows(), 5);
    EXPECT_TRUE(q.blankServesMethod()); // same wavelengths
}

// A second wavelength asks for a blank of its own; the first wavelength's stays.
TEST_F(FrmQuaWindow, ASecondWavelengthNeedsItsOwnBlank)
{
    FrmQua &q = open();
    q.MethodWaveLength = {546, 620, 0};
    q.Blanks[0].waveLength = 546;
    const Blank first = q.Blanks[0];
    WhenModal([](QWidget &) { return true; }, [](QWidget &w) {
        child<QComboBox>(w, "WaveLengthNoCombo")->setCurrentIndex(1);
        child<QPushButton>(w, "OKCmd")->click();
    });
    q.ShowConfigWindow();
    EXPECT_EQ(q.QUA_WaveLength_No, 2);
    EXPECT_FALSE(q.blankServesMethod());
    EXPECT_EQ(q.Blanks[0], first);
    EXPECT_EQ(q.recordGrid().cols(), 7);
}


// A fitted curve belongs to its method and wavelengths. A new fitting method fits the standards
// again, as an edit of a standard does, and says so where complete standards give no curve by it
// (only while the standards' curve is the one in use); standards not yet complete leave no curve,
// silently; new wavelengths leave no valid curve, as the standards were read at the old ones.
// Without a valid curve, Start Test refuses.
TEST_F(FrmQuaWindow, AChangedMethodFitsTheStandardsAgain)
{
    const auto method = [](int m) {
        return [m](QWidget &w) { child<QComboBox>(w, "FormularCombo")->setCurrentIndex(m); };
    };
    const struct {
        const char *name;
        int fittedBy, standards;
        bool coefficientMode;
        std::function<void(QWidget &)> edit;
        bool valid;
        CurveCoefficients k; // expected when valid
        bool said;
    } cases[] = {
        {"unchanged", 0, 5, false, [](QWidget &) {}, true, {0, 7 / 0.55, 0, 0}, false},
        {"first order through zero to first order", 0, 5, false, method(1), true, {1, 10, 0, 0}, false},
        {"second order to third order", 2, 5, false, method(3), true, {1, 10, 0, 0}, false},
        {"one standard to first order", 0, 1, false, method(1), false, {}, true},
        {"one standard to first order, coefficient mode", 0, 1, true, method(1), false, {}, false},
        {"a sixth standard not yet read",
         0,
         5,
         false,
         [](QWidget &w) {
             child<QComboBox>(w, "SampleNoCombo")->setCurrentIndex(5);
             child<QComboBox>(w, "FormularCombo")->setCurrentIndex(1);
         },
         false,
         {},
         false},
        {"wavelength count", 0, 5, false, [](QWidget &w) { child<QComboBox>(w, "WaveLengthNoCombo")->setCurrentIndex(1); },
         false, {}, false},
        {"wavelength", 0, 5, false, [](QWidget &w) { child<QLineEdit>(w, "WavelengthText0")->setText("600"); }, false,
         {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FrmQua &q = open();
        // Standards on the line c = 1 + 10·A, at one wavelength (the cases before stored theirs).
        q.QUA_WaveLength_No = 1;
        q.QUA_Curve_Item = 1;
        q.QUA_FittingLine = c.fittedBy;
        q.QUA_SampleNO = q.StdCount = int16_t(c.standards);
        for (size_t j = 0; j < size_t(c.standards); ++j) {
            q.StdAbs[0][j] = 0.1 * double(j + 1);
            q.StdConc[j] = 1 + 10 * q.StdAbs[0][j];
            q.StdAbsMeasured[j] = q.StdConcEntered[j] = true;
        }
        q.CreateCurve();
        ASSERT_TRUE(q.QUA_Sample_Enabled);
        q.QUA_Curve_Item = c.coefficientMode ? 2 : 1;
        dialogs->shown.clear();
        WhenModal([](QWidget &) { return true; }, [&c](QWidget &w) {
            c.edit(w);
            child<QPushButton>(w, "OKCmd")->click();
        });
        q.ShowConfigWindow();
        EXPECT_EQ(q.QUA_Sample_Enabled, c.valid);
        EXPECT_EQ(dialogs->messages(), c.said ? QStringList{"Curve Create Error!"} : QStringList());
        const CurveCoefficients expected = c.valid ? c.k : CurveCoefficients{};
        EXPECT_NEAR(q.QUA_Sample_K0, expected.K0, 1e-9);
        EXPECT_NEAR(q.QUA_Sample_K1, expected.K1, 1e-9);
        EXPECT_NEAR(q.QUA_Sample_K2, expected.K2, 1e-9);
        EXPECT_EQ(q.QUA_Sample_K3, 0.0);

        main->ConnectFlag = true; // every refusal comes before the instrument is asked
        q.Blanks[0].waveLength = q.MethodWaveLength[0];
        q.Blanks[1].waveLength = q.MethodWaveLength[1];
        q.QUA_Curve_Item = 1;
        dialogs->shown.clear();
        if (!c.valid) {
            q.mmuStartTest();
            EXPECT_EQ(dialogs->messages(), QStringList{"Curve Create Error!"});
        }
        main->ConnectFlag = false;
    }
}

// Switched from a valid fitted curve to entered coefficients, the picture (the window's, drawn
// afresh by the report), the report's coefficients and the exports show the entered equation:
// the one the concentrations come from.
TEST_F(FrmQuaWindow, EnteredCoefficientsAreTheEquationShown)
{
    FrmQua &q = open();
    q.QUA_Curve_Item = 1;
    q.QUA_FittingLine = 2;
    q.QUA_Sample_K0 = 0.043;
    q.QUA_Sample_K1 = 7.999;
    q.QUA_Sample_K2 = 5.831;
    q.QUA_Sample_Enabled = true;
    WhenModal([](QWidget &) { return true; }, [](QWidget &w) {
        child<QRadioButton>(w, "ParameterOption")->setChecked(true);
        const char *entered[] = {"2", "10", "0.1"};
        for (int k = 0; k < 3; ++k)
            child<QLineEdit>(w, qPrintable(QStringLiteral("ParaText%1").arg(k)))->setText(QLatin1String(entered[k]));
        child<QPushButton>(w, "OKCmd")->click();
    });
    q.ShowConfigWindow();
    ASSERT_EQ(q.QUA_Curve_Item, 2);
    EXPECT_DOUBLE_EQ(q.ConcFromAbs(1.0), 12.1);

    RecordingPageSurface page;
    q.PrintReportOn(page, "Halvex");
    ASSERT_EQ(page.pictures.size(), 1u);
    test::PaintRecorder picture;
    {
        QPainter p(&picture);
        p.drawPicture(0, 0, page.pictures[0]);
    }
    const QStringList drawn = picture.textsOnly();
    for (const char *piece : {"(0.100)", "(10.000)", "(2.000)"})
        EXPECT_TRUE(drawn.contains(QLatin1String(piece))) << piece;
    EXPECT_FALSE(drawn.contains("(5.831)"));
    EXPECT_NE(page.find("Coefficients K2=0.100 K1=10.000 K0=2.000"), nullptr);
    EXPECT_EQ(QuaExportHeadLines(q, q.windowTitle(), QDateTime(), {}).value(3), "Conc.=0.100xAbs^2+10.000xAbs+2.000");
}

} // namespace
