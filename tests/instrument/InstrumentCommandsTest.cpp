#include "instrument/InstrumentCommands.h"
#include "instrument/SciPort.h"

#include "ScriptedSerialIo.h"
#include "SimulatorProcess.h"
#include "WaitLimits.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using namespace halvex;
using halvex::test::ScriptedSerialIo;
using halvex::test::SimulatorProcess;

namespace {

// One simulator without noise for the whole test; each case sets its faults through the
// control file and compares what the simulator received.
class InstrumentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.start({"--no-noise"}));
        port = std::make_unique<SciPort>(nullptr, QStringList{sim.devicePath()}, sim.lockPath());
        ASSERT_TRUE(port->SciOpenPort(1));
        commands = std::make_unique<InstrumentCommands>(*port, state);
    }

    // Runs `action` with the simulator's control file set to `control`; returns the transcript.
    QStringList transcript(const QStringList &control, const std::function<void()> &action)
    {
        EXPECT_TRUE(sim.setControl(control));
        sim.clearLog();
        action();
        return sim.commands();
    }

    SimulatorProcess sim;
    InstrumentState state;
    std::unique_ptr<SciPort> port;
    std::unique_ptr<InstrumentCommands> commands;
};

// Answer lines for the simulator's "reply=" fault.
QString lines(const QList<int> &values)
{
    QStringList texts;
    for (int v : values)
        texts << QString::number(v);
    return texts.join(QLatin1Char('|'));
}

} // namespace

// ReadEnergy reads as CmdGetEnergy but refuses an answer that does not hold every reading, so
// that no made-up 0 is shown as measured.
TEST_F(InstrumentCommandsTest, GetEnergyClampsCountAndReducesReadings)
{
    struct Case {
        const char *name;
        int32_t count;
        QString fault;
        int32_t clamped;
        int32_t energy;
        std::optional<int32_t> checked;
    };
    const Case cases[] = {
        {"count 0", 0, "fault ge:reply=777", 1, 777, 777},
        {"count -5", -5, "fault ge:reply=777", 1, 777, 777},
        {"count 500", 500, "fault ge:reply=777", 200, 0, std::nullopt}, // one reading, 199 zeros: the 100th smallest is 0
        {"ten readings", 10, "fault ge:reply=" + lines({9, 1, 8, 2, 7, 3, 6, 4, 5, 10}), 10, 5, 5},
        {"five readings", 5, "fault ge:reply=" + lines({50, 10, 40, 20, 30}), 5, 20, 20},
        {"seven of ten", 10, "fault ge:reply=" + lines({11, 12, 13, 14, 15, 16, 17}), 10, 12, std::nullopt},
        {"two readings", 2, "fault ge:reply=" + lines({101, 102}), 2, 102, 102},
        {"non-numeric reading counts 0", 3, "fault ge:reply=abc|500|600", 3, 500, std::nullopt},
        {"failed transaction", 10, "fault ge:wrong-echo", 10, 0, std::nullopt},
        // Energies the instrument cannot give are no readings, not 3 Abs or 200 %T.
        {"negative energy", 1, "fault ge:reply=-30000", 1, 0, std::nullopt},
        {"beyond the 32-bit top", 1, "fault ge:reply=2147483647", 1, 0, std::nullopt},
        {"beyond full scale", 2, "fault ge:reply=65535|65536", 2, 0, std::nullopt},
        {"full scale and zero", 2, "fault ge:reply=65535|0", 2, 32768, 32768},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t count = c.count;
        int32_t energy = -1;
        const QStringList sent = transcript({c.fault}, [&] { energy = commands->CmdGetEnergy(count); });
        EXPECT_EQ(sent, QStringList{QStringLiteral("ge %1").arg(c.clamped)});
        EXPECT_EQ(count, c.clamped);
        EXPECT_EQ(energy, c.energy);

        count = c.count;
        std::optional<int32_t> checked;
        EXPECT_EQ(transcript({c.fault}, [&] { checked = commands->ReadEnergy(count); }), sent);
        EXPECT_EQ(checked, c.checked);
    }
}

