#pragma once

#include "documents/common/CurveScale.h"
#include "documents/common/ShellDialog.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace halvex {

class DocumentHost;
class FrmTS;

// The settings dialog of a time-scan document: work wavelength, time plan and interval, display
// mode and its scale, colours, display, search and print switches. It edits a working copy; OK
// writes the copy to the document and to section "Time Scanning". Controls carry their names
// as object names.
class FrmTSConfig final : public ShellDialog {
    Q_OBJECT
public:
    FrmTSConfig(DocumentHost &main, FrmTS &doc);

    void OKCmd_Click();

private:
    struct Working {
        double WorkWL = 0;
        int32_t TS_StartSecond = 0, TS_EndSecond = 0;
        int32_t IntervalSecond = 0;
        int32_t DisplayMode = 1;
        CurveScale scale;                // the configured absorbance and %T pairs
        std::array<int32_t, 5> colors{}; // scale, curve, mark, peak, valley
        std::array<bool, 9> flags{};     // in the order of the check boxes
    };

    void BuildControls();
    void BuildOptionFrames();
    void Form_Load();
    void OptionMode_Click(int mode);
    void StartTimeText_LostFocus();
    void EndTimeText_LostFocus();
    void WLText_LostFocus();
    void PictureColor_Click(int swatch);
    void WriteDocument();
    void WriteSection();
    void information(int textNumber);

    DocumentHost &m_main;
    FrmTS &m_doc;
    Working m_w;

    QLineEdit *m_wl = nullptr, *m_startTime = nullptr, *m_endTime = nullptr;
    QComboBox *m_interval = nullptr;
    std::array<QRadioButton *, 2> m_modes{};
    QLineEdit *m_scaleTop = nullptr, *m_scaleBottom = nullptr;
    QLabel *m_topUnit = nullptr, *m_bottomUnit = nullptr;
    std::array<QPushButton *, 5> m_swatches{};
    std::array<QCheckBox *, 9> m_checks{};
};

} // namespace halvex
