#pragma once

#include "documents/common/CurveScale.h"
#include "documents/common/CurveSettingsDialog.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace halvex {

class DocumentHost;
class FrmWLS;

// The settings dialog of a wavelength-scan document: display mode and scales, wavelength
// range and interval, scan speed, colours, display, search and print switches. It edits a
// working copy; OK writes the copy to the document and to section "WaveLength Scanning".
// Controls carry their names as object names.
class FrmWLSConfig final : public CurveSettingsDialog {
    Q_OBJECT
public:
    // doc is the document to edit, or null when there is none (OK then writes nothing).
    FrmWLSConfig(DocumentHost &main, FrmWLS *doc);

    // Checks the boxes as they stand; writes the window and its section when they hold.
    void OKCmd_Click();

private:
    struct Working {
        int32_t DisplayMode = 1;
        CurveScale scale; // the configured one, energies in whole numbers
        int32_t IntervalWL = 0;
        int32_t WLS_Speed = 0;
        std::array<bool, 6> flags{}; // data table, smoothing, then the print switches, as their boxes
    };

    void BuildControls();
    void BuildOptionFrames();
    void Form_Load();
    void OptionMode_Click(int mode);
    void ScaleText_LostFocus(bool bottom);
    void WLRangeText_LostFocus(bool start);
    void WriteDocument();
    void WriteSection();

    FrmWLS *m_doc;
    Working m_w;

    ScaleBoxes m_scale;
    std::array<QRadioButton *, 3> m_modes{};
    std::array<QLabel *, 3> m_energyLabels{};
    QComboBox *m_amp = nullptr, *m_filter = nullptr, *m_lamp = nullptr;
    QLineEdit *m_startWL = nullptr, *m_endWL = nullptr;
    QComboBox *m_interval = nullptr;
    std::array<QRadioButton *, 3> m_speeds{};
    std::array<QCheckBox *, 6> m_checks{};
    QComboBox *m_printInterval = nullptr;
};

} // namespace halvex
