/*
 * Drives the spectrum arithmetic window FrmCaculate through its options dialog, then checks its
 * result, data pane, picture, saved and exported files, and the "Spectrum Caculate" section of
 * config.ini. Each window is built with an operation mode (1 adds, 2 subtracts) and shown. It is
 * then configured by registering a WhenModal callback before ShowConfigWindow, because that call
 * blocks in the modal dialog; the callback fills the two file boxes and confirms. Operand scans
 * are written with energies chosen to give set absorbances. Pane tabs count from 1 and grids from
 * 0: tab 1 is grid 0 (operand 0), tab 2 grid 1 (operand 1), tab 3 grid 2 (result) and tab 4 grid 3
 * (peak list).
 */
#include "../documents/WlsWindowFixture.h"
#include "WaitLimits.h"
#include "../shell/ModalDriver.h"
#include "documents/common/CurveScene.h"
#include "documents/common/CurveView.h"
#include "documents/common/FrmDataTabel.h"
#include "processing/FrmCaculate.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>

namespace halvex {
namespace {

// A scan whose absorbances are given, from its energies: reference 10100, dark 100.
WlsScan ScanOf(const std::vector<double> &wavelengths, const std::vector<double> &abs)
{
    // Sample energy is 100 + 10000 × 10^-abs, so (sample - dark) / (reference - dark) is 10^-abs:
    // 1 Abs gives 1100 and 0.3 Abs about 5112. Rounding to a whole energy shifts the absorbance
    // read back a little, which the 2e-4 tolerances below allow for.
    WlsScan scan = MakeTestScan(int(wavelengths.size()));
    for (size_t i = 0; i < wavelengths.size(); ++i) {
        WlsFileRecord &r = scan.records[i];
        r.WaveLength = wavelengths[i];
        r.ReferenceEnergy = 10100;
        r.DarkEnergy = 100;
        r.SampleEnergy = int32_t(std::lround(100 + 10000 * std::pow(10.0, -abs[i])));
    }
    return scan;
}

QStringList Lines(const QByteArray &bytes)
{
    // Expects text that ends in CRLF. The split then leaves one empty element after the last line,
    // and removeLast drops it.
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

QString Unzip(const QString &archive, const char *member)
{
    QProcess unzip;
    // Runs the external unzip tool with -p, which writes the named archive member to standard
    // output, so the tool must be on the path. A run that fails or outlasts the long wait fails
    // the expectation and returns whatever was read, possibly nothing.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, QLatin1String(member)});
    EXPECT_TRUE(unzip.waitForFinished(WaitMs(kLongWaitMs)));
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

class FrmCaculateTest : public WlsWindowFixture {
protected:
    // The window of an operation, its dialog confirmed with the two paths.
    std::unique_ptr<FrmCaculate> configured(int32_t mode, const QString &path0, const QString &path1)
    {
        // The window is shown at 900 × 600 before the dialog runs, so the picture and pane already
        // have a size when the result is drawn.
        auto window = std::make_unique<FrmCaculate>(*main, mode);
        window->resize(900, 600);
        window->show();
        configure(*window, path0, path1);
        return window;
    }

    void configure(FrmCaculate &window, const QString &path0, const QString &path1)
    {
        // The callback must be registered before ShowConfigWindow below, because that call blocks
        // in the modal dialog and runs the callback from there.
        WhenModal<FrmCaculateConfig>([path0, path1](FrmCaculateConfig &d) {
            d.findChild<QLineEdit *>("TextFileName0")->setText(path0);
            d.findChild<QLineEdit *>("TextFileName1")->setText(path1);
            d.OKCmd_Click();
        });
        window.ShowConfigWindow();
    }

    QString setting(const char *key) const
    {
        // Reads back through a new Settings object on the config.ini in the fixture's directory.
        return Settings(dir.filePath("config.ini")).ReadSetting(QStringLiteral("Spectrum Caculate"), QLatin1String(key));
    }
};

TEST_F(FrmCaculateTest, FreshSectionAndEmptyOperands)
{
    // Mode 1 is the addition. Empty paths leave both operands without points.
    auto window = configured(1, QString(), QString());
    EXPECT_EQ(window->windowTitle(), "Spectrum Add");
    EXPECT_EQ(window->CheckFileType(), KindArithmetic);
    EXPECT_EQ(window->curve().dataDock().windowTitle(), "Spectrum Add-Result List");
    // A new window writes its section with empty file names and the default values, checked here
    // as stored text.
    for (const char *key : {"File name 0", "File name 1"})
        EXPECT_EQ(setting(key), "") << key;
    EXPECT_EQ(setting("Result Color"), "33023");
    EXPECT_EQ(setting("Curve Color 1"), "8454143");
    EXPECT_EQ(setting("End Wavelength"), "1100");
    EXPECT_EQ(setting("Data Table Enable"), "True");
    EXPECT_EQ(setting("Peak Height"), "0.01");
    FrmDataTabel &table = window->curve().dataTable();
    // Four tabs: operand 0, operand 1, result and peak list. With no files the operand captions
    // are empty, and each of the first three grids holds a header and one blank row.
    EXPECT_EQ(table.tabCount(), 4);
    EXPECT_EQ(table.tabCaption(1), "");
    EXPECT_EQ(table.tabCaption(3), "Caculate Data");
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(table.grid(g).rows(), 2) << g;
        EXPECT_EQ(table.grid(g).text(1, 1), "") << g;
    }
    EXPECT_EQ(window->ResultCount(), 0);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(FrmCaculateTest, SubtractionComputesListsAndRemembersTheOperands)
{
    // Result points are taken at operand 0's wavelengths that lie inside operand 1's range of 599
    // to 602 nm, so 598 drops out. At 601.5 nm, operand 1 lies halfway between 0.1 (at 602) and
    // 0.2 (at 601), giving 1 - 0.15 = 0.85. At 600 nm the result is 1 - 0.4 = 0.60.
    const QString a = writeScan("a.wls", ScanOf({601.5, 600.0, 598.0}, {1, 1, 1}));
    const QString b = writeScan("b.wls", ScanOf({602.0, 601.0, 600.0, 599.0}, {0.1, 0.2, 0.4, 0.8}));
    auto window = configured(2, a, b);
    ASSERT_EQ(window->ResultCount(), 2);
    EXPECT_NEAR(window->result().abs[0], 0.85, 2e-4);
    EXPECT_NEAR(window->result().abs[1], 0.60, 2e-4);
    FrmDataTabel &table = window->curve().dataTable();
    EXPECT_EQ(table.tabCaption(1), "a.wls");
    EXPECT_EQ(table.tabCaption(2), "b.wls");
    // Grid 1 is operand 1: four points under the header make five rows. Grid 2 is the result,
    // whose second row is 600 nm at 0.600.
    EXPECT_EQ(table.grid(1).rows(), 5);
    EXPECT_EQ(table.grid(2).text(2, 1), "600.0");
    EXPECT_EQ(table.grid(2).text(2, 2), "0.600");
    EXPECT_EQ(table.grid(0).headerBackColor(), QColor(255, 128, 128));
    EXPECT_EQ(setting("File name 0"), a);
    EXPECT_EQ(setting("File name 1"), b);
    // Operands and result are three curves of the picture, in that order.
    ASSERT_EQ(window->curve().view().scene().series.size(), 3u);
    EXPECT_EQ(window->curve().view().scene().series[2].color, QColor(255, 128, 0));
}

// Operands stored from low to high give the result of the same spectra stored high to low;
// operands that share no wavelength say so.
TEST_F(FrmCaculateTest, OperandsInEitherOrderAndWithoutASharedRange)
{
    const std::vector<double> w0 = {601.5, 600.0, 598.0}, a0 = {1, 1, 1};
    const std::vector<double> w1 = {602.0, 601.0, 600.0, 599.0}, a1 = {0.1, 0.2, 0.4, 0.8};
    // Reverses a copy of the vector. Since a0 is constant, operand 0 only needs its wavelengths
    // reversed.
    const auto reversed = [](std::vector<double> v) { return std::vector<double>(v.rbegin(), v.rend()); };
    for (const bool up0 : {false, true}) {
        for (const bool up1 : {false, true}) {
            SCOPED_TRACE(testing::Message() << "operand 0 " << (up0 ? "up" : "down") << ", operand 1 " << (up1 ? "up" : "down"));
            // The dialog log is cleared each round, so messages() holds only this window's
            // messages.
            dialogs->shown.clear();
            const QString a = writeScan("a.wls", up0 ? ScanOf(reversed(w0), a0) : ScanOf(w0, a0));
            const QString b = writeScan("b.wls", up1 ? ScanOf(reversed(w1), reversed(a1)) : ScanOf(w1, a1));
            auto window = configured(2, a, b);
            ASSERT_EQ(window->ResultCount(), 2);
            // Whatever order the operands are stored in, the result runs from high to low
            // wavelength and starts at 601.5 nm.
            EXPECT_EQ(window->result().wavelength[0], 601.5);
            EXPECT_NEAR(window->result().abs[0], 0.85, 2e-4);
            EXPECT_NEAR(window->result().abs[1], 0.60, 2e-4);
            EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join("|").toStdString();
        }
    }
    dialogs->shown.clear();
    // 650 to 700 nm lies wholly above operand 1's 599 to 602 nm, so the two scans share no
    // wavelength.
    const QString far = writeScan("far.wls", ScanOf({700.0, 650.0}, {1, 1}));
    auto window = configured(2, far, writeScan("b.wls", ScanOf(w1, a1)));
    EXPECT_EQ(window->ResultCount(), 0);
    EXPECT_EQ(dialogs->messages(), QStringList{"The two spectra share no wavelength range."});
}

// The scale the dialog takes is the one drawn, saved and stored, though the curves reach past
// it (1.243 Abs, 200 %T): the window puts no scale of its own in its place, a Cancel writes
// nothing new, and the dialog reopens on the values typed (a bottom of 0 as 0).
TEST_F(FrmCaculateTest, TheScaleTypedIsDrawnSavedAndStored)
{
    struct Case {
        const char *mode, *top, *bottom;
        // Member pointers let one loop check either the Abs fields or the %T fields of the same
        // structures.
        double CurveScale::*shownTop, CurveScale::*shownBottom;
        double top_, bottom_;
        const char *topKey, *topText, *bottomKey, *bottomText, *topBox, *bottomBox;
        double WlsFileParam::*savedTop;
    };
    const Case cases[] = {
        {"OptionAbs", "1.1", "0", &CurveScale::absTop, &CurveScale::absBottom, 1.1, 0.0, "Abs Top", "1.1", "Abs Bottom",
         "0", "1.100", "0.000", &WlsFileParam::AbsTop},
        {"OptionTrans", "100", "0", &CurveScale::transTop, &CurveScale::transBottom, 100.0, 0.0, "Trans Top", "100",
         "Trans Bottom", "0", "100.0", "0.0", &WlsFileParam::TransTop},
    };
    // Operand 0 holds 1.243 Abs and -0.30103 Abs (about 200 %T), both outside the scales typed,
    // and the three-point sum with b goes beyond them too.
    const QString a = writeScan("a.wls", ScanOf({602.0, 601.0, 600.0}, {1.243, -0.30103, 0.5}));
    const QString b = writeScan("b.wls", ScanOf({602.0, 601.0, 600.0}, {0.1, 0.1, 0.1}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        auto window = std::make_unique<FrmCaculate>(*main, 1);
        window->resize(900, 600);
        window->show();
        WhenModal<FrmCaculateConfig>([&](FrmCaculateConfig &d) {
            d.findChild<QLineEdit *>("TextFileName0")->setText(a);
            d.findChild<QLineEdit *>("TextFileName1")->setText(b);
            d.findChild<QRadioButton *>(QLatin1String(c.mode))->click();
            // QLineEdit::setText clears the modified flag, so each box is marked modified again to
            // look edited by hand.
            for (const auto &[name, text] : {std::pair{"ScaleTopText", c.top}, std::pair{"ScaleBottomText", c.bottom}}) {
                auto *box = d.findChild<QLineEdit *>(QLatin1String(name));
                box->setText(QLatin1String(text));
                box->setModified(true);
            }
            d.OKCmd_Click();
        });
        window->ShowConfigWindow();
        ASSERT_EQ(window->ResultCount(), 3);
        // Both the displayed and the configured scale must hold the typed values.
        for (const CurveScale *scale : {&window->curve().displayed, &window->curve().configured}) {
            EXPECT_DOUBLE_EQ(scale->*c.shownTop, c.top_);
            EXPECT_DOUBLE_EQ(scale->*c.shownBottom, c.bottom_);
        }
        EXPECT_EQ(setting(c.topKey), c.topText);
        EXPECT_EQ(setting(c.bottomKey), c.bottomText);
        // The queued path answers the next file dialog.
        dialogs->paths = {dir.filePath("result.wls")};
        window->mmuSaveAsFile();
        ProcessedSpectrum file;
        ASSERT_TRUE(ReadProcessedSpectrumPrefix(dir.filePath("result.wls"), file));
        EXPECT_DOUBLE_EQ(file.param.*c.savedTop, c.top_);
        // Removing the file lets the next case save to a free path rather than meet the replace
        // question.
        ASSERT_TRUE(QFile::remove(dir.filePath("result.wls")));

        // A byte copy of config.ini taken before Cancel proves that the rejected dialog writes
        // nothing.
        const QByteArray before = ReadAll(dir.filePath("config.ini"));
        WhenModal<FrmCaculateConfig>([&](FrmCaculateConfig &d) {
            // The dialog reopens on the typed values in its own formats: three decimals for Abs,
            // one for %T.
            EXPECT_EQ(d.findChild<QLineEdit *>("ScaleTopText")->text(), c.topBox);
            EXPECT_EQ(d.findChild<QLineEdit *>("ScaleBottomText")->text(), c.bottomBox);
            d.reject();
        });
        window->ShowConfigWindow();
        EXPECT_EQ(ReadAll(dir.filePath("config.ini")), before);
        EXPECT_DOUBLE_EQ(window->curve().displayed.*c.shownTop, c.top_);
    }
}

TEST_F(FrmCaculateTest, UnreadableOperandFallsBackOnceOrEmptiesWithTwoMessages)
{
    // Operand 0 has 5 points and operand 1 has 7. The result then holds 5.
    const QString a = writeScan("a.wls", MakeTestScan(5));
    const QString b = writeScan("b.wls", MakeTestScan(7));
    auto window = configured(2, a, b);
    const QString missing = dir.filePath("missing.wls");
    // A missing operand 1 gives one read error and falls back to the stored path b. Since b still
    // reads, the result keeps its 5 points.
    configure(*window, a, missing);
    EXPECT_EQ(dialogs->messages(), QStringList({"Read file Error:" + missing}));
    EXPECT_EQ(window->CACULATE_Settings().FileName[1], b);
    EXPECT_EQ(window->ResultCount(), 5);

    dialogs->shown.clear();
    // With b deleted, both the new path and the fallback fail, so the same message appears twice.
    // The stored name is cleared, operand 1 is emptied, no result remains, and only operand 0 is
    // drawn.
    ASSERT_TRUE(QFile::remove(b));
    configure(*window, a, b);
    EXPECT_EQ(dialogs->messages(), QStringList({"Read file Error:" + b, "Read file Error:" + b}));
    EXPECT_EQ(setting("File name 1"), "");
    EXPECT_EQ(window->operand(1).size(), 0u);
    EXPECT_EQ(window->ResultCount(), 0);
    EXPECT_EQ(window->curve().view().scene().series.size(), 1u); // operand 0 alone
}

TEST_F(FrmCaculateTest, PeakListThenNewResultThenExport)
{
    // A peak at 600 nm and a valley at 598 nm in the difference; the same file twice gives 0.
    const QString a = writeScan("a.wls", ScanOf({601, 600, 599, 598, 597}, {0.1, 0.5, 0.2, 0.05, 0.3}));
    // Subtracting a flat zero spectrum leaves a unchanged: a peak of 0.5 at 600 nm and a valley of
    // 0.05 at 598 nm.
    const QString flat = writeScan("flat.wls", ScanOf({601, 600, 599, 598, 597}, {0, 0, 0, 0, 0}));
    auto window = configured(2, a, flat);
    // FindPeak fills grid 3 and selects its tab, 4. Row 1 is the peak and row 2 the valley,
    // numbered 2, each in its own colour.
    window->FindPeak();
    DataGrid &peaks = window->curve().dataTable().grid(3);
    EXPECT_EQ(window->curve().dataTable().currentTab(), 4);
    ASSERT_EQ(peaks.rows(), 3);
    EXPECT_EQ(peaks.text(1, 1), "600.0");
    EXPECT_EQ(peaks.text(2, 0), "2");
    EXPECT_EQ(peaks.cellBackColor(1, 0), QColor(255, 0, 128));
    EXPECT_EQ(peaks.cellBackColor(2, 0), QColor(0, 128, 0));

    // A new result of fewer points: the old lists are gone, the pane keeps its rows.
    const QString shorter = writeScan("short.wls", ScanOf({601, 600}, {0.1, 0.5}));
    // Subtracting a file from itself gives 0 at both points and empties the peak lists. The pane
    // is not refilled, so it keeps the old three rows.
    configure(*window, shorter, shorter);
    EXPECT_TRUE(window->PeakList().empty());
    EXPECT_EQ(peaks.rows(), 3);
    // The path has no extension, and the export adds .txt.
    dialogs->paths = {dir.filePath("out")};
    window->mmuFileOutputTXT();
    const QStringList lines = Lines(ReadAll(dir.filePath("out.txt")));
    ASSERT_GT(lines.size(), 7);
    EXPECT_EQ(lines[4], "No Peak/Valley Data.");
    EXPECT_EQ(lines[7], "1\t601.0\t0.000\t100.0");

    // Both flags off: the search empties the lists and shows one white empty row.
    configure(*window, a, flat);
    window->FindPeak();
    // Peak and valley give three rows again. The next dialog then turns off both search flags.
    EXPECT_EQ(peaks.rows(), 3);
    WhenModal<FrmCaculateConfig>([](FrmCaculateConfig &d) {
        d.findChild<QCheckBox *>("CheckPeak")->setChecked(false);
        d.findChild<QCheckBox *>("CheckValley")->setChecked(false);
        d.OKCmd_Click();
    });
    window->ShowConfigWindow();
    window->FindPeak();
    EXPECT_EQ(peaks.rows(), 2);
    EXPECT_FALSE(peaks.cellBackColor(1, 0).isValid()); // the grid's own white
}

// Energy mode (3) from the settings file, kept by Cancel: operands and result are drawn in %T,
// the axis the window shows, and so are the marks.
TEST_F(FrmCaculateTest, AnEnergyModeFromTheSettingsDrawsEveryCurveInTransmittance)
{
    const QString a = writeScan("a.wls", ScanOf({601, 600, 599}, {1, 1, 1}));
    const QString b = writeScan("b.wls", ScanOf({601, 600, 599}, {0.3, 0.3, 0.3}));
    const QString section = QStringLiteral("Spectrum Caculate");
    // The mode and both file names are written before the window is built, so it reads them from
    // the section. Cancel then keeps them.
    main->settings().WriteSetting(section, QStringLiteral("Display Mode"), QStringLiteral("3"));
    main->settings().WriteSetting(section, QStringLiteral("File name 0"), a);
    main->settings().WriteSetting(section, QStringLiteral("File name 1"), b);
    auto window = std::make_unique<FrmCaculate>(*main, 2);
    window->resize(900, 600);
    window->show();
    WhenModal<FrmCaculateConfig>([](FrmCaculateConfig &d) { d.reject(); });
    window->ShowConfigWindow();
    ASSERT_EQ(window->CACULATE_Settings().DisplayMode, 3);
    const CurveScene &scene = window->curve().view().scene();
    EXPECT_EQ(scene.valueAxis.tickFormat, QStringLiteral("0.0"));
    ASSERT_EQ(scene.series.size(), 3u);
    // 1 Abs is 10 %T and 0.3 Abs is 100 × 10^-0.3 ≈ 50.12 %T, checked at point 1 of each operand.
    EXPECT_NEAR(scene.series[0].y[1], 10.0, 0.01);  // operand 0: 1 Abs
    EXPECT_NEAR(scene.series[1].y[1], 50.12, 0.01); // operand 1: 0.3 Abs
    EXPECT_NEAR(scene.series[2].y[1], window->result().trans[1], 1e-9);
}

// With valleys and no peaks the empty row of the list without peaks stays below the valleys.
TEST_F(FrmCaculateTest, ValleysWithoutPeaksKeepAnEmptyRowBelowThem)
{
    // dip minus flat leaves one valley at 600 nm (0.1 between values of 0.5) and no peak.
    const QString dip = writeScan("dip.wls", ScanOf({602, 601, 600, 599, 598}, {0.5, 0.5, 0.1, 0.5, 0.5}));
    const QString flat = writeScan("flat.wls", ScanOf({602, 601, 600, 599, 598}, {0, 0, 0, 0, 0}));
    auto window = configured(2, dip, flat);
    window->FindPeak();
    ASSERT_TRUE(window->PeakList().empty());
    ASSERT_EQ(window->ValleyList().size(), 1u);
    DataGrid &list = window->curve().dataTable().grid(3);
    // Three rows: header, the valley, then the empty row of the peak list.
    ASSERT_EQ(list.rows(), 3);
    EXPECT_EQ(list.text(1, 0), "1");
    EXPECT_EQ(list.text(1, 1), "600.0");
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(list.text(2, c), "") << c;
    EXPECT_FALSE(list.cellBackColor(2, 0).isValid());
}

// The dialog's record is rebuilt from the section's fields; the peak height stays the window's.
TEST_F(FrmCaculateTest, DisplayDialogKeepsThePeakHeight)
{
    auto window = configured(1, QString(), QString());
    EXPECT_EQ(window->PeakHeight(), 0.01);
    // The height is set on the window only. Reconfiguring must not bring back 0.01 from the
    // section.
    window->setPeakHeight(0.3);
    configure(*window, QString(), QString());
    EXPECT_EQ(window->PeakHeight(), 0.3);
}

TEST_F(FrmCaculateTest, SaveWritesTheResultWithTheConfiguredScale)
{
    const QString a = writeScan("a.wls", ScanOf({601, 600, 599}, {0.1, 0.4, 0.2}));
    // Adding a file to itself doubles it: 0.4 Abs at 600 nm becomes 0.8.
    auto window = configured(1, a, a);
    window->mmuZoomIn(); // the displayed scale changes, the saved one not
    dialogs->paths = {dir.filePath("sum")};
    window->mmuSaveFile();
    // The save dialog proposes the window title with .wls added.
    EXPECT_EQ(dialogs->shown.last().path.section('/', -1), "Spectrum Add.wls");
    const QByteArray bytes = ReadAll(dir.filePath("sum.wls"));
    // A 184-byte header plus 24 bytes for each of the 3 points.
    ASSERT_EQ(bytes.size(), 184 + 24 * 3);
    ProcessedSpectrum file;
    ASSERT_TRUE(ReadProcessedSpectrumPrefix(dir.filePath("sum.wls"), file));
    EXPECT_EQ(file.param.AbsTop, 1.0);
    EXPECT_EQ(file.param.EndWL, 1100.0);
    EXPECT_EQ(file.param.IntervalWL, 10);
    EXPECT_EQ(file.param.DisplayMode, 1);
    EXPECT_NEAR(file.records[1].Abs, 0.8, 2e-4);
    EXPECT_EQ(file.records[2].WaveLength, 599.0);
    // After the save, the title becomes the new file's name.
    EXPECT_EQ(window->windowTitle(), "sum.wls");

    // Mode 3 with no operands has no points, so only the header is written.
    auto empty = configured(3, QString(), QString());
    dialogs->paths = {dir.filePath("none.wls")};
    empty->mmuSaveAsFile();
    EXPECT_EQ(ReadAll(dir.filePath("none.wls")).size(), 184);
}

// The same file twice and an empty operand: three sheets, the second sheet's name made unique.
TEST_F(FrmCaculateTest, SpreadsheetReadBack)
{
    // Adding scan.wls to itself gives two operand sheets with the same file name; the second is
    // made unique with " (2)".
    const QString a = writeScan("scan.wls", ScanOf({601, 600, 599}, {0.1, 0.5, 0.2}));
    auto window = configured(1, a, a);
    window->FindPeak();
    dialogs->paths = {dir.filePath("book")};
    window->mmuFileOutputXLS();
    const QString book = dir.filePath("book.xlsx");
    ASSERT_TRUE(QFileInfo::exists(book)) << dialogs->messages().join(";").toStdString();
    const QString workbook = Unzip(book, "xl/workbook.xml");
    for (const char *name : {"Spectrum Add", "scan.wls", "scan.wls (2)"})
        EXPECT_TRUE(workbook.contains(QStringLiteral("<sheet name=\"%1\"").arg(QLatin1String(name)))) << name;
    // sheet1 is the result sheet.
    const QString result = Unzip(book, "xl/worksheets/sheet1.xml");
    // One peak in row 5, the title in row 6 over A:D, heads in 7, points from 8 to 10.
    for (const char *merge : {"A1:D1", "A2:D2", "A3:D3", "A6:D6"})
        EXPECT_TRUE(result.contains(QStringLiteral("<mergeCell ref=\"%1\"/>").arg(QLatin1String(merge)))) << merge;
    EXPECT_TRUE(QRegularExpression("<c r=\"B5\"[^>]*><v>600</v>").match(result).hasMatch());
    EXPECT_TRUE(QRegularExpression("<c r=\"B10\"[^>]*><v>599</v>").match(result).hasMatch());
    // The picture is anchored at zero-based column 5, which is column F, the same column as the
    // active cell F2.
    EXPECT_TRUE(result.contains("activeCell=\"F2\""));
    EXPECT_TRUE(Unzip(book, "xl/drawings/drawing1.xml").contains("<xdr:col>5</xdr:col>"));
    // sheet3 is operand 1's sheet, with the same merged title row.
    EXPECT_TRUE(Unzip(book, "xl/worksheets/sheet3.xml").contains("<mergeCell ref=\"A1:D1\"/>"));

    // With operand 1 empty, its sheet stops after the merged rows 1 to 3 and is named Sheet.
    auto empty = configured(2, a, QString());
    dialogs->paths = {dir.filePath("empty")};
    empty->mmuFileOutputXLS();
    const QString operand = Unzip(dir.filePath("empty.xlsx"), "xl/worksheets/sheet3.xml");
    EXPECT_TRUE(operand.contains("<mergeCell ref=\"A3:D3\"/>"));
    EXPECT_FALSE(operand.contains("r=\"A4\""));
    EXPECT_TRUE(Unzip(dir.filePath("empty.xlsx"), "xl/workbook.xml").contains("<sheet name=\"Sheet\""));
}

} // namespace
} // namespace halvex
