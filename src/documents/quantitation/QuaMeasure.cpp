// The quantitation document's blank, standard and sample measurements.
#include "documents/quantitation/FrmQua.h"

#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "documents/common/BlankReadiness.h"
#include "documents/common/DataGrid.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/KnownWavelength.h"
#include "documents/common/ReadingNote.h"
#include "documents/common/SamplingPause.h"
#include "documents/common/TextExport.h"
#include "instrument/InstrumentCommands.h"
#include "instrument/PhotometricConversion.h"
#include "instrument/SciPort.h"
#include "resources/StringTable.h"

#include <QScrollBar>

#include <cmath>
#include <optional>

namespace halvex {
namespace {

constexpr int kNoInstrument = 1044;
constexpr int kCommunicationError = 1045;
constexpr int kNoBlank = 1048;
constexpr int kSamplerError = 1912;
constexpr int kStandardsHoldSamples = 3511;

QString WavelengthText(double wavelength, const QString &format)
{
    return FormatPattern(wavelength, format) + QStringLiteral("nm");
}

} // namespace

bool FrmQua::probeInstrument()
{
    double wavelength = 0;
    if (m_main.instrument().CmdGetWL(wavelength))
        return true;
    m_main.reportExchangeFailure(this, kCommunicationError);
    return false;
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
        m_main.ToolsBarClearWaveLength(QStringLiteral("Moving..."));
        m_main.ToolsBarClearAbsData(QString());
        m_main.ToolsBarClearTransData(QString());
        InstrumentState &instrument = m_main.instrumentState();
        if (instrument.SamplerPresent && !m_main.instrument().CmdSetSampler(instrument.SamplerZeroPosition)) {
            failure = kSamplerError;
        } else {
            // The document takes the new blanks only when every one was taken, and the last
            // becomes the live readout's blank; otherwise its earlier ones stay, each with its gain
            // and wavelength, and so does the live readout's.
            std::array<Blank, 3> taken = Blanks;
            bool done = BlankAt(0, taken[0]);
            if (done && twoWavelengths())
                done = BlankAt(1, taken[1]);
            if (done) {
                Blanks = taken;
                m_main.ToolsBarFullEnergyData(Blanks[size_t(twoWavelengths())]);
            } else {
                failure = kCommunicationError; // no blank was taken: never silently
            }
        }
    }
    if (failure) {
        ShowKnownWavelength(m_main);
        m_main.reportExchangeFailure(this, failure);
    }
}

void FrmQua::blanksServeNoMore()
{
    for (Blank &blank : Blanks)
        blank.servesNoMore();
}

// Moves to method wavelength index and zeroes there; the reference, gain, dark energy and
// wavelength become `blank`.
bool FrmQua::BlankAt(int index, Blank &blank)
{
    const size_t i = size_t(index);
    const QString format = m_main.numberFormats().x;
    m_main.StatusBarWaveLength(ResString(931) + WavelengthText(MethodWaveLength[i], format));
    if (!MoveToWavelength(m_main, MethodWaveLength[i]))
        return false;
    const std::optional<Blank> taken = m_main.instrument().RezeroBlank(blank);
    if (!taken)
        return false;
    blank = *taken;
    return true;
}

// --- standards ---

// Without an instrument no standard is read, as no blank or series is, and the user is told why.
// Once samples exist the calibration they were computed with stays, as their concentrations do:
// a standard is then not measured again, and the user is told why; nor without a blank that
// serves the method. (A double click while an action holds the instrument is refused by the
// host, which says so; see QuaConfigGrid_DblClick.)
int FrmQua::standardRefusal() const
{
    if (!m_main.connected())
        return kNoInstrument;
    if (QUA_RecordNo != 0)
        return kStandardsHoldSamples;
    return blankServesMethod() ? 0 : kNoBlank;
}

void FrmQua::MeasureStandard(int, int row)
{
    if (const int refusal = standardRefusal()) {
        information(refusal);
        return;
    }
    BusyGuard busy(m_busy);
    if (!busy.acquired())
        return;
    MeasureStandardAt(row);
}

