#include "FailedMoves.h"
#include "WaitLimits.h"
#include "QuaTestFixture.h"

#include "RecordingPageSurface.h"
#include "app/NumberText.h"
#include "documents/common/KnownWavelength.h"
#include "documents/quantitation/FrmQuaConfig.h"
#include "documents/quantitation/QuaExportText.h"
#include "documents/quantitation/QuaSettings.h"
#include "service/FrmSelectSampler.h"
#include "service/ServiceDialogs.h"
#include "shell/CommandBars.h"
#include "shell/MainStatusBar.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

using namespace halvex;

namespace {

class QuaMeasure : public QuaTest {
protected:
    // A connected document with a one- or two-wavelength method (546 and 620 nm).
    FrmQua &connected(const QStringList &options, int wavelengths)
    {
        connectTo(options);
        return withMethod(wavelengths);
    }
    FrmQua &withMethod(int wavelengths)
    {
        FrmQua &q = open();
        q.QUA_WaveLength_No = wavelengths;
        q.MethodWaveLength[1] = 620;
        q.SetupRecordGrid();
        q.SetupStandardGrid();
        return q;
    }
    void blank(FrmQua &q)
    {
        q.mmuOperationRezero();
        ASSERT_TRUE(q.blankServesMethod());
        sim.clearLog();
        dialogs->shown.clear();
    }
    // Standard `row` read with the sample at `abs` in the beam.
    void readStandard(FrmQua &q, int row, double abs)
    {
        ASSERT_TRUE(sim.setControl({QStringLiteral("sample-abs %1").arg(abs)}));
        q.MeasureStandard(2, row);
    }
    // A blank with nothing in the beam.
    void blankEmpty(FrmQua &q)
    {
        ASSERT_TRUE(sim.setControl({"sample-abs 0"}));
        blank(q);
    }
    // A method fitted to its first `standards` standards (1, 2 and 3 mg/ml entered for the first
    // three entries), blanked with nothing in the beam.
    FrmQua &standardsMethod(int wavelengths, int fittingLine, int standards, double factor1, double factor2)
    {
        FrmQua &q = withMethod(wavelengths);
        q.QUA_Curve_Item = 1;
        q.QUA_FittingLine = fittingLine;
        q.QUA_WavelengthPara1 = factor1;
        q.QUA_WavelengthPara2 = factor2;
        q.QUA_SampleNO = q.StdCount = int16_t(standards);
        for (size_t j = 0; j < 3; ++j) {
            q.StdConc[j] = double(j + 1);
            q.StdConcEntered[j] = true;
        }
        q.SetupStandardGrid();
        blankEmpty(q);
        return q;
    }
    // The method dialog shown, changed by `edit` and closed with OK.
    void changeMethod(FrmQua &q, const std::function<void(QWidget &)> &edit)
    {
        WhenModal([](QWidget &) { return true; }, [&edit](QWidget &w) {
            edit(w);
            child<QPushButton>(w, "OKCmd")->click();
        });
        q.ShowConfigWindow();
    }
    // The curve from entered coefficients: concentration = 10 × A.
    static void enteredCurve(FrmQua &q)
    {
        q.QUA_Curve_Item = 2;
        q.QUA_FittingLine = 0;
        q.QUA_Curve_K1 = 10;
    }
    void enableOnly(std::initializer_list<int> positions)
    {
        auto &enabled = main->instrumentState().SamplerPositionEnabled;
        enabled.fill(false);
        for (int p : positions)
            enabled[size_t(p - 1)] = true;
    }
    // The blank's commands; the live readout then computes with the last wavelength's blank.
    void checkBlank(bool sampler, int wavelengths, const QStringList &sent)
    {
        FrmQua &q = connected(sampler ? QStringList() : QStringList{"--no-sampler"}, wavelengths);
        q.mmuOperationRezero();
        EXPECT_EQ(sentWithoutReadings(), sent);
        EXPECT_TRUE(q.blankServesMethod());
        const size_t last = size_t(wavelengths - 1);
        EXPECT_GT(q.Blanks[last].referenceEnergy, 0);
        EXPECT_EQ(main->instrumentState().FrmMainBlank, q.Blanks[last]);
        EXPECT_EQ(main->instrumentState().FrmMainWaveLength, q.MethodWaveLength[last]);
        EXPECT_TRUE(main->sampleTimerActive());
        EXPECT_FALSE(q.DataModified);
    }
};

TEST_F(QuaMeasure, BlankAtOneWavelength)
{
    checkBlank(false, 1, {"getwl", "swl  546", "rezero"});
}

TEST_F(QuaMeasure, BlankAtTwoWavelengths)
{
    checkBlank(false, 2, {"getwl", "swl  546", "rezero", "swl  620", "rezero"});
}

TEST_F(QuaMeasure, BlankWithTheSamplerAtItsZeroPosition)
{
    checkBlank(true, 2, {"getwl", "setsampler 1", "swl  546", "rezero", "swl  620", "rezero"});
}

TEST_F(QuaMeasure, FailedSamplerMoveKeepsTheEarlierBlank)
{
    FrmQua &q = connected({}, 1);
    blank(q);
    const auto earlier = q.Blanks;
    ASSERT_TRUE(sim.setControl({"fault setsampler:wrong-echo"}));
    q.mmuOperationRezero();
    EXPECT_TRUE(q.blankServesMethod());
    EXPECT_EQ(q.Blanks, earlier);
    EXPECT_EQ(messagesTitled("Quantitation 1"), QStringList{"Setup Sampler Error."});
    EXPECT_TRUE(main->sampleTimerActive());
}

// A blank whose "rezero" fails or answers an energy or gain the instrument cannot give is no
// blank, and says so: the document keeps the blank it had, with its gain, or none.
TEST_F(QuaMeasure, FailedRezeroKeepsTheEarlierBlankAndSaysSo)
{
    const struct {
        const char *fault;
        bool blankedBefore;
    } rows[] = {
        {"fault rezero:wrong-echo", false},
        {"fault rezero:reply=-30000|3", true},
        {"fault rezero:reply=70000|3", true},
        {"fault rezero:reply=30000|99", true}, // a gain the instrument does not have
    };
    connectTo({"--no-sampler"});
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fault);
        ASSERT_TRUE(sim.setControl({}));
        FrmQua &q = withMethod(1);
        if (row.blankedBefore)
            blank(q);
        const auto earlier = q.Blanks;
        dialogs->shown.clear();
        ASSERT_TRUE(sim.setControl({row.fault}));
        q.mmuOperationRezero();
        EXPECT_EQ(q.blankServesMethod(), row.blankedBefore);
        EXPECT_EQ(q.Blanks, earlier);
        EXPECT_EQ(messagesTitled("Quantitation 1"), QStringList{"Communication error.Please check instrument link cable."});
        EXPECT_TRUE(main->sampleTimerActive());
    }
}