// The blank's energy obeys the full scale and its gain the instrument's levels: an answer beyond
// them fails the blank, as an energy or gain that is no number does (the dark table's, see
// DarkTableAnswers).
TEST_F(InstrumentCommandsTest, BlankEnergyWithinFullScale)
{
    struct Case {
        const char *reply;
        bool rezeroOk;
        int32_t energy;
    };
    for (const Case &c : {Case{"70000|3", false, 5}, Case{"-1|3", false, 5}, Case{"65535|3", true, 65535},
                          Case{"none|3", false, 5}, Case{"30000|none", false, 5}, Case{"30000", false, 5},
                          Case{"30000|8", true, 30000}, Case{"30000|9", false, 5}, Case{"30000|0", false, 5},
                          Case{"30000|99", false, 5}}) {
        SCOPED_TRACE(c.reply);
        int32_t energy = 5, gain = 0;
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault rezero:reply=") + c.reply}));
        EXPECT_EQ(commands->CmdRezero(energy, gain), c.rezeroOk);
        EXPECT_EQ(energy, c.energy);
    }
}

TEST_F(InstrumentCommandsTest, EnergyFollowsTheSampleInTheBeam)
{
    int32_t energy = 0;
    int32_t gain = 0;
    ASSERT_TRUE(commands->CmdRezero(energy, gain));
    ASSERT_TRUE(commands->CmdGetDark());
    const InstrumentCommands::DarkTable &dark = state.DarkEnergyTable;
    int32_t count = 10;
    EXPECT_EQ(commands->CmdGetEnergy(count), energy); // the blank is still in the beam
    ASSERT_TRUE(sim.setControl({"sample-abs 1"}));
    const int32_t sample = commands->CmdGetEnergy(count);
    EXPECT_NEAR(double(sample - dark[size_t(gain)]) / double(energy - dark[size_t(gain)]), 0.1, 0.001);
    int32_t position = 3; // holds 0.2 Abs more
    ASSERT_TRUE(commands->CmdSetSampler(position));
    const int32_t third = commands->CmdGetEnergy(count);
    EXPECT_NEAR(double(third - dark[size_t(gain)]) / double(energy - dark[size_t(gain)]), std::pow(10.0, -1.2), 0.001);
}

TEST_F(InstrumentCommandsTest, WavelengthGainSlitAndSamplerClamps)
{
    state.InstrumentMinWL = 190.0;
    state.InstrumentMaxWL = 1100.0;
    struct Case {
        const char *name;
        std::function<bool()> call;
        const char *sent;
    };
    double wl = 0;
    int32_t level = 0;
    const Case cases[] = {
        {"swl above range", [&] { wl = 1200; return commands->CmdSetWL(wl) && wl == 1100.0; }, "swl  1100"},
        {"swl below range", [&] { wl = 100; return commands->CmdSetWL(wl) && wl == 190.0; }, "swl  190"},
        {"swl NaN", [&] { wl = std::nan(""); return commands->CmdSetWL(wl) && wl == 190.0; }, "swl  190"},
        {"swl fraction", [&] { wl = 546.5; return commands->CmdSetWL(wl) && wl == 546.5; }, "swl  546.5"},
        {"sa 12 of 8", [&] { level = 12; return commands->CmdSetAmp(level) && level == 8; }, "sa 8"},
        {"sa 0", [&] { level = 0; return commands->CmdSetAmp(level) && level == 1; }, "sa 1"},
        {"setslip 0", [&] { level = 0; return commands->CmdSetSlip(level) && level == 1; }, "setslip 1"},
        {"setslip 7", [&] { level = 7; return commands->CmdSetSlip(level) && level == 5; }, "setslip 5"},
        {"setsampler 9", [&] { level = 9; return commands->CmdSetSampler(level) && level == 8; }, "setsampler 8"},
        {"setsampler -1", [&] { level = -1; return commands->CmdSetSampler(level) && level == 1; }, "setsampler 1"},
        {"setlampwl halves up", [&] { wl = 350.25; return commands->CmdSetLampWL(wl) && wl == 350.25; }, "setlampwl 350.3"},
        {"setlampwl below range", [&] { wl = 50; return commands->CmdSetLampWL(wl) && wl == 190.0; }, "setlampwl 190.0"},
        {"adjustwl slow", [&] { return commands->CmdAdjustWL(); }, "adjustwl"},
    };
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // numbers in commands keep "."
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        EXPECT_EQ(transcript({"fault adjustwl:delay=300"}, [&] { ok = c.call(); }), QStringList{QLatin1String(c.sent)});
        EXPECT_TRUE(ok);
    }
    QLocale::setDefault(saved);
    // The instrument moved to the last wavelength set.
    ASSERT_TRUE(commands->CmdGetWL(wl));
    EXPECT_DOUBLE_EQ(wl, 546.5);
}

