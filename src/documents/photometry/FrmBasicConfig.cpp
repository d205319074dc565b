/*
 * Runs the wavelength dialog of a photometry document: one labelled number box and OK/Cancel, laid
 * out in twips. The constructor fills the box from the document's WaveLength. Leaving the box
 * clamps its text into the instrument's range and reformats it. OK parses the box, writes the
 * value to the document if it parses, and stores the document's wavelength under the basic
 * settings key. With no document, the box is not filled and OK only accepts.
 */
#include "documents/photometry/FrmBasicConfig.h"

#include "app/InstrumentState.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "app/Twips.h"
#include "documents/common/DialogParts.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/NumberBox.h"
#include "documents/common/ServiceNumbers.h"
#include "documents/common/TextExport.h"
#include "documents/common/WavelengthEntry.h"
#include "documents/photometry/FrmBasic.h"
#include "resources/StringTable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace halvex {
namespace {

constexpr int kLabelWidth = 1200; // twips
// The dialog's width comes from the label width, and both button positions are measured back from
// it.
constexpr int kWidth = WavelengthEntryWidthTwips(kLabelWidth);

} // namespace

FrmBasicConfig::FrmBasicConfig(DocumentHost &main, FrmBasic *doc)
    : ShellDialog(main.dialogParent(), main.uiFont()), m_main(main), m_doc(doc)
{
    setWindowTitle(ResString(1318));
    const WavelengthEntry entry =
        BuildWavelengthEntry(this, "FrameWavelength", ResString(1134), ResString(1134), kLabelWidth);
    entry.label->setObjectName(QStringLiteral("WavelengthLabel"));
    m_wavelengthText = entry.text;
    m_wavelengthText->setObjectName(QStringLiteral("WavelengthText"));
    // OK's x is the width less two button widths and 240 twips, and Cancel's is the width less one
    // button width and 120. This leaves 120 twips between the buttons and 120 at the right edge.
    placeOkCancel(TwipsPlace(WavelengthEntryButton(kWidth - 2 * kWavelengthEntryButtonWidthTwips - 240)),
                  TwipsPlace(WavelengthEntryButton(kWidth - kWavelengthEntryButtonWidthTwips - 120)),
                  [this] { OKCmd_Click(); });
    setFixedSize(TwipsToPixels(kWidth), TwipsToPixels(kWavelengthEntryDialogHeightTwips));

    // editingFinished fires when Return is pressed or the box loses focus, so the range check runs
    // then.
    connect(m_wavelengthText, &QLineEdit::editingFinished, this, &FrmBasicConfig::WavelengthText_LostFocus);

    if (m_doc)
        FillNumberBox(m_wavelengthText, m_doc->WaveLength, FormatPattern(m_doc->WaveLength, m_main.numberFormats().x));
}

// A value outside the instrument's range, or a text that is no number, becomes the nearest
// end of the range (no number: the lowest wavelength).
void FrmBasicConfig::WavelengthText_LostFocus()
{
    // A box that still holds the text it was filled with is left alone, so merely leaving it does
    // not reformat it.
    if (NumberBoxUnchanged(m_wavelengthText))
        return;
    const InstrumentState &state = m_main.instrumentState();
    const std::optional<double> v = ParseDialogNumber(m_wavelengthText->text());
    // With a range of 190 to 1100, "abc" becomes 190, "1500" becomes 1100 and "500" stays 500.
    double shown = v ? *v : state.InstrumentMinWL;
    if (shown < state.InstrumentMinWL)
        shown = state.InstrumentMinWL;
    else if (shown > state.InstrumentMaxWL)
        shown = state.InstrumentMaxWL;
    m_wavelengthText->setText(FormatPattern(shown, m_main.numberFormats().x));
}

void FrmBasicConfig::OKCmd_Click()
{
    if (m_doc) {
        // A text that does not parse leaves WaveLength as it was, yet the setting below is still
        // written.
        if (const std::optional<double> v = ParseDialogNumber(NumberBoxText(m_wavelengthText)))
            m_doc->WaveLength = *v;
        // The document's value is written, not the box's, so the stored default always matches
        // what the document holds after OK.
        m_main.settings().write(BasicSettingKeys::Wavelength, m_doc->WaveLength);
    }
    accept();
}

} // namespace halvex
