/*
 * Tests the smoothing window FrmSmooth: spectrum hand-off, the 10001-point limit, the chain from a
 * scan window, zoom, peak search and marks, drawing with scales that have no extent, binary save,
 * text and spreadsheet export, and the options dialog. A hand-off passes the name, caption, points
 * and count, then asks for the result, sets the home scale and display mode, and redraws the
 * picture and table, in the order RecordingReceiver logs. ProbeWindow is a ProcessedSpectrumWindow
 * built with the other policy choices and checks them apart from FrmSmooth. Spreadsheets are read
 * back by unzipping their XML parts.
 */
#include "../documents/WlsWindowFixture.h"
#include "WaitLimits.h"
#include "../shell/ModalDriver.h"
#include "documents/common/CurveScene.h"
#include "documents/common/CurveView.h"
#include "documents/common/FrmDataTabel.h"
#include "processing/FrmSmooth.h"
#include "processing/SavitzkyGolaySmooth.h"
#include "shell/CommandBars.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace halvex {
namespace {

// Records the receiving calls of a hand-off in their order.
class RecordingReceiver final : public SpectrumReceiver {
public:
    QStringList log;
    // Ids at or above this value are refused. The default is kMaxPoints.
    int32_t refuseFrom = kMaxPoints; // first index refused
    CurveScale scale;

    void setSourceFileName(const QString &name) override { log << "name " + name; }
    void setCaption(const QString &caption) override { log << "caption " + caption; }
    bool SetWLSRecord(int32_t id, double wl, double, double) override
    {
        if (id >= refuseFrom)
            return false;
        // Only ids 0 and 1 are logged, which keeps the expected log short for any count.
        if (id < 2)
            log << QStringLiteral("record %1 %2").arg(id).arg(wl);
        return true;
    }
    bool SetWLSRecordNo(int32_t n) override
    {
        log << QStringLiteral("count %1").arg(n);
        return true;
    }
    void GetResultData() override { log << "result"; }
    void setHomeScale(const CurveScale &s) override
    {
        scale = s;
        log << "scale";
    }
    void SetDisplayMode(int16_t mode) override { log << QStringLiteral("mode %1").arg(mode); }
    void ShowPicture() override { log << "picture"; }
    void DisplayRecordTable() override { log << "table"; }
};

HandOffSource Spectrum(int n, const QString &name = QStringLiteral("/d/a.wls"))
{
    HandOffSource s;
    s.name = name;
    s.caption = QStringLiteral("a.wls");
    for (int i = 0; i < n; ++i) {
        // A peak of 1 at i = 20 (480 nm) and a dip of 0.5 at i = 40 (460 nm) on a 0.6 baseline.
        const double a = 0.1 + std::exp(-(i - 20) * (i - 20) / 8.0) - 0.5 * std::exp(-(i - 40) * (i - 40) / 8.0) + 0.5;
        s.wavelength.push_back(500.0 - i);
        s.abs.push_back(a);
        s.trans.push_back(100.0 * std::pow(10.0, -a));
    }
    s.count = n;
    // The tests read these by position as wavelength start and end, Abs bottom and top, %T bottom
    // and top, and energy bottom and top. An energy top of 65535 shows whether the energy range is
    // passed on.
    s.scale = {450, 520, 0.05, 0.95, 0, 100, 0, 65535};
    s.displayMode = 1;
    return s;
}

QByteArray Unzip(const QString &archive, const char *member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, QLatin1String(member)});
    // Needs the unzip tool on the path. Waits up to the long limit and returns what the tool
    // printed, as bytes.
    EXPECT_TRUE(unzip.waitForFinished(WaitMs(kLongWaitMs)));
    return unzip.readAllStandardOutput();
}

// Whether a cell of a written sheet has a border: its style's entry in the workbook's cell formats.
bool Bordered(const QByteArray &sheet, const QByteArray &styles, const char *cell)
{
    // Captures the cell's style index from its s attribute. A cell without one counts as
    // unbordered.
    const QRegularExpression cellStyle(QStringLiteral("<c r=\"%1\"[^>]* s=\"(\\d+)\"").arg(QLatin1String(cell)));
    const QRegularExpressionMatch m = cellStyle.match(QString::fromUtf8(sheet));
    if (!m.hasMatch())
        return false;
    const QString xfs = QString::fromUtf8(styles).section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
    // Splitting on "<xf " leaves the text before the first entry as section 0, so style index k is
    // section k + 1: s="3" selects the fourth <xf> entry.
    const QString xf = xfs.section(QStringLiteral("<xf "), m.captured(1).toInt() + 1, m.captured(1).toInt() + 1);
    const QRegularExpressionMatch border = QRegularExpression(QStringLiteral("borderId=\"(\\d+)\"")).match(xf);
    return border.hasMatch() && border.captured(1) != QLatin1String("0");
}

