#pragma once

#include "processing/CompareSettings.h"
#include "processing/FrmWLSCompareConfig.h"
#include "processing/ProcessedSpectrumWindow.h"

#include <array>
#include <vector>

namespace halvex {

// The compare window: up to ten wavelength scans overlaid in their colours with a legend of
// their file titles, and one tab of points per scan in the order the scans were read. The
// scans are chosen in the settings dialog and read again from disk whenever it closes. It has
// no result, no peak search, no file and no text or spreadsheet export.
class FrmWLSCompare final : public ProcessedSpectrumWindow, public CompareConfigTarget {
    Q_OBJECT
public:
    explicit FrmWLSCompare(DocumentHost &main, QWidget *parent = nullptr);

    // CompareConfigTarget
    [[nodiscard]] CompareSettings &CompareSettingsCopy() override { return m_copy; }
    [[nodiscard]] bool DataTableEnable() const override { return m_dataTableEnable; }
    void setDataTableEnable(bool enable) override { m_dataTableEnable = enable; }

    // The settings the window shows (paths of the scans that were read, pairs in order).
    [[nodiscard]] const CompareSettings &COMPARE_Settings() const { return m_settings; }
    [[nodiscard]] const SpectrumArrays &slot(int k) const { return m_slots[size_t(k)]; }
    // The slots shown by the tabs, in tab order.
    [[nodiscard]] const std::vector<int> &tabSlots() const { return m_tabSlots; }

    [[nodiscard]] bool offersPeakHeight() const override { return false; }
    void DisplayRecordTable() override;
    void mmuSaveAsFile() override {}
    void mmuFileOutputXLS() override;
    void mmuFileOutputTXT() override;
    void mmuSetPeakHeight() override {}
    void FindPeak() override {}

protected:
    void loadSettings(SpectrumDisplaySettings &s) override;
    void writeSettings(const SpectrumDisplaySettings &s) override;
    void runDisplayDialog(SpectrumDisplaySettings &exchange) override;
    [[nodiscard]] CurveScene buildScene() const override;

private:
    [[nodiscard]] SpectrumDisplaySettings displayRecord() const;

    CompareSettings m_settings;
    CompareSettings m_copy; // the exchange record of the settings dialog
    bool m_dataTableEnable = true;
    std::array<SpectrumArrays, kCompareSlots> m_slots;
    std::vector<int> m_tabSlots;
};

} // namespace halvex
