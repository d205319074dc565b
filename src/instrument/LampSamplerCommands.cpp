/*
 * Sends lamp, slit, sampler and wavelength-range commands through the class's transact and ask
 * helpers, each with its own timeout. Setters clamp their argument in place before sending, so the
 * caller sees the value that went out. Getters take the first field of the reply after the
 * command. ReadWavelengthRange reads both ends and stores them as the instrument's range only when
 * they form a valid interval.
 */
#include "instrument/InstrumentCommands.h"

#include "instrument/AnswerFields.h"
#include "instrument/SciPort.h"

#include <algorithm>

namespace halvex {
namespace {
constexpr int32_t kSlitCodeMax = 5;
constexpr int32_t kSamplerPositionMax = 8;
} // namespace

bool InstrumentCommands::CmdSetLampWL(double &wavelength)
{
    clampWavelength(wavelength);
    return transact(QStringLiteral("setlampwl ") + LampWlNumberText(wavelength), 5);
}

bool InstrumentCommands::CmdGetLampWL(double &wavelength)
{
    wavelength = 0.0;
    return readWavelength(QStringLiteral("getlampwl"), 5, wavelength);
}

bool InstrumentCommands::CmdTungstenOn()
{
    return transact(QStringLiteral("wuon"), 5);
}

bool InstrumentCommands::CmdTungstenOff()
{
    return transact(QStringLiteral("wuoff"), 5);
}

bool InstrumentCommands::readLampState(const QString &command, bool &on)
{
    QString reply;
    if (!ask(command, 5, reply))
        return false;
    // An empty or non-numeric field compares unequal to 1, so a reply that cannot be read still
    // reports the lamp as off, with success.
    on = IntegerField(field(reply, command, 1).value_or(QString())) == 1;
    return took(true);
}

bool InstrumentCommands::CmdGetTungsten(bool &on)
{
    return readLampState(QStringLiteral("getwu"), on);
}

bool InstrumentCommands::CmdDeuteriumOn()
{
    return transact(QStringLiteral("d2on"), 30);
}

bool InstrumentCommands::CmdDeuteriumOff()
{
    return transact(QStringLiteral("d2off"), 5);
}

bool InstrumentCommands::CmdGetDeuterium(bool &on)
{
    return readLampState(QStringLiteral("getd2"), on);
}

bool InstrumentCommands::CmdGetSampler(int32_t &code)
{
    const QString command = QStringLiteral("getsampler");
    QString reply;
    if (!ask(command, 5, reply))
        return false;
    // When the field is not a whole number, code keeps its previous value, yet the call still
    // reports success.
    if (const auto value = IntegerField(field(reply, command, 1).value_or(QString())))
        code = *value;
    return took(true);
}

bool InstrumentCommands::CmdSetSlip(int32_t &code)
{
    // For example, 0 goes out as 1 and 9 as 5, and the caller's variable holds the value sent.
    code = std::clamp<int32_t>(code, 1, kSlitCodeMax);
    return transact(QStringLiteral("setslip ") + QString::number(code), 15);
}

bool InstrumentCommands::CmdSetSampler(int32_t &position)
{
    position = std::clamp<int32_t>(position, 1, kSamplerPositionMax);
    return transact(QStringLiteral("setsampler ") + QString::number(position), 15);
}

bool InstrumentCommands::CmdGetStartWL(double &wavelength)
{
    return readWavelength(QStringLiteral("startwl"), 3, wavelength);
}

bool InstrumentCommands::CmdGetEndWL(double &wavelength)
{
    return readWavelength(QStringLiteral("endwl"), 3, wavelength);
}

bool InstrumentCommands::ReadWavelengthRange()
{
    // Both ends are seeded with the stored range before the reads.
    double start = m_state.InstrumentMinWL;
    double end = m_state.InstrumentMaxWL;
    const bool startRead = CmdGetStartWL(start);
    const bool endRead = CmdGetEndWL(end);
    // For example, 190 and 1100 pass, while an end of 0 or an end not above the start keeps the
    // old range.
    if (!(start > 0.0 && end > start))
        return false; // no range: the one of before stays
    m_state.InstrumentMinWL = start;
    m_state.InstrumentMaxWL = end;
    // A valid pair is stored even when one read reported failure, but that failure is still
    // returned.
    return startRead && endRead;
}

} // namespace halvex