// A failed exchange of the blank or of a sample says the communication error once, and leaves
// the wavelength box and the status panel, not at "Moving...", but where the instrument stands:
// a move that fails while the instrument moves all the same is read back.
TEST_F(QuaMeasure, AFailedExchangeIsSaidOnceAndTheBarsShowWhereTheInstrumentIs)
{
    struct Row {
        std::string what;
        bool sample; // else the blank
        QString fault;
        int longestWaitMs;
        double shown; // also the shared wavelength
    };
    std::vector<Row> rows;
    for (bool sample : {false, true}) {
        for (const test::FailedMove &move : test::kFailedMoves)
            rows.push_back({std::string(sample ? "sample " : "blank ") + move.fault, sample, move.fault,
                            move.longestWaitMs, 595.0});
    }
    rows.push_back({"sample gain", true, "fault sa:wrong-echo", INT_MAX, 595.0});
    rows.push_back({"sample wavelength probe", true, "fault getwl:wrong-echo", INT_MAX, 546.0});
    FrmQua &q = connected({"--no-sampler"}, 1);
    enteredCurve(q);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        q.MethodWaveLength[0] = 595;
        blank(q);
        double elsewhere = 546; // moved as the set-wavelength dialog moves, without a blank
        ASSERT_TRUE(MoveToWavelength(*main, elsewhere));
        ASSERT_TRUE(sim.setControl({row.fault}));
        main->sciPort().setLongestReplyWaitMs(row.longestWaitMs);
        if (row.sample)
            q.mmuStartTest();
        else
            q.mmuOperationRezero();
        main->sciPort().setLongestReplyWaitMs(INT_MAX);
        ASSERT_TRUE(sim.setControl({}));
        EXPECT_EQ(messagesTitled("Quantitation 1"), QStringList{"Communication error.Please check instrument link cable."});
        EXPECT_EQ(main->instrumentState().FrmMainWaveLength, row.shown);
        EXPECT_EQ(main->commandBars().editBox(701)->text(), QLatin1Char(' ') + FormatPattern(row.shown, "0.0") + "nm");
        EXPECT_EQ(main->mainStatus()->panelText(4), FormatPattern(row.shown, "0.0") + "nm");
        EXPECT_EQ(q.QUA_RecordNo, 0);
    }
}

TEST_F(QuaMeasure, StandardAtTwoWavelengths)
{
    FrmQua &q = connected({"--no-sampler", "--sample-abs", "0.2"}, 2);
    q.StdCount = 1; // its concentration is still missing: no fit yet
    blank(q);
    ASSERT_TRUE(sim.setControl({"sample-abs 0.5"}));
    q.MeasureStandard(3, 1);
    EXPECT_EQ(sentWithoutReadings(),
              QStringList({"getwl", "swl  546", "sa 6", "ge 30", "swl  620", "sa 6", "ge 30"})); // each at its blank's gain
    EXPECT_NEAR(q.StdAbs[0][0], 0.3, 0.002);
    EXPECT_NEAR(q.StdAbs[1][0], 0.3, 0.002);
    EXPECT_DOUBLE_EQ(q.StdAbs[2][0], q.StdAbs[0][0] - q.StdAbs[1][0]);
    EXPECT_TRUE(q.StdAbsMeasured[0]);
    EXPECT_TRUE(q.DataModified);
    EXPECT_EQ(q.standardGrid().text(1, 2), "0.300");
    EXPECT_EQ(q.standardGrid().text(1, 3), "0.300");
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_TRUE(main->sampleTimerActive());
}

// With a sampler the user picks the position first: the main window shows the registered
// selection once, before the first reading.
TEST_F(QuaMeasure, StandardWithSamplerAsksForThePositionFirst)
{
    FrmQua &q = connected({}, 1);
    blank(q);
    QList<QStringList> sentWhenAsked;
    main->windowFactories().selectSampler = [&](DocumentHost &) {
        sentWhenAsked << sentWithoutReadings();
        return true;
    };
    q.MeasureStandard(2, 1);
    EXPECT_EQ(sentWhenAsked, (QList<QStringList>{{"getwl"}}));
    EXPECT_EQ(sim.commands(), QStringList({"getwl", "swl  546", "sa 5", "ge 10"}));
    EXPECT_TRUE(q.StdAbsMeasured[0]);
}

// The chooser's move fails (a wrong echo: the sampler went to position 6 all the same). The
// failure is said once, the chooser shows no position, and the standard is not read where
// nobody knows what stands in the beam.
TEST_F(QuaMeasure, AStandardIsNotReadAfterTheChoosersMoveFailed)
{
    FrmQua &q = connected({}, 1);
    blank(q);
    main->windowFactories().selectSampler = ShowSelectSampler;
    QString shownAfterTheMove = QStringLiteral("unset");
    WhenModal([](QWidget &w) { return w.inherits("halvex::FrmSelectSampler") && w.isEnabled(); },
              [&](QWidget &w) {
                  auto &chooser = static_cast<FrmSelectSampler &>(w);
                  auto *list = chooser.findChild<QComboBox *>(QStringLiteral("ComboSelectSampler"));
                  list->setCurrentIndex(5);
                  EXPECT_TRUE(sim.setControl({"fault setsampler:wrong-echo"}));
                  chooser.CommandOK_Click();
                  shownAfterTheMove = list->currentText();
                  chooser.CommandCancel_Click();
              });
    q.MeasureStandard(2, 1);
    EXPECT_EQ(shownAfterTheMove, QString());
    EXPECT_EQ(sentWithoutReadings(), QStringList({"getwl", "getsampler", "setsampler 6"}));
    EXPECT_EQ(dialogs->messages(), QStringList{"Communication error.Please check instrument link cable."});
    EXPECT_FALSE(q.StdAbsMeasured[0]);
    EXPECT_EQ(q.standardGrid().text(1, 2), QString());
    EXPECT_FALSE(q.DataModified);
    EXPECT_TRUE(main->sampleTimerActive());
}

