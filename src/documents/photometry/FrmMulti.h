#pragma once

#include "datafiles/MultiFile.h"
#include "documents/photometry/MultiSetup.h"
#include "documents/photometry/RecordGridDocument.h"

#include <cstdint>
#include <vector>

namespace halvex {

class FrmMultiConfig;

// The multi-wavelength document: records of a sample name, one absorbance per working
// wavelength and a result, all as its ".mul" file holds them; it neither measures nor
// computes. Its settings dialog sets the working wavelengths and coefficients while it holds
// no records.
class FrmMulti final : public RecordGridDocument<MulFileRecord> {
    Q_OBJECT
public:
    explicit FrmMulti(DocumentHost &main, QWidget *parent = nullptr);

    [[nodiscard]] int32_t MULTI_WorkWLNo() const { return m_setup.MULTI_WorkWLNo; }
    // Limited to 0..15, the working slots there are.
    void SetWorkWLNo(int32_t count);
    [[nodiscard]] int MULTI_RecordNo() const { return recordCount(); }
    // Slots 0 to 15; another index reads and changes nothing.
    void GetWorkWaveLength(int WaveLengthID, double &WaveLength) const;
    void SetWorkWaveLength(int WaveLengthID, double WaveLength);
    void GetParameter(int ParaID, double &ParaMeter) const;
    void SetParameter(int ParaID, double ParaMeter);
    [[nodiscard]] FrmMultiConfig &configWindow() { return *m_configWindow; }

    // DocumentWindow
    void ShowConfigWindow() override;
    void mmuFileOutputTXT() override;
    void mmuFileOutputXLS() override;

    // The whole report on a page surface: the head, then the record table.
    void PrintReportOn(PageSurface &page, const QString &productName) override;

protected:
    [[nodiscard]] std::vector<GridColumn> gridColumns() const override;
    [[nodiscard]] QString recordCellText(const MulFileRecord &r, int i, int col, const ExportFormats &formats) const override;
    void storeEditedText(int record, int col, const QString &text) override;
    [[nodiscard]] bool writeRecords(const QString &path, LostCharacters &lost) override;
    [[nodiscard]] bool readRecords(const OpenedFile &source) override;
    void LoadSettings() override;

private:
    void PrintDataTable(PageSurface &page, int32_t StartX, int32_t StartY);
    MultiSetup m_setup;
    FrmMultiConfig *m_configWindow; // owned as a child; one dialog for the window's life
};

} // namespace halvex
