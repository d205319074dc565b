/*
 * Handles energy readings, blanks (rezero), the dark table, wavelength and gain commands. m_gain
 * holds the gain the instrument is known to stand at: it is cleared before any command that may
 * change the gain and set only after a reply confirms a level. m_darkTableRead says whether
 * DarkEnergyTable matches the instrument; it is cleared by adjustwl and at the start of each dark
 * read. A blank is built in this order: dark table, wavelength, rezero, an optional pause, then a
 * reference energy. Energy replies ("ge N") are parsed field by field, each checked against
 * 0..kFullScaleEnergy, then reduced by ReduceEnergyReadings. BeginReadEnergy does the same from a
 * SciPort callback.
 */
#include "instrument/InstrumentCommands.h"

#include "instrument/AnswerFields.h"
#include "instrument/SciPort.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace halvex {
namespace {
constexpr int32_t kMaxReadings = 200;

// An energy field: empty when it holds no whole number or one the instrument cannot give.
std::optional<int32_t> EnergyField(const QString &field)
{
    const std::optional<int32_t> value = IntegerField(field);
    // A whole number outside 0..kFullScaleEnergy counts as no energy, just like a field that is
    // not a number.
    if (value && (*value < 0 || *value > InstrumentCommands::kFullScaleEnergy))
        return std::nullopt;
    return value;
}

// A failed exchange that received nothing had no answer at all.
InstrumentCommands::ReadEnd EndOfReading(const SciPort::Reply &reply, bool read)
{
    using ReadEnd = InstrumentCommands::ReadEnd;
    // Checked in order: a reading wins, then abort comes before refusal. Only a reply with no text
    // at all counts as NoAnswer.
    if (read)
        return ReadEnd::Read;
    if (reply.aborted)
        return ReadEnd::Aborted;
    if (reply.refused)
        return ReadEnd::Refused;
    return reply.text.isEmpty() ? ReadEnd::NoAnswer : ReadEnd::NoReading;
}
} // namespace

bool InstrumentCommands::CmdRezero(int32_t &energy, int32_t &gainIndex)
{
    const QString command = QStringLiteral("rezero");
    QString reply;
    // Cleared before asking, so a failed rezero leaves the gain unknown rather than stale.
    m_gain.reset(); // the instrument chooses its gain anew
    if (!ask(command, 10, reply))
        return false;
    const std::optional<int32_t> e = EnergyField(field(reply, command, 1).value_or(QString()));
    std::optional<int32_t> g = IntegerField(field(reply, command, 2).value_or(QString()));
    if (g && (*g < 1 || *g > m_state.GainLevelCount))
        g.reset(); // none of the instrument's gain levels: no dark energy, and no "sa" returns to it
    // A valid gain is kept even when the energy field fails, so standsAtGainOf can still match it.
    if (g)
        m_gain = *g;
    if (!took(e && g))
        return false; // no blank: an energy or gain that is no number, or none the instrument has
    energy = *e;
    gainIndex = *g;
    return true;
}

std::optional<Blank> InstrumentCommands::RezeroBlank(const Blank &before)
{
    // The dark table is fetched only when it is not known to be current, for example after
    // CmdAdjustWL or a failed dark read.
    if (!m_darkTableRead && !CmdGetDark())
        return std::nullopt;
    // NaN marks the wavelength as unknown (CmdAdjustWL sets it); it is read before the rezero so
    // the blank belongs to it.
    if (!std::isfinite(m_state.FrmMainWaveLength)) {
        double wavelength = 0.0;
        if (!CmdGetWL(wavelength))
            return std::nullopt;
        m_state.FrmMainWaveLength = wavelength; // the blank serves the wavelength read
    }
    int32_t energy = 0, gain = 0;
    if (!CmdRezero(energy, gain))
        return std::nullopt;
    return m_state.blankAtGain(energy, gain, before);
}

std::optional<Blank> InstrumentCommands::ReadBlank(const Blank &before, int32_t pauseMs)
{
    std::optional<Blank> blank = RezeroBlank(before);
    if (!blank)
        return std::nullopt;
    if (pauseMs > 0)
        m_port.SciDelay(pauseMs);
    // ReadEnergy may clamp this count, with 1..kMaxReadings as the bound.
    int32_t count = 30;
    const std::optional<int32_t> reference = ReadEnergy(count);
    // A reference of 0 is treated like a failed read, so no blank comes back.
    if (!reference || *reference == 0)
        return std::nullopt;
    blank->referenceEnergy = *reference;
    return blank;
}

// The table takes the answer only when it holds a dark energy for every gain level; a failed
// exchange may have left the instrument with another table (a measurement that went on), so the
// table is the instrument's only after a success.
bool InstrumentCommands::readDarkTable(const QString &command)
{
    m_darkTableRead = false;
    QString reply;
    if (!ask(command, 15, reply))
        return false;
    DarkTable &table = m_state.DarkEnergyTable;
    // The changes go into a copy, so a field that fails part way leaves the stored table whole.
    DarkTable read = table;
    // Index 0 is never written. For example, GainLevelCount 8 with a table of size 6 reads fields
    // 1..5 only.
    const int levels = std::min<int>(m_state.GainLevelCount, int(table.size()) - 1);
    for (int i = 1; i <= levels; ++i) {
        const std::optional<int32_t> dark = EnergyField(field(reply, command, i).value_or(QString()));
        if (!dark)
            return took(false);
        read[size_t(i)] = *dark;
    }
    table = read;
    m_darkTableRead = true;
    return took(true);
}

bool InstrumentCommands::CmdResetDark()
{
    m_gain.reset(); // the dark measurement passes through every gain
    return readDarkTable(QStringLiteral("resetdark"));
}