// The chooser shown by the reading itself (as when the reading waited for the port) cannot read
// where the sampler stands: said once, no position shown, and Close reads no standard.
TEST_F(QuaMeasure, AStandardIsNotReadWhereTheChooserCouldNotReadTheSampler)
{
    FrmQua &q = connected({}, 1);
    blank(q);
    main->windowFactories().selectSampler = ShowSelectSampler;
    ASSERT_TRUE(sim.setControl({"fault getsampler:reply=Invalid Command."}));
    QString shown = QStringLiteral("unset");
    WhenModal([](QWidget &w) { return w.inherits("halvex::FrmSelectSampler") && w.isEnabled(); },
              [&](QWidget &w) {
                  auto &chooser = static_cast<FrmSelectSampler &>(w);
                  shown = chooser.findChild<QComboBox *>(QStringLiteral("ComboSelectSampler"))->currentText();
                  chooser.CommandCancel_Click();
              });
    q.MeasureStandard(2, 1);
    EXPECT_EQ(shown, QString());
    EXPECT_EQ(sentWithoutReadings(), QStringList({"getwl", "getsampler"}));
    EXPECT_EQ(dialogs->messages(), QStringList{"Communication error.Please check instrument link cable."});
    EXPECT_FALSE(q.StdAbsMeasured[0]);
    EXPECT_TRUE(main->sampleTimerActive());
}

// Released after its blank, the window reads no standard: Return on a standard's absorbance says
// that no instrument is connected, as Set Blank and Start do, and opens no chooser.
TEST_F(QuaMeasure, AStandardAskedForWithoutAnInstrumentSaysSo)
{
    FrmQua &q = connected({}, 1);
    q.QUA_Curve_Item = 1;
    q.QUA_SampleNO = q.StdCount = 2;
    q.SetupStandardGrid();
    blank(q);
    int choosers = 0;
    main->windowFactories().selectSampler = [&choosers](DocumentHost &) {
        ++choosers;
        return true;
    };
    main->CommandBars_Execute(303); // Release
    ASSERT_FALSE(main->connected());
    sim.clearLog();
    DataGrid &grid = q.standardGrid();
    grid.setCurrentCell(1, 2);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs->messages().isEmpty(); }, WaitMs()));
    EXPECT_EQ(messagesTitled("Quantitation 1"), QStringList{"No instrument connected."});
    EXPECT_EQ(choosers, 0);
    EXPECT_TRUE(sim.commands().isEmpty()) << sim.commands().join('|').toStdString();
    EXPECT_FALSE(q.StdAbsMeasured[0]);
}

TEST_F(QuaMeasure, StandardNeedsABlank)
{
    FrmQua &q = connected({"--no-sampler"}, 1);
    q.MeasureStandard(2, 1);
    EXPECT_TRUE(sim.commands().isEmpty());
    EXPECT_EQ(messagesTitled("Quantitation 1"), QStringList{"Please input blank sample and set 0.000ABS/100%T."});
    EXPECT_FALSE(q.StdAbsMeasured[0]);
}

TEST_F(QuaMeasure, OneSampleWithoutSampler)
{
    FrmQua &q = connected({"--no-sampler"}, 1);
    enteredCurve(q);
    q.QUA_WavelengthPara1 = 2;
    blank(q);
    ASSERT_TRUE(sim.setControl({"sample-abs 0.25"}));
    q.mmuStartTest();
    EXPECT_EQ(sim.commands(), QStringList({"getwl", "swl  546", "sa 5", "ge 10"})); // at the blank's gain
    ASSERT_EQ(q.QUA_RecordNo, 1);
    EXPECT_NEAR(q.SampleRecords[0].Abs[0], 0.5, 0.004); // scaled by the factor
    EXPECT_DOUBLE_EQ(q.SampleRecords[0].Conc, 10 * q.SampleRecords[0].Abs[0]);
    EXPECT_EQ(row(q.recordGrid(), 1), QStringList({"1", "", "0.500", FormatAutoPrecision(q.SampleRecords[0].Conc), ""}));
    EXPECT_TRUE(q.DataModified);
    EXPECT_TRUE(main->sampleTimerActive());
}

TEST_F(QuaMeasure, SamplerSeriesOverTheEnabledPositions)
{
    FrmQua &q = connected({}, 1);
    enteredCurve(q);
    blank(q);
    enableOnly({2, 5});
    q.mmuStartTest();
    EXPECT_EQ(sim.commands(),
              QStringList({"getwl", "setsampler 2", "swl  546", "sa 5", "ge 10", "setsampler 5", "swl  546", "sa 5", "ge 10"}));
    ASSERT_EQ(q.QUA_RecordNo, 2);
    EXPECT_EQ(q.SampleRecords[0].Note, "Sampler Position 2");
    EXPECT_EQ(q.SampleRecords[1].Note, "Sampler Position 5");
    EXPECT_NEAR(q.SampleRecords[1].Abs[0], 0.4, 0.002);
    EXPECT_EQ(row(q.recordGrid(), 2).mid(0, 3), QStringList({"2", "", "0.400"}));
    EXPECT_EQ(q.recordGrid().text(2, 4), "Sampler Position 5");
    EXPECT_TRUE(q.DataModified);
}

// Option and Delete Record while a sampler series reads: greyed, and reached anyway (a key, a
// menu shown before) they open, ask and change nothing, then or after the series; both are back
// once it has ended.
TEST_F(QuaMeasure, OptionAndDeleteRecordAreGreyedWhileASeriesReads)
{
    FrmQua &q = connected({}, 1);
    enteredCurve(q);
    blank(q);
    enableOnly({2, 5});
    main->showDocument(doc.release());
    const auto enabled = [this](int command) { return main->commandBars().action(command)->isEnabled(); };
    bool asked = false;
    EventProbe probe([&] {
        if (asked || !q.isBusy())
            return;
        asked = true;
        for (const int command : {316, 313}) {
            EXPECT_FALSE(enabled(command)) << command;
            main->CommandBars_Execute(command);
        }
    });
    main->CommandBars_Execute(304);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->actionInProgress(); }, WaitMs()));
    EXPECT_TRUE(asked);
    EXPECT_EQ(q.QUA_RecordNo, 2);
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(enabled(316));
    EXPECT_TRUE(enabled(313));
}

