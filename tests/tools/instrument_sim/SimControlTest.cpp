#include "WaitLimits.h"

#include "SimulatorProcess.h"

#include <QDeadlineTimer>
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
    // One energy at the gain of the start, by the absorbance in the beam: the same absorbance
    // reads the same energy.
    const auto energy = [&] {
        const QStringList lines = Ask(port, "ge 1");
        EXPECT_EQ(lines.size(), 1) << lines.join('|').toStdString();
        return lines.value(0).toInt();
    };
    QMap<QString, int> readings{{"start", energy()}};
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
        const int reading = energy();
        const QString beam = QString::fromLatin1(step.beam);
        if (readings.contains(beam)) {
            EXPECT_EQ(reading, readings[beam]);
        } else {
            EXPECT_LT(reading, readings["start"]);
            readings.insert(beam, reading);
        }
    }
}
