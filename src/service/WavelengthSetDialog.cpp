#include "service/WavelengthSetDialog.h"

#include "app/NumberText.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/ServiceNumbers.h"
#include "documents/common/WavelengthEntry.h"
#include "instrument/SciPort.h"
#include "resources/StringTable.h"

#include <QLineEdit>
#include <QPushButton>

namespace halvex {

namespace {

constexpr int kCommunicationErrorText = 1096;

} // namespace

WavelengthSetDialog::WavelengthSetDialog(DocumentHost &main, int captionString, const Entry &entry)
    : ServiceDialog(main, captionString, WavelengthEntryWidthTwips(entry.labelWidthTwips),
                    kWavelengthEntryDialogHeightTwips)
    , m_wlText(BuildWavelengthEntry(this, entry.frameName, ResString(entry.frameCaption),
                                    ResString(entry.labelCaption), entry.labelWidthTwips)
                   .text)
    , m_entry(entry)
{
}

QPushButton *WavelengthSetDialog::addButton(int caption, const char *name, int leftTwips)
{
    auto *button = new QPushButton(ResString(caption), this);
    PlaceControl(button, name, WavelengthEntryButton(leftTwips));
    return button;
}

void WavelengthSetDialog::setButtons(QPushButton *ok, QPushButton *close)
{
    m_ok = ok;
    m_close = close;
    setDefaultButton(m_ok);
    onInstrumentClick(m_ok, [this] { OKCmd_Click(); });
    connect(m_close, &QPushButton::clicked, this, &WavelengthSetDialog::CloseCmd_Click);
}

void WavelengthSetDialog::Form_Load()
{
    Busy busy(*this);
    if (!m_pause)
        m_pause.emplace(frmMain());
    double wavelength = 0.0;
    if (readAtLoad([&] { return readWavelength(wavelength); })) {
        m_known = wavelength;
        showKnown();
    }
    endPauseIfInstrumentLost();
}

// The range check takes the value as entered. The box ends with the value read back (with a
// second try); else, when the command failed, with the one it reported last; else empty: never
// with the value asked for, nor with one the instrument left behind by taking another.
void WavelengthSetDialog::OKCmd_Click()
{
    const std::optional<double> entered = ParseDialogNumber(m_wlText->text());
    if (!entered) {
        information(m_entry.notNumberText);
        return;
    }
    if (tellWhenNotConnected())
        return;
    Busy busy(*this);
    const bool send = inRange(*entered);
    bool given = false; // the instrument read back the value the box ends with
    {
        Greyed greyed(*this);
        bool taken = false;
        if (!send) {
            information(m_entry.outOfRangeText);
        } else if (sendWavelength(*entered)) {
            taken = true;
            m_known.reset();
        }
        double wavelength = 0.0;
        if (readWavelength(wavelength) || readWavelength(wavelength)) {
            m_known = wavelength;
            given = true;
        } else if (taken) {
            valueNotReadBack();
        }
        showKnown();
    }
    if (send && !given)
        frmMain().reportExchangeFailure(this, kCommunicationErrorText);
    endPauseIfInstrumentLost();
}

void WavelengthSetDialog::CloseCmd_Click()
{
    reject(); // closing restarts the sampling
}

void WavelengthSetDialog::done(int result)
{
    m_pause.reset();
    ServiceDialog::done(result);
}

void WavelengthSetDialog::endPauseIfInstrumentLost()
{
    if (!frmMain().sciPort().isOpen())
        m_pause.reset();
}

void WavelengthSetDialog::showKnown()
{
    m_wlText->setText(m_known ? FormatPattern(*m_known, kWavelengthPattern) : QString());
}

} // namespace halvex
