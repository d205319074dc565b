/*
 * Checks that each settings loader turns a number stored in config.ini into one its field accepts.
 * Each case writes one key into a fresh config.ini in its own temporary folder. It then runs that
 * section's loader on a new record through a reader lambda and compares the one field the lambda
 * returns. Because the folders are separate, no value written by one case can reach another.
 */
#include "app/Settings.h"
#include "documents/photometry/DnaSetup.h"
#include "documents/photometry/MultiSetup.h"
#include "documents/quantitation/QuaSettings.h"
#include "documents/time_scan/TsSettings.h"
#include "documents/wavelength_scan/WlsSettings.h"
#include "processing/SpectrumDisplaySettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace halvex {
namespace {

// A number read from config.ini is one the program could have stored: "nan", "inf", a number
// beyond a double and a word give the key's built-in value, as in a fresh config.ini (never the
// 0 these records start with), and a finite value beyond what the field's check lets a user
// type reads as the nearer limit.
TEST(StoredNumbers, EverySectionReadsOnlyNumbersItsFieldsTake)
{
    using Read = std::function<double(Settings &)>;
    // Each reader builds its record anew, so the loaded field depends only on the stored key and
    // the loader's built-in values. The 0 a new record starts with therefore shows up if a loader
    // keeps it.
    const Read qua = [](Settings &s) { QuaSettings q; LoadQuaSettings(s, q); return q.QUA_Curve_K1; };
    const Read quaK0 = [](Settings &s) { QuaSettings q; LoadQuaSettings(s, q); return q.QUA_Curve_K0; };
    const Read quaWL = [](Settings &s) { QuaSettings q; LoadQuaSettings(s, q); return q.MethodWaveLength[0]; };
    const Read tsTop = [](Settings &s) { TsSettings t; LoadTsSettings(s, t); return t.AbsTop; };
    const Read tsBottom = [](Settings &s) { TsSettings t; LoadTsSettings(s, t); return t.AbsBottom; };
    const Read tsWL = [](Settings &s) { TsSettings t; LoadTsSettings(s, t); return t.WorkWL; };
    const Read tsPeak = [](Settings &s) { TsSettings t; LoadTsSettings(s, t); return t.marks.PeakHeight; };
    const Read dnaF1 = [](Settings &s) { DnaSetup d; LoadDnaSettings(s, d); return d.DNA_F1; };
    const Read dnaWL = [](Settings &s) { DnaSetup d; LoadDnaSettings(s, d); return d.AnalysisWaveLength[0]; };
    const Read multiWL = [](Settings &s) { MultiSetup m; LoadMultiSettings(s, m); return m.WorkWaveLength[0]; };
    const Read multiK = [](Settings &s) { MultiSetup m; LoadMultiSettings(s, m); return m.WorkParameter[0]; };
    const Read wlsEnd = [](Settings &s) { WlsSettings w; LoadWlsSettings(s, w); return w.EndWL; };
    const Read wlsTop = [](Settings &s) { WlsSettings w; LoadWlsSettings(s, w); return w.AbsTop; };
    // EnergyTop is converted to double so this reader has the same Read signature as the others.
    const Read wlsEnergy = [](Settings &s) { WlsSettings w; LoadWlsSettings(s, w); return double(w.EnergyTop); };
    const Read smoothTop = [](Settings &s) { SpectrumDisplaySettings d; LoadSmoothSettings(s, d); return d.TransTop; };
    const Read smoothPeak = [](Settings &s) { SpectrumDisplaySettings d; LoadSmoothSettings(s, d); return d.marks.PeakHeight; };
    const Read wlsStart = [](Settings &s) { WlsSettings w; LoadWlsSettings(s, w); return w.StartWL; };
    // Ten thousand 9s make a number far beyond a double. The case that uses it notes the file
    // keeps 255 of them, and the loader still gives the upper limit, 1100.
    const QString nines(10000, QLatin1Char('9'));

    struct Case {
        const char *section, *key;
        QString stored;
        // A reference to one of the readers above; the cases table lives in the same scope as
        // those readers, so it cannot outlive them.
        const Read &read;
        double expected;
    };
    // For example, "5000" for WaveLength 1 is finite but above the limit, so it reads as 1100.
    // "nan" reads as the key's built-in 546 rather than 0. "1e-320" for Peak Height is positive
    // but below the limit, so it reads as 0.0001.
    const Case cases[] = {
        {"Quantitative Measurement", "Curve K0", "nan", quaK0, 0.0},
        {"Quantitative Measurement", "Curve K1", "inf", qua, 0.0},
        {"Quantitative Measurement", "WaveLength 1", "nan", quaWL, 546.0},
        {"Quantitative Measurement", "WaveLength 1", "0x1p3", quaWL, 546.0},
        {"Quantitative Measurement", "Curve K1", "-1e300", qua, -99999.9},
        {"Quantitative Measurement", "Curve K1", "0.0123456", qua, 0.0123456},
        {"Quantitative Measurement", "WaveLength 1", "5000", quaWL, 1100.0},
        {"Time Scanning", "Abs Top", "nan", tsTop, 3.0},
        {"Time Scanning", "Work WaveLength", "5abc", tsWL, 546.0},
        {"Time Scanning", "Abs Bottom", "-inf", tsBottom, 0.0},
        {"Time Scanning", "Work WaveLength", "1e308", tsWL, 1100.0},
        {"Time Scanning", "Work WaveLength", "546.25", tsWL, 546.25},
        {"Time Scanning", "Peak Height", "1e-320", tsPeak, 0.0001},
        {"DNA/Protein Test", "F1", "nan", dnaF1, 62.9},
        {"DNA/Protein Test", "WaveLength 1", "inf", dnaWL, 260.0},
        {"DNA/Protein Test", "WaveLength 1", nines, dnaWL, 1100.0}, // the file keeps 255 of them
        {"DNA/Protein Test", "WaveLength 1", "-3", dnaWL, 190.0},
        {"Multi WaveLength", "WaveLength 1", "1e308", multiWL, 1100.0},
        {"Multi WaveLength", "WaveLength 1", "nan", multiWL, 700.0},
        {"Multi WaveLength", "Parameter 1", "INF", multiK, 1.0},
        {"Multi WaveLength", "Parameter 1", "123456", multiK, 99999.0},
        {"WaveLength Scanning", "End WaveLength", "1e308", wlsEnd, 1100.0},
        {"WaveLength Scanning", "End WaveLength", "1e999", wlsEnd, 1100.0},
        {"WaveLength Scanning", "Start WaveLength", "-nan", wlsStart, 350.0},
        {"WaveLength Scanning", "Abs Top", "1e308", wlsTop, 3.0},
        {"WaveLength Scanning", "Abs Top", "2.5555", wlsTop, 2.5555},
        {"WaveLength Scanning", "Energy Top", "70000", wlsEnergy, 65535.0},
        {"Spectrum Smooth", "Trans Top", "1e300", smoothTop, 200.0},
        {"Spectrum Smooth", "Peak Height", "nan", smoothPeak, 0.01},
    };
    for (const Case &c : cases) {
        // Only the first 12 characters are traced, so the ten-thousand-digit case does not flood
        // the failure message.
        SCOPED_TRACE(testing::Message() << c.section << " / " << c.key << " = " << c.stored.left(12).toStdString());
        QTemporaryDir dir;
        // The file starts empty, so every key except the one written below falls back to its
        // built-in value.
        Settings settings(dir.filePath("config.ini"));
        settings.WriteSetting(QLatin1String(c.section), QLatin1String(c.key), c.stored);
        // Exact equality is intended: limits and defaults come back as the constants listed, and
        // an in-range text such as "0.0123456" parses to the same double as the literal.
        EXPECT_EQ(c.read(settings), c.expected);
    }
}

} // namespace
} // namespace halvex
