#pragma once

#include "app/InstrumentState.h"
#include "app/Settings.h"
#include "datafiles/BasicFile.h"
#include "documents/photometry/RecordGridDocument.h"

#include <cstdint>
#include <vector>

namespace halvex {

inline constexpr char kBasicSection[] = "Basic Test";

namespace BasicSettingKeys {
inline constexpr SettingKey<double> Wavelength{kBasicSection, "Wavelength", 546.0, kWavelengthRange};
inline constexpr PlainKey FilePath{kBasicSection, "File Path"};
} // namespace BasicSettingKeys

// The photometry document: readings at one measuring wavelength against the document's own
// blank, one per start or one per sampler position in use. A record keeps its energies;
// absorbance and transmittance are computed from them whenever they are shown.
class FrmBasic final : public RecordGridDocument<BasFileRecord> {
    Q_OBJECT
public:
    explicit FrmBasic(DocumentHost &main, QWidget *parent = nullptr);

    double WaveLength = 0.0; // nm; the settings dialog sets it

    // DocumentWindow
    void ShowConfigWindow() override;
    void mmuOperationRezero() override;
    void mmuStartTest() override;
    void blanksServeNoMore() override { m_blank.servesNoMore(); }
    void mmuFileOutputTXT() override;
    void mmuFileOutputXLS() override;

    // The whole report on a page surface: the head, then the record table.
    void PrintReportOn(PageSurface &page, const QString &productName) override;

    [[nodiscard]] int GetRecordNo() const { return recordCount(); }
    // The document holds a blank taken at its measuring wavelength.
    [[nodiscard]] bool BlankDone() const { return m_blank.serves(WaveLength); }
    // The document's blank: its readings are taken at its gain, and only at its wavelength.
    [[nodiscard]] const Blank &DocumentBlank() const { return m_blank; }
    // A measurement or blank of this document is running.
    [[nodiscard]] bool Testing() const { return isBusy(); }

protected:
    [[nodiscard]] std::vector<GridColumn> gridColumns() const override;
    [[nodiscard]] QString recordCellText(const BasFileRecord &r, int i, int col, const ExportFormats &formats) const override;
    void storeEditedText(int record, int col, const QString &text) override;
    [[nodiscard]] bool writeRecords(const QString &path, LostCharacters &lost) override;
    [[nodiscard]] bool readRecords(const OpenedFile &source) override;
    void LoadSettings() override;

private:
    // Measurement steps (BasicMeasurement.cpp).
    [[nodiscard]] bool moveToWaveLength(double current);
    [[nodiscard]] bool takeReading(double waveLength, int position);
    [[nodiscard]] bool runSeries(double waveLength);
    // Report blocks (BasicReport.cpp).
    // Returns the y of the head's last rule.
    int32_t PrintHeadInfor(PageSurface &page, const QString &productName);
    void PrintDataTable(PageSurface &page, int32_t headBottom);

    Blank m_blank; // none until the first blank: its wavelength is not known
};

} // namespace halvex