// Pixels of the result curve's colour, RGB(255,128,0).
int ResultPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when the summed distance of its three channels from (255, 128, 0) is
            // under 60.
            n += std::abs(c.red() - 255) + std::abs(c.green() - 128) + c.blue() < 60;
        }
    return n;
}

// A kind of processed-spectrum window with the other policy choices: a frame in the title
// bar's colour with its grid always drawn, two tabs with the peak list on the second, marks
// drawn at every redraw and the handed-over scale shown at once.
class ProbeWindow final : public ProcessedSpectrumWindow {
public:
    // Form_Load runs in the constructor, so the window is set up before any spectrum is handed to
    // it.
    explicit ProbeWindow(FrmMain &main) : ProcessedSpectrumWindow(main, Policy()) { Form_Load(); }
    using ProcessedSpectrumWindow::buildScene;

protected:
    static ProcessedSpectrumPolicy Policy()
    {
        ProcessedSpectrumPolicy p;
        p.captionString = 410;
        p.keys = &DevSettingKeys;
        p.pane = {1191, {1311, 925}, {706, 702, 703, 705}, {600, 900, 800, 800}, 230};
        // Each choice differs from the smoothing window, whose ShowPicture clears the marks and
        // whose peak list is on tab 3.
        p.marksOnRedraw = true;
        p.titleBarFrame = true;
        p.peakTab = 2;
        return p;
    }
    // Fixed values, read from no file. The grid is turned off here, so any grid in the scene comes
    // from the policy.
    void loadSettings(SpectrumDisplaySettings &s) override
    {
        s.DisplayMode = 1;
        s.marks.GridEnable = false;
        s.marks.PeakEnable = s.marks.ValleyEnable = true;
        s.marks.ScaleColor = 255;
        s.marks.PeakHeight = 0.01;
    }
    void writeSettings(const SpectrumDisplaySettings &) override {}
    // Copies the first n points unchanged, so the result equals the source.
    SpectrumArrays computeResult(const SpectrumArrays &source, int32_t n) const override
    {
        return {{source.wavelength.begin(), source.wavelength.begin() + n}, {source.trans.begin(), source.trans.begin() + n},
                {source.abs.begin(), source.abs.begin() + n}};
    }
    void runDisplayDialog(SpectrumDisplaySettings &) override {}
};

class FrmSmoothTest : public WlsWindowFixture {
protected:
    void SetUp() override
    {
        WlsWindowFixture::SetUp();
        // Registers the processing windows, so command 405 can open a smoothing window.
        RegisterProcessing(main->windowFactories());
    }

    // A smoothing window shown as a document, filled by a hand-off.
    FrmSmooth *filled(const HandOffSource &source)
    {
        auto *w = new FrmSmooth(*main);
        main->showDocument(w);
        // The hand-off prefixes the caption with "Spectrum Smooth-".
        EXPECT_TRUE(HandSpectrumTo(*w, QStringLiteral("Spectrum Smooth"), source));
        return w;
    }

    // A window of its own at a size that draws the curves.
    std::unique_ptr<FrmSmooth> shown(const HandOffSource &source)
    {
        auto w = std::make_unique<FrmSmooth>(*main);
        w->resize(900, 600);
        w->show();
        EXPECT_TRUE(HandSpectrumTo(*w, QStringLiteral("Spectrum Smooth"), source));
        return w;
    }

    QString smoothSetting(const char *key) const
    {
        return Settings(dir.filePath("config.ini")).ReadSetting(QStringLiteral("Spectrum Smooth"), QLatin1String(key));
    }
};

