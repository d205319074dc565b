/*
 * Loads and saves the DNA/protein set-up through the settings store. It also checks the analysis
 * wavelengths typed into the set-up dialog and builds the three formula lines used by the exports
 * and the printed report. Each settings function holds one SettingsBatch for its whole scope, so
 * its eight reads or writes are grouped together.
 */
#include "documents/photometry/DnaSetup.h"

#include "app/NumberText.h"

namespace halvex {

void LoadDnaSettings(Settings &settings, DnaSetup &setup)
{
    namespace K = DnaSettingKeys;
    // Each load's result is discarded, so the caller sees no failure from a single key.
    SettingsBatch batch(settings);
    (void)settings.load(K::F1, setup.DNA_F1);
    (void)settings.load(K::F2, setup.DNA_F2);
    (void)settings.load(K::F3, setup.DNA_F3);
    (void)settings.load(K::F4, setup.DNA_F4);
    (void)settings.load(K::WaveLength1, setup.AnalysisWaveLength[0]);
    (void)settings.load(K::WaveLength2, setup.AnalysisWaveLength[1]);
    (void)settings.load(K::WaveLengthReference, setup.AnalysisWaveLength[2]);
    (void)settings.load(K::ItemOption, setup.DNA_Option);
}

void SaveDnaSettings(Settings &settings, const DnaSetup &setup, int32_t selectedMode)
{
    namespace K = DnaSettingKeys;
    SettingsBatch batch(settings);
    settings.write(K::F1, setup.DNA_F1);
    settings.write(K::F2, setup.DNA_F2);
    settings.write(K::F3, setup.DNA_F3);
    settings.write(K::F4, setup.DNA_F4);
    settings.write(K::WaveLength1, setup.AnalysisWaveLength[0]);
    settings.write(K::WaveLength2, setup.AnalysisWaveLength[1]);
    settings.write(K::WaveLengthReference, setup.AnalysisWaveLength[2]);
    // The mode is written from `selectedMode` as whole-number text, not from setup.DNA_Option. A
    // caller can therefore save a mode that differs from the set-up's stored one.
    settings.WriteSetting(QLatin1String(kDnaSection), QLatin1String(K::ItemOption.key), FormatWhole(selectedMode));
}

QString CheckAnalysisWavelengthText(const QString &text, double minWL, double maxWL)
{
    const std::optional<double> wl = ParseReal(text);
    // With a range of 190 to 1100: "abc" shows 190.0, "1500" shows 1100.0, "150" shows 190.0
    // because it is below the minimum, and "260" shows 260.0.
    double shown = minWL;
    if (wl && *wl > maxWL)
        shown = maxWL;
    else if (wl && *wl >= minWL)
        shown = *wl;
    return FormatPattern(shown, QStringLiteral("0.0"));
}

std::optional<std::array<double, 3>> ReadAnalysisWavelengths(const QString &wl1, const QString &wl2, const QString &reference)
{
    const std::optional<double> a = ParseReal(wl1), b = ParseReal(wl2), r = ParseReal(reference);
    // The equality test is exact on the parsed doubles, so "260" and "260.0" are refused as equal
    // while 260 and 260.01 pass. No range check is made here.
    if (!a || !b || !r || *a == *b || *r == *a || *r == *b)
        return std::nullopt;
    return std::array<double, 3>{*a, *b, *r};
}

QStringList DnaFormulaLines(const DnaSetup &setup, bool printedForm, const ExportFormats &formats)
{
    // Slot 2 is the reference wavelength, so difference(k) is the absorbance at wavelength k less
    // the absorbance at the reference.
    auto abs = [&setup, &formats](int k) { return AbsColumnTitle(setup.AnalysisWaveLength[size_t(k)], formats.point); };
    // "[Abs(WLa)-Abs(reference)]"
    auto difference = [&abs](int k) { return QLatin1Char('[') + abs(k) + QLatin1Char('-') + abs(2) + QLatin1Char(']'); };
    // Only the bracketing differs between the forms: ×(62.9) when printed against ×62.9 in the
    // exports, both with the formats' separator.
    auto factor = [printedForm, &formats](double f) {
        return printedForm ? formats.times + (QLatin1Char('(') + FormatReal(f, formats.point) + QLatin1Char(')'))
                           : formats.times + FormatReal(f, formats.point);
    };
    // DNA weighs the first difference by F1 and subtracts the second weighed by F2. Protein weighs
    // the second by F3 and subtracts the first by F4. The ratio divides the first difference by
    // the second.
    return {QStringLiteral("Conc.(DNA) = ") + difference(0) + factor(setup.DNA_F1) + QLatin1Char('-') + difference(1)
                + factor(setup.DNA_F2),
            QStringLiteral("Conc.(Protein) = ") + difference(1) + factor(setup.DNA_F3) + QLatin1Char('-') + difference(0)
                + factor(setup.DNA_F4),
            QStringLiteral("Radio = ") + difference(0) + QLatin1Char('/') + difference(1)};
}

} // namespace halvex
