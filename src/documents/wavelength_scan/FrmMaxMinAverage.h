#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace halvex {

class FrmWLS;

// The modal dialog of the maximum, minimum and average over a wavelength range of a
// wavelength-scan document: it edits the document's range and shows its results.
class FrmMaxMinAverage : public QDialog {
    Q_OBJECT
public:
    explicit FrmMaxMinAverage(FrmWLS &document, QWidget *parent = nullptr);
    FrmMaxMinAverage(const FrmMaxMinAverage &) = delete;
    FrmMaxMinAverage &operator=(const FrmMaxMinAverage &) = delete;

    void CmdCaculate_Click();
    [[nodiscard]] QString startText() const;
    [[nodiscard]] QString endText() const;
    void setLimitTexts(const QString &start, const QString &end);
    [[nodiscard]] QString maxText() const;
    [[nodiscard]] QString minText() const;
    [[nodiscard]] QString averageText() const;

private:
    void ShowResult();
    void showRange(double start, double end);
    QLabel *addLabel(const QString &text, int left, int top, int width, int height);

    FrmWLS &m_document;
    QLineEdit *m_start = nullptr;
    QLineEdit *m_end = nullptr;
    QLabel *m_max = nullptr;
    QLabel *m_min = nullptr;
    QLabel *m_average = nullptr;
};

} // namespace halvex
