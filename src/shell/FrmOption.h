#pragma once

#include "documents/common/ShellDialog.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabBar;

namespace halvex {

class FrmMain;

// The program-wide options: operator and department for report heads, display precision,
// how the instrument's port is found, and the menu style. OK applies them to the main
// window at once and stores them; Cancel changes nothing.
class FrmOption final : public ShellDialog {
    Q_OBJECT
public:
    static constexpr int kPortCount = 8;

    explicit FrmOption(FrmMain &main);

    [[nodiscard]] QTabBar *tabStrip() const { return m_tabStrip; }
    [[nodiscard]] QGroupBox *page(int index) const { return m_pages[size_t(index)]; }
    [[nodiscard]] int currentTab() const { return m_currentTab; }
    [[nodiscard]] QLineEdit *operatorText() const { return m_testOpearater; }
    [[nodiscard]] QLineEdit *departmentText() const { return m_textDeparterment; }
    [[nodiscard]] QRadioButton *standardOption() const { return m_optionStandard; }
    [[nodiscard]] QRadioButton *highOption() const { return m_optionHighPrecise; }
    [[nodiscard]] QCheckBox *autoCheck() const { return m_checkAuto; }
    [[nodiscard]] QComboBox *portList() const { return m_comboPortList; }
    [[nodiscard]] QLabel *portLabel() const { return m_labelPort; }
    [[nodiscard]] QComboBox *styleList() const { return m_comboFomStyle; }

    void CmdOK_Click();

private:
    QGroupBox *buildPages(int index);
    void TabStripOption_Click(int tabIndex);
    void CheckAuto_Click();
    [[nodiscard]] int storedPortPosition() const;

    FrmMain &m_main;
    QTabBar *m_tabStrip;
    std::array<QGroupBox *, 4> m_pages{};
    int16_t m_currentTab = 0; // 1..4 once a page is shown
    QLineEdit *m_testOpearater = nullptr;
    QLineEdit *m_textDeparterment = nullptr;
    QRadioButton *m_optionStandard = nullptr;
    QRadioButton *m_optionHighPrecise = nullptr;
    QCheckBox *m_checkAuto = nullptr;
    QLabel *m_labelPort = nullptr;
    QComboBox *m_comboPortList = nullptr;
    QComboBox *m_comboFomStyle = nullptr;
};

} // namespace halvex
