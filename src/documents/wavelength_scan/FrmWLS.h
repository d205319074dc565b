#pragma once

#include "documents/common/ScanDocumentWindow.h"

#include <array>
#include <cstdint>
#include <vector>

class QDockWidget;

namespace halvex {

class DocumentHost;
class PageSurface;
struct ExportPoint;
struct ReportCurveRect;
struct CurveScene;

// The wavelength-scan document: one spectrum read from a file, shown as a curve with axes,
// cursor readout, zoom, peak and valley marks and a docked data-table pane. It does not measure.
class FrmWLS : public ScanDocumentWindow {
    Q_OBJECT
public:
    explicit FrmWLS(DocumentHost &main, QWidget *parent = nullptr);
    ~FrmWLS() override;

    // Public state, read and written by the settings and maximum/minimum/average dialogs; the
    // scales and the display mode are the curve host's.
    int32_t Energy_Amp = 0, Energy_Filter = 0, Energy_Lamp = 0;
    int32_t IntervalWL = 0;
    bool SmoothEnable = false;
    int32_t WLS_Speed = 0;
    bool PrintMaxMinAverage = false;
    int32_t PrintDataIntervalIndex = 0;
    double MaxStartWavelength = 0, MaxEndWavelength = 0;
    double WLS_MaxWavelengthData = 0, WLS_MaxAbsData = 0, WLS_MaxTransData = 0;
    double WLS_MinWavelengthData = 0, WLS_MinAbsData = 0, WLS_MinTransData = 0;
    double WLS_AverageAbsData = 0, WLS_AverageTransData = 0;

    // DocumentWindow
    [[nodiscard]] int CheckFileType() const override { return KindWavelengthScan; }
    // Start, stop, delete and blank do nothing here.
    [[nodiscard]] const std::vector<int> &commandsNotCarriedOut() const override
    {
        static const std::vector<int> commands = {304, 305, 313, 315};
        return commands;
    }
    void ShowConfigWindow() override;
    bool mmuOpenFile(const OpenedFile &file) override;
    void mmuSaveFile() override;
    void mmuSaveAsFile() override;
    void mmuZoomIn() override;
    void mmuZoomWindow() override;
    void FindPeak() override;
    void ShowMaxMinAverageWindow() override;
    void mmuFileOutputTXT() override;
    void mmuSpectrumSmooth() override;
    void mmuSpectrumDev() override;
    [[nodiscard]] bool isBusy() const override { return m_curve.isBusy(); }

    // The whole report on a page surface (PrintReport gives it the printer's); the product
    // name is the program's title, the file-name cell the window's. Stops when the printer fails.
    void PrintReportOn(PageSurface &page, const QString &productName) override;

    // Maximum, minimum and average over a wavelength range (indices of the points).
    [[nodiscard]] int FindRecordIndexByWavelength(double waveLength) const;
    [[nodiscard]] int FindMaxInRecord(double startWaveLength, double endWaveLength) const;
    [[nodiscard]] int FindMinInRecord(double startWaveLength, double endWaveLength) const;
    int CaculateAverageData(double startWaveLength, double endWaveLength);
    void CaculateMaxMinAverage(double startWaveLength, double endWaveLength);

    [[nodiscard]] int GetRecordNo() const { return m_recordNo; }
    [[nodiscard]] int PlannedRecordNo() const { return m_plannedRecordNo; }
    [[nodiscard]] const std::vector<double> &TransData() const { return m_trans; }
    [[nodiscard]] const std::vector<double> &AbsData() const { return m_abs; }
    [[nodiscard]] DocumentHost &mainWindow() { return m_main; }
    [[nodiscard]] QDockWidget &dataDock() { return m_curve.dataDock(); }

    // Transmittance and absorbance of every point from the three energies.
    void CalcTransAbsData();
    void DisplayRecordTable();

protected:
    // A window inside an export or a printed report does not close.
    void closeEvent(QCloseEvent *event) override;

private:
    [[nodiscard]] const std::vector<double> &maxMinValues() const;
    void KeepShownScaleAsConfigured();
    void Form_Load();
    void LoadSettings();
    void SetIntervalStep();
    void WriteDocumentFile(const QString &path);
    [[nodiscard]] CurveScene BuildScene() const override;
    void FillPeakList();
    // Hands the spectrum to a new window of a processing command (405, 410).
    void HandOffSpectrum(int command);

    // Report blocks (WlsReport.cpp).
    // Returns the y of the head's last rule.
    int32_t PrintHeadInfor(PageSurface &page, const QString &productName);
    void PrintCurve(PageSurface &page, const ReportCurveRect &rect, bool marks);
    [[nodiscard]] int32_t PrintPeakDataTable(PageSurface &page, int32_t topY);
    [[nodiscard]] int32_t PrintMaxMinAverageTable(PageSurface &page, int32_t topY);
    void PrintAllDataTable(PageSurface &page, int32_t topY);

    // Exports (WlsExports.cpp).
    [[nodiscard]] ExportPoint exportPoint(int index) const;
    [[nodiscard]] bool writeSheet(const QString &path, const DocumentExports::Progress &progress) override;

    int m_recordNo = 0;
    int m_plannedRecordNo = 0;
    int32_t m_intervalStep = 1000; // thousandths of a nm
    std::vector<double> m_wavelength;
    std::vector<int32_t> m_sampleEnergy, m_refEnergy, m_darkEnergy, m_gain;
    std::vector<double> m_sampleEnergyValue; // the sample energies as drawn values
    std::vector<double> m_trans, m_abs;
};

} // namespace halvex
