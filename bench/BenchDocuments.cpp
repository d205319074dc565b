/*
 * Writes sample data files of every document kind into a temporary folder and builds a main window
 * that benchmarks open, close and save them with. DocumentKinds pairs each kind's name with its
 * writer and two sizes; a benchmark finds a kind by name and calls its write with the folder and a
 * count, getting the file's path or an empty string on failure. MakeBenchMainWindow keeps its
 * configuration and port lock inside that folder, so the folder must outlive the window.
 * CloseDocuments and ReadyToWrite end by draining the event queue through RunPostedWork, so that
 * what they posted is not timed as part of the next command.
 */
#include "BenchDocuments.h"

#include "AllWindows.h"
#include "app/FormFont.h"
#include "app/UiFont.h"
#include "datafiles/BasicFile.h"
#include "datafiles/QuaFile.h"
#include "documents/common/DocumentWindow.h"
#include "documents/common/SpectrumFiles.h"
#include "documents/photometry/DnaDocumentFile.h"
#include "documents/photometry/MultiDocumentFile.h"
#include "documents/time_scan/TsDocumentFile.h"
#include "instrument/SciPort.h"
#include "ScriptedCommonDialog.h"
#include "shell/FrmMain.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <cmath>

namespace halvex::bench {

namespace {

// Names the file after its count, e.g. 5000 records of "bas" give doc5000.bas, so two files of one
// extension and count share a path; WriteProcessed uses its own prefix for that reason.
QString PathFor(const QTemporaryDir &dir, const char *extension, int records)
{
    return dir.filePath(QStringLiteral("doc%1.%2").arg(records).arg(QLatin1String(extension)));
}

// The spectra run from 1100 nm down in 0.1 nm steps with one broad band at 900 nm.
double BandWavelength(int record) { return 1100.0 - 0.1 * record; }

// The band's transmittance at a wavelength, as a fraction.
double BandTransmittance(double wavelength) { return 0.2 + 0.7 * std::exp(-std::pow((wavelength - 900.0) / 40.0, 2)); }

// EndWL is the first record's wavelength and StartWL the last's: 401 records give 1100 down to
// 1060 nm. `records` must be at least 1, or StartWL would come out as 1100.1.
WlsFileParam BandParam(int records)
{
    WlsFileParam p;
    p.EndWL = BandWavelength(0);
    p.StartWL = BandWavelength(records - 1);
    p.AbsTop = 1.5;
    p.TransTop = 100.0;
    p.EnergyTop = 65535;
    p.RecordNo = records;
    p.DisplayMode = 1;
    return p;
}

QString WriteWls(const QTemporaryDir &dir, int records)
{
    WlsScan scan;
    scan.param = BandParam(records);
    for (int i = 0; i < records; ++i) {
        WlsFileRecord r;
        r.WaveLength = BandWavelength(i);
        r.ReferenceEnergy = 40100;
        r.DarkEnergy = 100;
        // Sample energy is dark plus 40000 times the transmittance, and reference minus dark is
        // 40000 too, so (sample - dark) / (reference - dark) gives the band back: at 900 nm, 100 +
        // 40000 * 0.9 = 36100.
        r.SampleEnergy = int32_t(std::lround(100 + 40000 * BandTransmittance(r.WaveLength)));
        r.Gain = 3;
        scan.records.push_back(r);
    }
    const QString path = PathFor(dir, "wls", records);
    return WriteWlsScan(path, scan) ? path : QString();
}

// The same band as a processed spectrum: wavelength, %T and Abs in each record.
QString WriteProcessed(const QTemporaryDir &dir, int records)
{
    ProcessedSpectrum spectrum;
    spectrum.param = BandParam(records);
    spectrum.param.IntervalWL = WlsFile2Format::kIntervalWL;
    for (int i = 0; i < records; ++i) {
        const double wavelength = BandWavelength(i);
        const double trans = 100.0 * BandTransmittance(wavelength);
        // Abs is 2 - log10(%T); at 900 nm %T is 90 and Abs about 0.046. %T never falls below 20
        // (Abs 0.699), so the logarithm never sees zero.
        spectrum.records.push_back({trans, 2.0 - std::log10(trans), wavelength});
    }
    const QString path = dir.filePath(QStringLiteral("processed%1.wls").arg(records));
    return WlsFile2WriteAll(path, spectrum, WriteMode::ReplaceExisting) ? path : QString();
}

// Points are 3 s apart from 0 s, and the end time is 3 s per point: 401 points end at 1203 s, the
// last one measured at 1200 s.
QString WriteTis(const QTemporaryDir &dir, int records)
{
    TimeScanFileData d;
    d.WorkWL = 546;
    d.TS_EndSecond = 3.0 * records;
    d.IntervalSecond = 3;
    d.DisplayMode = 1;
    d.TS_AbsTop = 1;
    d.TS_TransTop = 100;
    d.blank.referenceEnergy = 30000;
    d.blank.darkEnergy = 100;
    for (int i = 0; i < records; ++i)
        d.points.push_back({int32_t(15000 + 5000 * std::sin(i * 0.01)), 3.0 * i});
    const QString path = PathFor(dir, "tis", records);
    return WriteTimeScanFile(path, d) ? path : QString();
}

QString WriteBas(const QTemporaryDir &dir, int records)
{
    BasicFileContents contents;
    contents.param.RecordNo = records;
    for (int i = 0; i < records; ++i)
        contents.records.push_back({400.0 + i % 500, 20000 + i % 1000, 40000, 100, QStringLiteral("note %1").arg(i)});
    const QString path = PathFor(dir, "bas", records);
    return BasicFileWriteAll(path, contents, WriteMode::ReplaceExisting) ? path : QString();
}

QString WriteMul(const QTemporaryDir &dir, int records)
{
    MultiSetup setup;
    setup.MULTI_WorkWLNo = 3;
    // Every slot of WorkWaveLength gets a wavelength (700, 680, 660 nm and on), though only three
    // are declared in use.
    for (size_t k = 0; k < setup.WorkWaveLength.size(); ++k) {
        setup.WorkWaveLength[k] = 700.0 - 20.0 * double(k);
        setup.WorkParameter[k] = 1.0;
    }
    // The list is sized first and filled by index; names count from s1.
    std::vector<MulFileRecord> list(static_cast<size_t>(records));
    for (int i = 0; i < records; ++i) {
        list[size_t(i)].Name = QStringLiteral("s%1").arg(i + 1);
        list[size_t(i)].Abs.fill(0.25 + 0.001 * (i % 100));
        list[size_t(i)].Result = 1.5;
    }
    const QString path = PathFor(dir, "mul", records);
    return WriteMultiDocumentFile(path, setup, list) ? path : QString();
}

QString WriteDna(const QTemporaryDir &dir, int records)
{
    DnaSetup setup;
    setup.AnalysisWaveLength = {260, 280, 320, 0};
    setup.DNA_F1 = 62.9, setup.DNA_F2 = 36, setup.DNA_F3 = 1552, setup.DNA_F4 = 757.3;
    setup.DNA_Option = 1;
    std::vector<DnaFileRecord> list(static_cast<size_t>(records));
    for (int i = 0; i < records; ++i) {
        list[size_t(i)].Name = QStringLiteral("d%1").arg(i + 1);
        list[size_t(i)].Abs = {0.5, 0.25, 0.125, 0};
        list[size_t(i)].DNA = 123.456;
        list[size_t(i)].Protein = 45.6;
        list[size_t(i)].Ratio = 1.8;
    }
    const QString path = PathFor(dir, "dna", records);
    return WriteDnaDocumentFile(path, setup, list) ? path : QString();
}

QString WriteQua(const QTemporaryDir &dir, int records)
{
    QuaFileContents contents;
    QuaFileParam &p = contents.param;
    p.WaveLengthNo = 1;
    p.WaveLength[0] = 546;
    p.FittingLine = 1;
    p.SampleK1 = 2.0;
    p.SampleEnabled = true;
    p.ConcUnit = QStringLiteral("mg/L");
    p.AxisAbsMax = 2;
    p.AxisConcMax = 4;
    p.RecordNo = records;
    for (int i = 0; i < records; ++i) {
        QuaFileRecord r;
        r.Name = QStringLiteral("q%1").arg(i + 1);
        r.Abs = {0.5 + 0.001 * (i % 100), 0, 0, 0};
        // Conc is twice the first Abs, the same factor as SampleK1: Abs 0.5 to 0.599 gives Conc
        // 1.0 to 1.198, inside both axis tops.
        r.Conc = 2 * r.Abs[0];
        contents.records.push_back(r);
    }
    const QString path = PathFor(dir, "qua", records);
    return QuaFileWriteAll(path, contents, WriteMode::ReplaceExisting) ? path : QString();
}

} // namespace

const std::vector<DocumentKind> &DocumentKinds()
{
    // A function-local static, built once on first call. Scans run from 401 to 10001 points,
    // record kinds from 3 to 5000 records; the processed spectrum alone has no print command.
    static const std::vector<DocumentKind> kinds = {
        {"wavelength scan", 401, 10001, WriteWls, true},
        {"processed spectrum", 401, 10001, WriteProcessed, false},
        {"time scan", 401, 10001, WriteTis, true},
        {"photometry", 3, 5000, WriteBas, true},
        {"multi-wavelength", 3, 5000, WriteMul, true},
        {"DNA/protein", 3, 5000, WriteDna, true},
        {"quantitation", 3, 5000, WriteQua, true},
    };
    return kinds;
}

std::unique_ptr<FrmMain> MakeBenchMainWindow(const QTemporaryDir &dir)
{
    FrmMainSetup setup;
    setup.uiFont = InitLanguageFont(QLocale::system()); // the fonts the program shows its windows in
    ApplyApplicationFont(setup.uiFont);
    setup.configPath = dir.filePath(QStringLiteral("config.ini"));
    setup.commonDialog = std::make_unique<ScriptedCommonDialog>();
    // An empty device list leaves the window without an instrument.
    setup.port = std::make_unique<SciPort>(nullptr, QStringList{}, dir.filePath(QStringLiteral("sci.lock")));
    auto main = std::make_unique<FrmMain>(std::move(setup));
    // Window factories are registered before the window is shown, so every document kind can open
    // from the start.
    RegisterAllWindows(main->windowFactories());
    main->resize(1200, 800);
    main->show();
    return main;
}

void CloseDocuments(FrmMain &main)
{
    main.mdiArea()->closeAllSubWindows();
    // Sends the deletions the close posted right away, so the windows are gone before the next
    // measurement.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RunPostedWork(); // the close's repaint and layouts are the close's, not the next command's
}

void ReadyToWrite(FrmMain &main, DocumentWindow &doc, const QString &path)
{
    // The document's widget parent is its sub-window; when it is not one, the active window stays
    // as it was. The reference dynamic_cast throws std::bad_cast if the document is not a QWidget.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(dynamic_cast<QWidget &>(doc).parentWidget()))
        main.mdiArea()->setActiveSubWindow(sub);
    RunPostedWork();
    // Removed after the posted work ran, so the command writes a new file rather than finding one.
    QFile::remove(path);
    // Throws std::bad_cast unless the window was built with a ScriptedCommonDialog, as
    // MakeBenchMainWindow does.
    dynamic_cast<ScriptedCommonDialog &>(main.commonDialog()).paths = {path};
}

void RunPostedWork()
{
    // Work posted while posted work runs is run too.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace halvex::bench
