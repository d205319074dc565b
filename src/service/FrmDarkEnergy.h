#pragma once

#include "service/ServiceDialog.h"

class QPushButton;
class QTableWidget;

namespace halvex {

// Shows the dark (0 %T) energy of each gain level and has the instrument measure them anew
// ("resetdark"). The sampling timer is stopped only while the measurement runs.
class FrmDarkEnergy final : public ServiceDialog {
    Q_OBJECT
public:
    explicit FrmDarkEnergy(DocumentHost &main);

    void Form_Load() override;

public Q_SLOTS:
    void CmdTest_Click();
    void CmdClose_Click();

private:
    void fillGrid();
    void setBusy(bool busy);

    QTableWidget *m_grid;
    QPushButton *m_test;
    QPushButton *m_close;
};

} // namespace halvex