// Coefficients so large that a concentration overflows: the reading that gets none is said once
// and leaves no record, and the series stops there. The one read before, a concentration of 309
// digits, shows with an exponent; the grid, the text export and the file hold only numbers, and
// the saved file opens again.
TEST_F(QuaMeasure, AConcentrationThatOverflowsIsSaidOnceAndNeverKept)
{
    FrmQua &q = connected({}, 1);
    q.QUA_Curve_Item = 2;
    q.QUA_FittingLine = 1;
    q.QUA_Curve_K0 = q.QUA_Curve_K1 = 1.7e308;
    blank(q);
    enableOnly({1, 3, 5}); // 0.0, 0.2 and 0.4 Abs: 1.7e308, then beyond a double
    q.mmuStartTest();
    EXPECT_EQ(messagesTitled("Quantitation 1"), QStringList{"Curve Create Error!"});
    EXPECT_FALSE(sim.commands().contains(QStringLiteral("setsampler 5")));
    ASSERT_EQ(q.QUA_RecordNo, 1);
    EXPECT_DOUBLE_EQ(q.SampleRecords[0].Conc, 1.7e308);
    EXPECT_TRUE(q.DataModified);
    const QStringList shown = row(q.recordGrid(), 1);
    EXPECT_EQ(shown, QStringList({"1", "", "0.000", "1.7E+308", "Sampler Position 1"}));
    EXPECT_EQ(q.recordGrid().rows(), 2);

    const QRegularExpression notANumber(QStringLiteral("inf|nan"), QRegularExpression::CaseInsensitiveOption);
    dialogs->paths = {dir.filePath("samples"), dir.filePath("samples")};
    q.mmuFileOutputTXT();
    QFile text(dir.filePath("samples.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString exported = QString::fromLatin1(text.readAll());
    EXPECT_TRUE(exported.contains(QStringLiteral("1.7E+308")));
    EXPECT_FALSE(exported.contains(notANumber));
    q.mmuSaveAsFile();
    ASSERT_EQ(q.OpenFileName(), dir.filePath("samples.qua"));
    dialogs->shown.clear();
    FrmQua reopened(*main);
    ASSERT_TRUE(reopened.mmuOpenFile(q.OpenFileName()));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    ASSERT_EQ(reopened.QUA_RecordNo, 1);
    EXPECT_EQ(reopened.SampleRecords[0].Conc, q.SampleRecords[0].Conc);
    EXPECT_EQ(row(reopened.recordGrid(), 1), shown);
}

// A name and a note typed into the empty first row before a sampler series are the first
// record's; the position's note goes only to records given none.
TEST_F(QuaMeasure, ANoteTypedBeforeASamplerSeriesIsKept)
{
    FrmQua &q = connected({}, 1);
    enteredCurve(q);
    blank(q);
    enableOnly({1, 2});
    DataGrid &grid = q.recordGrid();
    Q_EMIT grid.cellEdited(1, 1, QStringLiteral("typed name"));
    Q_EMIT grid.cellEdited(1, 4, QStringLiteral("typed note"));
    q.mmuStartTest();
    ASSERT_EQ(q.QUA_RecordNo, 2);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(q.SampleRecords[0].Name, "typed name");
    EXPECT_EQ(q.SampleRecords[0].Note, "typed note");
    EXPECT_EQ(q.SampleRecords[1].Note, "Sampler Position 2");
    EXPECT_EQ(grid.text(1, 4), "typed note");
    EXPECT_EQ(grid.text(2, 4), "Sampler Position 2");
}

TEST_F(QuaMeasure, AbortAtTheThirdPositionKeepsTheFirstTwo)
{
    FrmQua &q = connected({}, 1);
    enteredCurve(q);
    blank(q);
    enableOnly({2, 3, 5});
    bool faulted = false;
    {
        EventProbe probe([&] {
            if (!faulted && q.QUA_RecordNo == 2)
                faulted = sim.setControl({"fault setsampler:wrong-echo"});
        });
        q.mmuStartTest();
    }
    ASSERT_TRUE(faulted);
    EXPECT_EQ(q.QUA_RecordNo, 2);
    EXPECT_EQ(messagesTitled("Quantitation 1"), QStringList{"Setup Sampler Error."});
    EXPECT_TRUE(q.DataModified);
    EXPECT_TRUE(main->sampleTimerActive());
    EXPECT_FALSE(q.isBusy());
    EXPECT_EQ(q.recordGrid().rows(), 3);
}

// A reading that fails after its row appeared takes the row away; the records read before stay,
// and so does their grid, scrolled across as it was. A name and a note typed into the row
// meanwhile (the note still in its editor when the reading fails) come back with the next
// reading at that position, not with one at another position, and only once.
TEST_F(QuaMeasure, AFailedReadingTakesItsRowAndKeepsWhatWasTypedForItsPosition)
{
    const struct {
        const char *name;
        int wavelengths;
        bool afterFirstValue; // the fault comes once the first wavelength's value is shown
    } cases[] = {{"one wavelength", 1, false}, {"the second of two wavelengths", 2, true}};
    connectTo();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sim.setControl({}));
        FrmQua &q = withMethod(c.wavelengths);
        enteredCurve(q);
        blank(q);
        enableOnly({2, 3, 5});
        DataGrid &grid = q.recordGrid();
        const int noteCol = c.wavelengths == 2 ? 6 : 4;
        const int scrolledAcross = grid.horizontalScrollBar()->value();
        bool faulted = false;
        {
            EventProbe probe([&] {
                const bool rowShown = grid.rows() == 3 && grid.text(2, noteCol) == "Sampler Position 3";
                if (faulted || !rowShown || (c.afterFirstValue && grid.text(2, 2).isEmpty()))
                    return;
                Q_EMIT grid.cellEdited(2, 1, QStringLiteral("typed name"));
                grid.editCell(2, noteCol);
                auto *editor = grid.viewport()->findChild<QLineEdit *>();
                if (!editor)
                    return;
                editor->setText(QStringLiteral("typed meanwhile"));
                faulted = sim.setControl({"fault ge:wrong-echo"});
            });
            q.mmuStartTest();
        }
        ASSERT_TRUE(faulted);
        EXPECT_EQ(messagesTitled("Quantitation 1"), QStringList{"Communication error.Please check instrument link cable."});
        EXPECT_EQ(q.QUA_RecordNo, 1);
        EXPECT_EQ(grid.rows(), 2);
        EXPECT_FALSE(grid.editing());
        EXPECT_EQ(grid.text(1, 0), "1");
        EXPECT_EQ(grid.text(1, noteCol), "Sampler Position 2");
        EXPECT_EQ(q.SampleRecords[1].Note, QString());
        EXPECT_EQ(q.SampleRecords[1].Abs[0], 0.0);
        EXPECT_TRUE(q.DataModified);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.horizontalScrollBar()->value(), scrolledAcross);

        // The next start reads position 2 first: its sample takes nothing typed for position 3.
        ASSERT_TRUE(sim.setControl({}));
        dialogs->shown.clear();
        enableOnly({2, 3});
        q.mmuStartTest();
        ASSERT_EQ(q.QUA_RecordNo, 3);
        EXPECT_TRUE(messagesTitled("Quantitation 1").isEmpty());
        EXPECT_EQ(q.SampleRecords[1].Name, QString());
        EXPECT_EQ(q.SampleRecords[1].Note, "Sampler Position 2");
        EXPECT_EQ(q.SampleRecords[2].Name, "typed name");
        EXPECT_EQ(q.SampleRecords[2].Note, "typed meanwhile");
        EXPECT_EQ(grid.text(3, 1), "typed name");
        EXPECT_EQ(grid.text(3, noteCol), "typed meanwhile");
        // Taken once: the reading after that is named by its position again.
        enableOnly({3});
        q.mmuStartTest();
        ASSERT_EQ(q.QUA_RecordNo, 4);
        EXPECT_EQ(q.SampleRecords[3].Name, QString());
        EXPECT_EQ(q.SampleRecords[3].Note, "Sampler Position 3");
    }
}

