/*
 * Tests for the processed-spectrum viewer FrmWLSVer2. Files are built with Spectrum, written with
 * WlsFile2WriteAll and opened through the main window's OpenFileByName, then checked via the
 * viewer's data table, curve scene, display settings and peak lists. SetUp registers the
 * processing, derivative and viewer factories, which opening a file and the derivative command
 * need to create their windows. The cases cover a round trip from the smoothing window, tab layout
 * for a long name, rejection of damaged files, the energy display mode, peak-search edge cases,
 * and text and xlsx export. The xlsx output is read back with the external unzip program.
 */
#include "../documents/WlsWindowFixture.h"
#include "WaitLimits.h"
#include "documents/common/CurveView.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/common/SpectrumFiles.h"
#include "documents/common/WlsScale.h"
#include "processing/FrmDev.h"
#include "processing/FrmSmooth.h"
#include "processing/FrmWLSVer2.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QProcess>
#include <QTabBar>

namespace halvex {
namespace {

// The default scale for Spectrum. Its values reappear in the assertions below: StartWL 420, the
// range "420.0 nm - 480.0 nm", absTop 1.5 and transmittance edges 5 and 95.
constexpr CurveScale kFileScale = {420, 480, -0.1, 1.5, 5, 95, 0, 0};

// A processed-spectrum file of the given absorbances at 500, 499, ... nm.
ProcessedSpectrum Spectrum(const std::vector<double> &abs, int32_t displayMode = 1, const CurveScale &scale = kFileScale)
{
    ProcessedSpectrum file;
    SetWlsScale(file.param, scale);
    file.param.IntervalWL = 10;
    file.param.DisplayMode = displayMode;
    // RecordNo must match the number of records; the damaged-file cases patch this count.
    file.param.RecordNo = int32_t(abs.size());
    for (size_t i = 0; i < abs.size(); ++i)
        file.records.push_back({100.0 * std::pow(10.0, -abs[i]), abs[i], 500.0 - double(i)});
    return file;
}

// The curve is a baseline of 0.2 with a height-1 Gaussian at point 10 and a 0.5 dip at point 20.
// Point 10 is therefore about 1.2 at 490 nm with 100·10^-1.2 ≈ 6.3 %T, which matches the exported
// peak row "490.0 1.200 6.3".
std::vector<double> Peaked(int n)
{
    std::vector<double> a;
    for (int i = 0; i < n; ++i)
        a.push_back(0.2 + std::exp(-(i - 10) * (i - 10) / 4.0) - 0.5 * std::exp(-(i - 20) * (i - 20) / 4.0));
    return a;
}

// Streams one archive member to standard output with unzip -p, so a member absent from the archive
// yields an empty array.
QByteArray Unzip(const QString &archive, const char *member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, QLatin1String(member)});
    EXPECT_TRUE(unzip.waitForFinished(WaitMs(kLongWaitMs)));
    return unzip.readAllStandardOutput();
}

class FrmWLSVer2Test : public WlsWindowFixture {
protected:
    void SetUp() override
    {
        WlsWindowFixture::SetUp();
        RegisterProcessing(main->windowFactories());
        RegisterDerivative(main->windowFactories());
        RegisterViewer(main->windowFactories());
    }

    // Uses EXPECT rather than ASSERT so the path is still returned, and callers fail later on
    // opening it.
    QString write(const QString &name, const ProcessedSpectrum &file)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WlsFile2WriteAll(path, file, WriteMode::ReplaceExisting));
        return path;
    }

    // A file opened on the main window's open road.
    FrmWLSVer2 *open(const QString &path)
    {
        main->OpenFileByName(path);
        // The opened window is taken as the active form. A null result is reported here but still
        // returned, so callers must ASSERT on it.
        auto *viewer = dynamic_cast<FrmWLSVer2 *>(main->ActiveForm());
        EXPECT_NE(viewer, nullptr);
        if (viewer)
            viewer->resize(900, 600);
        return viewer;
    }
};