// Reads the standard at one or both method wavelengths against the blank, at its gain; the live
// readout runs again, against that blank, as soon as each reading is in. Nothing changes before
// the first reading.
void FrmQua::MeasureStandardAt(int row)
{
    const int j = row - 1;
    if (j < 0 || j >= QuaStandardTable::kEntries)
        return;
    const size_t k = size_t(j);
    InstrumentCommands &cmd = m_main.instrument();
    const QString absFormat = m_main.numberFormats().abs;
    std::optional<SamplingPause> pause(std::in_place, m_main);
    if (!probeInstrument())
        return;
    // A sampler left where nobody knows (its move failed, and was said) reads nothing.
    if (m_main.instrumentState().SamplerPresent && !m_main.showSelectSampler())
        return;
    const auto read = [&](int index, int32_t count, double &absorbance) {
        const size_t i = size_t(index);
        if (!MoveToWavelength(m_main, MethodWaveLength[i]) || !ReadyForBlank(m_main, Blanks[i])) {
            m_main.reportExchangeFailure(this, kCommunicationError);
            return false;
        }
        const std::optional<int32_t> reading = cmd.ReadEnergy(count);
        pause.reset();
        return AbsorbanceOfReading(index, reading, absorbance);
    };
    // One wavelength reads ten energies and keeps the scaled value; two read thirty at each
    // wavelength, with the live readout between them, and add the combined value.
    const bool two = twoWavelengths();
    for (int index = 0; index <= int(two); ++index) {
        if (index > 0)
            pause.emplace(m_main);
        double a = 0;
        if (!read(index, two ? 30 : 10, a))
            return;
        StdAbs[size_t(index)][k] = two ? a : a * QUA_WavelengthPara1;
        m_standardGrid->setText(row, 2 + index, FormatPattern(StdAbs[size_t(index)][k], absFormat));
    }
    if (two) {
        StdAbs[2][k] = twoWavelengthAbs(StdAbs[0][k], StdAbs[1][k]);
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
    if (!blankServesMethod()) {
        information(kNoBlank);
        return;
    }
    if (QUA_Curve_Item == 1 && !curveFitted()) {
        CurveError();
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
                    m_main.processMessages();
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
    if (!MoveToWavelength(m_main, MethodWaveLength[i]) || !ReadyForBlank(m_main, Blanks[i])) {
        m_main.reportExchangeFailure(this, kCommunicationError);
        return false;
    }
    m_main.sciPort().SciDelay(20);
    int32_t count = 10;
    return AbsorbanceOfReading(index, cmd.ReadEnergy(count), absorbance);
}

bool FrmQua::AbsorbanceOfReading(int index, const std::optional<int32_t> &reading, double &absorbance)
{
    if (!reading || *reading == 0) {
        m_main.reportExchangeFailure(this, kCommunicationError);
        return false;
    }
    const size_t i = size_t(index);
    const Blank &blank = Blanks[i];
    absorbance = CalcAbs(*reading, blank.referenceEnergy, blank.darkEnergy);
    m_main.ToolsBarAbsData(absorbance);
    m_main.ToolsBarTransData(CalcTrans(*reading, blank.referenceEnergy, blank.darkEnergy));
    return true;
}

// One sample into record QUA_RecordNo and its grid row; position 0 is the one in the beam,
// 1 to 8 a sampler position. False after a failure (its message shown).
bool FrmQua::MeasureSample(int position)
{
    if (position > 0) {
        int32_t p = position;
        if (!m_main.instrument().CmdSetSampler(p)) {
            m_main.reportExchangeFailure(this, kSamplerError);
            return false;
        }
    }
    QuaSampleRecord &record = recordUnderMeasurement();
    const QuaSampleRecord before = record;
    QScrollBar *across = m_recordGrid->horizontalScrollBar();
    const int scrolledAcross = across->value();
    m_positionRead = position;
    const bool read = ReadSample(position, record);
    if (!read)
        m_recordGrid->commitEdit(); // text still in the row's editor was typed too
    m_positionRead = -1;
    if (read) {
        m_typedWhileRead[size_t(position)] = {};
        return true;
    }
    // A reading that did not happen leaves no row: the record goes back to what it held before
    // its row appeared, and what the user typed into the row waits for the position's next
    // reading. The list shows the columns it showed before.
    record = before;
    FillRecordGrid();
    across->setValue(scrolledAcross);
    return false;
}

// The readings of the sample at a position (moved there already) into the record under
// measurement and its new grid row; the record counts once every value is in, its
// concentration too (a curve whose value overflows gives none: "Curve Create Error!").
bool FrmQua::ReadSample(int position, QuaSampleRecord &record)
{
    const int32_t n = QUA_RecordNo;
    const int row = n + 1;
    const QString absFormat = m_main.numberFormats().abs;
    const bool two = twoWavelengths();
    m_recordGrid->setRows(n + 2);
    m_recordGrid->setText(row, 0, FormatWhole(n + 1));
    // The position names the record as its row appears, so that a note the user types into the
    // row while it is read is kept; what was typed during a failed reading here comes back. The
    // row shows the record's name and note at once: also those typed into the empty first row of
    // a document without samples, which a failed reading took away. Typed text wins over the
    // position's note.
    const TypedSampleText &typed = m_typedWhileRead[size_t(position)];
    record.Note = typed.note.value_or(ReadingNote(record.Note, position));
    record.Name = typed.name.value_or(record.Name);
    m_recordGrid->setText(row, 1, record.Name);
    m_recordGrid->setText(row, two ? 6 : 4, record.Note);
    // One wavelength keeps the scaled value; two show the first before the second is read,
    // then the combined value, and the concentration follows from the value the curve uses.
    for (int index = 0; index <= int(two); ++index) {
        if (index > 0)
            m_main.processMessages();
        double a = 0;
        if (!ReadAbsorbanceAt(index, a))
            return false;
        record.Abs[size_t(index)] = two ? a : a * QUA_WavelengthPara1;
        m_recordGrid->setText(row, 2 + index, FormatPattern(record.Abs[size_t(index)], absFormat));
    }
    const size_t last = size_t(two);
    m_main.ToolsBarFullEnergyData(Blanks[last]);
    int col = 3 + int(two);
    if (two) {
        record.Abs[2] = twoWavelengthAbs(record.Abs[0], record.Abs[1]);
        m_recordGrid->setText(row, col++, FormatPattern(record.Abs[2], absFormat));
        m_main.processMessages();
    }
    record.Conc = ConcFromAbs(record.Abs[size_t(CurveAbsIndex(QUA_WaveLength_No))]);
    if (!std::isfinite(record.Conc)) {
        CurveError(); // the curve gives no concentration for this value: no record to show or keep
        return false;
    }
    m_recordGrid->setText(row, col, FormatAutoPrecision(record.Conc));
    QUA_RecordNo = n + 1;
    return true;
}

} // namespace halvex
