#pragma once

#include "datafiles/DnaFile.h"
#include "documents/photometry/DnaSetup.h"
#include "documents/photometry/RecordGridDocument.h"

#include <array>
#include <cstdint>
#include <vector>

namespace halvex {

class FrmDNAConfig;

// The DNA/protein document: per sample the absorbances at WL. 1, WL. 2 and the reference
// wavelength, the DNA and protein concentrations, a ratio and a note, all as its ".dna" file
// holds them (nothing is ever computed), and the analysis set-up that its dialog edits.
class FrmDNA final : public RecordGridDocument<DnaFileRecord> {
    Q_OBJECT
public:
    explicit FrmDNA(DocumentHost &main, QWidget *parent = nullptr);

    double DNA_F1 = 0, DNA_F2 = 0, DNA_F3 = 0, DNA_F4 = 0;
    double DNA_Option = 0; // 1 Mode 1, 2 Mode 2, 3 Custom Mode

    [[nodiscard]] int DNA_RecordNo() const { return recordCount(); }
    // Index 0 WL. 1, 1 WL. 2, 2 the reference; another index changes nothing and reads 0.
    void SetWaveLength(double WaveLengthData, int Index);
    [[nodiscard]] double GetWaveLength(int Index) const;
    // The set-up as it now stands, and the same taken over (file and settings).
    [[nodiscard]] DnaSetup currentSetup() const;
    [[nodiscard]] FrmDNAConfig &configWindow() { return *m_configWindow; }

    // DocumentWindow
    void ShowConfigWindow() override;
    void mmuFileOutputTXT() override;
    void mmuFileOutputXLS() override;

    // The whole report on a page surface: the head, then the record table.
    void PrintReportOn(PageSurface &page, const QString &productName) override;

protected:
    [[nodiscard]] std::vector<GridColumn> gridColumns() const override;
    [[nodiscard]] QString recordCellText(const DnaFileRecord &r, int i, int col, const ExportFormats &formats) const override;
    void storeEditedText(int record, int col, const QString &text) override;
    [[nodiscard]] bool writeRecords(const QString &path, LostCharacters &lost) override;
    [[nodiscard]] bool readRecords(const OpenedFile &source) override;
    void LoadSettings() override;

private:
    void PrintDataTable(PageSurface &page, int32_t StartX, int32_t StartY);
    void applySetup(const DnaSetup &setup);

    std::array<double, 4> m_analysisWaveLength{}; // nm; slot 3 is never set
    FrmDNAConfig *m_configWindow; // owned as a child; one dialog for the window's life
};

} // namespace halvex