// "getsampler" answers where the sampler stands, as the instrument does: the position it was
// moved to last, and 0 on an instrument without a sampler, whatever was sent to it.
TEST(SamplerPosition, GetSamplerAnswersWhereTheSamplerStands)
{
    for (const auto &[options, answered] : {std::pair{QStringList{}, 5}, std::pair{QStringList{"--no-sampler"}, 0}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        SimulatorProcess sim;
        ASSERT_TRUE(sim.start(QStringList{"--no-noise"} + options));
        SciPort port(nullptr, QStringList{sim.devicePath()}, sim.lockPath());
        ASSERT_TRUE(port.SciOpenPort(1));
        InstrumentState state;
        InstrumentCommands commands(port, state);
        int32_t position = 5;
        ASSERT_TRUE(commands.CmdSetSampler(position));
        int32_t code = -1;
        EXPECT_TRUE(commands.CmdGetSampler(code));
        EXPECT_EQ(code, answered);
        EXPECT_EQ(sim.commands(), QStringList({"setsampler 5", "getsampler"}));
    }
}

// Each command waits for its answer as long as the instrument may take for it: the time left
// to the deadline of the first read, on a port whose reads fail at once.
TEST(InstrumentCommandTimeOuts, EachCommandWaitsItsOwnTime)
{
    QTemporaryDir dir;
    auto io = std::make_unique<ScriptedSerialIo>();
    ScriptedSerialIo *fake = io.get();
    fake->openable = {"p1"};
    fake->failReads = true;
    SciPort port(std::move(io), {"p1"}, dir.filePath(QStringLiteral("lock")));
    ASSERT_TRUE(port.SciOpenPort(1));
    InstrumentState state;
    InstrumentCommands commands(port, state);
    double wl = 500.0;
    int32_t level = 1, energy = 0, gain = 0, count = 10;
    const struct {
        const char *command;
        std::function<void()> call;
        int seconds;
    } rows[] = {
        {"adjustwl", [&] { (void)commands.CmdAdjustWL(); }, 180},
        {"swl", [&] { (void)commands.CmdSetWL(wl); }, 80},
        {"d2on", [&] { (void)commands.CmdDeuteriumOn(); }, 30},
        {"setslip", [&] { (void)commands.CmdSetSlip(level); }, 15},
        {"setsampler", [&] { (void)commands.CmdSetSampler(level); }, 15},
        {"ge", [&] { (void)commands.CmdGetEnergy(count); }, 15},
        {"rezero", [&] { (void)commands.CmdRezero(energy, gain); }, 10},
        {"quit", [&] { (void)commands.CmdQuit(); }, 10},
        {"wuon", [&] { (void)commands.CmdTungstenOn(); }, 5},
        {"connect", [&] { (void)commands.CmdConnect(); }, 3},
        {"getwl", [&] { (void)commands.CmdGetWL(wl); }, 3},
        {"sa", [&] { (void)commands.CmdSetAmp(level); }, 3},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.command);
        row.call();
        EXPECT_EQ(port.lastReplyWaitMs(), row.seconds * 1000);
    }
}

