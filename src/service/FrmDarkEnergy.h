#pragma once

#include "service/InstrumentActionDialog.h"

namespace halvex {

class DataGrid;

// Shows the dark (0 %T) energy of each gain level and has the instrument measure them anew
// ("resetdark"). The sampling timer is stopped only while the measurement runs.
class FrmDarkEnergy final : public InstrumentActionDialog {
    Q_OBJECT
public:
    explicit FrmDarkEnergy(DocumentHost &main);

    void Form_Load() override;

public Q_SLOTS:
    void CmdTest_Click();

private:
    void fillGrid();

    DataGrid *m_grid;
};

} // namespace halvex
