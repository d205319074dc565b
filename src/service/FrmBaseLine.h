#pragma once

#include "datafiles/BslFile.h"
#include "documents/common/SamplingPause.h"
#include "service/ServiceDialog.h"

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace halvex {

class DataGrid;

// Holds the system baseline: shows the program-wide baseline in a grid, opens it from a
// system-baseline file, saves it to one and exports it as text or a spreadsheet. It measures
// nothing. The live sampling is stopped while the dialog is open.
class FrmBaseLine final : public ServiceDialog {
    Q_OBJECT
public:
    explicit FrmBaseLine(DocumentHost &main);

    // Runs once for each use of the dialog; the open road's file read may have run it already.
    void Form_Load() override;
    void done(int result) override;
    // Reads a system-baseline file into the program-wide baseline and the grid. A file that
    // cannot be read whole changes nothing, is reported and gives false.
    bool mmuOpenFile(const OpenedFile &file);
    // The open road: the file is read whole into a fresh load first; a refused one is reported
    // and gives false. A file read whole is taken only when `mayReplace` agrees, and the dialog
    // then shows modally. This use of the dialog, with its pause of the live readings, ends
    // however the open ends.
    bool openAndShow(const OpenedFile &file, const std::function<bool()> &mayReplace);

public Q_SLOTS:
    void OutputCmd_Click();
    void LoadCmd_Click();
    void SaveCmd_Click();
    void CloseCmd_Click();

private:
    [[nodiscard]] bool loaded() const { return m_pause.has_value(); }
    // The whole file, loading the dialog first; empty once a refused file has been reported.
    [[nodiscard]] std::optional<BslFileContents> readFile(const OpenedFile &file);
    void takeBaseline(const BslFileContents &contents, const QString &path);
    // The remembered baseline file, or Baseline.bsl beside the settings file (then remembered).
    [[nodiscard]] QString presetPath();
    void emptyGrid();
    void fillGrid();
    void enableSaving();
    [[nodiscard]] bool ExportBaselineTxt(const QString &filePath);
    [[nodiscard]] bool ExportBaselineXls(const QString &filePath);

    std::optional<SamplingPause> m_pause; // from the load until this use of the dialog ends
    QGroupBox *m_frame;
    QLabel *m_range;
    DataGrid *m_grid;
    QPushButton *m_output = nullptr, *m_save = nullptr;
};

} // namespace halvex