TEST_F(FrmSmoothTest, NewWindowWritesDefaultsAndAlwaysShowsItsPane)
{
    // False is stored before the window exists. The new window must still show its pane.
    main->settings().WriteSetting(QStringLiteral("Spectrum Smooth"), QStringLiteral("Data Table Enable"), QStringLiteral("False"));
    auto *w = new FrmSmooth(*main);
    main->showDocument(w);
    const std::pair<const char *, const char *> defaults[] = {
        {"Display Mode", "1"},          {"Abs Top", "1"},           {"Abs Bottom", "0"},
        {"Trans Top", "100"},           {"End Wavelength", "1100"}, {"Result Color", "33023"},
        {"Scale Color", "16711680"},    {"Curve Color", "255"},     {"Peak Detail Enable", "True"},
        {"Valley Detail Enable", "False"}, {"Grid Enable", "True"}, {"Peak Height", "0.01"},
    };
    for (const auto &[key, value] : defaults)
        EXPECT_EQ(smoothSetting(key), value) << key;
    EXPECT_EQ(w->windowTitle(), "Spectrum Smooth");
    EXPECT_EQ(w->CheckFileType(), 12);
    EXPECT_TRUE(w->DisplaySettings().DataTableEnable);
    EXPECT_FALSE(w->curve().dataDock().isHidden());
    EXPECT_DOUBLE_EQ(w->homeScale().xEnd, 1100.0);
    EXPECT_DOUBLE_EQ(w->homeScale().energyTop, 0.0);
    EXPECT_EQ(w->curve().dataTable().tabCaption(2), "Smooth Data");
    // With no points the source grid holds its header only, unlike the derivative window, which
    // adds a blank row.
    EXPECT_EQ(w->curve().dataTable().grid(0).rows(), 1);

    // A second window reads the stored values back without writing.
    main->settings().WriteSetting(QStringLiteral("Spectrum Smooth"), QStringLiteral("Abs Top"), QStringLiteral("2.5"));
    // Abs Top 2.5 was written directly to the section. The second window reads it and leaves it
    // unchanged.
    auto *second = new FrmSmooth(*main);
    main->showDocument(second);
    EXPECT_DOUBLE_EQ(second->DisplaySettings().AbsTop, 2.5);
    EXPECT_EQ(smoothSetting("Abs Top"), "2.5");
}

TEST_F(FrmSmoothTest, HandOffCallsInOrderWithMappedMode)
{
    RecordingReceiver r;
    HandOffSource source = Spectrum(3);
    // Sender mode 3 is passed on as mode 2.
    source.displayMode = 3;
    ASSERT_TRUE(HandSpectrumTo(r, QStringLiteral("Spectrum Smooth"), source));
    // The expected order is identity, points, count, then result, scale, mode and the two redraws.
    const QStringList expected = {"name /d/a.wls", "caption Spectrum Smooth-a.wls", "record 0 500", "record 1 499",
                                  "count 3", "result", "scale", "mode 2", "picture", "table"};
    EXPECT_EQ(r.log, expected);
    EXPECT_DOUBLE_EQ(r.scale.energyTop, 65535.0);
    EXPECT_DOUBLE_EQ(r.scale.energyBottom, 0.0);

    // Pairs of sender mode and mode passed on: 1 and 2 stay the same, 3 becomes 2, and 0 and 4
    // become 0.
    const std::pair<int32_t, int16_t> modes[] = {{1, 1}, {2, 2}, {3, 2}, {0, 0}, {4, 0}};
    for (const auto &[sender, passed] : modes)
        EXPECT_EQ(HandOffDisplayMode(sender), passed) << sender;

    // A point the receiver refuses ends the hand-off with the receiver empty.
    RecordingReceiver refusing;
    // Point 2 is refused. After the name, caption and records 0 and 1, the only call is count 0,
    // and nothing is computed or drawn.
    refusing.refuseFrom = 2;
    EXPECT_FALSE(HandSpectrumTo(refusing, QStringLiteral("Spectrum Smooth"), source));
    EXPECT_EQ(refusing.log.mid(4), QStringList{"count 0"});
}

TEST_F(FrmSmoothTest, ReceiverHoldsAtMost10001Points)
{
    // 10001 points fill the receiver, ids 0 to 10000.
    FrmSmooth *w = filled(Spectrum(10001));
    EXPECT_EQ(w->SourceCount(), 10001);
    EXPECT_EQ(w->ResultCount(), 10001);
    // Each grid holds one header row plus one row per point.
    EXPECT_EQ(w->curve().dataTable().grid(0).rows(), 10002);
    EXPECT_EQ(w->curve().dataTable().grid(1).text(10001, 0), "10001");
    EXPECT_FALSE(w->SetWLSRecord(10001, 1, 1, 1));
    EXPECT_FALSE(w->SetWLSRecord(-1, 1, 1, 1));
    // A count of 10002 is refused, as are ids outside 0 to 10000.
    EXPECT_FALSE(w->SetWLSRecordNo(10002));

    auto *over = new FrmSmooth(*main);
    main->showDocument(over);
    // One point too many fails the hand-off and leaves the window empty.
    EXPECT_FALSE(HandSpectrumTo(*over, QStringLiteral("Spectrum Smooth"), Spectrum(10002)));
    EXPECT_EQ(over->SourceCount(), 0);
    EXPECT_EQ(over->ResultCount(), 0);
}

