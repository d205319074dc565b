// Readings taken against a blank are read at the gain that blank was read with, whichever blank
// the instrument last took. The simulator, without noise and with nothing in the beam, blanks at
// gain 6 from 340 to 450 nm and at gain 5 from 500 to 700 nm; a reading at the wrong gain is off
// by about 0.30 Abs.
#include "TsWindowFixture.h"

#include "documents/photometry/FrmBasic.h"
#include "documents/quantitation/FrmQua.h"
#include "documents/quantitation/QuaRegistration.h"
#include "instrument/PhotometricConversion.h"
#include "resources/StringTable.h"
#include "shell/CommandBars.h"

#include <QLineEdit>
#include <QTest>

namespace halvex {
namespace {

constexpr double kTolerance = 0.002; // Abs, from whole energies
const char kCommunicationError[] = "Communication error.Please check instrument link cable.";

class BlankGainTest : public TsWindowFixture {
protected:
    // Nothing in the beam until a test puts a sample there.
    void connect()
    {
        ASSERT_TRUE(sim.setControl({}));
        connectTo({"--no-sampler"});
    }

    std::unique_ptr<FrmBasic> photometry(double wavelength)
    {
        auto doc = std::make_unique<FrmBasic>(*main);
        doc->WaveLength = wavelength;
        doc->setWindowTitle(QStringLiteral("Photometry"));
        doc->show();
        return doc;
    }

    std::unique_ptr<FrmBasic> blankedPhotometry(double wavelength)
    {
        auto doc = photometry(wavelength);
        doc->mmuOperationRezero();
        EXPECT_TRUE(doc->BlankDone());
        return doc;
    }

    std::unique_ptr<FrmTS> timeScanAt(double wavelength)
    {
        plan(0, 2, 3); // three points 1 s apart
        auto doc = makeDocument();
        doc->WorkWL = wavelength;
        return doc;
    }

    void sampleInTheBeam(double absorbance)
    {
        ASSERT_TRUE(sim.setControl({QStringLiteral("sample-abs ") + QString::number(absorbance)}));
        sim.clearLog();
        dialogs->shown.clear();
    }

    static double lastAbsorbance(const FrmBasic &doc)
    {
        const BasFileRecord &r = doc.record(doc.GetRecordNo() - 1);
        return CalcAbs(r.SampleEnergy, r.ReferenceEnergy, r.DarkEnergy);
    }

    // The live readings show the absorbance in the beam against the main window's blank.
    void expectLiveAbsorbance(const char *shown)
    {
        QLineEdit *abs = main->commandBars().editBox(703);
        EXPECT_TRUE(QTest::qWaitFor([&] { return abs->text() == QLatin1String(shown); }, 20000)) << abs->text().toStdString();
    }
};

// Two documents blanked at wavelengths of different gains, each started after the other's
// blank: every reading is at its own blank's gain, and the live readings then show against the
// started document's blank at that gain.
TEST_F(BlankGainTest, PhotometryReadsAtTheGainOfItsOwnBlank)
{
    const struct {
        double first, second; // blanked in this order, started in this order
        QString gainFirst, gainSecond;
    } rows[] = {{700, 400, "sa 5", "sa 6"}, {400, 700, "sa 6", "sa 5"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.first);
        connect();
        auto first = blankedPhotometry(row.first);
        auto second = blankedPhotometry(row.second);
        ASSERT_NE(first->DocumentBlank().gain, second->DocumentBlank().gain);
        sampleInTheBeam(0.3);

        first->mmuStartTest();
        ASSERT_EQ(first->GetRecordNo(), 1);
        EXPECT_NEAR(lastAbsorbance(*first), 0.3, kTolerance);
        EXPECT_EQ(main->instrumentState().FrmMainBlank, first->DocumentBlank());
        expectLiveAbsorbance(" 0.300Abs");

        second->mmuStartTest();
        ASSERT_EQ(second->GetRecordNo(), 1);
        EXPECT_NEAR(lastAbsorbance(*second), 0.3, kTolerance);
        expectLiveAbsorbance(" 0.300Abs");

        const QStringList sent = sim.commands();
        EXPECT_EQ(sent.count(row.gainFirst), 1);
        EXPECT_EQ(sent.count(row.gainSecond), 1);
        EXPECT_TRUE(dialogs->messages().isEmpty());
        sim.stop();
    }
}

// The instrument stands at another gain than the main window's blank (a dark measurement or a
// failed blank can leave it so): the live readings set the blank's gain before they read.
TEST_F(BlankGainTest, LiveReadingsSetTheGainOfTheirBlank)
{
    connect();
    ASSERT_EQ(main->instrumentState().FrmMainBlank.gain, 5); // the connection's blank at 546 nm
    main->SampleTimerStop();
    int32_t other = 1;
    ASSERT_TRUE(main->instrument().CmdSetAmp(other));
    sampleInTheBeam(0.3);
    main->SampleTimerStart();
    expectLiveAbsorbance(" 0.300Abs");
    const QStringList sent = sim.commands();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), "sa 5");
    EXPECT_EQ(sent.count("sa 5"), 1);
}