TEST_F(InstrumentCommandsTest, AnswerFieldsOfQueries)
{
    struct Case {
        const char *name;
        QString control;
        std::function<QString()> call; // result as text
        const char *expected;
    };
    bool on = false;
    int32_t code = 0;
    double wl = 0;
    auto lamp = [&](bool (InstrumentCommands::*get)(bool &)) {
        on = true;
        const bool ok = (commands.get()->*get)(on);
        return QStringLiteral("%1 %2").arg(ok).arg(on);
    };
    auto sampler = [&] {
        code = -9;
        const bool ok = commands->CmdGetSampler(code);
        return QStringLiteral("%1 %2").arg(ok).arg(code);
    };
    auto wavelength = [&](bool (InstrumentCommands::*get)(double &)) {
        wl = -9;
        const bool ok = (commands.get()->*get)(wl);
        return QStringLiteral("%1 %2").arg(ok).arg(wl);
    };
    const Case cases[] = {
        {"getwu 1", "fault getwu:reply=1", [&] { return lamp(&InstrumentCommands::CmdGetTungsten); }, "1 1"},
        {"getwu 0", "fault getwu:reply=0", [&] { return lamp(&InstrumentCommands::CmdGetTungsten); }, "1 0"},
        {"getwu 2", "fault getwu:reply=2", [&] { return lamp(&InstrumentCommands::CmdGetTungsten); }, "1 0"},
        {"getwu on", "fault getwu:reply=on", [&] { return lamp(&InstrumentCommands::CmdGetTungsten); }, "1 0"},
        {"getd2 failed", "fault getd2:wrong-echo", [&] { return lamp(&InstrumentCommands::CmdGetDeuterium); }, "0 1"},
        {"getsampler abc", "fault getsampler:reply=abc", sampler, "1 -9"},
        {"getsampler no CR", "fault getsampler:no-cr", sampler, "1 -9"}, // field "1>" is not a number
        {"getsampler", "", sampler, "1 1"},
        {"endwl", "fault endwl:reply=1100.0", [&] { return wavelength(&InstrumentCommands::CmdGetEndWL); }, "1 1100"},
        {"startwl failed", "fault startwl:wrong-echo", [&] { return wavelength(&InstrumentCommands::CmdGetStartWL); }, "0 -9"},
        {"getwl no number", "fault getwl:garbage", [&] { return wavelength(&InstrumentCommands::CmdGetWL); }, "0 -9"},
        {"endwl no number", "fault endwl:garbage", [&] { return wavelength(&InstrumentCommands::CmdGetEndWL); }, "0 -9"},
        {"getlampwl no number", "fault getlampwl:garbage", [&] { return wavelength(&InstrumentCommands::CmdGetLampWL); }, "0 0"},
        {"getwl no CR", "fault getwl:no-cr", [&] { return wavelength(&InstrumentCommands::CmdGetWL); }, "1 546"},
        // a wavelength outside the instrument's range is none it can stand at
        {"getwl above the range", "fault getwl:reply=5000", [&] { return wavelength(&InstrumentCommands::CmdGetWL); }, "0 -9"},
        {"getwl below the range", "fault getwl:reply=189.9", [&] { return wavelength(&InstrumentCommands::CmdGetWL); }, "0 -9"},
        {"getwl at the range's end", "fault getwl:reply=1100.0", [&] { return wavelength(&InstrumentCommands::CmdGetWL); }, "1 1100"},
        {"getlampwl failed", "fault getlampwl:wrong-echo", [&] { return wavelength(&InstrumentCommands::CmdGetLampWL); }, "0 0"},
        {"getlampwl", "", [&] { return wavelength(&InstrumentCommands::CmdGetLampWL); }, "1 340"},
        {"connect ok.", "", [&] { return QString::number(commands->CmdConnect()); }, "1"},
        {"connect OK.", "fault connect:reply=OK.", [&] { return QString::number(commands->CmdConnect()); }, "0"},
        {"quit", "", [&] { return QString::number(commands->CmdQuit()); }, "1"},
    };
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString result;
        const QStringList sent = transcript({c.control}, [&] { result = c.call(); });
        EXPECT_EQ(sent.size(), 1);
        EXPECT_EQ(result, QLatin1String(c.expected));
    }
    QLocale::setDefault(saved);
}