// The smoothing window receives a 30-point source in display mode 2 (transmittance) and saves it
// through save-as. The viewer then reopens that file, and after a zoom, Save writes a copy
// byte-identical to the original. The title and file name follow the new path.
TEST_F(FrmWLSVer2Test, SmoothedFileOpensWithItsModeAndScaleAndSavesUnchangedAfterAZoom)
{
    HandOffSource source;
    source.name = dir.filePath("a.wls");
    source.caption = QStringLiteral("a.wls");
    const std::vector<double> a = Peaked(30);
    for (size_t i = 0; i < a.size(); ++i) {
        source.wavelength.push_back(500.0 - double(i));
        source.abs.push_back(a[i]);
        source.trans.push_back(100.0 * std::pow(10.0, -a[i]));
    }
    source.count = 30;
    source.scale = kFileScale;
    source.displayMode = 2;
    auto *smooth = new FrmSmooth(*main);
    main->showDocument(smooth);
    ASSERT_TRUE(HandSpectrumTo(*smooth, QStringLiteral("Spectrum Smooth"), source));
    const QString saved = dir.filePath("smooth.wls");
    // dialogs->paths supplies the answer to the next file dialog the window opens.
    dialogs->paths = {saved};
    smooth->mmuSaveAsFile();

    FrmWLSVer2 *viewer = open(saved);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), "smooth.wls");
    EXPECT_EQ(viewer->OpenFileName(), saved);
    EXPECT_EQ(viewer->curve().dataDock().windowTitle(), "Spectrum Derivative-Result List");
    EXPECT_EQ(viewer->curve().dataTable().tabCaption(1), "smooth.wls");
    EXPECT_EQ(viewer->curve().dataTable().tabCaption(2), "峰值数据表");
    const SpectrumDisplaySettings s = viewer->DisplaySettings();
    EXPECT_EQ(s.DisplayMode, 2);
    EXPECT_DOUBLE_EQ(s.TransTop, 95.0);
    EXPECT_DOUBLE_EQ(s.StartWL, 420.0);
    ASSERT_EQ(viewer->SourceCount(), 30);
    EXPECT_DOUBLE_EQ(viewer->source().abs[10], smooth->result().abs[10]);
    // Drawn in %T: the one curve holds the file's transmittances.
    const CurveScene &scene = viewer->curve().view().scene();
    ASSERT_EQ(scene.series.size(), 1u);
    EXPECT_DOUBLE_EQ(scene.series[0].y[10], smooth->result().trans[10]);

    // Zooming first makes the byte comparison show that saving writes the file's scale, not the
    // zoomed view.
    viewer->mmuZoomIn();
    const QString copy = dir.filePath("copy.wls");
    dialogs->paths = {copy};
    viewer->mmuSaveFile();
    EXPECT_EQ(ReadAll(copy), ReadAll(saved));
    EXPECT_EQ(viewer->windowTitle(), "copy.wls");
    EXPECT_EQ(viewer->OpenFileName(), copy);
}

// The list pane widens for a long file name in its tab: every caption shows whole, none behind
// the tab bar's scroll arrows.
TEST_F(FrmWLSVer2Test, LongFileNameShowsWholeInItsTab)
{
    const QString path = write(QStringLiteral("dye-spectrum-diluted-twice-second-afternoon-run.wls"),
                               Spectrum(Peaked(30)));
    main->resize(1400, 800);
    main->show();
    FrmWLSVer2 *viewer = open(path);
    ASSERT_NE(viewer, nullptr);
    viewer->parentWidget()->showMaximized(); // its child window
    QCoreApplication::processEvents();
    const QTabBar *tabs = viewer->curve().dataTable().findChild<QTabBar *>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->elideMode(), Qt::ElideNone); // a caption never ends in an ellipsis
    for (int i = 0; i < tabs->count(); ++i) { // each tab shows whole once chosen (scrolled to)
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        // selectTab counts from 1 while QTabBar counts from 0, hence i + 1. processEvents lets the
        // bar scroll to the chosen tab before it is measured.
        viewer->curve().dataTable().selectTab(i + 1);
        QCoreApplication::processEvents();
        EXPECT_GE(tabs->tabRect(i).left(), 0);
        EXPECT_LE(tabs->tabRect(i).right(), tabs->width() - 1);
    }
}

