#pragma once

#include "documents/common/CurveMarkSettings.h"
#include "documents/common/ShellDialog.h"

#include <QRect>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace halvex {

class DocumentHost;
struct CurveScale;
struct DisplayMode;

// What the settings dialogs of the scan windows share: the colour frame and the five mark
// switches, which edit a working copy of the window's marks; the scale boxes of the display
// mode. Controls carry their names as object names.
class CurveSettingsDialog : public ShellDialog {
    Q_OBJECT
protected:
    // Where the colour frame stands and what its swatches and the grid switch are called.
    struct MarkControls {
        int frameCaption = 0;
        QRect frame;
        std::array<int, 5> swatchCaptions{}; // scale, curve, mark, peak, valley
        std::array<const char *, 5> labelNames{}; // null: the caption label has no name
        int gridCaption = 0;
    };
    // The boxes of the displayed mode's scale pair and their unit labels.
    struct ScaleBoxes {
        QLineEdit *top = nullptr, *bottom = nullptr;
        QLabel *topUnit = nullptr, *bottomUnit = nullptr;
    };
    // The mark switches in the order markCheck takes.
    enum MarkSwitch { PeakSwitch, ValleySwitch, PeakDetailSwitch, ValleyDetailSwitch, GridSwitch };

    CurveSettingsDialog(DocumentHost &main, int titleString);

    // The colour frame with its swatches, and the five switches for the dialog's own frames.
    void buildMarkControls(const MarkControls &controls);
    [[nodiscard]] QCheckBox *markCheck(MarkSwitch which) const { return m_markChecks[size_t(which)]; }
    // The working copy becomes `marks`; swatches and switches show it.
    void loadMarks(const CurveMarkSettings &marks);
    [[nodiscard]] const CurveMarkSettings &marks() const { return m_marks; }
    // The scale boxes show the working pair of a mode, with its unit.
    void showModeScale(const DisplayMode &mode, const CurveScale &scale, const ScaleBoxes &boxes) const;
    void information(int textNumber);

    DocumentHost &m_main;

private:
    void pickColour(int swatch);

    CurveMarkSettings m_marks;
    std::array<QPushButton *, 5> m_swatches{};
    std::array<QCheckBox *, 5> m_markChecks{};
};

} // namespace halvex
