#pragma once

#include <QString>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace halvex {

class DocumentHost;

// The display mode, scale and wavelength range that every processing window's settings record
// carries under the same field names.
struct SpectrumScaleFields {
    int16_t DisplayMode = 1; // 1 absorbance, 2 %T
    double AbsTop = 0, AbsBottom = 0;
    double TransTop = 0, TransBottom = 0;
    double StartWL = 0, EndWL = 0; // nm

    template <typename Record>
    [[nodiscard]] static SpectrumScaleFields Of(const Record &r)
    {
        return {r.DisplayMode, r.AbsTop, r.AbsBottom, r.TransTop, r.TransBottom, r.StartWL, r.EndWL};
    }
    template <typename Record>
    void storeIn(Record &r) const
    {
        r.DisplayMode = DisplayMode;
        r.AbsTop = AbsTop;
        r.AbsBottom = AbsBottom;
        r.TransTop = TransTop;
        r.TransBottom = TransBottom;
        r.StartWL = StartWL;
        r.EndWL = EndWL;
    }
};

// The display-mode, scale and wavelength frames of the processing windows' settings dialogs,
// with their handlers: a scale box stores its mode's value within the mode's limit, a
// wavelength box stores the instrument's range limit and then shows it; pairs are not
// compared. The boxes keep what was typed otherwise. Controls carry their names.
class SpectrumOptionFrames {
public:
    SpectrumOptionFrames(QWidget &dialog, DocumentHost &main);
    SpectrumOptionFrames(const SpectrumOptionFrames &) = delete;
    SpectrumOptionFrames &operator=(const SpectrumOptionFrames &) = delete;

    QGroupBox *modeFrame = nullptr;
    QGroupBox *scaleFrame = nullptr;
    QGroupBox *wavelengthFrame = nullptr;

    // Shows the fields; a display mode other than 1 is transmittance: shown, and kept, as 2.
    void load(const SpectrumScaleFields &fields);
    // The fields as edited so far.
    [[nodiscard]] const SpectrumScaleFields &fields() const { return m_fields; }
    // The edited fields, a box still being edited taken as if it had lost the focus.
    [[nodiscard]] SpectrumScaleFields take();
    // OK's check of the taken fields: false, with the box's message and the focus in it, when the
    // wavelength range or either scale does not rise; a failing scale is shown in its mode.
    [[nodiscard]] bool rangesRise(QWidget *dialog);

private:
    void OptionMode_Click(int mode);
    void ScaleText_LostFocus(bool bottom);
    void WLRangeText_LostFocus(bool start);

    DocumentHost &m_main;
    SpectrumScaleFields m_fields;
    std::array<QRadioButton *, 2> m_modes{};
    QLineEdit *m_scaleTop = nullptr, *m_scaleBottom = nullptr;
    QLabel *m_topUnit = nullptr, *m_bottomUnit = nullptr;
    QLineEdit *m_startWL = nullptr, *m_endWL = nullptr;
};

// The file of a row of a settings dialog: the open dialog proposes the last wavelength-scan file
// (or "WaveLength.wls" in the program's folder); the path of a chosen wavelength-scan file
// (type 3), else "".
[[nodiscard]] QString ChooseScanFile(DocumentHost &main, QWidget *parent, const QString &filter);

} // namespace halvex
