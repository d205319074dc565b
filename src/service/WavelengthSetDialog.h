#pragma once

#include "documents/common/SamplingPause.h"
#include "service/ServiceDialog.h"

#include <optional>

class QLineEdit;
class QPushButton;

namespace halvex {

// What the set-wavelength and lamp-switch dialogs share: the framed wavelength entry showing
// the instrument's value read at load; on OK an entered number within the dialog's range is
// sent to a connected instrument, and the box ends with the value read back. The box shows only
// values the instrument read back; an OK that leaves it without one says the communication error
// (once: a loss is said by the main window). The live sampling is stopped from the load until the dialog closes, however it closes,
// or until the instrument is found gone: its release then says so at once.
class WavelengthSetDialog : public ServiceDialog {
    Q_OBJECT
public:
    void Form_Load() override;
    void done(int result) override;

public Q_SLOTS:
    void OKCmd_Click();
    void CloseCmd_Click();

protected:
    // The entry's frame and label, and the texts OK shows for a text that is no number and for
    // a number out of range.
    struct Entry {
        const char *frameName = nullptr;
        int frameCaption = 0;
        int labelCaption = 0;
        int labelWidthTwips = 0;
        int notNumberText = 0;
        int outOfRangeText = 0;
    };

    WavelengthSetDialog(DocumentHost &main, int captionString, const Entry &entry);

    // A button of the row under the entry, its left edge at `leftTwips`.
    QPushButton *addButton(int caption, const char *name, int leftTwips);
    // OK (the default button) and Close.
    void setButtons(QPushButton *ok, QPushButton *close);
    // The wavelength the box shows, as the instrument reports it.
    [[nodiscard]] virtual bool readWavelength(double &wavelength) = 0;
    [[nodiscard]] virtual bool inRange(double entered) const = 0;
    // Sends an entered wavelength within the range; whether the command succeeded.
    [[nodiscard]] virtual bool sendWavelength(double entered) = 0;
    // The instrument took a value that no read-back then told: the program knows none.
    virtual void valueNotReadBack() {}
    // Ends the dialog's pause of the live readings when the instrument has gone, so that its
    // release runs now rather than when the dialog closes. Called after each instrument action.
    void endPauseIfInstrumentLost();

    QLineEdit *m_wlText;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;

private:
    // The box shows the wavelength the instrument last gave, empty before it gave one.
    void showKnown();

    const Entry m_entry;
    std::optional<double> m_known; // the value the instrument last read back
    std::optional<SamplingPause> m_pause; // from the load until the dialog closes
};

} // namespace halvex
