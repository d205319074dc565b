// Writes one small example file of each document type into a folder, through the program's
// own writers: two absorption spectra, a kinetics curve, a calibration with standards and
// samples, and photometry, multi-wavelength and DNA/protein records.
//   halvex-make-examples <folder>

#include "datafiles/BasicFile.h"
#include "documents/common/SpectrumFiles.h"
#include "documents/photometry/DnaDocumentFile.h"
#include "documents/photometry/DnaSetup.h"
#include "documents/photometry/MultiDocumentFile.h"
#include "documents/photometry/MultiSetup.h"
#include "documents/quantitation/QuaCurve.h"
#include "documents/quantitation/QuaDocumentFile.h"
#include "documents/quantitation/QuaDocumentState.h"
#include "documents/time_scan/TsDocumentFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>

#include <cmath>
#include <cstdio>
#include <limits>

using namespace halvex;

namespace {

constexpr int32_t kDark = 120;       // dark energy
constexpr int32_t kReference = 42000; // reference (blank) energy

// The sample energy that shows an absorbance.
int32_t EnergyOf(double absorbance) { return kDark + int32_t(std::lround((kReference - kDark) * std::pow(10.0, -absorbance))); }

double Band(double wl, double centre, double width, double height)
{
    return height * std::exp(-(wl - centre) * (wl - centre) / (2 * width * width));
}

// A scan from 700 nm down to 220 nm in 2 nm steps, as the instrument records it.
WlsScan Spectrum(double (*absorbance)(double))
{
    WlsScan scan;
    WlsFileParam &p = scan.param;
    p.StartWL = 220;
    p.EndWL = 700;
    p.AbsTop = 1.5;
    p.AbsBottom = 0;
    p.TransTop = 100;
    p.TransBottom = 0;
    p.EnergyTop = 65535;
    p.EnergyBottom = 0;
    p.Energy_Amp = 2;
    p.Energy_Filter = 1;
    p.Energy_Lamp = 2;
    p.IntervalWL = 4; // 2 nm
    p.DisplayMode = 1;
    for (double wl = p.EndWL; wl >= p.StartWL; wl -= 2) {
        WlsFileRecord r;
        r.WaveLength = wl;
        r.DarkEnergy = kDark;
        r.ReferenceEnergy = kReference;
        r.SampleEnergy = EnergyOf(absorbance(wl));
        r.Gain = 3;
        scan.records.push_back(r);
    }
    p.RecordNo = int32_t(scan.records.size());
    return scan;
}

// A protein-bound dye: an ultraviolet band and a visible band at 545 nm.
double DyeAbsorbance(double wl) { return Band(wl, 280, 18, 0.62) + Band(wl, 545, 38, 0.95) + Band(wl, 230, 14, 0.9) + 0.02; }

// The same dye half as concentrated, with a shoulder at 620 nm.
double DilutedDyeAbsorbance(double wl)
{
    return 0.5 * (DyeAbsorbance(wl) - 0.02) + Band(wl, 620, 25, 0.12) + 0.015;
}

// NADH consumed by an enzyme at 340 nm: absorbance falling from 1.2 towards 0.15 over two minutes.
TimeScanFileData Kinetics()
{
    TimeScanFileData d;
    d.WorkWL = 340;
    d.TS_StartSecond = 0;
    d.TS_EndSecond = 120;
    d.IntervalSecond = 3; // 1 s
    d.DisplayMode = 1;
    d.TS_AbsBottom = 0;
    d.TS_AbsTop = 1.5;
    d.TS_TransBottom = 0;
    d.TS_TransTop = 100;
    d.blank = {kReference, kDark, 3};
    for (int t = 0; t <= 120; ++t)
        d.points.push_back({EnergyOf(0.15 + 1.05 * std::exp(-t / 45.0)), double(t)});
    return d;
}

// Five standards at 595 nm on a straight line, the curve fitted, and three samples.
QuaDocumentState Calibration()
{
    QuaDocumentState doc;
    doc.QUA_WaveLength_No = 1;
    doc.MethodWaveLength = {595, 0, 0};
    doc.QUA_FittingLine = 0;
    doc.QUA_Curve_Item = 1;
    doc.QUA_ConcUnit = QStringLiteral("mg/ml");
    // A one-wavelength method weighs nothing: the file tells no weighting factors (its slots hold
    // +0), so that a window opening it keeps its own.
    doc.QUA_WavelengthPara1 = doc.QUA_WavelengthPara2 = std::numeric_limits<double>::quiet_NaN();
    const double conc[] = {0.1, 0.25, 0.5, 0.75, 1.0};
    const double noise[] = {0.004, -0.006, 0.003, -0.002, 0.005};
    doc.StdCount = 5;
    doc.QUA_SampleNO = 5; // standards in the method
    for (int j = 0; j < 5; ++j) {
        doc.StdName[size_t(j)] = QStringLiteral("Std %1").arg(j + 1);
        doc.StdConc[size_t(j)] = conc[j];
        doc.StdConcEntered[size_t(j)] = true;
        doc.StdAbs[0][size_t(j)] = 0.012 + 0.86 * conc[j] + noise[j];
        doc.StdAbsMeasured[size_t(j)] = true;
    }
    (void)doc.storeCurve(CreateCurve(doc, doc.StdCount, doc.QUA_FittingLine, doc.QUA_WaveLength_No));
    (void)doc.UpdateCurveAxes();
    const double sampleAbs[] = {0.284, 0.517, 0.733};
    for (double a : sampleAbs) {
        QuaSampleRecord &r = doc.recordUnderMeasurement();
        r.Name = QStringLiteral("Sample %1").arg(doc.QUA_RecordNo + 1);
        r.Abs[0] = a;
        r.Conc = doc.ConcFromAbs(a);
        ++doc.QUA_RecordNo;
    }
    return doc;
}

BasicFileContents Photometry()
{
    BasicFileContents c;
    c.param.SoftwareVersion = BasicSoftwareVersionText();
    c.param.TestTime = BasicTestTimeText(QDateTime(QDate(2024, 3, 14), QTime(10, 30)));
    const struct {
        double wl, absorbance;
        const char *note;
    } rows[] = {{260, 0.412, "Sample 1"}, {280, 0.221, "Sample 1"}, {545, 0.953, "Dye"}, {600, 0.087, "Culture OD"}};
    for (const auto &row : rows) {
        BasFileRecord r;
        r.WaveLength = row.wl;
        r.DarkEnergy = kDark;
        r.ReferenceEnergy = kReference;
        r.SampleEnergy = EnergyOf(row.absorbance);
        r.Note = QString::fromLatin1(row.note);
        c.records.push_back(r);
    }
    c.param.RecordNo = int32_t(c.records.size());
    return c;
}

// Three wavelengths with a coefficient each; the result is the weighted sum of the absorbances.
void Multi(MultiSetup &setup, std::vector<MulFileRecord> &records)
{
    setup.MULTI_WorkWLNo = 3;
    setup.WorkWaveLength[0] = 450;
    setup.WorkWaveLength[1] = 545;
    setup.WorkWaveLength[2] = 620;
    setup.WorkParameter[0] = 1.2;
    setup.WorkParameter[1] = -0.4;
    setup.WorkParameter[2] = 0.8;
    const double abs[3][3] = {{0.321, 0.954, 0.118}, {0.162, 0.478, 0.061}, {0.645, 1.203, 0.240}};
    for (int i = 0; i < 3; ++i) {
        MulFileRecord r;
        r.Name = QStringLiteral("Mix %1").arg(i + 1);
        for (int k = 0; k < 3; ++k) {
            r.Abs[size_t(k)] = abs[i][k];
            r.Result += setup.WorkParameter[size_t(k)] * abs[i][k];
        }
        records.push_back(r);
    }
}

// Nucleic-acid samples by the first preset: concentrations and ratio from the absorbances at
// 260 and 280 nm less the one at 320 nm.
void Dna(DnaSetup &setup, std::vector<DnaFileRecord> &records)
{
    setup.AnalysisWaveLength = {kDnaMode1.wavelengths[0], kDnaMode1.wavelengths[1], kDnaMode1.wavelengths[2], 0};
    setup.DNA_F1 = kDnaMode1.factors[0];
    setup.DNA_F2 = kDnaMode1.factors[1];
    setup.DNA_F3 = kDnaMode1.factors[2];
    setup.DNA_F4 = kDnaMode1.factors[3];
    setup.DNA_Option = kDnaMode1.mode;
    const double abs[3][3] = {{0.532, 0.284, 0.011}, {1.046, 0.571, 0.018}, {0.274, 0.162, 0.009}};
    for (int i = 0; i < 3; ++i) {
        DnaFileRecord r;
        r.Name = QStringLiteral("DNA %1").arg(i + 1);
        r.Abs = {abs[i][0], abs[i][1], abs[i][2], 0};
        const double a = abs[i][0] - abs[i][2], b = abs[i][1] - abs[i][2];
        r.DNA = a * setup.DNA_F1 - b * setup.DNA_F2;
        r.Protein = b * setup.DNA_F3 - a * setup.DNA_F4;
        r.Ratio = a / b;
        records.push_back(r);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: halvex-make-examples <folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    MultiSetup multi;
    std::vector<MulFileRecord> multiRecords;
    Multi(multi, multiRecords);
    DnaSetup dna;
    std::vector<DnaFileRecord> dnaRecords;
    Dna(dna, dnaRecords);
    const QString path = dir.path() + QLatin1Char('/');
    const struct {
        const char *name;
        bool written;
    } files[] = {
        {"dye-spectrum.wls", WriteWlsScan(path + "dye-spectrum.wls", Spectrum(DyeAbsorbance))},
        {"diluted-dye-spectrum.wls", WriteWlsScan(path + "diluted-dye-spectrum.wls", Spectrum(DilutedDyeAbsorbance))},
        {"nadh-kinetics.tis", WriteTimeScanFile(path + "nadh-kinetics.tis", Kinetics())},
        {"protein-standards.qua",
         QuaFileWriteAll(path + "protein-standards.qua", QuaFileFromDocument(Calibration()), WriteMode::ReplaceExisting)},
        {"photometry.bas", BasicFileWriteAll(path + "photometry.bas", Photometry(), WriteMode::ReplaceExisting)},
        {"three-wavelengths.mul", WriteMultiDocumentFile(path + "three-wavelengths.mul", multi, multiRecords)},
        {"nucleic-acid.dna", WriteDnaDocumentFile(path + "nucleic-acid.dna", dna, dnaRecords)},
    };
    int failed = 0;
    for (const auto &file : files) {
        if (!file.written) {
            std::fprintf(stderr, "could not write %s\n", file.name);
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
