#pragma once

#include "documents/common/CurveScale.h"
#include "documents/common/CurveSettingsDialog.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace halvex {

class DocumentHost;
class FrmTS;

// The settings dialog of a time-scan document: work wavelength, time plan and interval, display
// mode and its scale, colours, display, search and print switches. It edits a working copy; OK
// writes the copy to the document and to section "Time Scanning". While a test runs, the plan
// it reads with is shown but not edited. Controls carry their names as object names.
class FrmTSConfig final : public CurveSettingsDialog {
    Q_OBJECT
public:
    FrmTSConfig(DocumentHost &main, FrmTS &doc);

    // Checks the boxes as they stand; writes the window and its section when they hold.
    void OKCmd_Click();

private:
    struct Working {
        double WorkWL = 0;
        int32_t TS_StartSecond = 0, TS_EndSecond = 0;
        int32_t IntervalSecond = 0;
        int32_t DisplayMode = 1;
        CurveScale scale;            // the configured absorbance and %T pairs
        std::array<bool, 4> flags{}; // data table, then the print switches, as their boxes
    };

    void BuildControls();
    void BuildOptionFrames();
    void Form_Load();
    void OptionMode_Click(int mode);
    void StartTimeText_LostFocus();
    void EndTimeText_LostFocus();
    void WLText_LostFocus();
    void WriteDocument();
    void WriteSection();

    FrmTS &m_doc;
    Working m_w;
    bool m_planFixed = false; // a test runs: its plan is shown, not taken

    QLineEdit *m_wl = nullptr, *m_startTime = nullptr, *m_endTime = nullptr;
    QComboBox *m_interval = nullptr;
    std::array<QRadioButton *, 2> m_modes{};
    ScaleBoxes m_scale;
    std::array<QCheckBox *, 4> m_checks{};
};

} // namespace halvex