// A file that cannot be read whole, also one that ends before its count, is reported and
// leaves the viewer as it was; the open road then closes it.
TEST_F(FrmWLSVer2Test, FilesThatCannotBeReadWholeChangeNothing)
{
    // A valid five-record file is written once and read back as the base that each case patches.
    const QByteArray good = [&] { return ReadAll(write("good.wls", Spectrum(Peaked(5)))); }();
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // The case names tell what each patched offset holds. "One count too many" claims 6 records
    // for the five present, and "ends early" drops the last 8 bytes.
    const Case cases[] = {
        {"a wavelength scan", Patched(good, 0, Int32Bytes(3))},
        {"bad magic number", Patched(good, 100, Int32Bytes(0x12345679))},
        {"count 10002", Patched(good, 104 + 72, Int32Bytes(10002))},
        {"negative count", Patched(good, 104 + 72, Int32Bytes(-1))},
        {"one count too many", Patched(good, 104 + 72, Int32Bytes(6))},
        {"ends early", good.left(good.size() - 8)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("bad.wls");
        WriteAll(path, c.bytes);
        // Each case uses a fresh viewer with a preset title. This shows that a failed open changes
        // neither the title nor the file name, and that the error dialog carries the window's
        // title.
        auto viewer = std::make_unique<FrmWLSVer2>(*main);
        viewer->setWindowTitle(QStringLiteral("bad.wls"));
        dialogs->shown.clear();
        EXPECT_FALSE(viewer->mmuOpenFile(path));
        ASSERT_EQ(dialogs->shown.size(), 1);
        EXPECT_EQ(dialogs->shown[0].title, "bad.wls");
        EXPECT_EQ(dialogs->shown[0].text, "Read Error:" + path);
        EXPECT_EQ(viewer->windowTitle(), "bad.wls");
        EXPECT_EQ(viewer->OpenFileName(), "");
        EXPECT_EQ(viewer->SourceCount(), 0);
        EXPECT_DOUBLE_EQ(viewer->DisplaySettings().AbsTop, 1.0); // the section's, not the file's
        EXPECT_TRUE(viewer->curve().view().scene().series.empty());
        // An unfilled point grid keeps two rows.
        EXPECT_EQ(viewer->curve().dataTable().grid(0).rows(), 2);
    }
}

// Display mode 3 draws no series. From a zoomed viewer, the derivative command opens FrmDev with
// the file's path, all 30 points, display mode 2 and the file's unzoomed scale.
TEST_F(FrmWLSVer2Test, EnergyModeShowsNoCurveAndHandsOnTransmittance)
{
    FrmWLSVer2 *viewer = open(write("energy.wls", Spectrum(Peaked(30), 3)));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->curve().view().scene().series.empty());
    // Its value axis is the transmittance axis of the file's scale.
    const CurveAxis &axis = viewer->curve().view().scene().valueAxis;
    EXPECT_EQ(axis.tickFormat, QStringLiteral("0.0"));
    EXPECT_EQ(axis.edgeLow, 5.0);
    EXPECT_EQ(axis.edgeHigh, 95.0);
    viewer->mmuZoomIn();
    main->CommandBars_Execute(410);
    auto *dev = dynamic_cast<FrmDev *>(main->ActiveForm());
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(dev->windowTitle(), "Spectrum Derivative-energy.wls");
    EXPECT_EQ(dev->SourceFileName(), dir.filePath("energy.wls"));
    EXPECT_EQ(dev->ResultCount(), 30);
    EXPECT_EQ(dev->DisplaySettings().DisplayMode, 2);
    EXPECT_DOUBLE_EQ(dev->homeScale().xStart, 420.0); // the file's scale, not the zoomed one
    EXPECT_DOUBLE_EQ(dev->homeScale().absTop, 1.5);
}