TEST_F(FrmSmoothTest, SmoothingFromWavelengthScanWindowAndOnAlongTheChain)
{
    const QString path = writeScan("a.wls", MakeTestScan(21));
    main->OpenFileByName(path);
    auto *doc = dynamic_cast<FrmWLS *>(main->ActiveForm());
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(main->commandBars().action(304)->isEnabled()); // the scan window does not measure
    EXPECT_TRUE(main->commandBars().action(405)->isEnabled());
    // Energy mode with a zoom on top. Only the configured scale and a mapped mode may be passed
    // on.
    doc->curve().displayMode = 3;
    doc->mmuZoomIn(); // a zoom is not passed on
    const CurveScale configured = doc->curve().configured;

    // 405 opens a smoothing window on the active scan window.
    main->CommandBars_Execute(405);
    auto *first = dynamic_cast<FrmSmooth *>(main->ActiveForm());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), "Spectrum Smooth-a.wls");
    EXPECT_FALSE(main->commandBars().action(116)->isEnabled()); // nothing to print here
    EXPECT_TRUE(main->commandBars().action(317)->isEnabled());
    EXPECT_EQ(first->SourceFileName(), path);
    ASSERT_EQ(first->SourceCount(), 21);
    const std::vector<double> wl(first->source().wavelength.begin(), first->source().wavelength.begin() + 21);
    const std::vector<double> abs(first->source().abs.begin(), first->source().abs.begin() + 21);
    EXPECT_EQ(abs, doc->AbsData());
    // The result must equal SavitzkyGolaySmooth on the same 21 points exactly.
    const SpectrumArrays smoothed = SavitzkyGolaySmooth(wl, abs);
    ASSERT_EQ(first->ResultCount(), 21);
    for (size_t i = 0; i < 21; ++i)
        EXPECT_DOUBLE_EQ(first->result().abs[i], smoothed.abs[i]) << i;
    EXPECT_EQ(first->homeScale().xStart, configured.xStart);
    EXPECT_EQ(first->homeScale().absTop, configured.absTop);
    EXPECT_EQ(first->homeScale().energyTop, configured.energyTop);
    // Mode 3 arrives as 2.
    EXPECT_EQ(first->DisplaySettings().DisplayMode, 2);
    EXPECT_DOUBLE_EQ(first->DisplaySettings().StartWL, configured.xStart); // opens on the handed-over scale
    EXPECT_DOUBLE_EQ(first->DisplaySettings().AbsTop, configured.absTop);
    EXPECT_EQ(first->curve().dataTable().grid(1).rows(), 22);

    // 405 again, now from the smoothing window. Its result becomes the new source, the title gains
    // a second prefix, and the source file name stays the scan's path.
    main->CommandBars_Execute(405);
    auto *second = dynamic_cast<FrmSmooth *>(main->ActiveForm());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->windowTitle(), "Spectrum Smooth-Spectrum Smooth-a.wls");
    EXPECT_EQ(second->SourceFileName(), path);
    EXPECT_EQ(second->source().abs[10], first->result().abs[10]);

    // A window without a file passes its caption and no points.
    auto *empty = new FrmWLS(*main);
    empty->setWindowTitle(QStringLiteral("Wavelength Scan 1"));
    main->showDocument(empty);
    main->CommandBars_Execute(405);
    auto *third = dynamic_cast<FrmSmooth *>(main->ActiveForm());
    ASSERT_NE(third, nullptr);
    // With no file, the caption is passed as the source name.
    EXPECT_EQ(third->SourceFileName(), "Wavelength Scan 1");
    EXPECT_EQ(third->SourceCount(), 0);
    EXPECT_EQ(third->ResultCount(), 0);
}

TEST_F(FrmSmoothTest, ZoomInWidensAndZoomWindowReturnsHome)
{
    HandOffSource source = Spectrum(41);
    source.scale = {200, 800, 0.05, 0.95, 0, 100, 0, 0};
    FrmSmooth *w = filled(source);
    // Starts from the home scale, then widens it once.
    w->mmuZoomWindow();
    w->mmuZoomIn();
    SpectrumDisplaySettings s = w->DisplaySettings();
    EXPECT_DOUBLE_EQ(s.AbsBottom, -0.1);
    EXPECT_DOUBLE_EQ(s.AbsTop, 1.0);
    EXPECT_DOUBLE_EQ(s.StartWL, 190.0); // 100 cut to the instrument's start
    EXPECT_DOUBLE_EQ(s.EndWL, 900.0);
    // In %T mode, the zoom widens the %T range instead.
    w->SetDisplayMode(2);
    w->mmuZoomIn();
    s = w->DisplaySettings();
    EXPECT_DOUBLE_EQ(s.TransBottom, -1.0);
    EXPECT_DOUBLE_EQ(s.TransTop, 110.0);
    // Zoom window returns every range to the home scale that was handed over.
    w->mmuZoomWindow();
    s = w->DisplaySettings();
    EXPECT_DOUBLE_EQ(s.AbsTop, 0.95);
    EXPECT_DOUBLE_EQ(s.TransTop, 100.0);
    EXPECT_DOUBLE_EQ(s.StartWL, 200.0);
    EXPECT_DOUBLE_EQ(s.EndWL, 800.0);
}

