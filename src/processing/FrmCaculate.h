#pragma once

#include "processing/CaculateSettings.h"
#include "processing/FrmCaculateConfig.h"
#include "processing/ProcessedSpectrumWindow.h"

#include <array>

namespace halvex {

class WindowFactories;
struct ArithmeticReport;

// The arithmetic window: operand 1 combined with operand 0 point by point at operand 0's
// wavelengths by the window's operation (1 add, 2 subtract, 3 multiply, 4 divide). Both
// operands and the result are drawn and listed; the result is searched, saved and exported.
// The operands are chosen in the settings dialog and read again from disk whenever it closes.
class FrmCaculate final : public ProcessedSpectrumWindow, public CaculateConfigTarget {
    Q_OBJECT
public:
    FrmCaculate(DocumentHost &main, int32_t mode, QWidget *parent = nullptr);

    // CaculateConfigTarget
    [[nodiscard]] int32_t CACULATE_Mode() const override { return m_mode; }
    [[nodiscard]] CaculateSettings &CaculateSettingsCopy() override { return m_copy; }

    // The settings the window shows (paths of the operands that were read, pairs in order).
    [[nodiscard]] const CaculateSettings &CACULATE_Settings() const { return m_settings; }
    [[nodiscard]] const SpectrumArrays &operand(int k) const { return m_operands[size_t(k)]; }

    void GetResultData() override;
    void DisplayRecordTable() override;
    void mmuFileOutputXLS() override;
    void mmuFileOutputTXT() override;

protected:
    void loadSettings(SpectrumDisplaySettings &s) override;
    void writeSettings(const SpectrumDisplaySettings &s) override;
    [[nodiscard]] SpectrumArrays computeResult(const SpectrumArrays &source, int32_t n) const override;
    void runDisplayDialog(SpectrumDisplaySettings &exchange) override;
    [[nodiscard]] CurveScene buildScene() const override;

private:
    [[nodiscard]] SpectrumDisplaySettings displayRecord() const;
    [[nodiscard]] ArithmeticReport report(const ExportFormats &formats);

    int32_t m_mode;
    CaculateSettings m_settings;
    CaculateSettings m_copy; // the exchange record of the settings dialog
    std::array<SpectrumArrays, 2> m_operands;
};

// Registers the arithmetic commands 406 to 409 (add, subtract, multiply, divide) and the
// compare command 404.
void RegisterSpectrumArithmetic(WindowFactories &factories);

} // namespace halvex