// A one-wavelength standard measured after another document's blank at another gain.
TEST_F(BlankGainTest, QuantitationStandardReadsAtTheGainOfItsBlank)
{
    connect();
    RegisterQuantitation(main->windowFactories());
    FrmQua q(*main);
    q.setWindowTitle(QStringLiteral("Quantitation 1"));
    q.QUA_WaveLength_No = 1;
    q.QUA_WavelengthPara1 = 1;
    q.MethodWaveLength[0] = 400;
    q.SetupRecordGrid();
    q.SetupStandardGrid();
    q.show();
    q.mmuOperationRezero();
    ASSERT_TRUE(q.BlankDone);
    auto other = blankedPhotometry(500);
    ASSERT_NE(other->DocumentBlank().gain, q.Blanks[0].gain);
    sampleInTheBeam(0.2);

    q.MeasureStandard(2, 1);
    ASSERT_TRUE(q.StdAbsMeasured[0]);
    EXPECT_NEAR(q.StdAbs[0][0], 0.2, kTolerance);
    EXPECT_EQ(sim.commands().mid(0, 4), (QStringList{"getwl", "swl  400", "sa 6", "ge 10"}));
    EXPECT_EQ(main->instrumentState().FrmMainBlank, q.Blanks[0]);
    expectLiveAbsorbance(" 0.200Abs");
}

// A time scan started at the wavelength the instrument already stands at, after another
// document's blank elsewhere: its points are read at its own blank's gain, and its file keeps
// that blank whole.
TEST_F(BlankGainTest, TimeScanAtTheCurrentWavelengthReadsAtItsOwnBlanksGain)
{
    connect();
    auto ts = timeScanAt(400);
    ts->mmuOperationRezero();
    ASSERT_TRUE(ts->BlankDone);
    const Blank own = ts->DocumentBlank;
    auto other = blankedPhotometry(700);
    ASSERT_NE(other->DocumentBlank().gain, own.gain);
    standAt(400); // as the set-wavelength dialog leaves it: moved, with the other blank
    sampleInTheBeam(0.3);
    dialogs->answers = {CommonDialog::Answer::No};

    runTest(*ts);
    EXPECT_EQ(sent(), (QStringList{"sa 6", "ge 20", "ge 20", "ge 20"}));
    ASSERT_EQ(ts->RecordNo(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(ts->AbsOf(i), 0.3, kTolerance) << i;
    EXPECT_EQ(ts->DocumentBlank, own);
    EXPECT_EQ(main->instrumentState().FrmMainBlank, own);
}

// A time scan whose blank fails ("rezero" answered with garbage) says so and ends its start; it
// keeps the blank it had, and its next start reads against that at its gain, or says that it has
// none. It never reads against the blank of another wavelength.
TEST_F(BlankGainTest, AFailedTimeScanBlankIsSaidAndKeepsTheEarlierBlank)
{
    for (const bool blankedBefore : {true, false}) {
        SCOPED_TRACE(blankedBefore ? "blanked before" : "never blanked");
        connect();
        auto ts = timeScanAt(400);
        if (blankedBefore) {
            ts->mmuOperationRezero();
            ASSERT_TRUE(ts->BlankDone);
        }
        const Blank earlier = ts->DocumentBlank;
        auto other = blankedPhotometry(500);
        ASSERT_TRUE(sim.setControl({"fault rezero:garbage"}));
        sim.clearLog();
        dialogs->shown.clear();

        runTest(*ts);
        EXPECT_EQ(sent(), (QStringList{"swl  400", "getwl", "rezero"}));
        EXPECT_EQ(shownTexts("information"), (QStringList{ResString(977), kCommunicationError}));
        EXPECT_EQ(ts->RecordNo(), 0);
        EXPECT_EQ(ts->BlankDone, blankedBefore);
        EXPECT_EQ(ts->DocumentBlank, earlier);

        sampleInTheBeam(0.3);
        dialogs->answers = {CommonDialog::Answer::No};
        runTest(*ts);
        if (blankedBefore) {
            EXPECT_EQ(sent(), (QStringList{"sa 6", "ge 20", "ge 20", "ge 20"}));
            ASSERT_EQ(ts->RecordNo(), 3);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(ts->AbsOf(i), 0.3, kTolerance) << i;
        } else {
            EXPECT_TRUE(sent().isEmpty());
            EXPECT_EQ(shownTexts("information"), QStringList{ResString(971)});
            EXPECT_EQ(ts->RecordNo(), 0);
        }
        ts.reset();
        other.reset();
        sim.stop();
    }
}

} // namespace
} // namespace halvex
