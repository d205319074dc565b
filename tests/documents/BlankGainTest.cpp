// Readings taken against a blank are read at the gain and the wavelength that blank was read
// at, whichever blank the instrument last took, and a blank that fails hands nothing on. The
// simulator, without noise and with nothing in the beam, blanks at gain 6 from 340 to 450 nm and
// at gain 5 from 500 to 700 nm; a reading at the wrong gain is off by about 0.30 Abs.
#include "TsWindowFixture.h"
#include "WaitLimits.h"

#include "../service/ServiceTestFixture.h"

#include "documents/photometry/FrmBasic.h"
#include "documents/quantitation/FrmQua.h"
#include "documents/quantitation/QuaRegistration.h"
#include "documents/wavelength_scan/FrmWLS.h"
#include "documents/wavelength_scan/WlsRegistration.h"
#include "instrument/EnergyRing.h"
#include "instrument/PhotometricConversion.h"
#include "resources/StringTable.h"
#include "service/FrmResetWaveLength.h"
#include "service/FrmSetupWL.h"
#include "shell/CommandBars.h"
#include "shell/MainStatusBar.h"

#include <QLineEdit>
#include <QTest>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <set>

namespace halvex {
namespace {

constexpr double kTolerance = 0.002; // Abs, from whole energies
const char kCommunicationError[] = "Communication error.Please check instrument link cable.";
const char kNoBlank[] = "Please input blank sample and set 0.000ABS/100%T.";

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
        EXPECT_TRUE(QTest::qWaitFor([&] { return abs->text() == QLatin1String(shown); }, WaitMs())) << abs->text().toStdString();
    }