TEST_F(FrmSmoothTest, PeakSearchListsAndMarksOverThePicture)
{
    // 61 points hold the peak at i = 20 (480 nm) and the valley at i = 40 (460 nm).
    const std::unique_ptr<FrmSmooth> w = shown(Spectrum(61));
    w->mmuZoomWindow();
    const QImage before = w->curve().view().image();
    w->FindPeak();
    ASSERT_EQ(w->PeakList(), std::vector<int>{20});
    ASSERT_EQ(w->ValleyList(), std::vector<int>{40});
    FrmDataTabel &table = w->curve().dataTable();
    // The search selects the peak list, tab 3, whose grid is 2.
    EXPECT_EQ(table.currentTab(), 3);
    DataGrid &list = table.grid(2);
    ASSERT_EQ(list.rows(), 3);
    EXPECT_EQ(list.text(1, 1), "480.0");
    EXPECT_EQ(list.text(2, 0), "2");
    EXPECT_EQ(list.cellForeColor(1, 0), QColor(255, 0, 128)); // "Peak Color" 8388863
    const std::vector<CurveMark> &marks = w->curve().view().overlayMarks();
    ASSERT_EQ(marks.size(), 2u);
    // The peak mark carries detail text above the curve. The valley mark shows only its list
    // number, below the curve.
    EXPECT_TRUE(marks[0].detail);
    EXPECT_TRUE(marks[0].text.startsWith("480.0nm-")) << marks[0].text.toStdString();
    EXPECT_TRUE(marks[0].text.endsWith("Abs"));
    EXPECT_TRUE(marks[0].above);
    EXPECT_EQ(marks[1].text, "2");
    EXPECT_FALSE(marks[1].above);
    EXPECT_GT(ResultPixels(before), 0);
    EXPECT_EQ(w->curve().view().image(), before); // the marks are not part of the picture
    EXPECT_NE(w->curve().view().shownImage(), before); // but of the picture as shown (clipboard)

    // Redrawing clears the marks but keeps the lists.
    w->ShowPicture();
    EXPECT_TRUE(w->curve().view().overlayMarks().empty());
    EXPECT_EQ(w->PeakList().size(), 1u);

    // A mark outside the displayed wavelengths is left out.
    w->curve().displayed.xEnd = 470;
    // With the end at 470 nm, the 480 nm peak lies outside, and only the 460 nm valley mark
    // remains.
    w->DrawAllPeakData();
    ASSERT_EQ(w->curve().view().overlayMarks().size(), 1u);
    EXPECT_EQ(w->curve().view().overlayMarks()[0].text, "2");
}

TEST_F(FrmSmoothTest, ScaleWithoutExtentDrawsTheFrameOnly)
{
    const std::unique_ptr<FrmSmooth> w = shown(Spectrum(61));
    w->FindPeak();
    EXPECT_GT(ResultPixels(w->curve().view().image()), 0);
    // A zero-width range, a NaN start and a reversed range. Each must leave the result curve
    // undrawn.
    const std::pair<double, double> ranges[] = {{480, 480}, {std::nan(""), 600}, {500, 400}};
    for (const auto &[start, end] : ranges) {
        SCOPED_TRACE(start);
        w->curve().displayed.xStart = start;
        w->curve().displayed.xEnd = end;
        w->ShowPicture();
        w->DrawAllPeakData();
        EXPECT_EQ(ResultPixels(w->curve().view().image()), 0);
    }
}

int32_t Int32At(const QByteArray &b, int offset)
{
    // The file's integers are little-endian.
    return qFromLittleEndian<int32_t>(b.constData() + offset);
}

double DoubleAt(const QByteArray &b, int offset)
{
    double v = 0;
    // The bytes are copied into a double in host order, which also avoids reading a double at an
    // unaligned address.
    std::memcpy(&v, b.constData() + offset, 8);
    return v;
}

