#include "instrument/InstrumentCommands.h"
#include "instrument/SciPort.h"

#include "app/Settings.h"

#include "ScriptedSerialIo.h"
#include "SimulatorProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace halvex;
using halvex::test::ScriptedSerialIo;
using halvex::test::SimulatorProcess;

namespace {

const PlainKey kPortId{"Option", "Port ID"};
// A port that has not answered "check" by then is given up (the program waits its second): the
// fake ports answer at once, the simulators within milliseconds.
constexpr int kFakeSilentMs = 20;
constexpr int kSimulatorSilentMs = 300;

QStringList fakeDevices()
{
    QStringList devices;
    for (int i = 1; i <= 16; ++i)
        devices << QStringLiteral("p%1").arg(i);
    return devices;
}

// Ports p2..p5 exist; p2 answers nothing, p3 answers in other letter case, p4 and p5 answer
// like the instrument. p1 and p6.. do not exist.
std::unique_ptr<ScriptedSerialIo> fakePorts()
{
    auto io = std::make_unique<ScriptedSerialIo>();
    io->openable = {"p2", "p3", "p4", "p5"};
    io->respond = [](const QString &device, const QByteArray &written) -> QByteArrayList {
        if (device == QLatin1String("p2"))
            return {};
        if (device == QLatin1String("p3"))
            return {written.chopped(1) + "\r\ninvalid command.\r\n>"};
        return {written.chopped(1) + "\r\nInvalid Command.\r\n>"};
    };
    return io;
}

struct Fixture {
    QTemporaryDir dir;
    Settings settings{dir.filePath(QStringLiteral("config.ini"))};
    InstrumentState state;
    QString lockPath() const { return dir.filePath(QStringLiteral("ex_sim_sci.lock")); }
};

} // namespace

TEST(FindInstrumentPortTest, SearchProbesInOrderAndClosesPortsThatDoNotAnswer)
{
    Fixture f;
    auto io = fakePorts();
    ScriptedSerialIo *fake = io.get();
    fake->openable.remove("p4"); // first instrument on port 5
    SciPort port(std::move(io), fakeDevices(), f.lockPath());
    port.setLongestReplyWaitMs(kFakeSilentMs);
    InstrumentCommands commands(port, f.state);
    EXPECT_EQ(commands.CurrentPortId(), 0);
    ASSERT_TRUE(commands.FindInstrumentPort(0, f.settings));
    const QStringList expected = {
        "open p1",                                      // missing: not closed
        "open p2", "write p2 check\r", "close p2",     // silent
        "open p3", "write p3 check\r", "close p3",     // wrong letter case
        "open p4",                                      // missing
        "open p5", "write p5 check\r",                 // the instrument: stays open
    };
    EXPECT_EQ(fake->events, expected);
    EXPECT_EQ(commands.CurrentPortId(), 5);
    EXPECT_EQ(f.settings.read(kPortId), QStringLiteral("5"));
    EXPECT_TRUE(port.isOpen());
    EXPECT_TRUE(commands.CloseInstrumentPort());
    EXPECT_FALSE(commands.CloseInstrumentPort());
}

TEST(FindInstrumentPortTest, SearchWithoutInstrumentLeavesNothingOpenOrWritten)
{
    Fixture f;
    auto io = fakePorts();
    ScriptedSerialIo *fake = io.get();
    fake->openable = {"p2", "p3"};
    f.state.PortId = 7;
    SciPort port(std::move(io), fakeDevices(), f.lockPath());
    port.setLongestReplyWaitMs(kFakeSilentMs);
    InstrumentCommands commands(port, f.state);
    EXPECT_FALSE(commands.FindInstrumentPort(0, f.settings));
    EXPECT_EQ(fake->events.filter(QStringLiteral("open ")).size(), 16);
    EXPECT_EQ(fake->events.filter(QStringLiteral("close ")), (QStringList{"close p2", "close p3"}));
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(commands.CurrentPortId(), 7);
    EXPECT_EQ(f.settings.read(kPortId), QString());
}

TEST(FindInstrumentPortTest, StoredPortModeTriesOnlyAValidStoredPort)
{
    struct Case {
        const char *stored;
        bool found;
        QStringList opened;
    };
    const Case cases[] = {
        {"", false, {}},
        {"0", false, {}},
        {"9", false, {}},
        {"12", false, {}},  // the search would reach port 12, the stored mode refuses it
        {"abc", false, {}},
        {"2", false, {"open p2"}},  // instrument on port 4 is never tried
        {"4", true, {"open p4"}},
        {"4.5", true, {"open p4"}}, // nearest whole number, halves to even
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        Fixture f;
        f.settings.write(kPortId, QLatin1String(c.stored));
        auto io = fakePorts();
        ScriptedSerialIo *fake = io.get();
        SciPort port(std::move(io), fakeDevices(), f.lockPath());
        port.setLongestReplyWaitMs(kFakeSilentMs);
        InstrumentCommands commands(port, f.state);
        EXPECT_EQ(commands.FindInstrumentPort(1, f.settings), c.found);
        EXPECT_EQ(fake->events.filter(QStringLiteral("open ")), c.opened);
        EXPECT_EQ(commands.CurrentPortId(), c.found ? 4 : 0);
        EXPECT_EQ(f.settings.read(kPortId), c.found ? QStringLiteral("4") : QLatin1String(c.stored));
    }
}

// The same search through QSerialPort: ports 1, 2 and 6..16 missing, ports 3 and 4 simulators
// that do not answer right, the instrument on port 5.
TEST(FindInstrumentPortTest, SearchFindsTheSimulatorOnPort5)
{
    Fixture f;
    SimulatorProcess silent, wrongCase, instrument;
    ASSERT_TRUE(silent.start({"--fault", "check:silent"}));
    ASSERT_TRUE(wrongCase.start({"--fault", "check:reply=invalid command."}));
    ASSERT_TRUE(instrument.start());
    QStringList devices = {"/nonexistent/tty1", "/nonexistent/tty2", silent.devicePath(), wrongCase.devicePath(),
                           instrument.devicePath()};
    while (devices.size() < 16)
        devices << QStringLiteral("/nonexistent/tty%1").arg(devices.size() + 1);
    SciPort port(nullptr, devices, instrument.lockPath());
    port.setLongestReplyWaitMs(kSimulatorSilentMs);
    InstrumentCommands commands(port, f.state);
    ASSERT_TRUE(commands.FindInstrumentPort(0, f.settings));
    EXPECT_EQ(commands.CurrentPortId(), 5);
    EXPECT_EQ(f.settings.read(kPortId), QStringLiteral("5"));
    EXPECT_EQ(silent.commands(), QStringList{"check"});
    EXPECT_EQ(wrongCase.commands(), QStringList{"check"});
    EXPECT_TRUE(commands.CmdConnect()); // the port found stays open
    EXPECT_EQ(instrument.commands(), (QStringList{"check", "connect"}));
}