// A name typed into the empty first row before its reading's row appeared, and a note typed
// while the reading ran: the reading fails and takes the row; the next reading shows both at once.
TEST_F(QuaMeasure, WhatWasTypedIntoTheFirstRowShowsWithTheNextReading)
{
    FrmQua &q = connected({"--no-sampler"}, 1);
    enteredCurve(q);
    blank(q);
    DataGrid &grid = q.recordGrid();
    bool nameTyped = false, faulted = false;
    {
        EventProbe probe([&] {
            if (!q.isBusy() || faulted)
                return;
            if (grid.text(1, 0).isEmpty()) { // the row is not the reading's yet
                if (!nameTyped)
                    Q_EMIT grid.cellEdited(1, 1, QStringLiteral("typed name"));
                nameTyped = true;
                return;
            }
            Q_EMIT grid.cellEdited(1, 4, QStringLiteral("typed note"));
            faulted = sim.setControl({"fault ge:wrong-echo"});
        });
        q.mmuStartTest();
    }
    ASSERT_TRUE(nameTyped);
    ASSERT_TRUE(faulted);
    ASSERT_EQ(q.QUA_RecordNo, 0);
    EXPECT_EQ(row(grid, 1), QStringList({"", "", "", "", ""}));
    ASSERT_TRUE(sim.setControl({}));
    q.mmuStartTest();
    ASSERT_EQ(q.QUA_RecordNo, 1);
    EXPECT_EQ(q.SampleRecords[0].Name, "typed name");
    EXPECT_EQ(q.SampleRecords[0].Note, "typed note");
    EXPECT_EQ(grid.text(1, 1), "typed name");
    EXPECT_EQ(grid.text(1, 4), "typed note");
}

// Samples keep the concentration the curve gave them: once they exist, a standard is not
// measured again (its concentration is not edited either), so the curve shown and the samples
// (and the file, report and exports made from them) agree. The refusal says why.
TEST_F(QuaMeasure, AStandardIsNotMeasuredAgainOnceSamplesExist)
{
    FrmQua &q = connected({"--no-sampler"}, 1);
    q.QUA_Curve_Item = 1;
    q.QUA_FittingLine = 1;
    q.StdCount = 2;
    q.StdConc[0] = 1;
    q.StdConc[1] = 3;
    q.StdConcEntered[0] = q.StdConcEntered[1] = true;
    q.FillStandardGrid();
    blank(q);
    for (const auto &[standardRow, abs] : {std::pair{1, "sample-abs 0.1"}, std::pair{2, "sample-abs 0.3"}}) {
        ASSERT_TRUE(sim.setControl({QLatin1String(abs)}));
        q.QuaConfigGrid_DblClick(standardRow, 2); // read once the port is free
        ASSERT_TRUE(QTest::qWaitFor([&] { return q.StdAbsMeasured[size_t(standardRow - 1)]; }, WaitMs()));
    }
    ASSERT_TRUE(q.QUA_Sample_Enabled);
    ASSERT_TRUE(sim.setControl({"sample-abs 0.7"}));
    q.mmuStartTest();
    ASSERT_EQ(q.QUA_RecordNo, 1);
    const double k0 = q.QUA_Sample_K0, k1 = q.QUA_Sample_K1, std1 = q.StdAbs[0][0];
    const QString shown = q.standardGrid().text(1, 2);
    sim.clearLog();
    dialogs->shown.clear();
    ASSERT_TRUE(sim.setControl({"sample-abs 0.33"}));
    q.QuaConfigGrid_DblClick(1, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs->messages().isEmpty(); }, WaitMs()));
    EXPECT_TRUE(sentWithoutReadings().isEmpty());
    EXPECT_EQ(messagesTitled("Quantitation 1"),
              QStringList{"Samples were measured with this curve: its standards can be measured again once no sample is left."});
    EXPECT_EQ(q.StdAbs[0][0], std1);
    EXPECT_EQ(q.standardGrid().text(1, 2), shown);
    EXPECT_EQ(q.QUA_Sample_K0, k0);
    EXPECT_EQ(q.QUA_Sample_K1, k1);
    EXPECT_DOUBLE_EQ(q.SampleRecords[0].Conc, q.ConcFromAbs(q.SampleRecords[0].Abs[0]));
}

