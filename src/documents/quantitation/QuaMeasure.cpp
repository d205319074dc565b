// The quantitation document's blank, standard and sample measurements.
#include "documents/quantitation/FrmQua.h"

#include "app/CommonDialog.h"
#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "documents/common/DataGrid.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/SamplingPause.h"
#include "documents/common/TextExport.h"
#include "instrument/InstrumentCommands.h"
#include "instrument/PhotometricConversion.h"
#include "instrument/SciPort.h"
#include "resources/StringTable.h"

#include <QCoreApplication>

#include <optional>

namespace halvex {
namespace {

constexpr int kNoInstrument = 1044;
constexpr int kCommunicationError = 1045;
constexpr int kNoBlank = 1048;
constexpr int kCurveError = 1209;
constexpr int kSamplerError = 1912;

QString WavelengthText(double wavelength, const QString &format)
{
    return FormatPattern(wavelength, format) + QStringLiteral("nm");
}

} // namespace

bool FrmQua::probeInstrument()
{
    double wavelength = 0;
    return m_main.instrument().CmdGetWL(wavelength);
}

// --- blank ---

void FrmQua::mmuOperationRezero()
{
    if (!m_main.connected()) {
        information(kNoInstrument);
        return;
    }
    BusyGuard busy(m_busy);
    if (!busy.acquired())
        return;
    int failure = 0;
    {
        SamplingPause pause(m_main);
        if (!probeInstrument())
            return;
        BlankDone = false;
        m_main.ToolsBarClearWaveLength(QStringLiteral("Moving..."));
        m_main.ToolsBarClearAbsData(QString());
        m_main.ToolsBarClearTransData(QString());
        InstrumentState &instrument = m_main.instrumentState();
        if (instrument.SamplerPresent && !m_main.instrument().CmdSetSampler(instrument.SamplerZeroPosition)) {
            failure = kSamplerError;
        } else {
            bool done = BlankAt(0);
            if (done && twoWavelengths())
                done = BlankAt(1);
            BlankDone = done;
            if (!done)
                failure = kCommunicationError; // no blank was taken: never silently
        }
    }
    if (failure)
        m_main.reportExchangeFailure(this, failure);
}

// Moves to method wavelength index and zeroes there; the reference, gain and dark energy become
// this wavelength's blank and the live readout's.
bool FrmQua::BlankAt(int index)
{
    const size_t i = size_t(index);
    const QString format = m_main.numberFormats().x;
    m_main.StatusBarWaveLength(ResString(931) + WavelengthText(MethodWaveLength[i], format));
    if (!m_main.instrument().CmdSetWL(MethodWaveLength[i]))
        return false;
    m_main.StatusBarWaveLength(WavelengthText(MethodWaveLength[i], format));
    m_main.ToolsBarWaveLength(MethodWaveLength[i]);
    m_main.instrumentState().FrmMainWaveLength = MethodWaveLength[i];
    int32_t energy = 0, gain = 0;
    if (!m_main.instrument().CmdRezero(energy, gain))
        return false;
    BlankEnergy[i] = energy;
    BlankGain[i] = gain;
    if (gain >= 0 && gain < InstrumentState::kDarkTableSize)
        DarkEnergy[i] = m_main.instrumentState().DarkEnergyTable[size_t(gain)];
    m_main.ToolsBarFullEnergyData(BlankEnergy[i], DarkEnergy[i], BlankGain[i]);
    return true;
}

// --- standards ---

void FrmQua::MeasureStandard(int, int row)
{
    if (m_main.anyDocumentBusy())
        return;
    BusyGuard busy(m_busy);
    if (!busy.acquired())
        return;
    MeasureStandardAt(row);
}

// Reads the standard at one or both method wavelengths against the blank; the live readout
// runs again as soon as each reading is in. Nothing changes before the first reading.
void FrmQua::MeasureStandardAt(int row)
{
    const int j = row - 1;
    if (j < 0 || j >= QuaStandardTable::kEntries)
        return;
    const size_t k = size_t(j);
    InstrumentCommands &cmd = m_main.instrument();
    const QString absFormat = m_main.numberFormats().abs;
    std::optional<SamplingPause> pause(std::in_place, m_main);
    if (!BlankDone) {
        pause.reset();
        information(kNoBlank);
        return;
    }
    if (!probeInstrument())
        return;
    if (m_main.instrumentState().SamplerPresent)
        m_main.showSelectSampler();
    const auto read = [&](int index, int32_t count, double &absorbance) {
        const size_t i = size_t(index);
        if (!cmd.CmdSetWL(MethodWaveLength[i]))
            return false;
        m_main.instrumentState().FrmMainWaveLength = MethodWaveLength[i];
        if (count == 30 && !cmd.CmdSetAmp(BlankGain[i]))
            return false;
        const std::optional<int32_t> reading = cmd.ReadEnergy(count);
        pause.reset();
        if (!reading || *reading == 0) {
            m_main.reportExchangeFailure(this, kCommunicationError);
            return false;
        }
        const int32_t energy = *reading;
        absorbance = CalcAbs(energy, BlankEnergy[i], DarkEnergy[i]);
        m_main.ToolsBarAbsData(absorbance);
        m_main.ToolsBarTransData(CalcTrans(energy, BlankEnergy[i], DarkEnergy[i]));
        return true;
    };
    double a1 = 0, a2 = 0;
    if (!twoWavelengths()) {
        if (!read(0, 10, a1))
            return;
        StdAbs[0][k] = a1 * QUA_WavelengthPara1;
        m_standardGrid->setText(row, 2, FormatPattern(StdAbs[0][k], absFormat));
    } else {
        if (!read(0, 30, a1))
            return;
        StdAbs[0][k] = a1;
        m_standardGrid->setText(row, 2, FormatPattern(a1, absFormat));
        pause.emplace(m_main);
        if (!read(1, 30, a2))
            return;
        StdAbs[1][k] = a2;
        m_standardGrid->setText(row, 3, FormatPattern(a2, absFormat));
        StdAbs[2][k] = StdAbs[0][k] * QUA_WavelengthPara1 + StdAbs[1][k] * QUA_WavelengthPara2;
        m_standardGrid->setText(row, 4, FormatPattern(StdAbs[2][k], absFormat));
    }
    StdAbsMeasured[k] = true;
    DataModified = true;
    CreateCurve();
}

// --- samples ---

void FrmQua::mmuStartTest()
{
    if (!m_main.connected()) {
        information(kNoInstrument);
        return;
    }
    if (!BlankDone) {
        information(kNoBlank);
        return;
    }
    if (QUA_Curve_Item == 1 && !QUA_Sample_Enabled) {
        m_main.commonDialog().information(this, windowTitle(), ResString(kCurveError), CommonDialog::Icon::Critical);
        return;
    }
    // A start while a measurement runs finds the window busy and does nothing.
    BusyGuard busy(m_busy);
    if (!busy.acquired())
        return;
    const int32_t before = QUA_RecordNo;
    bool completed = false;
    {
        SamplingPause pause(m_main);
        if (probeInstrument()) {
            completed = true;
            if (m_main.instrumentState().SamplerPresent) {
                for (int p = 1; p <= InstrumentState::kSamplerPositions && completed; ++p) {
                    if (!m_main.instrumentState().SamplerPositionEnabled[size_t(p - 1)])
                        continue;
                    completed = MeasureSample(p);
                    QCoreApplication::processEvents();
                }
            } else {
                completed = MeasureSample(0);
            }
        }
    }
    // An aborted run keeps the records it completed, and they are unsaved changes too.
    if (completed || QUA_RecordNo != before)
        DataModified = true;
}

// Reading at method wavelength index: moves there with the blank's gain and reads ten
// energies. Shows the communication error itself.
bool FrmQua::ReadAbsorbanceAt(int index, double &absorbance)
{
    const size_t i = size_t(index);
    InstrumentCommands &cmd = m_main.instrument();
    m_main.ToolsBarClearWaveLength(QStringLiteral("Moving..."));
    m_main.ToolsBarClearAbsData(QString());
    m_main.ToolsBarClearTransData(QString());
    m_main.StatusBarWaveLength(ResString(931) + WavelengthText(MethodWaveLength[i], QStringLiteral("0.0")));
    if (!cmd.CmdSetWL(MethodWaveLength[i]) || !cmd.CmdSetAmp(BlankGain[i])) {
        m_main.reportExchangeFailure(this, kCommunicationError);
        return false;
    }
    m_main.StatusBarWaveLength(WavelengthText(MethodWaveLength[i], QStringLiteral("0.0")));
    m_main.ToolsBarWaveLength(MethodWaveLength[i]);
    m_main.instrumentState().FrmMainWaveLength = MethodWaveLength[i];
    m_main.ToolsBarFullEnergyData(BlankEnergy[i], DarkEnergy[i], BlankGain[i]);
    m_main.sciPort().SciDelay(20);
    int32_t count = 10;
    const std::optional<int32_t> reading = cmd.ReadEnergy(count);
    if (!reading || *reading == 0) {
        m_main.reportExchangeFailure(this, kCommunicationError);
        return false;
    }
    const int32_t energy = *reading;
    absorbance = CalcAbs(energy, BlankEnergy[i], DarkEnergy[i]);
    m_main.ToolsBarAbsData(absorbance);
    m_main.ToolsBarTransData(CalcTrans(energy, BlankEnergy[i], DarkEnergy[i]));
    return true;
}

// One sample into record QUA_RecordNo and its grid row; position 0 is the one in the beam,
// 1 to 8 a sampler position. False after a failure (its message shown).
bool FrmQua::MeasureSample(int position)
{
    const int32_t n = QUA_RecordNo;
    const int row = n + 1;
    QuaSampleRecord &record = recordUnderMeasurement();
    if (position > 0) {
        int32_t p = position;
        if (!m_main.instrument().CmdSetSampler(p)) {
            m_main.reportExchangeFailure(this, kSamplerError);
            return false;
        }
    }
    const QString note = position > 0 ? QStringLiteral("Sampler Position ") + FormatWhole(position) : QString();
    const QString absFormat = m_main.numberFormats().abs;
    m_recordGrid->setRows(n + 2);
    m_recordGrid->setText(row, 0, FormatWhole(n + 1));
    double a1 = 0, a2 = 0;
    if (!twoWavelengths()) {
        if (!ReadAbsorbanceAt(0, a1))
            return false;
        record.Abs[0] = a1 * QUA_WavelengthPara1;
        if (position > 0)
            record.Note = note;
        m_main.ToolsBarFullEnergyData(BlankEnergy[0], DarkEnergy[0], BlankGain[0]);
        m_recordGrid->setText(row, 2, FormatPattern(record.Abs[0], absFormat));
        record.Conc = ConcFromAbs(record.Abs[0]);
        m_recordGrid->setText(row, 3, FormatAutoPrecision(record.Conc));
        if (position > 0)
            m_recordGrid->setText(row, 4, record.Note);
    } else {
        if (!ReadAbsorbanceAt(0, a1))
            return false;
        record.Abs[0] = a1;
        m_recordGrid->setText(row, 2, FormatPattern(a1, absFormat));
        QCoreApplication::processEvents();
        if (!ReadAbsorbanceAt(1, a2))
            return false;
        m_main.ToolsBarFullEnergyData(BlankEnergy[1], DarkEnergy[1], BlankGain[1]);
        record.Abs[1] = a2;
        if (position > 0)
            record.Note = note;
        m_recordGrid->setText(row, 3, FormatPattern(a2, absFormat));
        record.Abs[2] = record.Abs[0] * QUA_WavelengthPara1 + record.Abs[1] * QUA_WavelengthPara2;
        m_recordGrid->setText(row, 4, FormatPattern(record.Abs[2], absFormat));
        QCoreApplication::processEvents();
        record.Conc = ConcFromAbs(record.Abs[2]);
        m_recordGrid->setText(row, 5, FormatAutoPrecision(record.Conc));
        if (position > 0)
            m_recordGrid->setText(row, 6, record.Note);
    }
    QUA_RecordNo = n + 1;
    return true;
}

} // namespace halvex
