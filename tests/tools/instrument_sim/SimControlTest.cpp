#include "WaitLimits.h"

#include "SimulatorProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QSerialPort>

#include <gtest/gtest.h>

using halvex::test::SimulatorProcess;

namespace {

// One command's answer lines, between its echo and the prompt.
QStringList Ask(QSerialPort &port, const QByteArray &command)
{
    port.write(command + '\r');
    QByteArray reply;
    const QDeadlineTimer deadline(halvex::WaitMs());
    while (!reply.endsWith('>') && !deadline.hasExpired()) {
        if (port.bytesAvailable() > 0 || port.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1))))
            reply += port.readAll();
    }
    QStringList lines = QString::fromLatin1(reply.chopped(reply.endsWith('>') ? 1 : 0)).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines.mid(1);
}

// One energy at the gain of the start, by the absorbance in the beam: the same absorbance reads
// the same energy.
int Energy(QSerialPort &port)
{
    const QStringList lines = Ask(port, "ge 1");
    EXPECT_EQ(lines.size(), 1) << lines.join('|').toStdString();
    return lines.value(0).toInt();
}

} // namespace

// The control file is the whole of what it sets, each time it is read: a position or sample
// absorbance that no line names holds its start value. Read at position 4, which holds 0.3 at the
// start.
TEST(SimControlTest, WhatNoLineNamesHoldsItsStartValue)
{
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--no-noise"}));
    QSerialPort port(sim.devicePath());
    ASSERT_TRUE(port.open(QIODevice::ReadWrite));
    ASSERT_TRUE(Ask(port, "setsampler 4").isEmpty());
    QMap<QString, int> readings{{"start", Energy(port)}};
    const struct {
        QStringList control;
        const char *beam;
    } steps[] = {
        {{"position-abs 4=1.5"}, "1.5"},
        {{}, "start"},
        {{"sample-abs 0.3", "position-abs 4=1.5"}, "1.8"},
        {{"position-abs 4=1.5"}, "1.5"},
        {{"position-abs 3=1.5"}, "start"},
        {{"sample-abs 0.3"}, "0.6"},
        {{"position-abs 4=0.6"}, "0.6"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.control.join(" | ").toStdString());
        ASSERT_TRUE(sim.setControl(step.control));
        const int reading = Energy(port);
        const QString beam = QString::fromLatin1(step.beam);
        if (readings.contains(beam)) {
            EXPECT_EQ(reading, readings[beam]);
        } else {
            EXPECT_LT(reading, readings["start"]);
            readings.insert(beam, reading);
        }
    }
}

