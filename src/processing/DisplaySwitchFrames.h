#pragma once

#include <array>
#include <initializer_list>

class QCheckBox;
class QGroupBox;
class QObject;
class QPushButton;
class QWidget;

namespace halvex {

// The switches of the processing windows' display options, in the order the dialogs keep them.
enum DisplaySwitch { PeakSwitch, ValleySwitch, PeakDetailSwitch, ValleyDetailSwitch, GridSwitch, DataTableSwitch };
inline constexpr int kDisplaySwitchCount = 6;

// The six switches, named and captioned; each stores its state in its field of `fields` when
// toggled. The fields live as long as `owner`.
[[nodiscard]] std::array<QCheckBox *, kDisplaySwitchCount>
DisplaySwitchChecks(QObject *owner, const std::array<bool *, kDisplaySwitchCount> &fields);

// The switches show their fields.
void ShowDisplaySwitches(const std::array<QCheckBox *, kDisplaySwitchCount> &checks,
                         const std::array<bool *, kDisplaySwitchCount> &fields);

// A frame on `dialog` with a caption from the string table and the switches one under another.
QGroupBox *SwitchFrame(QWidget &dialog, const char *name, int caption, std::initializer_list<QCheckBox *> checks);

// The colour frame on `dialog`: a caption and a swatch in each row for the result, scale, mark,
// peak and valley colours.
struct DisplayColourFrame {
    QGroupBox *frame = nullptr;
    std::array<QPushButton *, 5> swatches{}; // result, scale, mark, peak, valley
};
[[nodiscard]] DisplayColourFrame BuildDisplayColourFrame(QWidget &dialog);

} // namespace halvex
