#pragma once

#include "documents/common/ShellDialog.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace halvex {

class FrmMain;

// "Halvex Basic V" and the version numbers, each without leading zeros.
[[nodiscard]] QString AboutVersionLine(int major, int minor, int revision);
// The about box's text: the version line, the notice and the language, each line ended by
// CR LF. A line whose string is missing is left out.
[[nodiscard]] QString AboutText(int major, int minor, int revision);

// The about box: banner, program icon, edition and version, notice and language.
class FrmAbout final : public ShellDialog {
    Q_OBJECT
public:
    explicit FrmAbout(FrmMain &main);

    [[nodiscard]] QPlainTextEdit *copyRightText() const { return m_copyRightText; }
    [[nodiscard]] QPushButton *okButton() const { return m_okCmd; }
    // The separators in Picture2: Line1, Line1Shade, Line2, Line2Shade.
    [[nodiscard]] QList<QWidget *> lines() const { return m_lines; }

private:
    QPlainTextEdit *m_copyRightText;
    QPushButton *m_okCmd;
    QList<QWidget *> m_lines;
};

} // namespace halvex
