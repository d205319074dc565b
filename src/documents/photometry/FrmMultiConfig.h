#pragma once

#include "documents/common/ShellDialog.h"
#include "documents/photometry/MultiSetup.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

namespace halvex {

class DocumentHost;
class FrmMulti;

// The settings dialog of a multi-wavelength document: the number of working wavelengths and,
// in fifteen rows, each wavelength with its coefficient. OK hands the set, sorted largest
// wavelength first, to a document without records and stores it in "Multi WaveLength".
// One dialog serves its document for the document's life; each showing starts afresh.
class FrmMultiConfig final : public ShellDialog {
    Q_OBJECT
public:
    FrmMultiConfig(DocumentHost &main, FrmMulti &doc);

    // Runs the opening steps and shows the dialog modally; returns when it has closed.
    void showModal();
    // The opening steps: placeholders, the list, then the document's count and rows.
    void Form_Load();

    void WLNoCombo_Click(int index);
    void WLText_LostFocus(int row);
    void ParaText_LostFocus(int row);
    void OKCmd_Click();

    [[nodiscard]] int workingCount() const { return m_table.MULTI_WorkWLNo; }

private:
    struct Row {
        QLabel *wlLabel = nullptr;
        QLineEdit *wlText = nullptr;
        QLabel *paraLabel = nullptr;
        QLineEdit *paraText = nullptr;
    };

    void BuildControls();
    void BuildRow(QWidget *panel, int row);

    DocumentHost &m_main;
    FrmMulti &m_doc;
    MultiSetup m_table; // the working count and the rows' values as read when the dialog opened
    QComboBox *m_wlNoCombo = nullptr;
    std::array<Row, kMultiMaxWorkWavelengths> m_rows{};
};

} // namespace halvex
