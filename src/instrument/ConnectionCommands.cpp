/*
 * Finds and opens the instrument's session. probePort opens one port and sends the probe, closing
 * the port again when the answer is wrong. FindInstrumentPort chooses which ports to probe and
 * records the one that answered in the state and the settings. CmdConnect and CmdQuit then open
 * and end the session on that port.
 */
#include "instrument/InstrumentCommands.h"

#include "app/NumberText.h"
#include "app/OptionKeys.h"
#include "instrument/AnswerFields.h"
#include "instrument/SciPort.h"

namespace halvex {
namespace {
constexpr int16_t kSearchedPorts = 16;
constexpr int16_t kStoredPortMax = 8;
} // namespace

bool InstrumentCommands::probePort(int16_t port)
{
    m_gain.reset(); // another instrument, or one that may have been reset
    m_darkTableRead = false;
    if (!m_port.SciOpenPort(port))
        return false;
    const QString command = QLatin1String(kProbeCommand);
    QString reply;
    // The probe succeeds only when its answer is the refusal text, and only then is the answer
    // counted.
    if (ask(command, 1, reply) && took(field(reply, command, 1) == QLatin1String(kRefusalAnswer)))
        return true;
    (void)m_port.SciClosePort();
    return false;
}

bool InstrumentCommands::FindInstrumentPort(int32_t autoSearch, Settings &settings)
{
    int16_t found = 0;
    if (autoSearch == 0) {
        for (int16_t port = 1; port <= kSearchedPorts && found == 0; ++port) {
            if (probePort(port))
                found = port;
        }
    } else {
        // A stored value that is no whole number within 1..8 finds nothing, and no other port is
        // tried.
        const std::optional<int64_t> stored = ParseWhole(settings.read(OptionKeys::PortId), 1, kStoredPortMax);
        if (stored && probePort(int16_t(*stored)))
            found = int16_t(*stored);
    }
    if (found == 0)
        return false;
    m_state.PortId = found;
    settings.write(OptionKeys::PortId, QString::number(found));
    return true;
}

int16_t InstrumentCommands::CurrentPortId() const
{
    return m_state.PortId;
}

bool InstrumentCommands::CloseInstrumentPort()
{
    return m_port.SciClosePort();
}

bool InstrumentCommands::CmdConnect()
{
    m_gain.reset();
    m_darkTableRead = false; // the table of this connection is read anew
    const QString command = QStringLiteral("connect");
    QString reply;
    return ask(command, 3, reply) && took(field(reply, command, 1) == QLatin1String("ok."));
}

bool InstrumentCommands::CmdQuit()
{
    return transact(QStringLiteral("quit"), 10);
}

} // namespace halvex
