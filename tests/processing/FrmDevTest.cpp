/*
 * Tests the derivative window FrmDev. Each window is filled through HandSpectrumTo, which computes
 * the derivative of the absorbances handed over. The tests then check the result, the sender's
 * scale, the data pane, the peak marks, the peak height and the "Spectrum Dev" section of
 * config.ini. A scan window reaches the derivative window through command 410. Marks found by
 * FindPeak stay through zoom, redraw and a cancelled dialog.
 */
#include "../documents/WlsWindowFixture.h"
#include "../shell/ModalDriver.h"
#include "documents/common/CurveView.h"
#include "documents/common/FrmDataTabel.h"
#include "processing/FrmDev.h"
#include "processing/FrmSmooth.h"
#include "shell/FrmPeakHeight.h"
#include "IniSectionLines.h"

#include <QDockWidget>
#include <QGroupBox>
#include <QLineEdit>

#include <cmath>

namespace halvex {
namespace {

// n points from 500 nm down in 1 nm steps with one absorbance peak at point 20.
HandOffSource Spectrum(int n, CurveScale scale = {450, 520, 0.0, 2.0, 0, 100, 0, 0})
{
    HandOffSource s;
    s.name = QStringLiteral("/d/a.wls");
    s.caption = QStringLiteral("a.wls");
    for (int i = 0; i < n; ++i) {
        // A Gaussian of height 1 on a 0.2 baseline, centred on i = 20, which is 480 nm.
        const double a = 0.2 + std::exp(-(i - 20) * (i - 20) / 8.0);
        s.wavelength.push_back(500.0 - i);
        s.abs.push_back(a);
        s.trans.push_back(100.0 * std::pow(10.0, -a));
    }
    s.count = n;
    // The default scale sets the Abs top to 2.0, above the section's default of 1, so the tests
    // can tell which of the two scales is shown.
    s.scale = scale;
    s.displayMode = 1;
    return s;
}

class FrmDevTest : public WlsWindowFixture {
protected:
    void SetUp() override
    {
        WlsWindowFixture::SetUp();
        // Registers the window factories, so commands such as 410 can open processing and
        // derivative windows.
        RegisterProcessing(main->windowFactories());
        RegisterDerivative(main->windowFactories());
    }

    FrmDev *filled(const HandOffSource &source)
    {
        // The window is shown as a document of main and handed the spectrum under the caption
        // prefix "Spectrum Derivative".
        auto *w = new FrmDev(*main);
        main->showDocument(w);
        w->resize(900, 600);
        EXPECT_TRUE(HandSpectrumTo(*w, QStringLiteral("Spectrum Derivative"), source));
        return w;
    }