// A control line that does not read sets nothing: what it names keeps what it holds without that
// line. It is said on the error output, with why, once as it appears: not again at each read
// while it stays in the file. Read at position 4, which holds 0.3 at the start.
TEST(SimControlTest, ALineThatDoesNotReadChangesNothingAndIsSaidOnce)
{
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--no-noise"}, SimulatorProcess::Pace::Instant, SimulatorProcess::Errors::Kept));
    QSerialPort port(sim.devicePath());
    ASSERT_TRUE(port.open(QIODevice::ReadWrite));
    ASSERT_TRUE(Ask(port, "setsampler 4").isEmpty());
    QMap<QString, int> beams; // the energy of each beam, set by good lines alone
    for (const QString &line : {QString(), QStringLiteral("sample-abs 0.3"), QStringLiteral("position-abs 4=1.5")}) {
        ASSERT_TRUE(sim.setControl({line}));
        beams.insert(line, Energy(port));
    }
    ASSERT_EQ(beams.size(), 3);
    ASSERT_NE(beams[""], beams["sample-abs 0.3"]);
    ASSERT_NE(beams[""], beams["position-abs 4=1.5"]);

    const struct {
        QStringList control;
        QString beam; // the good lines' beam that it gives
        QStringList said;
    } rows[] = {
        {{"", "  position-abs 4 = 1.5 \r"}, "position-abs 4=1.5", {}},
        {{"position-abs 4=abc"}, "", {R"(control file line "position-abs 4=abc": "abc" is not a number)"}},
        {{"position-abs 4="}, "", {R"(control file line "position-abs 4=": "" is not a number)"}},
        {{"position-abs 4=0.9 extra"}, "", {R"(control file line "position-abs 4=0.9 extra": "0.9 extra" is not a number)"}},
        {{"position-abs 4=1.5", "position-abs 4=inf"},
         "position-abs 4=1.5",
         {R"(control file line "position-abs 4=inf": "inf" is not a finite number)"}},
        // Hexadecimal numbers, which the C library would read, are no decimal numbers.
        {{"sample-abs 0.3", "sample-abs 0x10"},
         "sample-abs 0.3",
         {R"(control file line "sample-abs 0x10": "0x10" is not a decimal number)"}},
        {{"position-abs 4=0x1p-1", "position-abs 4=0X.8P0"},
         "",
         {R"(control file line "position-abs 4=0x1p-1": "0x1p-1" is not a decimal number)",
          R"(control file line "position-abs 4=0X.8P0": "0X.8P0" is not a decimal number)"}},
        {{"sample-abs 0.3", "sample-abs abc"}, "sample-abs 0.3", {R"(control file line "sample-abs abc": "abc" is not a number)"}},
        // The line said before stays: only the new one is said.
        {{"sample-abs 0.3", "sample-abs abc", "fault ge:bogus"},
         "sample-abs 0.3",
         {R"(control file line "fault ge:bogus": unknown fault kind "bogus")"}},
        {{"position-abs 9=1.5", "sampel-abs 1.5"},
         "",
         {R"(control file line "position-abs 9=1.5": "9" is not a sampler position (1 to 8))",
          R"(control file line "sampel-abs 1.5": unknown keyword "sampel-abs")"}},
        // A position, and a fault's count or time, is a whole number in digits alone, within its
        // range: a fault whose number does not read takes no reading away.
        {{"position-abs 0x4=1.5", "position-abs 4e0=1.5", "position-abs 0=1.5", "position-abs =1.5"},
         "",
         {R"(control file line "position-abs 0x4=1.5": "0x4" is not a decimal number)",
          R"(control file line "position-abs 4e0=1.5": "4e0" is not written in digits alone)",
          R"(control file line "position-abs 0=1.5": "0" is not a sampler position (1 to 8))",
          R"(control file line "position-abs =1.5": "" is not a number)"}},
        {{"sample-abs 0.3", "fault ge:short=abc", "fault ge:short=0x10", "fault ge:short=1e3"},
         "sample-abs 0.3",
         {R"(control file line "fault ge:short=abc": "abc" is not a number)",
          R"(control file line "fault ge:short=0x10": "0x10" is not a decimal number)",
          R"(control file line "fault ge:short=1e3": "1e3" is not written in digits alone)"}},
        {{"fault ge:short=-1", "fault ge:short=", "fault ge:short=10000"},
         "",
         {R"(control file line "fault ge:short=-1": "-1" is not a count of lines (0 to 9999))",
          R"(control file line "fault ge:short=": "" is not a number)",
          R"(control file line "fault ge:short=10000": "10000" is not a count of lines (0 to 9999))"}},
        {{"fault ge:delay=abc", "fault ge:late-prompt=-1", "fault ge:split=0"},
         "",
         {R"(control file line "fault ge:delay=abc": "abc" is not a number)",
          R"(control file line "fault ge:late-prompt=-1": "-1" is not a time in ms (0 to 3600000))",
          R"(control file line "fault ge:split=0": "0" is not a count of bytes (1 to 65536))"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.control.join(" | ").toStdString());
        const qsizetype before = sim.errorOutput().size();
        ASSERT_TRUE(sim.setControl(row.control));
        EXPECT_EQ(Energy(port), beams[row.beam]);
        EXPECT_EQ(Energy(port), beams[row.beam]); // the file read again, unchanged
        QString said;
        for (const QString &line : row.said)
            said += QStringLiteral("halvex-instrument-sim: ") + line + QLatin1Char('\n');
        EXPECT_EQ(sim.errorOutput().mid(before).toStdString(), said.toStdString());
    }
}

// The control file rewritten as a shell's `echo ... > file` does: emptied first, then written. A
// reading taken while it stands empty reads the lines of before, and a line that does not read
// is said once, not again at each rewrite. Read at position 4.
TEST(SimControlTest, AFileRewrittenInPlaceIsNeverReadHalfWritten)
{
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start({"--no-noise"}, SimulatorProcess::Pace::Instant, SimulatorProcess::Errors::Kept));
    QSerialPort port(sim.devicePath());
    ASSERT_TRUE(port.open(QIODevice::ReadWrite));
    ASSERT_TRUE(Ask(port, "setsampler 4").isEmpty());
    const int start = Energy(port);
    const QByteArray lines = "sample-abs 0.3\nsample-abs abc\n";
    ASSERT_TRUE(sim.setControl({"sample-abs 0.3"}));
    const int beam = Energy(port);
    ASSERT_NE(beam, start);
    for (int rewrite = 0; rewrite < 3; ++rewrite) {
        SCOPED_TRACE(rewrite);
        QFile file(sim.controlPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(Energy(port), beam) << "read while emptied";
        ASSERT_EQ(file.write(lines), lines.size());
        file.close();
        EXPECT_EQ(Energy(port), beam);
    }
    EXPECT_EQ(sim.errorOutput().toStdString(),
              "halvex-instrument-sim: control file line \"sample-abs abc\": \"abc\" is not a number\n");
}