TEST_F(FrmWLSVer2Test, PeakSearchOnTheFileAbsorbance)
{
    struct Case {
        const char *name;
        std::vector<double> abs;
        double height;
        std::vector<int> peaks, valleys;
    };
    // Traces of the cases: a drop equal to h is not enough, so 0.5 to 0.25 with h 0.25 finds
    // nothing. End points are never listed, so two points give no result. The alternating 0.5/0.1
    // curve yields peak 2 and valleys 1 and 3.
    const Case cases[] = {
        {"spike at point 1", {0, 0.5, 0, 0, 0}, 0.01, {1}, {}},
        {"candidate at n - 2", {0, 0, 0, 0.5, 0}, 0.01, {3}, {}},
        {"flat top: one peak at its first middle point", {0, 0.5, 0.5, 0}, 0.01, {1}, {}},
        {"drop of exactly h", {0, 0.5, 0.25}, 0.25, {}, {}},
        {"peaks and valleys", {0.5, 0.1, 0.5, 0.1, 0.5}, 0.01, {2}, {1, 3}},
        {"two points", {0, 1}, 0.01, {}, {}},
    };
    int file = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A narrow scale of 490 to 510 nm covers the records from 500 nm downward.
        const CurveScale around = {490, 510, -0.1, 1, 0, 100, 0, 0};
        FrmWLSVer2 *viewer = open(write(QStringLiteral("p%1.wls").arg(++file), Spectrum(c.abs, 1, around)));
        ASSERT_NE(viewer, nullptr);
        viewer->setPeakHeight(c.height);
        viewer->FindPeak();
        EXPECT_EQ(viewer->PeakList(), c.peaks);
        EXPECT_EQ(viewer->ValleyList(), c.valleys);
        FrmDataTabel &table = viewer->curve().dataTable();
        // After the search, the second tab (the peak list) is current.
        EXPECT_EQ(table.currentTab(), 2);
        DataGrid &list = table.grid(1);
        const int listed = int(c.peaks.size() + c.valleys.size());
        // The list has a header row plus one row per found point, with at least one data row,
        // which stays blank when nothing is found.
        EXPECT_EQ(list.rows(), std::max(listed, 1) + 1);
        if (listed == 0) {
            EXPECT_EQ(list.text(1, 0), "");
        }
        for (int r = 1; r <= listed; ++r) {
            EXPECT_EQ(list.text(r, 0), QString::number(r));
            const bool peak = r <= int(c.peaks.size());
            // Peaks are listed before valleys and are told apart by the colour of their number
            // cell.
            EXPECT_EQ(list.cellBackColor(r, 0), peak ? QColor(255, 0, 128) : QColor(0, 128, 0));
        }
        // The view shows one overlay mark for each listed point.
        EXPECT_EQ(viewer->curve().view().overlayMarks().size(), size_t(listed));
        viewer->close();
    }
}

// "out" is given without an extension, and each export adds its own (.txt, .xlsx). The text's
// fifth line is the peak row from Peaked, and the point table's title follows the peak and valley
// rows.
TEST_F(FrmWLSVer2Test, TextAndSpreadsheetExports)
{
    FrmWLSVer2 *viewer = open(write("peaked.wls", Spectrum(Peaked(30))));
    ASSERT_NE(viewer, nullptr);
    viewer->FindPeak();
    ASSERT_EQ(viewer->PeakList(), std::vector<int>{10});
    dialogs->paths = {dir.filePath("out")};
    viewer->mmuFileOutputTXT();
    // Lines are split on CRLF, since the text export ends each line with \r\n.
    const QStringList lines = QString::fromLatin1(ReadAll(dir.filePath("out.txt"))).split("\r\n");
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], "peaked.wls");
    EXPECT_TRUE(lines[1].startsWith("Scan Wavelength: 420.0 nm - 480.0 nm  Test Mode: Abs Mode  Time:"));
    EXPECT_EQ(lines[4], "1\t490.0\t1.200\t6.3");
    EXPECT_EQ(lines[6], "Wavelength Scan Data Record"); // after the peak and the valley

    dialogs->paths = {dir.filePath("out")};
    viewer->mmuFileOutputXLS();
    const QString xlsx = dir.filePath("out.xlsx");
    EXPECT_TRUE(Unzip(xlsx, "xl/workbook.xml").contains("name=\"peaked.wls\""));
    const QByteArray sheet = Unzip(xlsx, "xl/worksheets/sheet1.xml");
    // The point table's title is a cell merged across A7:D7 in the only sheet, which is named
    // after the file in the workbook.
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A7:D7\"/>")) << sheet.toStdString(); // the point table's title
    // unzip prints nothing for a missing member, so any output would mean a second sheet.
    EXPECT_FALSE(Unzip(xlsx, "xl/worksheets/sheet2.xml").size() > 0);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

} // namespace
} // namespace halvex