TEST_F(FrmSmoothTest, SaveWritesTheResultWithTheHomeScale)
{
    // The source name dir/src makes the save dialog propose src.wls.
    FrmSmooth *w = filled(Spectrum(2, dir.filePath("src")));
    w->mmuZoomIn();
    const QString path = dir.filePath("r.wls");
    dialogs->paths = {dir.filePath("r")};
    w->mmuSaveFile();
    EXPECT_EQ(dialogs->shown.last().path, dir.filePath("src.wls"));
    const QByteArray bytes = ReadAll(path);
    // A 184-byte header plus 24 bytes for each of the 2 points.
    ASSERT_EQ(bytes.size(), 232);
    // Offset 0 holds 12, the same value as the window's CheckFileType.
    EXPECT_EQ(Int32At(bytes, 0), 12);
    EXPECT_DOUBLE_EQ(DoubleAt(bytes, 104), 450.0);      // start of the home scale, not the zoom
    EXPECT_DOUBLE_EQ(DoubleAt(bytes, 104 + 16), 0.95);  // abs top
    EXPECT_EQ(Int32At(bytes, 104 + 48), 65535);         // energy top
    EXPECT_EQ(Int32At(bytes, 104 + 68), 10);            // interval
    EXPECT_EQ(Int32At(bytes, 104 + 72), 2);
    EXPECT_EQ(Int32At(bytes, 104 + 76), 1);
    // Each record holds transmittance, absorbance and wavelength, 8 bytes each.
    EXPECT_DOUBLE_EQ(DoubleAt(bytes, 184), w->result().trans[0]);
    EXPECT_DOUBLE_EQ(DoubleAt(bytes, 184 + 8), w->result().abs[0]);
    EXPECT_DOUBLE_EQ(DoubleAt(bytes, 184 + 16), 500.0);
    EXPECT_EQ(w->windowTitle(), "r.wls");
    // After the save, the saved file becomes the window's source name and the section's File Path.
    EXPECT_EQ(w->SourceFileName(), path);
    EXPECT_EQ(smoothSetting("File Path"), path);

    // Saving again proposes the file and asks before replacing it; No keeps it.
    w->mmuSaveAsFile();
    EXPECT_EQ(dialogs->shown.last().kind, "save");
    dialogs->paths = {path};
    w->mmuSaveAsFile();
    // The second save-as names the existing file, so the replace question follows its file dialog,
    // and the bytes stay the same.
    EXPECT_EQ(dialogs->shown.at(dialogs->shown.size() - 2).path, path);
    EXPECT_EQ(dialogs->shown.last().kind, "question");
    EXPECT_EQ(ReadAll(path), bytes);

    // A window without a source proposes its caption and remembers it for the scan dialogs.
    auto *empty = new FrmSmooth(*main);
    main->showDocument(empty);
    dialogs->paths = {dir.filePath("empty.wls")};
    empty->mmuSaveAsFile();
    EXPECT_TRUE(dialogs->shown.last().path.endsWith("Spectrum Smooth.wls"));
    EXPECT_EQ(setting("File Path"), dialogs->shown.last().path);
    // With no points, the file is the 184-byte header alone.
    EXPECT_EQ(ReadAll(dir.filePath("empty.wls")).size(), 184);
}

// The pane of a shown window shows its tab strip at full height with every caption, and a click
// on a tab shows its grid, also back from the peak list that a search selects.
TEST_F(FrmSmoothTest, PaneTabsShowAndAClickShowsTheirGrid)
{
    const std::unique_ptr<FrmSmooth> w = shown(Spectrum(41));
    // Waits until the window is exposed, so the tab bar has its real geometry.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), WaitMs()));
    w->FindPeak();
    FrmDataTabel &pane = w->curve().dataTable();
    ASSERT_EQ(pane.currentTab(), 3);
    auto *bar = pane.findChild<QTabBar *>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 3);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->sizeHint().height(), 0);
    EXPECT_GE(bar->height(), bar->sizeHint().height());
    // QTabBar indices start at 0 and the pane's tabs at 1. The loop ends back on tab 0 after
    // leaving the peak list that the search selected.
    for (const int t : {0, 1, 2, 0}) {
        SCOPED_TRACE(bar->tabText(t).toStdString());
        EXPECT_FALSE(bar->tabText(t).trimmed().isEmpty());
        const QRect tab = bar->tabRect(t);
        EXPECT_TRUE(bar->rect().contains(tab)); // the caption shows whole
        QTest::mouseClick(bar, Qt::LeftButton, {}, tab.center());
        EXPECT_EQ(pane.currentTab(), t + 1);
        EXPECT_TRUE(pane.grid(t).isVisible());
        EXPECT_GT(pane.grid(t).height(), 0);
    }
}

