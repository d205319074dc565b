/*
 * Holds the parts the commands share. Every exchange goes through ask, and took counts only the
 * answers a command accepts, so answersTaken rises only for answers that were read. Wavelengths
 * are clamped to the state's range, and several energy readings are reduced to one.
 */
#include "instrument/InstrumentCommands.h"

#include "instrument/AnswerFields.h"
#include "instrument/SciPort.h"

#include <algorithm>
#include <cmath>

namespace halvex {

InstrumentCommands::InstrumentCommands(SciPort &port, InstrumentState &state)
    : m_port(port)
    , m_state(state)
{
}

bool InstrumentCommands::transact(const QString &command, int32_t timeoutSeconds)
{
    QString reply;
    return took(ask(command, timeoutSeconds, reply));
}

bool InstrumentCommands::ask(const QString &command, int32_t timeoutSeconds, QString &reply)
{
    return m_port.SciTransact(command, reply, timeoutSeconds);
}

bool InstrumentCommands::took(bool taken)
{
    if (taken)
        ++m_answersTaken;
    return taken;
}

std::optional<QString> InstrumentCommands::field(const QString &reply, const QString &command, int index) const
{
    return AnswerField(reply, int(command.size()), index);
}

bool InstrumentCommands::readWavelength(const QString &command, int32_t timeoutSeconds, double &wavelength,
                                        ValueRange<double> sensible)
{
    QString reply;
    if (!ask(command, timeoutSeconds, reply))
        return false;
    const std::optional<double> read = WavelengthField(field(reply, command, 1).value_or(QString()));
    // An answer that holds no wavelength, or none the instrument can give, tells nothing.
    if (!took(read && sensible.limit(*read) == *read))
        return false;
    wavelength = *read;
    return true;
}

void InstrumentCommands::clampWavelength(double &wavelength) const
{
    // A NaN fails every comparison, so it is tested first and set to the range's start.
    if (std::isnan(wavelength) || wavelength < m_state.InstrumentMinWL)
        wavelength = m_state.InstrumentMinWL;
    else if (wavelength > m_state.InstrumentMaxWL)
        wavelength = m_state.InstrumentMaxWL;
}

// Taken by value, so the sort below leaves the caller's readings in their order.
int32_t ReduceEnergyReadings(std::vector<int32_t> readings)
{
    const size_t count = readings.size();
    if (count == 0)
        return 0;
    if (count == 1)
        return readings.front();
    if (count == 2)
        return int32_t(std::nearbyint((double(readings[0]) + double(readings[1])) / 2.0));
    std::sort(readings.begin(), readings.end());
    // Five readings give round(2.5) = 2, the second smallest; three readings also give 2, the
    // middle one.
    const size_t position = size_t(std::nearbyint(double(count) / 2.0)); // from 1; >= 2 here
    return readings[position - 1];
}

} // namespace halvex
