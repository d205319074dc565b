// The Data View bar's live readouts and the sampling timer's start and stop.
#include "shell/FrmMain.h"

#include "app/NumberText.h"
#include "documents/common/KnownWavelength.h"
#include "instrument/SciPort.h"
#include "shell/CommandBars.h"

#include <QLineEdit>
#include <QTimer>

#include <cmath>

namespace halvex {

namespace {

void setEditText(CommandBars &bars, int id, const QString &text)
{
    // A box whose text stays is not redrawn: the wavelength stays while the readings run.
    QLineEdit *edit = bars.editBox(id);
    if (edit && edit->text() != text)
        edit->setText(text);
}

} // namespace

void FrmMain::SampleTimerStart()
{
    if (m_samplingPauses == 0)
        m_sampleTimer->start();
}

// Once stopped, no reading is on its way: one that was is waited for, and its result dropped.
// What stops the readings may change what is in the beam: they start again with an empty ring.
void FrmMain::SampleTimerStop()
{
    m_sampleTimer->stop();
    m_port->waitForBackgroundExchange();
    m_energyRing.restart();
}

bool FrmMain::sampleTimerActive() const
{
    return m_sampleTimer->isActive();
}

// The live readings show against this blank from here on, with readings taken after it only.
// It was just read or set on the instrument: no failed reading before it counts any longer.
void FrmMain::ToolsBarFullEnergyData(const Blank &blank)
{
    m_instrument.FrmMainBlank = blank;
    m_energyRing.restart();
    m_failedReadings = 0;
}

// The instrument leaves the wavelength the live readings were taken at: they start again, and
// absorbance and %T show nothing until a reading at the new wavelength can be computed against a
// blank of that wavelength (at once, also while the action that moves keeps the readings paused).
void FrmMain::instrumentMoves()
{
    m_energyRing.restart();
    clearLiveValues();
}

void FrmMain::clearLiveValues()
{
    ToolsBarClearAbsData(QString());
    ToolsBarClearTransData(QString());
}

void FrmMain::ToolsBarWaveLength(double inWaveLength)
{
    QString text;
    if (ConnectFlag && std::isfinite(inWaveLength)) // none while the wavelength is not known
        text = QLatin1String(inWaveLength < 1000.0 ? " " : "") + FormatPattern(inWaveLength, WaveLengthStrFormat)
               + QLatin1String("nm");
    setEditText(*m_commandBars, 701, text);
}

// Wherever the instrument reads its wavelength back, the toolbar and the status panel show it,
// and the live readings keep showing it. A wavelength a move set is kept while it shows as the
// one read back: it is the more exact, and a document compares its own wavelength with it.
// Another wavelength read back starts the live readings again: those held were taken where the
// instrument was believed to stand.
void FrmMain::showWavelengthReadBack(double wavelength)
{
    if (FormatPattern(wavelength, WaveLengthStrFormat) != FormatPattern(m_instrument.FrmMainWaveLength, WaveLengthStrFormat)) {
        m_instrument.FrmMainWaveLength = wavelength;
        m_energyRing.restart();
    }
    ShowKnownWavelength(*this);
}

void FrmMain::ToolsBarClearWaveLength(const QString &inString)
{
    setEditText(*m_commandBars, 701, inString);
}

// A leading blank keeps the digits in place unless a minus sign takes its room.
void FrmMain::ToolsBarAbsData(double inAbs)
{
    QString text;
    if (ConnectFlag) {
        const double negativeLimit = PreciseValue == 0 ? -0.0005 : -0.00005;
        text = QLatin1String(inAbs < negativeLimit ? "" : " ") + FormatPattern(inAbs, AbsStrFormat)
               + QLatin1String("Abs");
    }
    setEditText(*m_commandBars, 703, text);
}

void FrmMain::ToolsBarClearAbsData(const QString &inString)
{
    setEditText(*m_commandBars, 703, inString);
}

// Blanks in front keep the decimal point in place as the value gains digits.
void FrmMain::ToolsBarTransData(double inTrans)
{
    QString text;
    if (ConnectFlag) {
        const double one = PreciseValue == 0 ? 9.95 : 9.995;
        const double two = PreciseValue == 0 ? 99.95 : 99.995;
        const char *blanks = inTrans <= one ? "  " : inTrans <= two ? " " : "";
        text = QLatin1String(blanks) + FormatPattern(inTrans, TransStrFormat) + QLatin1String("%T");
    }
    setEditText(*m_commandBars, 705, text);
}

void FrmMain::ToolsBarClearTransData(const QString &inString)
{
    setEditText(*m_commandBars, 705, inString);
}

} // namespace halvex