TEST_F(FrmSmoothTest, TextAndSpreadsheetExports)
{
    const std::unique_ptr<FrmSmooth> w = shown(Spectrum(5));
    dialogs->paths = {dir.filePath("out")};
    w->mmuFileOutputTXT();
    const QStringList lines = QString::fromLatin1(ReadAll(dir.filePath("out.txt"))).split("\r\n");
    ASSERT_GE(lines.size(), 20);
    EXPECT_EQ(lines[0], "Spectrum Smooth-a.wls");
    EXPECT_TRUE(lines[1].startsWith("Scan Wavelength: 450.0 nm - 520.0 nm  Test Mode: Abs Mode  Time:"));
    EXPECT_EQ(lines[4], "No Peak/Valley Data.");
    EXPECT_EQ(lines[15], "a.wls");

    // This path already ends in .xlsx, and the file is written under it as given.
    dialogs->paths = {dir.filePath("book.xlsx")};
    w->mmuFileOutputXLS();
    const QString book = dir.filePath("book.xlsx");
    ASSERT_TRUE(QFile::exists(book)) << dialogs->messages().join("|").toStdString();
    const QByteArray workbook = Unzip(book, "xl/workbook.xml");
    EXPECT_TRUE(workbook.contains("<sheet name=\"Spectrum Smooth-a.wls\""));
    EXPECT_TRUE(workbook.contains("<sheet name=\"a.wls\""));
    const QByteArray sheet = Unzip(book, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A5:G5\"/>"));
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A6:G6\"/>"));
    // The borders cover A to D only, also in the two rows merged across A to G.
    const QByteArray styles = Unzip(book, "xl/styles.xml");
    for (const char *cell : {"A5", "D5", "A6", "D6", "D7"})
        EXPECT_TRUE(Bordered(sheet, styles, cell)) << cell;
    for (const char *cell : {"E5", "G5", "E6", "G6"})
        EXPECT_FALSE(Bordered(sheet, styles, cell)) << cell;
    EXPECT_TRUE(sheet.contains("<selection activeCell=\"F2\""));
    EXPECT_TRUE(Unzip(book, "xl/drawings/drawing1.xml").contains("<xdr:col>5</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row>"));
    // sheet2 is the source sheet.
    EXPECT_TRUE(Unzip(book, "xl/worksheets/sheet2.xml").contains("<c r=\"B7\""));
}

// Scale, range and colour limits of the options dialog; Cancel still shows the home scale and
// writes the section.
TEST_F(FrmSmoothTest, OptionsDialogLimitsAndCancel)
{
    FrmSmooth *w = filled(Spectrum(41));
    // The zoom made here must not survive the Cancel.
    w->mmuZoomIn();
    WhenModal<FrmSmoothConfig>([](FrmSmoothConfig &d) {
        auto box = [&d](const char *name) { return d.findChild<QLineEdit *>(QLatin1String(name)); };
        auto enter = [&](const char *name, const char *text) {
            box(name)->setText(QLatin1String(text));
            Q_EMIT box(name)->editingFinished();
        };
        // editingFinished confirms each entry. The settings take a clamped value while the box
        // keeps the text typed: Abs top 5 becomes 3.0 and bottom -2 becomes -0.5.
        enter("ScaleTopText", "5");
        enter("ScaleBottomText", "-2");
        EXPECT_DOUBLE_EQ(d.DialogSettings().AbsTop, 3.0);
        EXPECT_EQ(box("ScaleTopText")->text(), "5");
        EXPECT_DOUBLE_EQ(d.DialogSettings().AbsBottom, -0.5);
        // Switching to %T refills the box from the %T scale. There, 250 clamps to 200 and -3 to
        // -1.
        d.findChild<QRadioButton *>("OptionTrans")->click();
        EXPECT_EQ(box("ScaleTopText")->text(), "100.0");
        enter("ScaleTopText", "250");
        enter("ScaleBottomText", "-3");
        EXPECT_DOUBLE_EQ(d.DialogSettings().TransTop, 200.0);
        EXPECT_DOUBLE_EQ(d.DialogSettings().TransBottom, -1.0);
        // Back in Abs, the box shows the clamped 3.000. Unreadable text keeps the previous value.
        d.findChild<QRadioButton *>("OptionAbs")->click();
        EXPECT_EQ(box("ScaleTopText")->text(), "3.000");
        enter("ScaleTopText", "abc");
        EXPECT_DOUBLE_EQ(d.DialogSettings().AbsTop, 3.0);
        // A start below the limit is raised to 190 and the box rewritten. An unreadable end then
        // takes 190.
        enter("StartWLText", "150");
        EXPECT_EQ(box("StartWLText")->text(), "190.0");
        enter("EndWLText", "abc");
        EXPECT_DOUBLE_EQ(d.DialogSettings().EndWL, 190.0);
        EXPECT_EQ(d.windowTitle(), "Spectrum Derivative Option");
        EXPECT_EQ(box("TextFileName")->text(), "/d/a.wls");
        d.reject();
    });
    // Blanking Abs Top shows that Cancel writes the section again, from the home scale.
    main->settings().WriteSetting(QStringLiteral("Spectrum Smooth"), QStringLiteral("Abs Top"), QString());
    w->ShowConfigWindow();
    const SpectrumDisplaySettings s = w->DisplaySettings();
    EXPECT_DOUBLE_EQ(s.AbsTop, 0.95); // the home scale again, the zoom dropped
    EXPECT_DOUBLE_EQ(s.StartWL, 450.0);
    EXPECT_EQ(smoothSetting("Abs Top"), "0.95");
    EXPECT_EQ(smoothSetting("Data Table Enable"), "True");
}