// A keyboard user enters and reads standards: Return on a standard's absorbance reads it as a
// double-click does (the same commands), typing enters a concentration, F2 opens a note, and
// Shift+F10 on either grid opens the pop-up menu of the right button. Tab reaches the standards.
TEST_F(QuaMeasure, TheKeyboardEntersAndReadsStandards)
{
    FrmQua &q = connected({"--no-sampler"}, 1);
    q.QUA_Curve_Item = 1;
    q.QUA_SampleNO = q.StdCount = 2;
    q.FillStandardGrid();
    blank(q);
    DataGrid &grid = q.standardGrid();
    // Tab goes on from the records to the standards; the arrows move among the cells.
    q.recordGrid().setFocus();
    QTest::keyClick(&q.recordGrid(), Qt::Key_Tab);
    EXPECT_EQ(q.focusWidget(), &grid);
    ASSERT_TRUE(sim.setControl({"sample-abs 0.3"}));
    q.QuaConfigGrid_DblClick(1, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return q.StdAbsMeasured[0]; }, WaitMs()));
    const QStringList byDoubleClick = sentWithoutReadings();
    ASSERT_FALSE(byDoubleClick.isEmpty());
    sim.clearLog();
    grid.setCurrentCell(2, 2);
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return q.StdAbsMeasured[1]; }, WaitMs()));
    EXPECT_EQ(sentWithoutReadings(), byDoubleClick);
    EXPECT_NEAR(q.StdAbs[0][1], 0.3, 0.002);
    EXPECT_FALSE(grid.editing());

    grid.setCurrentCell(2, 2);
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, '4');
    ASSERT_TRUE(grid.editing());
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : grid.findChildren<QLineEdit *>())
        editor = e->isVisible() ? e : editor;
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, ".5");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.editing(); }, WaitMs()));
    EXPECT_TRUE(q.StdConcEntered[1]);
    EXPECT_EQ(q.StdConc[1], 4.5);
    EXPECT_EQ(grid.text(2, 3), "4.5");

    grid.setCurrentCell(1, 4);
    QTest::keyClick(&grid, Qt::Key_F2);
    EXPECT_TRUE(grid.editing());
    grid.commitEdit();

    const QStringList byMouse = PopupShownBy([&] {
        QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.visualRect(grid.model()->index(0, 0)).center());
    });
    ASSERT_FALSE(byMouse.isEmpty());
    for (DataGrid *g : {&grid, &q.recordGrid()})
        EXPECT_EQ(PopupShownBy([&] { QTest::keyClick(g, Qt::Key_F10, Qt::ShiftModifier); }), byMouse);
    EXPECT_EQ(sentWithoutReadings(), byDoubleClick); // nothing more was read
}