bool InstrumentCommands::CmdGetDark()
{
    return readDarkTable(QStringLiteral("getdark"));
}

QString InstrumentCommands::energyCommand(int32_t &count)
{
    // For example, 0 becomes 1 and 500 becomes 200, written back so the reply is parsed for the
    // count actually sent.
    count = std::clamp(count, 1, kMaxReadings);
    return QStringLiteral("ge ") + QString::number(count);
}

std::optional<int32_t> InstrumentCommands::energyOfReply(const QString &reply, const QString &command, int32_t count,
                                                         bool complete) const
{
    std::vector<int32_t> readings(size_t(count), 0);
    for (int i = 1; i <= count; ++i) {
        const std::optional<QString> text = field(reply, command, i);
        const std::optional<int32_t> reading = text ? EnergyField(*text) : std::nullopt;
        // In complete mode, any missing or invalid field fails. Otherwise only an out-of-range
        // whole number fails: a non-numeric field counts as 0, and a missing field ends the loop.
        // For example, with count 3 and fields "12", "abc", the non-complete mode yields 12, 0, 0,
        // while complete mode fails.
        if (!reading && (complete || (text && IntegerField(*text))))
            return std::nullopt;
        if (!text)
            break; // the remaining readings stay 0
        readings[size_t(i - 1)] = reading.value_or(0);
    }
    return ReduceEnergyReadings(std::move(readings));
}

std::optional<int32_t> InstrumentCommands::readEnergy(int32_t &count, bool complete, int32_t timeoutSeconds)
{
    const QString command = energyCommand(count);
    QString reply;
    if (!ask(command, timeoutSeconds, reply))
        return std::nullopt;
    const std::optional<int32_t> energy = energyOfReply(reply, command, count, complete);
    // Reports success to took, but the energy is returned whatever took gives back.
    took(energy.has_value());
    return energy;
}

bool InstrumentCommands::BeginReadEnergy(int32_t &count, int32_t timeoutSeconds, QObject *context, EnergyRead done)
{
    const QString command = energyCommand(count);
    return m_port.SciBeginTransact(command, timeoutSeconds, context,
                                   [this, command, count, done = std::move(done)](const SciPort::Reply &reply) {
                                       // A reply that is not ok yields no energy without being
                                       // parsed; count was already clamped by energyCommand.
                                       const std::optional<int32_t> energy =
                                           reply.ok ? energyOfReply(reply.text, command, count, true) : std::nullopt;
                                       took(energy.has_value());
                                       done(energy, EndOfReading(reply, energy.has_value()));
                                   });
}

int32_t InstrumentCommands::CmdGetEnergy(int32_t &count)
{
    // Any failure returns 0, which a caller cannot tell from a true reading of 0.
    return readEnergy(count, false, kEnergyTimeoutSeconds).value_or(0);
}

std::optional<int32_t> InstrumentCommands::ReadEnergy(int32_t &count, int32_t timeoutSeconds)
{
    return readEnergy(count, true, timeoutSeconds);
}

bool InstrumentCommands::CmdSetWL(double &wavelength)
{
    clampWavelength(wavelength);
    // The hook runs before the command is sent, even if the send then fails.
    if (m_moving)
        m_moving();
    return transact(QStringLiteral("swl ") + SwlNumberText(wavelength), 80);
}

bool InstrumentCommands::CmdAdjustWL()
{
    // adjustwl may move the gain, the dark energies and the wavelength, so all three become
    // unknown and RezeroBlank reads them again.
    m_gain.reset();
    m_darkTableRead = false;
    m_state.FrmMainWaveLength = std::numeric_limits<double>::quiet_NaN();
    return transact(QStringLiteral("adjustwl"), 180);
}

bool InstrumentCommands::CmdGetWL(double &wavelength)
{
    // The stored instrument range is passed as bounds; the hook hears only a successful read.
    if (!readWavelength(QStringLiteral("getwl"), 3, wavelength, {m_state.InstrumentMinWL, m_state.InstrumentMaxWL}))
        return false;
    if (m_wavelengthRead)
        m_wavelengthRead(wavelength);
    return true;
}

int32_t InstrumentCommands::gainLevel(int32_t gain) const
{
    // The bound is at least 1, so a GainLevelCount of 0 or less always gives level 1.
    return std::clamp<int32_t>(gain, 1, std::max<int32_t>(m_state.GainLevelCount, 1));
}

bool InstrumentCommands::CmdSetAmp(int32_t &level)
{
    level = gainLevel(level);
    // The gain is unknown while the command runs; a failed sa leaves it unknown.
    m_gain.reset();
    if (!transact(QStringLiteral("sa ") + QString::number(level), 3))
        return false;
    m_gain = level;
    return true;
}

bool InstrumentCommands::standsAtGainOf(const Blank &blank) const
{
    // An empty m_gain never equals a level, so an unknown gain never counts as matching.
    return m_gain == gainLevel(blank.gain);
}

bool InstrumentCommands::SetGainOf(const Blank &blank)
{
    // A copy, because CmdSetAmp clamps its argument in place.
    int32_t level = blank.gain;
    return CmdSetAmp(level);
}

bool InstrumentCommands::BeginSetGainOf(const Blank &blank, QObject *context,
                                        std::function<void(bool ok, bool refused)> done)
{
    const int32_t level = gainLevel(blank.gain);
    // The gain stays unknown until the callback confirms the reply; a refusal or failure leaves it
    // unknown.
    m_gain.reset();
    return m_port.SciBeginTransact(QStringLiteral("sa ") + QString::number(level), 3, context,
                                   [this, level, done = std::move(done)](const SciPort::Reply &reply) {
                                       if (took(reply.ok))
                                           m_gain = level;
                                       done(reply.ok, reply.refused);
                                   });
}

} // namespace halvex