// The range is taken from "startwl" and "endwl" only where it is one: above 0 nm, its end above
// its start. A command that fails leaves its end; a range that is none leaves both. Either is
// reported as not read.
TEST_F(InstrumentCommandsTest, WavelengthRangeOnlyWhereItIsOne)
{
    const struct {
        const char *control;
        bool read;
        double min, max;
    } rows[] = {
        {"", true, 190, 1100},
        {"fault endwl:reply=900", true, 190, 900},
        {"fault endwl:reply=100", false, 200, 800}, // below its start
        {"fault endwl:reply=190", false, 200, 800}, // no width
        {"fault startwl:reply=0", false, 200, 800},
        {"fault startwl:reply=-5", false, 200, 800},
        {"fault startwl:garbage", false, 200, 1100},
        {"fault endwl:wrong-echo", false, 190, 800},
        {"fault startwl:reply=1200", false, 200, 800}, // above its end
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.control);
        state.InstrumentMinWL = 200;
        state.InstrumentMaxWL = 800;
        bool read = false;
        EXPECT_EQ(transcript({row.control}, [&] { read = commands->ReadWavelengthRange(); }),
                  QStringList({"startwl", "endwl"}));
        EXPECT_EQ(read, row.read);
        EXPECT_EQ(state.InstrumentMinWL, row.min);
        EXPECT_EQ(state.InstrumentMaxWL, row.max);
    }
}