// A method changed after its standards were read: the curve and every concentration come only
// from standard values of the present set-up. A standard's value is worked out again where its
// readings hold it, else it counts as not measured until it is read again; standards only
// incomplete are no curve error, and leave no curve. A blank holds wherever a method wavelength
// is one it was taken at, also after a change away and back without a reading. Standards
// read at 0.2 (1 mg/ml) and 0.4 (2 mg/ml) give a sample read at 0.3 the concentration 1.5 under
// every set-up, once the curve is theirs; a third standard (3 mg/ml) is read at 0.6 if in use.
TEST_F(QuaMeasure, AMethodChangeKeepsTheCurveToTheStandardsReadUnderIt)
{
    using Edit = std::function<void(QWidget &)>;
    const auto box = [](const char *name, const char *text) -> Edit {
        return [=](QWidget &w) { child<QLineEdit>(w, name)->setText(QLatin1String(text)); };
    };
    const auto list = [](const char *name, int index) -> Edit {
        return [=](QWidget &w) { child<QComboBox>(w, name)->setCurrentIndex(index); };
    };
    const Edit threeStandards = list("SampleNoCombo", 2), firstOrder = list("FormularCombo", 1);
    const Edit swapWavelengths = [](QWidget &w) {
        QLineEdit *first = child<QLineEdit>(w, "WavelengthText0");
        QLineEdit *second = child<QLineEdit>(w, "WavelengthText1");
        const QString text = first->text();
        first->setText(second->text());
        second->setText(text);
    };
    const struct {
        const char *name;
        int wavelengths;
        std::vector<std::vector<Edit>> showings; // each showing of the method dialog: its edits, then OK
        bool curve, measured, blankKept;         // right after the change
    } cases[] = {
        {"WL. 1", 1, {{box("WavelengthText0", "600")}}, false, false, false},
        {"WL. 2", 2, {{box("WavelengthText1", "650")}}, false, false, false},
        {"WL. 2 of a one-wavelength method", 1, {{box("WavelengthText1", "650")}}, true, true, true},
        {"one wavelength to two", 1, {{list("WaveLengthNoCombo", 1)}}, false, false, false},
        {"two wavelengths to one", 2, {{list("WaveLengthNoCombo", 0)}}, true, true, true},
        {"one wavelength to two and back", 1, {{list("WaveLengthNoCombo", 1)}, {list("WaveLengthNoCombo", 0)}}, false, false, true},
        {"WL. 2 away and back", 2, {{box("WavelengthText1", "650")}, {box("WavelengthText1", "620")}}, false, false, true},
        {"the two wavelengths swapped", 2, {{swapWavelengths}}, false, false, true},
        {"factor of WL. 1", 1, {{box("TextPara1", "2")}}, true, true, true},
        {"factor of WL. 1, two wavelengths", 2, {{box("TextPara1", "2")}}, true, true, true},
        {"factor of WL. 2", 2, {{box("TextPara2", "-0.5")}}, true, true, true},
        {"factor and a third standard", 1, {{box("TextPara1", "2"), threeStandards}}, false, true, true},
        {"a third standard", 1, {{threeStandards}}, false, true, true},
        {"fitting method, standards complete", 1, {{firstOrder}}, true, true, true},
        {"fitting method after a third standard", 1, {{threeStandards}, {firstOrder}}, false, true, true},
        {"fitting method and a third standard in one OK", 1, {{threeStandards, firstOrder}}, false, true, true},
    };
    connectTo({"--no-sampler"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FrmQua &q = standardsMethod(c.wavelengths, 0, 2, 1, 0.5);
        readStandard(q, 1, 0.2);
        readStandard(q, 2, 0.4);
        ASSERT_TRUE(q.QUA_Sample_Enabled);
        dialogs->shown.clear();
        for (const std::vector<Edit> &edits : c.showings)
            changeMethod(q, [&edits](QWidget &w) {
                for (const Edit &edit : edits)
                    edit(w);
            });
        EXPECT_TRUE(dialogs->messages().isEmpty());
        EXPECT_EQ(q.QUA_Sample_Enabled, c.curve);
        EXPECT_EQ(q.StdAbsMeasured[0], c.measured);
        EXPECT_EQ(q.standardGrid().text(1, 2).isEmpty(), !c.measured);
        EXPECT_TRUE(q.StdConcEntered[0] && q.StdConcEntered[1]);
        EXPECT_EQ(q.blankServesMethod(), c.blankKept);
        // The exports and the report say what the picture does: no curve, no coefficients.
        const QString equation = QuaExportHeadLines(q, q.windowTitle(), QDateTime(), {}).value(3);
        EXPECT_EQ(equation.startsWith("Conc.="), c.curve) << equation.toStdString();
        RecordingPageSurface page;
        q.PrintReportOn(page, "Halvex");
        EXPECT_EQ(page.find("Coefficients") != nullptr, !c.curve);

        if (!q.blankServesMethod())
            blankEmpty(q);
        ASSERT_TRUE(sim.setControl({"sample-abs 0.3"}));
        if (!c.curve) {
            q.mmuStartTest();
            EXPECT_EQ(dialogs->messages(), QStringList{"Curve Create Error!"});
            EXPECT_EQ(q.QUA_RecordNo, 0);
            dialogs->shown.clear();
            // The standards read again under the present method give its curve.
            const double abs[] = {0.2, 0.4, 0.6};
            for (int j = 0; j < q.StdCount; ++j)
                if (!q.StdAbsMeasured[size_t(j)])
                    readStandard(q, j + 1, abs[j]);
            EXPECT_TRUE(q.QUA_Sample_Enabled);
            ASSERT_TRUE(sim.setControl({"sample-abs 0.3"}));
        }
        q.mmuStartTest();
        EXPECT_EQ(q.QUA_RecordNo, 1);
        EXPECT_NEAR(q.SampleRecords[0].Conc, 1.5, 0.01);
        EXPECT_TRUE(dialogs->messages().isEmpty());
    }
}

// A curve stored as valid for standards that give none (all 1E+308, as a crafted file holds
// them): Start says the curve error and reads nothing.
TEST_F(QuaMeasure, AStoredCurveItsStandardsCannotGiveMeasuresNothing)
{
    connectTo({"--no-sampler"});
    FrmQua &q = standardsMethod(1, 0, 2, 1, 0.5);
    readStandard(q, 1, 0.1);
    readStandard(q, 2, 0.2);
    ASSERT_TRUE(q.QUA_Sample_Enabled);
    for (size_t j = 0; j < 2; ++j)
        q.StdAbs[0][j] = q.StdConc[j] = 1e308;
    q.QUA_Sample_K1 = q.QUA_Sample_R = 1e308;
    dialogs->shown.clear();
    q.mmuStartTest();
    EXPECT_EQ(dialogs->messages(), QStringList{"Curve Create Error!"});
    EXPECT_EQ(q.QUA_RecordNo, 0);
}

// The curve is the fit of the standards in use as the table shows them, or none. Standards read
// at 0.1 (1 mg/ml) and 0.2 (2 mg/ml), fitted through the origin; a third standard taken into use
// leaves no curve, and so does a change to standard 2 while the third is missing: Start says
// there is none. Back to two standards, the curve is the fit of the table as it now is: through
// (0.1, 1) and (0.3, 2) K1 = 0.7 / 0.1 = 7, a sample at 0.3 gets 2.1; through (0.1, 1) and
// (0.2, 4) K1 = 0.9 / 0.05 = 18, a sample at 0.2 gets 3.6.
TEST_F(QuaMeasure, IncompleteStandardsLeaveNoCurve)
{
    const struct {
        const char *name;
        std::function<void(FrmQua &)> change;
        double sampleAbs, conc;
    } cases[] = {
        {"standard 2 read again at 0.3", [this](FrmQua &q) { readStandard(q, 2, 0.3); }, 0.3, 2.1},
        {"standard 2's concentration to 4", [](FrmQua &q) { Q_EMIT q.standardGrid().cellEdited(2, 3, QStringLiteral("4")); },
         0.2, 3.6},
    };
    const auto standards = [](int count) {
        return [count](QWidget &w) { child<QComboBox>(w, "SampleNoCombo")->setCurrentIndex(count - 1); };
    };
    const auto equation = [](FrmQua &q) { return QuaExportHeadLines(q, q.windowTitle(), QDateTime(), {}).value(3); };
    connectTo({"--no-sampler"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FrmQua &q = standardsMethod(1, 0, 2, 1, 0.5);
        readStandard(q, 1, 0.1);
        readStandard(q, 2, 0.2);
        ASSERT_TRUE(q.QUA_Sample_Enabled);
        changeMethod(q, standards(3));
        EXPECT_FALSE(q.QUA_Sample_Enabled);
        c.change(q);
        EXPECT_FALSE(q.QUA_Sample_Enabled);
        EXPECT_FALSE(equation(q).startsWith("Conc.=")) << equation(q).toStdString();
        EXPECT_TRUE(dialogs->messages().isEmpty());
        ASSERT_TRUE(sim.setControl({QStringLiteral("sample-abs %1").arg(c.sampleAbs)}));
        q.mmuStartTest();
        EXPECT_EQ(dialogs->messages(), QStringList{"Curve Create Error!"});
        EXPECT_EQ(q.QUA_RecordNo, 0);
        dialogs->shown.clear();

        changeMethod(q, standards(2));
        ASSERT_TRUE(q.QUA_Sample_Enabled);
        q.mmuStartTest();
        ASSERT_EQ(q.QUA_RecordNo, 1);
        EXPECT_NEAR(q.SampleRecords[0].Conc, c.conc, 0.005);
        EXPECT_TRUE(dialogs->messages().isEmpty());
    }
}

// A document keeps the factors its values were weighted with. Three standards (1, 2, 3 mg/ml) read
// at 0.1, 0.2 and 0.31 with factor 2 (two wavelengths: 2 and 0.5, the simulator reading alike at
// both) fit a line; a sample read at 0.25 then gets 2.444 (one wavelength: the line through
// (0.2, 1), (0.4, 2), (0.62, 3) is 4.758·A + 0.065, at 0.5). Saved, and reopened where the settings
// say 1 (and 1), the document computes as before, its dialog shows its factors and the settings
// stay. With its spare slots empty, as files written elsewhere hold them, a one-wavelength file
// cannot tell its factor and takes the settings' one: the sample weighed 0.25 gets 1.2546. Two
// wavelengths still tell theirs from the readings, which the blanks at 546 and 620 nm leave in
// proportions apart by a few digits.
TEST_F(QuaMeasure, TheFactorsTravelWithTheFile)
{
    const struct {
        int wavelengths;
        double factor, conc; // from the file without its slots
    } cases[] = {{1, 1, 1.2546}, {2, 2, 2.444}};
    connectTo({"--no-sampler"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wavelengths);
        FrmQua &q = standardsMethod(c.wavelengths, 1, 3, 2, 0.5);
        readStandard(q, 1, 0.1);
        readStandard(q, 2, 0.2);
        readStandard(q, 3, 0.31);
        ASSERT_TRUE(sim.setControl({"sample-abs 0.25"}));
        q.mmuStartTest();
        ASSERT_EQ(q.QUA_RecordNo, 1);
        EXPECT_NEAR(q.SampleRecords[0].Conc, 2.444, 0.002);
        dialogs->paths = {dir.filePath(QStringLiteral("factors %1").arg(c.wavelengths))};
        q.mmuSaveAsFile();
        const QString path = q.OpenFileName();
        ASSERT_FALSE(path.isEmpty());
        main->settings().write(QuaSettingKeys::WaveLengthPara1, 1.0);
        main->settings().write(QuaSettingKeys::WaveLengthPara2, 1.0);
        const auto standardValues = q.StdAbs;

        // Opened in a new document (the one before goes), blanked, a sample read at 0.25.
        const auto reopen = [&]() -> FrmQua & {
            FrmQua &r = open();
            EXPECT_TRUE(r.mmuOpenFile(path));
            blankEmpty(r);
            EXPECT_TRUE(sim.setControl({"sample-abs 0.25"}));
            r.mmuStartTest();
            return r;
        };
        {
            FrmQua &r = reopen();
            EXPECT_EQ(r.QUA_WavelengthPara1, 2.0);
            EXPECT_EQ(r.QUA_WavelengthPara2, 0.5);
            FrmQuaConfig dialog(*main, r);
            EXPECT_EQ(child<QLineEdit>(dialog, "TextPara1")->text(), FormatAutoPrecision(2.0));
            for (size_t k = 0; k < 3; ++k)
                EXPECT_EQ(r.StdAbs[k], standardValues[k]) << k;
            ASSERT_EQ(r.QUA_RecordNo, 2);
            EXPECT_DOUBLE_EQ(r.SampleRecords[1].Conc, r.SampleRecords[0].Conc);
            EXPECT_EQ(Settings(dir.filePath("config.ini"))
                          .ReadSetting(QStringLiteral("Quantitative Measurement"), QStringLiteral("WaveLength Para 1")),
                      "1");
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        constexpr qint64 kStdAbs = 104 + 21 * 256; // the standards' absorbance slots, 6 per standard
        for (qint64 j = 0; j < 21; ++j)
            for (qint64 k = 3; k < 6; ++k)
                std::fill_n(bytes.data() + kStdAbs + 8 * (k + 6 * j), 8, '\0');
        file.seek(0);
        file.write(bytes);
        file.close();
        FrmQua &elsewhere = reopen();
        EXPECT_EQ(elsewhere.QUA_WavelengthPara1, c.factor);
        ASSERT_EQ(elsewhere.QUA_RecordNo, 2);
        EXPECT_NEAR(elsewhere.SampleRecords[1].Conc, c.conc, 0.002);
    }
}

// A two-wavelength method that weighs the second wavelength alone (factors 0 and 1), its standards
// read in one proportion at both wavelengths as one substance reads (0.1 and 0.3 for 1 and
// 3 mg/ml), saved and reopened where the settings say 1 and 1, gives a sample read at 0.25 what
// it gives before: 2.5, not the 5 of the settings' factors.
TEST_F(QuaMeasure, AFactorOf0TravelsWithTheFile)
{
    connectTo({"--no-sampler"});
    FrmQua &q = withMethod(2);
    q.QUA_Curve_Item = 1;
    q.QUA_FittingLine = 0;
    q.QUA_WavelengthPara1 = 0;
    q.QUA_WavelengthPara2 = 1;
    q.QUA_SampleNO = q.StdCount = 2;
    for (size_t j = 0; j < 2; ++j) {
        const double a = 0.1 * double(2 * j + 1);
        q.StdAbs[0][j] = q.StdAbs[1][j] = q.StdAbs[2][j] = a;
        q.StdConc[j] = double(2 * j + 1);
        q.StdAbsMeasured[j] = q.StdConcEntered[j] = true;
    }
    q.CreateCurve();
    dialogs->paths = {dir.filePath(QStringLiteral("second wavelength alone"))};
    q.mmuSaveAsFile();
    const QString path = q.OpenFileName();
    ASSERT_FALSE(path.isEmpty());
    main->settings().write(QuaSettingKeys::WaveLengthPara1, 1.0);
    main->settings().write(QuaSettingKeys::WaveLengthPara2, 1.0);
    const auto sampleConc = [&](FrmQua &d) {
        blankEmpty(d);
        EXPECT_TRUE(sim.setControl({"sample-abs 0.25"}));
        d.mmuStartTest();
        EXPECT_EQ(d.QUA_RecordNo, 1);
        return d.SampleRecords[0].Conc;
    };
    const double before = sampleConc(q);
    EXPECT_NEAR(before, 2.5, 0.02);

    FrmQua &r = open(); // the one before goes
    ASSERT_TRUE(r.mmuOpenFile(path));
    EXPECT_EQ(r.QUA_WavelengthPara1, 0.0);
    EXPECT_EQ(r.QUA_WavelengthPara2, 1.0);
    EXPECT_DOUBLE_EQ(sampleConc(r), before);
}

TEST_F(QuaMeasure, StartRefusals)
{
    FrmQua &q = open();
    q.mmuStartTest();
    main->ConnectFlag = true; // no instrument is asked: every refusal comes first
    q.mmuStartTest();
    q.Blanks[0].waveLength = q.MethodWaveLength[0];
    q.mmuStartTest();
    EXPECT_EQ(messagesTitled("Quantitation 1"),
              QStringList({"No instrument connected.", "Please input blank sample and set 0.000ABS/100%T.",
                           "Curve Create Error!"}));
    EXPECT_FALSE(q.DataModified);
    main->ConnectFlag = false;
}

} // namespace