// Entries confirmed in reverse are refused with the box's message; once they rise, OK takes them.
TEST_F(FrmSmoothTest, OptionsConfirmedInReverseAreRefused)
{
    FrmSmooth *w = filled(Spectrum(41));
    WhenModal<FrmSmoothConfig>([this](FrmSmoothConfig &d) {
        auto enter = [&d](const char *name, const char *text) {
            auto *box = d.findChild<QLineEdit *>(QLatin1String(name));
            box->setText(QLatin1String(text));
            box->setModified(true);
        };
        // Top below bottom: OK shows one message, and the dialog result stays Rejected, so the
        // callback can correct the entries.
        enter("ScaleTopText", "0.2");
        enter("ScaleBottomText", "1.5");
        enter("StartWLText", "400");
        enter("EndWLText", "500");
        d.OKCmd_Click();
        EXPECT_EQ(dialogs->messages(), QStringList{"Scale Top Error."});
        EXPECT_EQ(d.result(), QDialog::Rejected);
        // Rising values, with the pane turned off, are accepted.
        enter("ScaleTopText", "1.5");
        enter("ScaleBottomText", "0.2");
        d.findChild<QCheckBox *>("CheckDataTable")->setChecked(false);
        d.OKCmd_Click();
    });
    w->ShowConfigWindow();
    const SpectrumDisplaySettings s = w->DisplaySettings();
    EXPECT_DOUBLE_EQ(s.AbsTop, 1.5);
    EXPECT_DOUBLE_EQ(s.AbsBottom, 0.2);
    EXPECT_DOUBLE_EQ(s.StartWL, 400.0);
    // OK also moves the home scale, writes the section and hides the pane. The result keeps its 41
    // points.
    EXPECT_DOUBLE_EQ(w->homeScale().absTop, 1.5);
    EXPECT_DOUBLE_EQ(w->homeScale().xStart, 400.0);
    EXPECT_EQ(smoothSetting("Abs Top"), "1.5");
    EXPECT_EQ(smoothSetting("Start Wavelength"), "400");
    EXPECT_EQ(smoothSetting("Data Table Enable"), "False");
    EXPECT_TRUE(w->curve().dataDock().isHidden());
    EXPECT_EQ(w->ResultCount(), 41);
}

TEST_F(FrmSmoothTest, PolicyOfAnotherKindOfWindow)
{
    ProbeWindow w(*main);
    w.resize(900, 600);
    w.show();
    // The "Spectrum Derivative" prefix is handed over, so the title takes it.
    ASSERT_TRUE(HandSpectrumTo(w, QStringLiteral("Spectrum Derivative"), Spectrum(61)));
    EXPECT_EQ(w.windowTitle(), "Spectrum Derivative-a.wls");
    EXPECT_DOUBLE_EQ(w.DisplaySettings().StartWL, 450.0); // shown at once
    const CurveScene scene = w.buildScene();
    // The grid is drawn even though loadSettings turned it off, and the scale colour is the
    // palette's highlight.
    EXPECT_TRUE(scene.grid);
    EXPECT_EQ(scene.scaleColor, w.palette().color(QPalette::Active, QPalette::Highlight));
    // Two series: source and result.
    ASSERT_EQ(scene.series.size(), 2u);
    w.FindPeak();
    // With peakTab 2, the search selects tab 2, whose grid 1 holds the header, the peak and the
    // valley.
    EXPECT_EQ(w.curve().dataTable().currentTab(), 2);
    EXPECT_EQ(w.curve().dataTable().grid(1).rows(), 3);
    w.ShowPicture();
    EXPECT_EQ(w.curve().view().overlayMarks().size(), 2u); // marks drawn again with the picture
}

} // namespace
} // namespace halvex
