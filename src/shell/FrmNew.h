#pragma once

#include "documents/common/ShellDialog.h"

#include <array>

class QLabel;
class QRadioButton;

namespace halvex {

class FrmMain;

// The new-file guide: the user picks one of the six document kinds; the last pick is kept in
// the settings and preselected next time, and OK has the main window create that document.
class FrmNew final : public ShellDialog {
    Q_OBJECT
public:
    static constexpr int kTypeCount = 6;

    explicit FrmNew(FrmMain &main);

    // The option at a screen position (0 photometry … 5 DNA/protein).
    [[nodiscard]] QRadioButton *option(int index) const { return m_options[size_t(index)]; }
    [[nodiscard]] QLabel *iconLabel() const { return m_imageIcon; }
    [[nodiscard]] QLabel *descriptionLabel() const { return m_contextLabel; }

    void NewCmd_Click();

private:
    void optionSelected(int index);

    FrmMain &m_main;
    std::array<QRadioButton *, kTypeCount> m_options{};
    QLabel *m_imageIcon;
    QLabel *m_contextLabel;
};

} // namespace halvex
