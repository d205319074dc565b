#pragma once

#include "app/InstrumentState.h"

#include <QString>

class QObject;

#include <array>
#include <functional>
#include <cstdint>
#include <optional>
#include <vector>

namespace halvex {

class SciPort;
class Settings;

// The instrument's command set: one SciTransact per command, answers read by the answer-field
// rule. Numeric arguments that a command clamps are clamped in the caller's variable too. The
// wavelength range and gain-level count come from `state`; port discovery records the port in it.
class InstrumentCommands {
public:
    using DarkTable = std::array<int32_t, InstrumentState::kDarkTableSize>;
    // The instrument's full scale: an energy outside 0..kFullScaleEnergy is not a reading.
    static constexpr int32_t kFullScaleEnergy = 65535;
    // The wait for an energy answer ("ge "), seconds.
    static constexpr int32_t kEnergyTimeoutSeconds = 15;

    InstrumentCommands(SciPort &port, InstrumentState &state);

    // How many answers the commands have taken: a transaction that failed, and an answer whose
    // reading, wavelength, blank or dark energy a command refuses (no number, or none the
    // instrument can give), count for none.
    [[nodiscard]] uint64_t answersTaken() const { return m_answersTaken; }
    // Runs with every wavelength that "getwl" reads back.
    void setWavelengthReadHook(std::function<void(double)> hook) { m_wavelengthRead = std::move(hook); }
    // Runs before every "swl": the instrument leaves the wavelength it stood at, whether or not
    // the move then succeeds.
    void setMoveHook(std::function<void()> hook) { m_moving = std::move(hook); }

    // --- port discovery and connection ---
    // Finds the instrument ("check"): autoSearch 0 tries ports 1..16, else [Option] "Port ID" (1..8); leaves it open.
    [[nodiscard]] bool FindInstrumentPort(int32_t autoSearch, Settings &settings);
    // Port on which the instrument last answered (0 before any successful search).
    [[nodiscard]] int16_t CurrentPortId() const;
    // Closes the port; true when it was open.
    [[nodiscard]] bool CloseInstrumentPort();
    // "connect": true when the first answer field is "ok.".
    [[nodiscard]] bool CmdConnect();
    // "quit".
    [[nodiscard]] bool CmdQuit();

    // --- blank, dark, energy, wavelength, gain ---
    // "rezero": reference energy and gain index; false, with both outputs left, when either is no
    // number, the energy lies outside the full scale or the gain is none of the instrument's
    // levels (1..GainLevelCount).
    [[nodiscard]] bool CmdRezero(int32_t &energy, int32_t &gainIndex);
    // "resetdark": measures the dark energy of gain levels 1..GainLevelCount anew, into the
    // state's DarkEnergyTable. An answer without an energy for every level is a failure and leaves
    // the table as it was, no longer the instrument's (see darkTableRead).
    [[nodiscard]] bool CmdResetDark();
    // "getdark": the stored dark energies of gain levels 1..GainLevelCount, taken as
    // "resetdark" takes its answer.
    [[nodiscard]] bool CmdGetDark();
    // Whether the state's DarkEnergyTable holds the instrument's table: read by "getdark" or
    // "resetdark" since the connection began and since the last wavelength reset or failed dark
    // exchange.
    [[nodiscard]] bool darkTableRead() const { return m_darkTableRead; }
    // "ge " + count (clamped to 1..200): the reduced energy of `count` readings; 0 on failure or
    // when a reading lies outside the full scale.
    [[nodiscard]] int32_t CmdGetEnergy(int32_t &count);
    // The road of every blank: a blank where the instrument stands, of the energy and gain
    // "rezero" answers (see InstrumentState::blankAtGain). A blank is whole only with its dark
    // table and wavelength: the dark table not read ("getdark") and the wavelength not known
    // ("getwl", which becomes the shared one) are read first. Empty when one of them or "rezero"
    // failed; "rezero" is then not sent.
    [[nodiscard]] std::optional<Blank> RezeroBlank(const Blank &before);
    // A blank of RezeroBlank whose reference energy is that of 30 fresh readings taken after
    // `pauseMs` (the energy "rezero" answers is not used). Empty when the blank or the reading
    // failed, or the reading was 0 (it would show as a measured 3 Abs).
    [[nodiscard]] std::optional<Blank> ReadBlank(const Blank &before, int32_t pauseMs);
    // "ge " + count as CmdGetEnergy, for a value that is shown as measured: empty when the
    // exchange failed or the answer does not hold `count` energies within the full scale.
    // `timeoutSeconds`: the wait for the answer (a live readout waits less than a measurement).
    [[nodiscard]] std::optional<int32_t> ReadEnergy(int32_t &count, int32_t timeoutSeconds = kEnergyTimeoutSeconds);
    // How a reading not waited for ended: with its energy; with an answer that held none (no
    // number, too few readings, a wrong echo, no prompt in time); with the instrument's refusal
    // of the command; with no answer at all; or ended by abortExchange.
    enum class ReadEnd { Read, NoReading, Refused, NoAnswer, Aborted };
    // The reading of ReadEnergy without waiting for it: `done` gets the energy (empty unless it
    // ended Read) and how it ended, from the event loop, unless `context` has gone by then.
    // False when the port is busy or the command could not be sent (nothing follows then).
    using EnergyRead = std::function<void(std::optional<int32_t> energy, ReadEnd end)>;
    [[nodiscard]] bool BeginReadEnergy(int32_t &count, int32_t timeoutSeconds, QObject *context, EnergyRead done);
    // "swl " + wavelength (clamped to the instrument range, NaN to its start).
    [[nodiscard]] bool CmdSetWL(double &wavelength);
    // "adjustwl": the wavelength reset (up to 180 s). It moves the instrument's wavelength scale,
    // whether or not it answers: the shared wavelength is not known and the dark table not read
    // from then on, until read again.
    [[nodiscard]] bool CmdAdjustWL();
    // "getwl": the current wavelength. An answer that holds no number, or one outside the
    // instrument's range (InstrumentMinWL..InstrumentMaxWL), fails and leaves it.
    [[nodiscard]] bool CmdGetWL(double &wavelength);
    // "sa " + gain level (clamped to 1..GainLevelCount).
    [[nodiscard]] bool CmdSetAmp(int32_t &level);
    // Readies the instrument for readings against `blank`: "sa " with the blank's gain, sent
    // whatever gain the instrument is believed to stand at. False when "sa" failed.
    [[nodiscard]] bool SetGainOf(const Blank &blank);
    // "sa " with the blank's gain without waiting (for the live readings): false when the port is
    // busy or the command could not be sent; otherwise `done` hears from the event loop whether
    // it succeeded and whether the instrument refused it, unless `context` has gone by then.
    [[nodiscard]] bool BeginSetGainOf(const Blank &blank, QObject *context,
                                      std::function<void(bool ok, bool refused)> done);
    // Whether the instrument stands at the gain of `blank`: the gain level a "rezero" answered or
    // an "sa" set last, unless something since may have changed it (a failed "rezero" or "sa", a
    // dark measurement, a wavelength reset, a new connection).
    [[nodiscard]] bool standsAtGainOf(const Blank &blank) const;