// Every blank is whole with its dark table and wavelength: a dark table not read since the
// connection or a wavelength reset, and a wavelength not known, are read before "rezero"; where
// either fails, no "rezero" is sent.
TEST_F(InstrumentCommandsTest, ABlankReadsTheDarkTableAndWavelengthItNeeds)
{
    const auto noWavelength = [&] { state.FrmMainWaveLength = std::numeric_limits<double>::quiet_NaN(); };
    const struct {
        const char *name;
        std::function<void()> before;
        const char *control;
        QStringList sent;
        bool taken;
    } rows[] = {
        {"a new connection", [&] { ASSERT_TRUE(commands->CmdConnect()); }, "", {"getdark", "rezero"}, true},
        {"the dark table read", [&] { ASSERT_TRUE(commands->CmdGetDark()); }, "", {"rezero"}, true},
        {"a failed dark table", [&] { ASSERT_FALSE(commands->CmdGetDark()); }, "fault getdark:garbage",
         {"getdark"}, false},
        {"a wavelength reset", [&] { ASSERT_TRUE(commands->CmdAdjustWL()); }, "",
         {"getdark", "getwl", "rezero"}, true},
        {"a wavelength not known", [&] { ASSERT_TRUE(commands->CmdGetDark()); noWavelength(); }, "",
         {"getwl", "rezero"}, true},
        {"a wavelength not read", [&] { ASSERT_TRUE(commands->CmdGetDark()); noWavelength(); },
         "fault getwl:reply=5000", {"getwl"}, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(sim.setControl({row.control}));
        state.FrmMainWaveLength = 546.0;
        state.DarkEnergyTable.fill(0);
        row.before();
        std::optional<Blank> blank;
        EXPECT_EQ(transcript({row.control}, [&] { blank = commands->RezeroBlank(Blank{}); }), row.sent);
        ASSERT_EQ(blank.has_value(), row.taken);
        if (!blank)
            continue;
        EXPECT_EQ(blank->darkEnergy, 100 + 20 * blank->gain); // the simulator's table, not zeros
        EXPECT_EQ(blank->waveLength, 546.0);
        EXPECT_EQ(state.FrmMainWaveLength, 546.0);
    }
}

TEST_F(InstrumentCommandsTest, RezeroAndDarkTable)
{
    int32_t energy = -1;
    int32_t gain = -1;
    // A LF without CR does not split a line: the energy field is no number, and the blank fails.
    EXPECT_EQ(transcript({"fault rezero:raw=rezero\\r\\n30000\\n5\\r\\n>"}, [&] { EXPECT_FALSE(commands->CmdRezero(energy, gain)); }),
              QStringList{"rezero"});
    EXPECT_EQ(energy, -1);
    EXPECT_EQ(gain, -1);
    transcript({"fault rezero:raw=rezero\\r\\n 30000 \\r\\n\\t5\\r\\n>"}, [&] { EXPECT_TRUE(commands->CmdRezero(energy, gain)); });
    EXPECT_EQ(energy, 30000);
    EXPECT_EQ(gain, 5);
    transcript({"fault rezero:wrong-echo"}, [&] { EXPECT_FALSE(commands->CmdRezero(energy, gain)); });
    EXPECT_EQ(energy, 30000);

    // The simulator's own answer: the gain whose energy stays below 50000.
    transcript({}, [&] { EXPECT_TRUE(commands->CmdRezero(energy, gain)); });
    EXPECT_GE(gain, 1);
    EXPECT_LE(gain, 8);
    EXPECT_GT(energy, 10000);
    EXPECT_LT(energy, 50000);

    state.DarkEnergyTable.fill(-7);
    EXPECT_EQ(transcript({}, [&] { EXPECT_TRUE(commands->CmdGetDark()); }), QStringList{"getdark"});
    const InstrumentCommands::DarkTable expected = {-7, 120, 140, 160, 180, 200, 220, 240, 260, -7, -7, -7};
    EXPECT_EQ(state.DarkEnergyTable, expected);
}

// Both dark commands take an answer only when it holds a dark energy (a whole number within the
// full scale) for every gain level; any other answer fails, counts as no answer taken, and
// leaves the table as it was, no longer taken for the instrument's: the next blank reads it
// first. The answers are the exact bytes the instrument sends.
TEST(DarkTableAnswers, AnAnswerWithoutEveryLevelChangesNothing)
{
    QTemporaryDir dir;
    auto io = std::make_unique<ScriptedSerialIo>();
    ScriptedSerialIo *fake = io.get();
    fake->openable = {"p1"};
    QByteArray answer;
    fake->respond = [&answer](const QString &, const QByteArray &written) {
        return QByteArrayList{written.chopped(1) + "\r\n" + answer + ">"};
    };
    SciPort port(std::move(io), {"p1"}, dir.filePath(QStringLiteral("lock")));
    ASSERT_TRUE(port.SciOpenPort(1));
    InstrumentState state;
    state.GainLevelCount = 3;
    InstrumentCommands commands(port, state);
    using Table = InstrumentCommands::DarkTable;
    Table untouched;
    untouched.fill(-7);
    const Table read = {-7, 120, 140, 160, -7, -7, -7, -7, -7, -7, -7, -7};
    const struct {
        const char *name;
        QByteArray answer;
        bool ok;
    } rows[] = {
        {"every level", "120\r\n140\r\n160\r\n", true},
        {"more lines than levels", "120\r\n140\r\n160\r\n180\r\n", true},
        {"no lines", "", false},
        {"empty lines", "\r\n\r\n\r\n", false},
        {"garbage", "abc\r\nabc\r\nabc\r\n", false},
        {"one level short", "120\r\n140\r\n", false},
        {"one level no number", "120\r\nabc\r\n160\r\n", false},
        {"one level beyond full scale", "120\r\n65536\r\n160\r\n", false},
        {"one level negative", "120\r\n-1\r\n160\r\n", false},
        {"lines split by LF alone", "120\n140\n160\r\n", false},
    };
    const struct {
        const char *name;
        bool (InstrumentCommands::*command)();
    } commandsUnderTest[] = {{"getdark", &InstrumentCommands::CmdGetDark}, {"resetdark", &InstrumentCommands::CmdResetDark}};
    for (const auto &command : commandsUnderTest) {
        for (const auto &row : rows) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(command.name), QLatin1String(row.name)).toStdString());
            answer = row.answer;
            state.DarkEnergyTable = untouched;
            const uint64_t taken = commands.answersTaken();
            EXPECT_EQ((commands.*command.command)(), row.ok);
            EXPECT_EQ(state.DarkEnergyTable, row.ok ? read : untouched);
            EXPECT_EQ(commands.answersTaken(), taken + (row.ok ? 1 : 0));
            EXPECT_EQ(commands.darkTableRead(), row.ok);
        }
    }
}

TEST_F(InstrumentCommandsTest, LampSwitching)
{
    const QStringList sent = transcript({}, [&] {
        bool w = true, d = true;
        EXPECT_TRUE(commands->CmdTungstenOff());
        EXPECT_TRUE(commands->CmdDeuteriumOff());
        EXPECT_TRUE(commands->CmdGetTungsten(w));
        EXPECT_TRUE(commands->CmdGetDeuterium(d));
        EXPECT_FALSE(w);
        EXPECT_FALSE(d);
        EXPECT_TRUE(commands->CmdTungstenOn());
        EXPECT_TRUE(commands->CmdDeuteriumOn());
        EXPECT_TRUE(commands->CmdGetTungsten(w));
        EXPECT_TRUE(commands->CmdGetDeuterium(d));
        EXPECT_TRUE(w);
        EXPECT_TRUE(d);
    });
    EXPECT_EQ(sent, (QStringList{"wuoff", "d2off", "getwu", "getd2", "wuon", "d2on", "getwu", "getd2"}));
}

