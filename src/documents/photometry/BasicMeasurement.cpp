// The photometry document's blank and readings.
#include "documents/photometry/FrmBasic.h"

#include "app/InstrumentState.h"
#include "documents/common/BlankReadiness.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/KnownWavelength.h"
#include "documents/common/ReadingNote.h"
#include "documents/common/SamplingPause.h"
#include "instrument/InstrumentCommands.h"

#include <optional>

namespace halvex {
namespace {

constexpr int kReadingCount = 10;
constexpr int kNotConnected = 1090;
constexpr int kNoBlank = 971;
constexpr int kCommunicationError = 1096;
constexpr int kSamplerError = 1912;

} // namespace

// The blank: the sampler to its blank position, the instrument to the document's wavelength,
// the main window's blank there; the document keeps it, with its gain and wavelength, only when
// the blank succeeded (the main window reports a failure).
void FrmBasic::mmuOperationRezero()
{
    if (!m_main.connected()) {
        information(kNotConnected);
        return;
    }
    const BusyGuard busy(busyState());
    if (!busy.acquired())
        return;
    const SamplingPause pause(m_main);
    InstrumentCommands &cmd = m_main.instrument();
    double current = 0.0;
    if (!cmd.CmdGetWL(current)) {
        m_main.reportExchangeFailure(this, kCommunicationError);
        return;
    }
    InstrumentState &state = m_main.instrumentState();
    if (state.SamplerPresent && !cmd.CmdSetSampler(state.SamplerZeroPosition)) {
        m_main.reportExchangeFailure(this, kSamplerError);
        return;
    }
    if (!moveToWaveLength(current)) {
        m_main.reportExchangeFailure(this, kCommunicationError);
        return;
    }
    if (!m_main.mmuRezeroEnergy())
        return;
    m_blank = m_main.instrumentState().FrmMainBlank;
}

// One reading, or one per enabled sampler position, at the document's wavelength and the gain of
// its blank; the main window's live readings take this blank from here on. Without a blank of
// that wavelength the start asks for one and sends nothing. A start that reads nothing says why:
// a failed wavelength query, move or gain is a failed exchange too.
void FrmBasic::mmuStartTest()
{
    if (!m_main.connected()) {
        information(kNotConnected);
        return;
    }
    if (Testing())
        return; // a start while a series runs: the series goes on, whatever wavelength is set meanwhile
    if (!StartHasBlank(m_main, this, &m_blank, WaveLength, kNoBlank))
        return;
    const BusyGuard busy(busyState());
    if (!busy.acquired())
        return;
    const SamplingPause pause(m_main);
    double current = 0.0;
    if (!m_main.instrument().CmdGetWL(current) || !moveToWaveLength(current) || !ReadyForBlank(m_main, m_blank)) {
        m_main.reportExchangeFailure(this, kCommunicationError);
        return;
    }
    const double waveLength = WaveLength;
    const bool complete = m_main.instrumentState().SamplerPresent ? runSeries(waveLength) : takeReading(waveLength, 0);
    if (complete)
        setModified(); // also a series with no position in use
}

// Moves the instrument to WaveLength (limited to the instrument's range in place) unless it
// stands there, and shows it as the current wavelength; a failed move shows the wavelength read
// back.
bool FrmBasic::moveToWaveLength(double current)
{
    if (WaveLength != current)
        return MoveToWavelength(m_main, WaveLength);
    m_main.instrumentState().FrmMainWaveLength = WaveLength;
    ShowKnownWavelength(m_main);
    return true;
}

// False when a move or a reading failed; the readings before it stay.
bool FrmBasic::runSeries(double waveLength)
{
    const InstrumentState &state = m_main.instrumentState();
    for (int32_t p = 1; p <= InstrumentState::kSamplerPositions; ++p) {
        if (!state.SamplerPositionEnabled[size_t(p - 1)])
            continue;
        int32_t position = p;
        if (!m_main.instrument().CmdSetSampler(position)) {
            m_main.reportExchangeFailure(this, kSamplerError);
            return false;
        }
        if (!takeReading(waveLength, p))
            return false;
        m_main.processMessages();
    }
    return true;
}

// Appends a record of one reading at sampler position `position` (0: without the sampler) with
// the document's blank; false (nothing appended) when the reading failed. The note typed into
// the empty first row before the first reading (the spare element's) wins over the position's.
bool FrmBasic::takeReading(double waveLength, int position)
{
    int32_t count = kReadingCount;
    const std::optional<int32_t> reading = m_main.instrument().ReadEnergy(count);
    if (!reading || *reading == 0) {
        m_main.reportExchangeFailure(this, kCommunicationError);
        return false;
    }
    const int32_t energy = *reading;
    BasFileRecord &r = appendRecord();
    r.WaveLength = waveLength;
    r.SampleEnergy = energy;
    r.ReferenceEnergy = m_blank.referenceEnergy;
    r.DarkEnergy = m_blank.darkEnergy;
    r.Note = ReadingNote(r.Note, position);
    setModified();
    showAppendedRecord(recordCount() - 1);
    return true;
}

} // namespace halvex