    // --- lamps, slit, sampler, wavelength range ---
    // "setlampwl " + wavelength (clamped to the instrument range) with one decimal.
    [[nodiscard]] bool CmdSetLampWL(double &wavelength);
    // "getlampwl": the lamp switch wavelength; 0 on failure, also when the answer holds no number.
    [[nodiscard]] bool CmdGetLampWL(double &wavelength);
    [[nodiscard]] bool CmdTungstenOn();   // "wuon"
    [[nodiscard]] bool CmdTungstenOff();  // "wuoff"
    // "getwu": on exactly when the field is the integer 1.
    [[nodiscard]] bool CmdGetTungsten(bool &on);
    [[nodiscard]] bool CmdDeuteriumOn();  // "d2on" (30 s)
    [[nodiscard]] bool CmdDeuteriumOff(); // "d2off"
    // "getd2": on exactly when the field is the integer 1.
    [[nodiscard]] bool CmdGetDeuterium(bool &on);
    // "getsampler": 0 = no automatic sampler (a field that does not convert leaves `code`).
    [[nodiscard]] bool CmdGetSampler(int32_t &code);
    // "setslip " + slit code (clamped to 1..5).
    [[nodiscard]] bool CmdSetSlip(int32_t &code);
    // "setsampler " + position (clamped to 1..8).
    [[nodiscard]] bool CmdSetSampler(int32_t &position);
    // "startwl": lowest wavelength of the instrument (as "getwl", an answer without a number fails).
    [[nodiscard]] bool CmdGetStartWL(double &wavelength);
    // "endwl": highest wavelength of the instrument (as "startwl").
    [[nodiscard]] bool CmdGetEndWL(double &wavelength);
    // The instrument's range by "startwl" and "endwl" into the state. A range answered whole
    // takes the place of the state's; one command that fails leaves its end as it was. The range
    // that results must be one, above 0 nm and its end above its start, or the state keeps the
    // range it had. False unless both answered and the range was taken.
    [[nodiscard]] bool ReadWavelengthRange();

private:
    [[nodiscard]] bool probePort(int16_t port);
    // A command whose answer holds nothing to read: its success is an answer taken.
    [[nodiscard]] bool transact(const QString &command, int32_t timeoutSeconds);
    // A command whose answer the caller reads: the caller counts it (took) once it has taken it.
    [[nodiscard]] bool ask(const QString &command, int32_t timeoutSeconds, QString &reply);
    // Counts an answer taken when `taken` holds; returns `taken`.
    bool took(bool taken);
    [[nodiscard]] std::optional<QString> field(const QString &reply, const QString &command, int index) const;
    [[nodiscard]] bool readDarkTable(const QString &command);
    [[nodiscard]] std::optional<int32_t> readEnergy(int32_t &count, bool complete, int32_t timeoutSeconds);
    [[nodiscard]] static QString energyCommand(int32_t &count);
    [[nodiscard]] std::optional<int32_t> energyOfReply(const QString &reply, const QString &command, int32_t count,
                                                       bool complete) const;
    // A wavelength answer: it fails unless it holds a number within `sensible`.
    [[nodiscard]] bool readWavelength(const QString &command, int32_t timeoutSeconds, double &wavelength,
                                      ValueRange<double> sensible = {});
    [[nodiscard]] bool readLampState(const QString &command, bool &on);
    void clampWavelength(double &wavelength) const;
    [[nodiscard]] int32_t gainLevel(int32_t gain) const;

    SciPort &m_port;
    InstrumentState &m_state;
    uint64_t m_answersTaken = 0;
    // The gain level the instrument stands at, when known.
    std::optional<int32_t> m_gain;
    bool m_darkTableRead = false;
    std::function<void(double)> m_wavelengthRead;
    std::function<void()> m_moving;
};

// One energy from several readings: 1 the reading; 2 their mean (halves to even); 3 or more the
// reading at sorted position round(count / 2) (halves to even, counted from 1).
[[nodiscard]] int32_t ReduceEnergyReadings(std::vector<int32_t> readings);

} // namespace halvex