// An answer whose first field is exactly "Invalid Command." says that the instrument did not
// carry the command out: each command fails, counts no answer taken, and the exchange is the
// only one sent. The same text in other letter case, or on a later line, is no refusal.
TEST_F(InstrumentCommandsTest, ARefusedCommandFails)
{
    double wl = 500.0;
    int32_t code = 3;
    bool on = false;
    const struct {
        const char *sent;
        std::function<bool()> call;
    } rows[] = {
        {"adjustwl", [&] { return commands->CmdAdjustWL(); }},
        {"swl  500", [&] { return commands->CmdSetWL(wl); }},
        {"sa 3", [&] { return commands->CmdSetAmp(code); }},
        {"setsampler 3", [&] { return commands->CmdSetSampler(code); }},
        {"setslip 3", [&] { return commands->CmdSetSlip(code); }},
        {"setlampwl 500.0", [&] { return commands->CmdSetLampWL(wl); }},
        {"wuon", [&] { return commands->CmdTungstenOn(); }},
        {"wuoff", [&] { return commands->CmdTungstenOff(); }},
        {"d2on", [&] { return commands->CmdDeuteriumOn(); }},
        {"d2off", [&] { return commands->CmdDeuteriumOff(); }},
        {"quit", [&] { return commands->CmdQuit(); }},
        // queries whose field the refusal would otherwise fill: a lamp read as off, a sampler
        {"getwu", [&] { return commands->CmdGetTungsten(on); }},
        {"getsampler", [&] { return commands->CmdGetSampler(code); }},
    };
    const auto word = [](const char *sent) { return QString::fromLatin1(sent).section(QLatin1Char(' '), 0, 0); };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.sent);
        const QString fault = QStringLiteral("fault %1:reply=").arg(word(row.sent));
        for (const auto &[answer, done] : {std::pair{"Invalid Command.", false}, std::pair{"invalid command.", true},
                                           std::pair{"1|Invalid Command.", true}}) {
            SCOPED_TRACE(answer);
            const uint64_t taken = commands->answersTaken();
            bool ok = !done;
            EXPECT_EQ(transcript({fault + QLatin1String(answer)}, [&] { ok = row.call(); }),
                      QStringList{QLatin1String(row.sent)});
            EXPECT_EQ(ok, done);
            EXPECT_EQ(commands->answersTaken(), taken + (done ? 1 : 0));
        }
    }
}

// The live readings' exchanges tell a refusal apart from a failure: the instrument answered.
TEST_F(InstrumentCommandsTest, ARefusalEndsAReadingOrGainNotWaitedFor)
{
    Blank blank;
    blank.gain = 4;
    ASSERT_TRUE(sim.setControl({"fault ge:reply=Invalid Command.", "fault sa:reply=Invalid Command."}));
    QObject context;
    std::optional<InstrumentCommands::ReadEnd> readEnd;
    std::optional<std::pair<bool, bool>> gainEnd;
    const auto waitFor = [](const std::function<bool()> &done) {
        const QDeadlineTimer limit(WaitMs());
        while (!done() && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return done();
    };
    int32_t count = 10;
    ASSERT_TRUE(commands->BeginReadEnergy(count, 3, &context,
                                          [&](std::optional<int32_t>, InstrumentCommands::ReadEnd end) { readEnd = end; }));
    ASSERT_TRUE(waitFor([&] { return readEnd.has_value(); }));
    EXPECT_EQ(*readEnd, InstrumentCommands::ReadEnd::Refused);
    ASSERT_TRUE(commands->BeginSetGainOf(blank, &context, [&](bool ok, bool refused) { gainEnd = {ok, refused}; }));
    ASSERT_TRUE(waitFor([&] { return gainEnd.has_value(); }));
    EXPECT_EQ(*gainEnd, std::make_pair(false, true));
    EXPECT_FALSE(commands->standsAtGainOf(blank));
}