    QString devSetting(const char *key) const
    {
        return Settings(dir.filePath("config.ini")).ReadSetting(QStringLiteral("Spectrum Dev"), QLatin1String(key));
    }
};

TEST_F(FrmDevTest, NewWindowWritesItsSectionInKeyOrderAndHasItsOwnPane)
{
    auto *w = new FrmDev(*main);
    main->showDocument(w);
    // The keys are compared in the order they were written.
    EXPECT_EQ(SectionKeys(dir.filePath("config.ini"), "Spectrum Dev"),
              (QStringList{"Display Mode", "Abs Top", "Abs Bottom", "Trans Top", "Trans Bottom", "Start Wavelength",
                           "End Wavelength", "File name", "Result Color", "Scale Color", "Curve Color", "Mark Color",
                           "Peak Color", "Valley Color", "Peak Enable", "Valley Enable", "Peak Detail Enable",
                           "Valley Detail Enable", "Grid Enable", "Peak Height"}));
    EXPECT_EQ(devSetting("File name"), "");
    EXPECT_EQ(devSetting("Abs Top"), "1");
    EXPECT_EQ(w->windowTitle(), "Spectrum Derivative");
    EXPECT_EQ(w->CheckFileType(), 12);
    EXPECT_EQ(w->curve().dataDock().windowTitle(), "Spectrum Derivative-Result List");
    FrmDataTabel &table = w->curve().dataTable();
    EXPECT_EQ(table.tabCaption(2), "Derivative Data");
    // No source points: one empty row under the header of each point list.
    EXPECT_EQ(table.grid(0).rows(), 2);
    EXPECT_EQ(table.grid(0).text(1, 1), "");
}

TEST_F(FrmDevTest, HandOffComputesTheDerivativeAndShowsTheSendersScaleAtOnce)
{
    FrmDev *w = filled(Spectrum(41));
    ASSERT_EQ(w->ResultCount(), 41);
    // Descending wavelengths: the quotient to the next point, the last repeating the one before.
    const SpectrumArrays &r = w->result();
    const HandOffSource s = Spectrum(41);
    // Point 0 is the quotient to point 1 over a 1 nm step. Point 40, the last, copies point 39,
    // and its wavelength is 500 - 40 = 460.
    EXPECT_NEAR(r.abs[0], (s.abs[0] - s.abs[1]) / (500.0 - 499.0), 1e-12);
    EXPECT_DOUBLE_EQ(r.abs[40], r.abs[39]);
    EXPECT_DOUBLE_EQ(r.wavelength[40], 460.0);
    const SpectrumDisplaySettings shown = w->DisplaySettings();
    EXPECT_DOUBLE_EQ(shown.AbsTop, 2.0);  // the sender's, not the section's 1
    EXPECT_DOUBLE_EQ(shown.StartWL, 450.0);
    EXPECT_EQ(w->curve().dataDock().windowTitle(), "Spectrum Derivative-Result List");
    EXPECT_EQ(w->windowTitle(), "Spectrum Derivative-a.wls");
    EXPECT_EQ(w->SourceFileName(), "/d/a.wls");

    // A flat spectrum has derivative 0, listed as 0.000 and 100 %T.
    HandOffSource flat = Spectrum(3);
    flat.abs = {0.5, 0.5, 0.5};
    FrmDev *f = filled(flat);
    // Grid 1 is the result. 0 Abs is listed as 0.000 and as 100.0 %T.
    EXPECT_EQ(f->curve().dataTable().grid(1).text(1, 2), "0.000");
    EXPECT_EQ(f->curve().dataTable().grid(1).text(3, 3), "100.0");
}

TEST_F(FrmDevTest, RepeatedWavelengthIsKeptOutOfCurveAndPeaks)
{
    HandOffSource s = Spectrum(41);
    s.wavelength[10] = s.wavelength[11]; // the quotient at point 10 divides by zero
    FrmDev *w = filled(s);
    // Point 10 becomes infinite. Peaks, valleys and marks must skip it, and the picture must still
    // be drawn.
    EXPECT_TRUE(std::isinf(w->result().abs[10]));
    w->FindPeak();
    for (int p : w->PeakList())
        EXPECT_TRUE(std::isfinite(w->result().abs[size_t(p)]));
    for (int p : w->ValleyList())
        EXPECT_TRUE(std::isfinite(w->result().abs[size_t(p)]));
    for (const CurveMark &m : w->curve().view().overlayMarks())
        EXPECT_TRUE(std::isfinite(m.value));
    EXPECT_FALSE(w->curve().view().image().isNull());
}

TEST_F(FrmDevTest, MarksStayThroughZoomRelayoutAndOptions)
{
    FrmDev *w = filled(Spectrum(41));
    w->FindPeak();
    const size_t marks = w->curve().view().overlayMarks().size();
    ASSERT_GT(marks, 0u);
    // A zoom, a resize with redraw, and a cancelled options dialog must each keep the same number
    // of marks.
    w->mmuZoomIn();
    EXPECT_EQ(w->curve().view().overlayMarks().size(), marks);
    w->resize(700, 500);
    w->ShowPicture();
    EXPECT_EQ(w->curve().view().overlayMarks().size(), marks);
    WhenModal<FrmDevConfig>([](FrmDevConfig &d) {
        EXPECT_EQ(d.windowTitle(), "Spectrum Derivative Option");
        EXPECT_EQ(d.findChild<QGroupBox *>("FrameScale")->title(), "Scale Setup( Y direction)");
        d.reject();
    });
    w->ShowConfigWindow();
    EXPECT_EQ(w->curve().view().overlayMarks().size(), marks);
    // The options dialog writes "Result Color" before "Curve Color".
    const QStringList keys = SectionKeys(dir.filePath("config.ini"), "Spectrum Dev");
    EXPECT_LT(keys.indexOf("Result Color"), keys.indexOf("Curve Color"));
}

TEST_F(FrmDevTest, PeakHeightIsStoredInItsOwnSection)
{
    FrmDev *w = filled(Spectrum(41));
    WhenModal<FrmPeakHeight>([](FrmPeakHeight &d) {
        d.peakText()->setText(QStringLiteral("0.25"));
        d.OKCmd_Click();
    });
    w->mmuSetPeakHeight();
    EXPECT_DOUBLE_EQ(w->PeakHeight(), 0.25);
    EXPECT_EQ(devSetting("Peak Height"), "0.25");
    // The smoothing window's section gains no Peak Height from this window.
    EXPECT_EQ(Settings(dir.filePath("config.ini")).ReadSetting(QStringLiteral("Spectrum Smooth"), QStringLiteral("Peak Height")), "");
}

TEST_F(FrmDevTest, WavelengthScanHandsOnThroughCommand410)
{
    auto doc = makeDocument();
    // 30 points. The title set here becomes the suffix of the derivative window's title.
    doc->mmuOpenFile(writeScan("scan.wls", MakeTestScan(30)));
    doc->setWindowTitle(QStringLiteral("scan.wls"));
    main->showDocument(doc.release());
    main->CommandBars_Execute(410);
    auto *dev = dynamic_cast<FrmDev *>(main->ActiveForm());
    ASSERT_NE(dev, nullptr);
    EXPECT_EQ(dev->windowTitle(), "Spectrum Derivative-scan.wls");
    EXPECT_EQ(dev->ResultCount(), 30);
}

} // namespace
} // namespace halvex