    // The live readings at a wavelength whose blank the main window does not hold: the
    // wavelength shows, absorbance and %T do not.
    void expectNoLiveAbsorbanceAt(const char *wavelength)
    {
        CommandBars &bars = main->commandBars();
        const auto shown = [&](int id) { return bars.editBox(id)->text(); };
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return shown(701) == QLatin1String(wavelength) && shown(703).isEmpty() && shown(705).isEmpty(); }, WaitMs()))
            << (shown(701) + QLatin1Char('|') + shown(703) + QLatin1Char('|') + shown(705)).toStdString();
    }

    // The instrument moves as the set-wavelength dialog moves it, without a blank.
    void moveWithoutBlank(double wavelength)
    {
        main->SampleTimerStop();
        standAt(wavelength);
        main->SampleTimerStart();
    }

    // The Data View bar's wavelength, absorbance and %T boxes.
    QString liveBoxes() const
    {
        CommandBars &bars = main->commandBars();
        return bars.editBox(701)->text() + QLatin1Char('|') + bars.editBox(703)->text() + QLatin1Char('|')
               + bars.editBox(705)->text();
    }

    // The set-wavelength dialog moves to `entry` and is closed; what the bar showed while it
    // stood after the move.
    QString setWavelength(const char *entry)
    {
        FrmSetupWL dialog(*main);
        dialog.show();
        dialog.Form_Load();
        dialog.findChild<QLineEdit *>(QStringLiteral("WLText"))->setText(QLatin1String(entry));
        dialog.OKCmd_Click();
        const QString standing = liveBoxes();
        dialog.CloseCmd_Click();
        return standing;
    }

    // Runs the event loop until the live readings have read `count` times since the log was
    // last cleared.
    void waitForLiveReadings(int count)
    {
        EXPECT_TRUE(WaitFor([&] { return sim.commands().count(QStringLiteral("ge 10")) >= count; }, WaitMs(kLongWaitMs)));
    }

    // The document joins the main window's workspace, which owns it from then on.
    template <class Document>
    Document &inWorkspace(std::unique_ptr<Document> doc)
    {
        Document &shown = *doc;
        main->showDocument(doc.release());
        return shown;
    }

    // A wavelength reset, with `faults` set once "adjustwl" was sent (or from the start, for a
    // fault on "adjustwl" itself).
    void resetWithFaults(const QStringList &faults)
    {
        const bool fromStart = faults.value(0).startsWith(QLatin1String("fault adjustwl"));
        ASSERT_TRUE(sim.setControl(fromStart ? faults : QStringList{}));
        FrmResetWaveLength reset(*main);
        reset.setBeep([] {});
        bool faulted = fromStart;
        EventProbe probe([&] {
            if (!faulted && sim.commands().contains("adjustwl"))
                faulted = sim.setControl(faults);
        });
        reset.CmdStart_Click();
        EXPECT_TRUE(faulted);
    }

    std::unique_ptr<FrmQua> quantitation(std::array<double, 2> wavelengths, int count)
    {
        RegisterQuantitation(main->windowFactories());
        auto q = std::make_unique<FrmQua>(*main);
        q->setWindowTitle(QStringLiteral("Quantitation 1"));
        q->QUA_WaveLength_No = count;
        q->QUA_WavelengthPara1 = 1;
        q->MethodWaveLength[0] = wavelengths[0];
        q->MethodWaveLength[1] = wavelengths[1];
        q->SetupRecordGrid();
        q->SetupStandardGrid();
        q->show();
        return q;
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
    auto doc = quantitation({400, 0}, 1);
    FrmQua &q = *doc;
    q.mmuOperationRezero();
    ASSERT_TRUE(q.blankServesMethod());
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

// A photometry blank serves only the wavelength it was taken at: a start at another asks for a
// blank and sends nothing; back at the blank's wavelength, or blanked at the new one, the start
// reads the absorbance in the beam at that blank's gain. The live readings show absorbance and
// %T only where the instrument stands at their blank's wavelength.
TEST_F(BlankGainTest, APhotometryBlankServesOnlyItsOwnWavelength)
{
    const struct {
        double blanked, other;
        QString gainBlanked, gainOther;
        const char *blankedShown;
    } rows[] = {{400, 700, "sa 6", "sa 5", " 400.0nm"}, {700, 400, "sa 5", "sa 6", " 700.0nm"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.blanked);
        connect();
        auto doc = blankedPhotometry(row.blanked);
        sampleInTheBeam(0.3);
        doc->WaveLength = row.other;
        EXPECT_FALSE(doc->BlankDone());
        main->SampleTimerStop();
        doc->mmuStartTest();
        EXPECT_TRUE(sim.commands().isEmpty());
        EXPECT_EQ(dialogs->messages(), QStringList{kNoBlank});
        EXPECT_EQ(doc->GetRecordNo(), 0);
        main->SampleTimerStart();

        doc->WaveLength = row.blanked; // its wavelength again: the blank serves again
        doc->mmuStartTest();
        EXPECT_EQ(sent(), (QStringList{"getwl", row.gainBlanked}));
        ASSERT_EQ(doc->GetRecordNo(), 1);
        EXPECT_NEAR(lastAbsorbance(*doc), 0.3, kTolerance);

        doc->WaveLength = row.other;
        sampleInTheBeam(0);
        doc->mmuOperationRezero();
        ASSERT_TRUE(doc->BlankDone());
        sampleInTheBeam(0.3);
        doc->mmuStartTest();
        EXPECT_EQ(sent(), (QStringList{"getwl", row.gainOther}));
        ASSERT_EQ(doc->GetRecordNo(), 2);
        EXPECT_NEAR(lastAbsorbance(*doc), 0.3, kTolerance);
        EXPECT_TRUE(dialogs->messages().isEmpty());

        expectLiveAbsorbance(" 0.300Abs");
        moveWithoutBlank(row.blanked);
        expectNoLiveAbsorbanceAt(row.blankedShown);
        moveWithoutBlank(row.other);
        expectLiveAbsorbance(" 0.300Abs");
        doc.reset();
        sim.stop();
    }
}

// A move empties absorbance and %T at once, while what the move left stands before the user:
// the set-wavelength dialog, a time scan's call for a blank after its move, the message of a
// photometry blank whose move failed. The live readings then show only against a blank of the
// wavelength the instrument stands at. The connection blanked at 546 nm with nothing in the beam;
// 0.8 Abs is in the beam throughout.
TEST_F(BlankGainTest, AMoveEmptiesTheLiveValuesAtOnce)
{
    const struct {
        const char *what;
        std::function<QString()> move; // the bar while the move's dialog or message stands
        const char *standing;
        const char *after; // the live absorbance once the readings run again
    } rows[] = {
        {"set wavelength", [&] { return setWavelength("600"); }, " 600.0nm||", ""},
        {"time-scan start that moves",
         [&] {
             QString standing;
             dialogs->onInformation = [&] {
                 if (standing.isEmpty())
                     standing = liveBoxes();
             };
             auto ts = timeScanAt(400);
             runTest(*ts);
             dialogs->onInformation = nullptr;
             EXPECT_EQ(shownTexts("information").value(0), ResString(977));
             return standing;
         },
         " 400.0nm||", " 0.000Abs"},
        {"photometry blank whose move fails",
         [&] {
             QString standing;
             dialogs->onInformation = [&] { standing = liveBoxes(); };
             EXPECT_TRUE(sim.setControl({"sample-abs 0.8", "fault swl:wrong-echo"}));
             auto doc = photometry(600);
             doc->mmuOperationRezero();
             dialogs->onInformation = nullptr;
             EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
             EXPECT_TRUE(sim.setControl({"sample-abs 0.8"}));
             return standing;
         },
         " 600.0nm||", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        connect();
        sampleInTheBeam(0.8);
        expectLiveAbsorbance(" 0.800Abs");
        EXPECT_EQ(row.move(), QLatin1String(row.standing));
        sim.clearLog();
        waitForLiveReadings(10);
        expectLiveAbsorbance(row.after);
        sim.stop();
    }
}

// Back at a blank's wavelength, or after a blank, the live values come only from readings taken
// since: each value shown is the absorbance in the beam, or none shows, from the first moment
// until the ring of readings has come round. With 0.8 Abs in the beam against the connection's
// blank at 546 nm: the set-wavelength dialog away to 250 nm, where the readings run on, and back;
// a two-wavelength quantitation blank at 450 and 600 nm with the sample taken out.
TEST_F(BlankGainTest, LiveValuesComeOnlyFromReadingsTakenSinceAMoveOrABlank)
{
    const struct {
        const char *what;
        std::function<void()> action;
        const char *abs, *trans;
    } rows[] = {
        {"away and back",
         [&] {
             EXPECT_EQ(setWavelength("250"), QLatin1String(" 250.0nm||"));
             sim.clearLog();
             waitForLiveReadings(EnergyRing::kSlots);
             EXPECT_EQ(setWavelength("546"), QLatin1String(" 546.0nm||"));
         },
         " 0.800Abs", " 15.8%T"},
        {"two-wavelength quantitation blank",
         [&] {
             auto q = quantitation({450, 600}, 2);
             sampleInTheBeam(0);
             q->mmuOperationRezero();
             EXPECT_TRUE(q->blankServesMethod());
         },
         " 0.000Abs", "100.0%T"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        connect();
        sampleInTheBeam(0.8);
        waitForLiveReadings(EnergyRing::kSlots);
        expectLiveAbsorbance(" 0.800Abs");
        row.action();
        sim.clearLog();
        CommandBars &bars = main->commandBars();
        std::set<QString> shown{bars.editBox(703)->text(), bars.editBox(705)->text()};
        QObject recorder;
        for (int id : {703, 705})
            QObject::connect(bars.editBox(id), &QLineEdit::textChanged, &recorder,
                             [&](const QString &text) { shown.insert(text); });
        waitForLiveReadings(EnergyRing::kSlots + 5);
        expectLiveAbsorbance(row.abs);
        EXPECT_EQ(bars.editBox(705)->text(), QLatin1String(row.trans));
        shown.erase(QString());
        EXPECT_EQ(shown, (std::set<QString>{row.abs, row.trans}));
        sim.stop();
    }
}

// A two-wavelength quantitation blank that fails at its second wavelength (the move there, or
// the "rezero" there) says so once and hands nothing on: the document keeps its blanks, the live
// readings keep theirs and set its gain again, and so read the absorbance in the beam at the
// second wavelength.
TEST_F(BlankGainTest, ATwoWavelengthBlankFailingAtItsSecondHandsNothingOn)
{
    const struct {
        const char *what;
        QString fault;
        QString garbageRezeroAfter; // the "rezero" answers garbage once this command was sent
        QStringList sent;
    } rows[] = {
        {"second move", "fault swl  700:wrong-echo", {}, {"getwl", "swl  400", "rezero", "swl  700", "getwl"}},
        {"second rezero", "fault swl  700:delay=1000", "swl  700", {"getwl", "swl  400", "rezero", "swl  700", "rezero"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        connect();
        auto q = quantitation({400, 700}, 2);
        q->mmuOperationRezero();
        ASSERT_TRUE(q->blankServesMethod());
        const auto earlier = q->Blanks;
        ASSERT_EQ(main->instrumentState().FrmMainBlank, earlier[1]);
        ASSERT_NE(earlier[0].gain, earlier[1].gain);
        main->SampleTimerStop();
        ASSERT_TRUE(sim.setControl({row.fault}));
        sim.clearLog();
        dialogs->shown.clear();
        bool faulted = row.garbageRezeroAfter.isEmpty();
        {
            EventProbe probe([&] {
                if (!faulted && sim.commands().contains(row.garbageRezeroAfter))
                    faulted = sim.setControl({"fault rezero:garbage"});
            });
            q->mmuOperationRezero();
        }
        ASSERT_TRUE(faulted);
        EXPECT_EQ(sim.commands(), row.sent);
        EXPECT_EQ(dialogs->messages(), QStringList{kCommunicationError});
        EXPECT_EQ(q->Blanks, earlier);
        EXPECT_EQ(main->instrumentState().FrmMainBlank, earlier[1]);
        EXPECT_EQ(main->instrumentState().FrmMainWaveLength, 700.0);

        sampleInTheBeam(0.3);
        expectLiveAbsorbance(" 0.300Abs");
        const QStringList live = sim.commands();
        ASSERT_FALSE(live.isEmpty());
        EXPECT_EQ(live.first(), "sa 5");
        q.reset();
        sim.stop();
    }
}

// A time-scan blank that fails ("rezero" answered with garbage or a gain the instrument lacks, or
// its 30 readings answered short), at a start that moved or by the blank command where the instrument stands, says the
// communication error once and ends its start; the instrument stays connected, the document keeps
// the blank it had and the main window the blank it had. The next start reads against the
// document's blank at its gain, or says that it has none: never against the blank of another
// wavelength.
TEST_F(BlankGainTest, AFailedTimeScanBlankIsSaidAndKeepsTheEarlierBlanks)
{
    const struct {
        const char *fault;
        bool blankedBefore;
        bool atStart; // else the blank command, where the instrument stands
        QStringList sent;
    } rows[] = {
        {"fault rezero:garbage", true, true, {"swl  400", "getwl", "rezero"}},
        {"fault rezero:garbage", false, true, {"swl  400", "getwl", "rezero"}},
        {"fault ge 30:short=5", true, true, {"swl  400", "getwl", "rezero", "ge 30"}},
        {"fault ge 30:short=5", true, false, {"getwl", "rezero", "ge 30"}},
        {"fault rezero:reply=30000|99", true, false, {"getwl", "rezero"}}, // a gain the instrument lacks
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.fault) + (row.blankedBefore ? ", blanked before" : ", never blanked")
                     + (row.atStart ? ", at the start" : ", blank command"));
        connect();
        auto ts = timeScanAt(400);
        if (row.blankedBefore) {
            ts->mmuOperationRezero();
            ASSERT_TRUE(ts->BlankDone);
        }
        const Blank earlier = ts->DocumentBlank;
        auto other = blankedPhotometry(500);
        const Blank mainBlank = main->instrumentState().FrmMainBlank;
        if (!row.atStart)
            standAt(400);
        ASSERT_TRUE(sim.setControl({row.fault}));
        sim.clearLog();
        dialogs->shown.clear();

        if (row.atStart)
            runTest(*ts);
        else
            ts->mmuOperationRezero();
        QCoreApplication::processEvents(); // a lost instrument would be released here
        EXPECT_EQ(sent(), row.sent);
        const QStringList said = row.atStart ? QStringList{ResString(977), kCommunicationError} : QStringList{kCommunicationError};
        EXPECT_EQ(shownTexts("information"), said);
        EXPECT_TRUE(main->ConnectFlag);
        EXPECT_EQ(ts->RecordNo(), 0);
        EXPECT_EQ(ts->BlankDone, row.blankedBefore);
        EXPECT_EQ(ts->DocumentBlank, earlier);
        EXPECT_EQ(main->instrumentState().FrmMainBlank, mainBlank);

        sampleInTheBeam(0.3);
        dialogs->answers = {CommonDialog::Answer::No};
        runTest(*ts);
        if (row.blankedBefore) {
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

// A document's blank taken while no dark table has been read (the connection's "getdark" failed)
// reads it before "rezero": the blank's dark energy is the instrument's, not that of a table of
// zeros. Where that "getdark" fails too, the blank fails, says so once and sends no "rezero".
TEST_F(BlankGainTest, EveryDocumentBlankReadsTheDarkTableItLacks)
{
    const struct {
        const char *name;
        std::function<std::optional<Blank>()> blank; // empty: the document has none
    } rows[] = {
        {"photometry",
         [this] {
             auto doc = photometry(500);
             doc->mmuOperationRezero();
             return doc->BlankDone() ? std::optional<Blank>(doc->DocumentBlank()) : std::nullopt;
         }},
        {"quantitation",
         [this] {
             auto q = quantitation({500, 0}, 1);
             q->mmuOperationRezero();
             return q->blankServesMethod() ? std::optional<Blank>(q->Blanks[0]) : std::nullopt;
         }},
        {"time scan",
         [this] {
             auto ts = timeScanAt(500);
             ts->mmuOperationRezero();
             return ts->BlankDone ? std::optional<Blank>(ts->DocumentBlank) : std::nullopt;
         }},
    };
    for (const auto &row : rows) {
        for (const bool darkAnswers : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (darkAnswers ? "" : ", getdark failing again"));
            ASSERT_TRUE(sim.setControl({"fault getdark:garbage"}));
            connectTo({"--no-sampler"});
            standAt(500);
            if (darkAnswers) {
                ASSERT_TRUE(sim.setControl({}));
            }
            const std::optional<Blank> blank = row.blank();
            const QStringList sent = this->sent();
            EXPECT_EQ(sent.contains("rezero"), darkAnswers);
            ASSERT_GE(sent.indexOf("getdark"), 0);
            EXPECT_EQ(sent.count("getdark"), 1);
            if (darkAnswers) {
                EXPECT_LT(sent.indexOf("getdark"), sent.indexOf("rezero"));
                ASSERT_TRUE(blank.has_value());
                EXPECT_EQ(blank->darkEnergy, 100 + 20 * blank->gain);
                EXPECT_EQ(blank->waveLength, 500.0);
                EXPECT_TRUE(dialogs->messages().isEmpty());
            } else {
                EXPECT_FALSE(blank.has_value());
                EXPECT_EQ(dialogs->messages().size(), 1);
            }
            sim.stop();
        }
    }
}

// A wavelength reset that fails once it has sent "adjustwl" (its echo, the wavelength read back,
// the dark table or the blank after it, by garbage or silence) may have moved the wavelength
// drive: no blank taken before it serves a document or the live readings. Back at the blanks'
// wavelength, every document's start asks for a blank and sends nothing, and the live readings
// show no absorbance. A reset refused at its first "getwl" has sent nothing else: every blank
// still serves.
TEST_F(BlankGainTest, AFailedResetLeavesNoBlankOfBeforeServing)
{
    const struct {
        const char *fault;
        bool afterAdjust; // the fault begins once "adjustwl" was sent
        bool blanksServe;
    } rows[] = {
        {"getwl:garbage", false, true},
        {"adjustwl:wrong-echo", false, false},
        {"adjustwl:reply=Invalid Command.", false, false}, // refused: as any reset that failed
        {"getwl:garbage", true, false},
        {"getwl:silent", true, false},
        {"getdark:garbage", false, false},
        {"getdark:silent", false, false},
        {"rezero:garbage", false, false},
        {"rezero:silent", false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.fault) + (row.afterAdjust ? " after adjustwl" : ""));
        connect();
        FrmBasic &photometryDoc = inWorkspace(blankedPhotometry(500));
        FrmQua &q = inWorkspace(quantitation({500, 0}, 1));
        q.QUA_Curve_Item = 2; // entered coefficients: samples need no standards
        q.QUA_Curve_K1 = 1;
        q.mmuOperationRezero();
        ASSERT_TRUE(q.blankServesMethod());
        FrmTS &ts = inWorkspace(timeScanAt(500));
        ts.mmuOperationRezero();
        ASSERT_TRUE(ts.BlankDone);
        main->sciPort().setLongestReplyWaitMs(1000);
        const QString fault = QStringLiteral("fault ") + row.fault;
        ASSERT_TRUE(sim.setControl(row.afterAdjust ? QStringList{} : QStringList{fault}));
        dialogs->shown.clear();
        {
            FrmResetWaveLength reset(*main);
            reset.setBeep([] {});
            bool faulted = !row.afterAdjust;
            EventProbe probe([&] {
                if (!faulted && sim.commands().contains("adjustwl"))
                    faulted = sim.setControl({fault});
            });
            reset.CmdStart_Click();
        }
        EXPECT_EQ(dialogs->messages().size(), 1);

        main->sciPort().setLongestReplyWaitMs(INT_MAX);
        ASSERT_TRUE(sim.setControl({}));
        main->SampleTimerStop();
        standAt(500); // as the set-wavelength dialog leaves it: moved, without a blank
        sampleInTheBeam(0.3);
        dialogs->answers = {CommonDialog::Answer::No};
        photometryDoc.mmuStartTest();
        q.mmuStartTest();
        const QStringList sentByStarts = sim.commands();
        runTest(ts);
        if (row.blanksServe) {
            ASSERT_EQ(photometryDoc.GetRecordNo(), 1);
            EXPECT_NEAR(lastAbsorbance(photometryDoc), 0.3, kTolerance);
            ASSERT_EQ(q.QUA_RecordNo, 1);
            EXPECT_NEAR(q.SampleRecords[0].Abs[0], 0.3, kTolerance);
            ASSERT_EQ(ts.RecordNo(), 3);
            EXPECT_NEAR(ts.AbsOf(0), 0.3, kTolerance);
            EXPECT_TRUE(dialogs->messages().isEmpty());
        } else {
            EXPECT_TRUE(sentByStarts.isEmpty());
            EXPECT_EQ(dialogs->messages(), (QStringList{kNoBlank, kNoBlank, kNoBlank}));
            EXPECT_EQ(photometryDoc.GetRecordNo(), 0);
            EXPECT_EQ(q.QUA_RecordNo, 0);
            EXPECT_EQ(ts.RecordNo(), 0);
        }
        main->SampleTimerStart();
        if (row.blanksServe)
            expectLiveAbsorbance(" 0.300Abs");
        else
            expectNoLiveAbsorbanceAt(" 500.0nm");
        sim.stop();
    }
}

// Every sample is read, at every method wavelength, after the move there and the gain of that
// wavelength's blank ("swl", "sa", "ge 10"), whatever gain the instrument was last set to.
TEST_F(BlankGainTest, QuantitationSamplesSetTheGainOfEachWavelengthsBlankEveryTime)
{
    const struct {
        int wavelengths;
        std::vector<int> positions;
    } rows[] = {{1, {1, 2, 3, 4, 5, 6, 7, 8}}, {2, {2, 5}}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.wavelengths);
        ASSERT_TRUE(sim.setControl({}));
        connectTo({}); // with the sampler: position k holds 0.1 x (k - 1)
        InstrumentState &state = main->instrumentState();
        state.SamplerPositionEnabled.fill(false);
        for (int p : row.positions)
            state.SamplerPositionEnabled[size_t(p - 1)] = true;
        auto q = quantitation({400, 700}, row.wavelengths);
        q->QUA_Curve_Item = 2; // entered coefficients: samples need no standards
        q->QUA_Curve_K1 = 10;
        q->mmuOperationRezero();
        ASSERT_TRUE(q->blankServesMethod());
        sampleInTheBeam(0.25);

        q->mmuStartTest();
        QStringList expected{"getwl"};
        for (int p : row.positions) {
            expected << QStringLiteral("setsampler %1").arg(p) << "swl  400" << "sa 6" << "ge 10";
            if (row.wavelengths == 2)
                expected << "swl  700" << "sa 5" << "ge 10";
        }
        EXPECT_EQ(sim.commands(), expected);
        ASSERT_EQ(q->QUA_RecordNo, int(row.positions.size()));
        for (size_t i = 0; i < row.positions.size(); ++i) {
            const double inBeam = 0.25 + 0.1 * (row.positions[i] - 1);
            for (int w = 0; w < row.wavelengths; ++w)
                EXPECT_NEAR(q->SampleRecords[i].Abs[size_t(w)], inBeam, kTolerance) << row.positions[i] << " " << w;
        }
        EXPECT_TRUE(dialogs->messages().isEmpty());
        q.reset();
        sim.stop();
    }
}

// Every view says the same about the instrument's wavelength, whichever document stands in front
// and set the status panel's wavelength: a reset that fails once "adjustwl" was sent leaves no
// view claiming one (the Data View keeps the reset's hyphens), as a move whose read-back fails
// does; a reset that read a wavelength back before it failed shows that one in both.
TEST_F(BlankGainTest, AFailedResetOrReadBackLeavesTheSameWavelengthInEveryView)
{
    const struct {
        const char *kind;
        std::function<void()> setWavelength; // the document's own action leaves 546 nm shown
    } kinds[] = {
        {"photometry", [&] { inWorkspace(blankedPhotometry(546)); }},
        {"quantitation",
         [&] {
             FrmQua &q = inWorkspace(quantitation({546, 0}, 1));
             q.mmuOperationRezero();
             EXPECT_TRUE(q.blankServesMethod());
         }},
        {"time scan",
         [&] {
             FrmTS &ts = inWorkspace(timeScanAt(546));
             ts.mmuOperationRezero();
             EXPECT_TRUE(ts.BlankDone);
         }},
        {"wavelength scan",
         [&] {
             RegisterWavelengthScan(main->windowFactories());
             inWorkspace(std::make_unique<FrmWLS>(*main));
             (void)setWavelength("546");
         }},
    };
    constexpr double kNotKnown = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char *road;
        std::function<void()> fail;
        const char *box, *panel;
        double shared; // NaN: not known
    } roads[] = {
        {"reset, adjustwl refused", [&] { resetWithFaults({"fault adjustwl:wrong-echo"}); }, "------", "", kNotKnown},
        {"reset, wavelength not read back", [&] { resetWithFaults({"fault getwl:garbage"}); }, "------", "", kNotKnown},
        {"reset, another wavelength read back, dark table failed",
         [&] { resetWithFaults({"fault getwl:reply=600", "fault getdark:garbage"}); }, " 600.0nm", "600.0nm", 600},
        {"set wavelength, read-back failed",
         [&] {
             FrmSetupWL dialog(*main);
             dialog.show();
             dialog.Form_Load();
             ASSERT_TRUE(sim.setControl({"fault swl:wrong-echo", "fault getwl:wrong-echo"}));
             dialog.findChild<QLineEdit *>(QStringLiteral("WLText"))->setText(QStringLiteral("600"));
             dialog.OKCmd_Click();
         },
         "", "", kNotKnown},
    };
    for (const auto &kind : kinds) {
        for (const auto &road : roads) {
            SCOPED_TRACE(std::string(kind.kind) + ", " + road.road);
            connect();
            standAt(500);
            kind.setWavelength();
            ASSERT_EQ(main->mainStatus()->panelText(4), "546.0nm");
            dialogs->shown.clear();

            road.fail();
            EXPECT_EQ(dialogs->messages().size(), 1);
            EXPECT_EQ(main->commandBars().editBox(701)->text(), QLatin1String(road.box));
            EXPECT_EQ(main->mainStatus()->panelText(4), QLatin1String(road.panel));
            const double shared = main->instrumentState().FrmMainWaveLength;
            if (std::isnan(road.shared))
                EXPECT_TRUE(std::isnan(shared)) << shared;
            else
                EXPECT_EQ(shared, road.shared);
            sim.stop();
        }
    }
}

// A start refused for want of a blank after a failed reset sends nothing and leaves the live
// readings stopped, as the reset left them, in every document: the reset read the wavelength back
// (the documents' own) and then failed at its dark table, so no blank of before serves.
TEST_F(BlankGainTest, AStartRefusedAfterAFailedResetSendsNothing)
{
    const struct {
        const char *kind;
        std::function<std::function<void()>()> blanked; // the document blanked at 500 nm; its start
    } kinds[] = {
        {"photometry",
         [&] {
             FrmBasic &doc = inWorkspace(blankedPhotometry(500));
             return std::function<void()>([&doc] { doc.mmuStartTest(); });
         }},
        {"quantitation",
         [&] {
             FrmQua &q = inWorkspace(quantitation({500, 0}, 1));
             q.QUA_Curve_Item = 2; // entered coefficients: samples need no standards
             q.QUA_Curve_K1 = 1;
             q.mmuOperationRezero();
             EXPECT_TRUE(q.blankServesMethod());
             return std::function<void()>([&q] { q.mmuStartTest(); });
         }},
        {"time scan",
         [&] {
             FrmTS &ts = inWorkspace(timeScanAt(500));
             ts.mmuOperationRezero();
             EXPECT_TRUE(ts.BlankDone);
             return std::function<void()>([&ts] { runTest(ts); });
         }},
    };
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.kind);
        connect();
        standAt(500);
        const std::function<void()> start = kind.blanked();
        resetWithFaults({"fault getdark:garbage"});
        ASSERT_EQ(main->instrumentState().FrmMainWaveLength, 500.0);
        ASSERT_FALSE(main->sampleTimerActive());
        ASSERT_TRUE(sim.setControl({}));
        sim.clearLog();
        dialogs->shown.clear();

        start();
        // Readings started again would set their blank's gain at once.
        EXPECT_TRUE(WaitFor([&] { return !main->sampleTimerActive() || !sim.commands().isEmpty(); }));
        EXPECT_EQ(sim.commands(), QStringList{});
        EXPECT_EQ(dialogs->messages(), QStringList{kNoBlank});
        EXPECT_FALSE(main->sampleTimerActive());
        sim.stop();
    }
}

} // namespace
} // namespace halvex
