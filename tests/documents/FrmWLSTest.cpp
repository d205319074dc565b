/*
 * Tests the wavelength-scan document window FrmWLS from end to end: opening .wls files, the record
 * and peak lists, the curve picture, zooming, saving, exporting and the settings dialog's effect.
 * Each test takes windows from WlsWindowFixture, whose scripted common dialogs record every dialog
 * shown. Those dialogs answer from queued paths, answers and colours, and a request with nothing
 * queued counts as cancelled. A document keeps two curve scales: a configured one from settings or
 * the file, and a displayed one that zooming moves. Many checks compare the two. The busy-state
 * test relies on a spreadsheet export letting queued events run while it works.
 */
#include "../shell/ModalDriver.h"
#include "WaitLimits.h"
#include "CurveSegments.h"
#include "ScriptedCommonDialog.h"
#include "WlsTestFiles.h"
#include "WlsWindowFixture.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "documents/common/CurveView.h"
#include "documents/common/FrmDataTabel.h"
#include "documents/wavelength_scan/FrmMaxMinAverage.h"
#include "documents/wavelength_scan/FrmWLS.h"
#include "documents/wavelength_scan/FrmWLSConfig.h"
#include "documents/wavelength_scan/WlsRegistration.h"
#include "resources/StringTable.h"
#include "shell/CommandBars.h"
#include "shell/FrmMain.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace halvex {
namespace {

class FrmWLSTest : public WlsWindowFixture {};

TEST_F(FrmWLSTest, OpenRoadCreatesTheWindowFillsTheListAndDrawsThePicture)
{
    const QString path = writeScan("dip.wls", MakeTestScan(41));
    main->show();
    // OpenFileByName creates the window and makes it the active form; the cast yields null if the
    // active form is not a FrmWLS.
    main->OpenFileByName(path);
    auto *doc = dynamic_cast<FrmWLS *>(main->ActiveForm());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(doc->windowTitle(), "dip.wls");
    EXPECT_EQ(doc->OpenFileName(), path);
    EXPECT_EQ(setting("File Path"), path);
    EXPECT_EQ(doc->GetRecordNo(), 41);
    // 600 - 560 = 40 steps of 1 nm, plus the first point, gives 41 planned points.
    EXPECT_EQ(doc->PlannedRecordNo(), 41); // 560 to 600 nm at 1 nm

    DataGrid &list = doc->dataTable().grid(0);
    // One header row plus one row per record: 41 + 1 = 42.
    ASSERT_EQ(list.rows(), 42);
    EXPECT_EQ(list.header(0), "No.");
    EXPECT_EQ(list.header(5), "Energy(100%T)");
    EXPECT_EQ(list.text(1, 0), "1");
    // Row 1 holds 600.0 and row 41 holds 560.0, so the list runs from the longest wavelength down,
    // in record order.
    EXPECT_EQ(list.text(1, 1), "600.0");
    // The absorbance column uses the 0.000 pattern on the computed data.
    EXPECT_EQ(list.text(1, 2), FormatPattern(doc->AbsData()[0], QStringLiteral("0.000")));
    EXPECT_EQ(list.text(1, 5), "40100");
    EXPECT_EQ(list.text(41, 1), "560.0");
    EXPECT_EQ(doc->dataTable().tabCaption(1), "  Record List  ");
    EXPECT_EQ(doc->dataTable().tabCaption(2), "  Peak List  ");
    EXPECT_EQ(doc->dataDock().windowTitle(), "Wavelength Scan Record List");

    CurveView &view = doc->curveView();
    ASSERT_GT(view.width(), 0);
    const QImage image = view.image();
    const qreal dpr = view.devicePixelRatioF();
    // The cached picture is sized in device pixels: the widget size times the device pixel ratio,
    // each rounded up.
    EXPECT_EQ(image.size(), QSize(int(std::ceil(view.width() * dpr)), int(std::ceil(view.height() * dpr))));

    // A second open of the same path only brings the window to the front.
    main->OpenFileByName(path);
    EXPECT_EQ(main->ActiveForm(), doc);
}

TEST_F(FrmWLSTest, NewWindowShowsDefaultsAndOneEmptyRow)
{
    auto doc = makeDocument();
    // The default title ends with a space.
    EXPECT_EQ(doc->windowTitle(), "Wavelength Scan ");
    EXPECT_EQ(doc->curve().displayed.xStart, 350.0);
    EXPECT_EQ(doc->curve().displayed.xEnd, 1100.0);
    EXPECT_EQ(doc->curve().configured.xEnd, 1100.0);
    EXPECT_EQ(doc->MaxEndWavelength, 1100.0);
    EXPECT_EQ(doc->CheckFileType(), 3);
    EXPECT_FALSE(doc->PrintCurvePicture || doc->PrintAllData);
    // A header row plus one blank record row.
    EXPECT_EQ(doc->dataTable().grid(0).rows(), 2);
    EXPECT_EQ(doc->dataTable().grid(0).text(1, 0), "");
    // Creating the window already writes Grid Enable to the settings.
    EXPECT_EQ(setting("Grid Enable"), "True");
    // Commands that measure do nothing here.
    doc->mmuStartTest();
    doc->mmuStopTest();
    doc->mmuOperationRezero();
    doc->mmuDeleteReport();
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(doc->GetRecordNo(), 0);
}

TEST_F(FrmWLSTest, EachOpenErrorChangesNothing)
{
    auto doc = makeDocument();
    const QString good = writeScan("good.wls", MakeTestScan(5));
    doc->mmuOpenFile(good);
    const double startWL = doc->curve().displayed.xStart;
    const QByteArray bytes = ReadAll(good);
    // Each case corrupts a copy of a good five-record file: ten bytes cut from the end, the first
    // four bytes replaced by the 32-bit value 2, or eight bytes zeroed at offset 104 with 20000
    // written 72 bytes further on.
    const struct {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"short.wls", bytes.left(bytes.size() - 10)},
        {"type.wls", Patched(bytes, 0, Int32Bytes(2))},
        {"count.wls", Patched(Patched(bytes, 104, QByteArray(8, '\0')), 104 + 72, Int32Bytes(20000))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        WriteAll(path, c.content);
        dialogs->shown.clear();
        doc->mmuOpenFile(path);
        // Every bad file gives the same single message, leading space included. It also leaves the
        // previous open's five records, displayed start and file name in place, along with the six
        // list rows (the header plus five).
        EXPECT_EQ(dialogs->messages(), QStringList{" Open File Error!"});
        EXPECT_EQ(doc->GetRecordNo(), 5);
        EXPECT_EQ(doc->curve().displayed.xStart, startWL);
        EXPECT_EQ(doc->OpenFileName(), good);
        EXPECT_EQ(doc->dataTable().grid(0).rows(), 6);
    }
    dialogs->shown.clear();
    // An empty path and a missing file each produce one message.
    doc->mmuOpenFile(QString());
    doc->mmuOpenFile(dir.filePath("missing.wls"));
    EXPECT_EQ(dialogs->messages().size(), 2);
}

TEST_F(FrmWLSTest, SaveAsAsksBeforeOverwritingAndCarriesTheConfiguredScale)
{
    auto doc = makeDocument();
    const QString source = writeScan("source.wls", MakeTestScan(9));
    doc->mmuOpenFile(source);
    doc->mmuZoomIn(); // the displayed scale moves, the configured one stays
    ASSERT_NE(doc->curve().displayed.absTop, doc->curve().configured.absTop);

    const QString target = dir.filePath("copy");
    WriteAll(target + ".wls", "old");
    // Queued in order: the chosen path, then the answer to the overwrite question.
    dialogs->paths = {target};
    dialogs->answers = {CommonDialog::Answer::No};
    doc->mmuSaveAsFile();
    // Answering No leaves the existing file untouched.
    EXPECT_EQ(ReadAll(target + ".wls"), "old");
    ASSERT_EQ(dialogs->shown.size(), 2);
    // The filter text uses the "description|pattern" form, and the dialog starts at the open
    // file's path.
    EXPECT_EQ(dialogs->shown[0].text, "Wavelength scan files(*.wls)|*.wls");
    EXPECT_EQ(dialogs->shown[0].path, source);
    // .wls is appended to the chosen name before checking for an existing file; the question joins
    // the path and its text with no space.
    EXPECT_EQ(dialogs->shown[1].text, target + ".wls" + "is exist, are you want to overwrite this file?");

    dialogs->paths = {target};
    dialogs->answers = {CommonDialog::Answer::Yes};
    doc->mmuSaveAsFile();
    // After a successful save, the title and file name follow the new file.
    EXPECT_EQ(doc->windowTitle(), "copy.wls");
    EXPECT_EQ(doc->OpenFileName(), target + ".wls");
    WlsScan back;
    ASSERT_TRUE(ReadWlsScan(target + ".wls", back));
    // The file stores the configured AbsTop, not the zoomed displayed one.
    EXPECT_EQ(back.param.AbsTop, doc->curve().configured.absTop);
    EXPECT_EQ(back.param.RecordNo, 9);
    EXPECT_EQ(back.records[4].SampleEnergy, MakeTestScan(9).records[4].SampleEnergy);

    // Saving over the same file again goes without a question.
    dialogs->shown.clear();
    // The name now ends in .wls, so the save writes directly.
    doc->mmuSaveFile();
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(FrmWLSTest, SaveProposalsAndAFailedWrite)
{
    auto doc = makeDocument();
    const QString upper = writeScan("UPPER.WLS", MakeTestScan(3));
    doc->mmuOpenFile(upper);
    // The extension check is case-sensitive: .WLS is not taken as a scan file, and the proposal
    // appends .wls to the whole name.
    doc->mmuSaveFile(); // not ".wls": goes to the dialog, which is cancelled
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].path, upper + ".wls");

    auto fresh = makeDocument();
    dialogs->shown.clear();
    fresh->mmuSaveAsFile();
    // A window without a file proposes its title plus .wls in the home folder, and that proposal
    // is stored as File Path although the dialog is cancelled.
    const QString proposed = QDir::home().filePath("Wavelength Scan .wls"); // no folder used yet
    EXPECT_EQ(dialogs->shown[0].path, proposed);
    EXPECT_EQ(setting("File Path"), proposed);

    dialogs->shown.clear();
    // A folder that does not exist makes the write fail: the message is shown and the window keeps
    // no file name.
    dialogs->paths = {dir.filePath("no/such/folder/x.wls")};
    fresh->mmuSaveAsFile();
    EXPECT_EQ(dialogs->messages(), QStringList{"Save File Error!"});
    EXPECT_EQ(fresh->OpenFileName(), "");
}

// Save and export dialogs start in the document's folder; a window without a file starts in
// the folder used last, before any in the folder of the file opened last.
TEST_F(FrmWLSTest, FileDialogsStartInTheDocumentFolderOrTheLastFolderUsed)
{
    QDir(dir.path()).mkpath("opened");
    QDir(dir.path()).mkpath("chosen");
    // Only the folder of the file opened last is known here, so the first export proposes that
    // folder with the window title and the command's extension.
    main->settings().write(PlainKey{"File", "Open File Path"}, dir.filePath("opened/last.wls"));
    auto fresh = makeDocument();
    fresh->setWindowTitle("fresh");
    fresh->mmuFileOutputTXT();
    EXPECT_EQ(dialogs->shown.last().path, dir.filePath("opened/fresh.txt"));

    // "picture" gets the .bmp extension and the file is written; "chosen" then becomes the last
    // folder used.
    dialogs->paths = {dir.filePath("chosen/picture")};
    fresh->mmuFileOutputBMP();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("chosen/picture.bmp")));
    struct Case {
        const char *name;
        std::function<void(FrmWLS &)> command;
        QString expected;
    };
    // Each later dialog starts in "chosen", with the title and the command's own extension.
    const Case cases[] = {
        {"save as", [](FrmWLS &d) { d.mmuSaveAsFile(); }, dir.filePath("chosen/fresh.wls")},
        {"spreadsheet", [](FrmWLS &d) { d.mmuFileOutputXLS(); }, dir.filePath("chosen/fresh.xlsx")},
        {"text", [](FrmWLS &d) { d.mmuFileOutputTXT(); }, dir.filePath("chosen/fresh.txt")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.command(*fresh);
        EXPECT_EQ(dialogs->shown.last().path, c.expected);
    }

    auto opened = makeDocument();
    opened->mmuOpenFile(writeScan("own.wls", MakeTestScan(3)));
    opened->setWindowTitle("own.wls");
    opened->mmuFileOutputBMP();
    // A document with a file proposes its own folder and appends the extension to the whole title,
    // giving own.wls.bmp.
    EXPECT_EQ(dialogs->shown.last().path, dir.filePath("own.wls.bmp"));
}

// While a spreadsheet export runs (its progress lets events through), the window refuses to
// close, a second export and a report, and the main window greys instrument commands and says
// why when one is reached anyway; all of them work again once the export has ended.
TEST_F(FrmWLSTest, BusyWindowRefusesCloseSecondExportAndInstrumentCommands)
{
    // Held in a QPointer because the close at the end may delete the window; the final wait
    // accepts either deletion or hiding.
    QPointer<FrmWLS> doc = new FrmWLS(*main);
    main->showDocument(doc);
    doc->mmuOpenFile(writeScan("busy.wls", MakeTestScan(41)));
    int serviceShown = 0;
    // Counts the openings of the service dialog registered for command 308.
    main->windowFactories().setServiceDialog(308, [&serviceShown](DocumentHost &) { ++serviceShown; });
    QPrinter &printer = main->printer();
    // PDF output makes the report a file whose existence can be checked.
    printer.setOutputFormat(QPrinter::PdfFormat);

    bool reentered = false;
    // The zero-delay timer fires inside the export's event processing, while the window is busy;
    // reentered proves that it ran then.
    QTimer::singleShot(0, doc, [&] {
        reentered = true;
        EXPECT_TRUE(doc->isBusy());
        const qsizetype dialogsBefore = dialogs->shown.size();
        // Commands 119 and 116 add no dialog; 308 is disabled and, when executed anyway, adds
        // exactly one message, 3401, and opens no service dialog.
        main->CommandBars_Execute(119);
        main->CommandBars_Execute(116);
        EXPECT_FALSE(main->commandBars().action(308)->isEnabled());
        main->CommandBars_Execute(308);
        EXPECT_FALSE(doc->isHidden());
        ASSERT_EQ(dialogs->shown.size(), dialogsBefore + 1);
        EXPECT_EQ(dialogs->shown.last().text, ResString(3401));
    });
    dialogs->paths = {dir.filePath("first.xlsx")};
    doc->mmuFileOutputXLS();
    ASSERT_TRUE(reentered);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("first.xlsx")));
    // The report requested during the export leaves no PDF, and the service dialog never opened.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("report.pdf")));
    EXPECT_EQ(serviceShown, 0);
    EXPECT_FALSE(doc->isBusy());

    // Once the export has ended, 308 opens its dialog and 116 writes the report to the queued
    // path.
    main->CommandBars_Execute(308);
    EXPECT_EQ(serviceShown, 1);
    dialogs->paths = {dir.filePath("report.pdf")};
    main->CommandBars_Execute(116);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("report.pdf")));

    // A close chosen during an export waits for its end and then closes the window.
    bool closedWhileBusy = true;
    QTimer::singleShot(0, doc, [&] {
        main->CommandBars_Execute(113);
        // The close is held back: the window is still visible right after command 113.
        closedWhileBusy = doc->isHidden();
    });
    dialogs->paths = {dir.filePath("second.xlsx")};
    doc->mmuFileOutputXLS();
    EXPECT_FALSE(closedWhileBusy);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("second.xlsx")));
    // After the export ends, the held-back close completes within the wait limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return doc.isNull() || doc->isHidden(); }, WaitMs()));
}

TEST_F(FrmWLSTest, PeakSearchFillsThePeakListAndMarks)
{
    auto doc = makeDocument();
    doc->mmuOpenFile(writeScan("dip.wls", MakeTestScan(41)));
    doc->FindPeak();
    // The transmittance dip in the middle is an absorbance peak.
    ASSERT_EQ(doc->PeakIndex(), std::vector<int>{20});
    EXPECT_TRUE(doc->ValleyIndex().empty());
    // Finding peaks switches to tab 2, the peak list, which is grid 1: tabs count from 1 and grids
    // from 0.
    EXPECT_EQ(doc->dataTable().currentTab(), 2);
    DataGrid &peaks = doc->dataTable().grid(1);
    ASSERT_EQ(peaks.rows(), 2);
    EXPECT_EQ(peaks.text(1, 0), "1");
    // Record 20 is 580 nm, counting down from 600 nm.
    EXPECT_EQ(peaks.text(1, 1), "580.0");
    // PeakColor packs red + green*256 + blue*65536: 255 + 0 + 128*65536 = 8388863.
    EXPECT_EQ(peaks.cellBackColor(1, 0), QColor(255, 0, 128)); // PeakColor 8388863
    ASSERT_EQ(doc->curveView().scene().marks.size(), 1u);
    EXPECT_EQ(doc->curveView().scene().marks[0].text, "1");
    // In the absorbance display, the peak's mark sits above the curve.
    EXPECT_TRUE(doc->curveView().scene().marks[0].above);

    // In the transmittance display the absorbance peak is a dip: its detail label goes below.
    doc->curve().displayMode = 2;
    doc->marks.PeakDetailEnable = true;
    doc->RedrawCurveView();
    ASSERT_EQ(doc->curveView().scene().marks.size(), 1u);
    const CurveMark &mark = doc->curveView().scene().marks[0];
    EXPECT_FALSE(mark.above);
    // With details on, the mark reads the wavelength, then the transmittance at one decimal.
    EXPECT_TRUE(mark.detail);
    EXPECT_EQ(mark.text, "580.0nm-" + FormatPattern(doc->TransData()[20], QStringLiteral("0.0")) + "%T");
    // Outside the displayed range a found peak keeps its row but gets no mark.
    doc->curve().displayed.xStart = 585.0;
    doc->RedrawCurveView();
    EXPECT_TRUE(doc->curveView().scene().marks.empty());
    // Marks depend on the displayed range; the list does not.
    EXPECT_EQ(peaks.rows(), 2);

    doc->setPeakHeight(3.0); // nothing stands out that far
    doc->FindPeak();
    EXPECT_TRUE(doc->PeakIndex().empty());
    EXPECT_EQ(peaks.rows(), 2);
    // With no peaks, the list keeps its blank row, cleared of text and colour, and every mark
    // goes.
    EXPECT_EQ(peaks.text(1, 0), "");
    EXPECT_EQ(peaks.cellBackColor(1, 0), QColor(Qt::white));
    EXPECT_TRUE(doc->curveView().scene().marks.empty());
}

TEST_F(FrmWLSTest, RubberBandZoomEscapeAndZoomWindow)
{
    auto doc = makeDocument();
    doc->mmuOpenFile(writeScan("dip.wls", MakeTestScan(41)));
    CurveView &view = doc->curveView();
    const PlotMapping m = view.mapping();
    // Frame edges are in twips; dividing by kTwipsPerScreenPixel gives widget pixels. The drag
    // points sit 50 and 20 pixels inside the frame.
    auto toPixels = [](double twips) { return int(std::lround(twips / kTwipsPerScreenPixel)); };
    const QPoint a(toPixels(m.frameLeft()) + 50, toPixels(m.frameTop()) + 20);
    const QPoint b(toPixels(m.frameRight()) - 50, toPixels(m.frameBottom()) - 20);

    // Without zoom mode a press shows the cursor readout, the release hides it.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, a);
    EXPECT_TRUE(view.cursorVisible());
    // The readout maps the pixel back through twips: the wavelength with one decimal, the value
    // with three.
    EXPECT_EQ(view.cursorXText(), FormatPattern(m.twipsToX(a.x() * kTwipsPerScreenPixel), QStringLiteral("0.0")));
    EXPECT_EQ(view.cursorValueText(), FormatPattern(m.twipsToValue(a.y() * kTwipsPerScreenPixel), QStringLiteral("0.000")));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, a);
    EXPECT_FALSE(view.cursorVisible());

    // Esc leaves the zoom mode; a drag then zooms nothing.
    doc->mmuZoomOut();
    // mmuZoomOut turns on zoom mode for the next drag.
    EXPECT_TRUE(view.zoomMode());
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.zoomMode());

    // Dragged from lower right to upper left: the same as the other way round.
    doc->mmuZoomOut();
    const int rebuilds = view.rebuildCount();
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, b);
    // Sent directly so that the move carries the held left button, which shows the rubber band.
    QMouseEvent move(QEvent::MouseMove, QPointF(a), view.mapToGlobal(QPointF(a)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    EXPECT_TRUE(view.rubberBandVisible());
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, a);
    EXPECT_FALSE(view.zoomMode());
    // The zoomed bounds are the readouts parsed back, so they carry the readout's rounding.
    // Wavelengths keep one decimal, and the absorbance top (from the upper point a) keeps three.
    const double wl1 = *ParseReal(FormatPattern(m.twipsToX(a.x() * kTwipsPerScreenPixel), QStringLiteral("0.0")));
    const double wl2 = *ParseReal(FormatPattern(m.twipsToX(b.x() * kTwipsPerScreenPixel), QStringLiteral("0.0")));
    EXPECT_EQ(doc->curve().displayed.xStart, wl1);
    EXPECT_EQ(doc->curve().displayed.xEnd, wl2);
    EXPECT_EQ(doc->curve().displayed.absTop, *ParseReal(FormatPattern(m.twipsToValue(a.y() * kTwipsPerScreenPixel), QStringLiteral("0.000"))));
    EXPECT_EQ(doc->curve().configured.xStart, 560.0); // configured scale untouched
    (void)view.image();
    // The zoom invalidated the cached picture, so the next image() rebuilds exactly once.
    EXPECT_EQ(view.rebuildCount(), rebuilds + 1);

    // A rectangle under five pixels changes nothing.
    doc->mmuZoomOut();
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, a);
    // Three pixels wide but thirty tall still counts as under five, so one short side is enough to
    // ignore the drag.
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, a + QPoint(3, 30));
    EXPECT_EQ(doc->curve().displayed.xStart, wl1);

    // mmuZoomWindow returns to the file's range, 560 to 600 nm, with an absorbance top of 1.5.
    doc->mmuZoomWindow();
    EXPECT_EQ(doc->curve().displayed.xStart, 560.0);
    EXPECT_EQ(doc->curve().displayed.xEnd, 600.0);
    EXPECT_EQ(doc->curve().displayed.absTop, 1.5);
}

TEST_F(FrmWLSTest, RepaintsBlitTheCachedImage)
{
    auto doc = makeDocument();
    doc->mmuOpenFile(writeScan("dip.wls", MakeTestScan(41)));
    CurveView &view = doc->curveView();
    (void)view.image();
    // Repaints reuse the cached picture; only a scale change rebuilds it.
    const int rebuilds = view.rebuildCount();
    view.repaint();
    view.repaint();
    EXPECT_EQ(view.rebuildCount(), rebuilds);
    doc->mmuZoomIn();
    (void)view.image();
    EXPECT_EQ(view.rebuildCount(), rebuilds + 1);
}

TEST_F(FrmWLSTest, DegenerateRangesDrawTheFrameOnly)
{
    auto doc = makeDocument();
    doc->mmuOpenFile(writeScan("dip.wls", MakeTestScan(41)));
    // Equal, reversed, NaN and overflowing spans, each applied to both the wavelength and
    // absorbance axes; every one must still yield a picture.
    const double values[][2] = {{500, 500}, {600, 560}, {std::nan(""), 600}, {0, 1e300}};
    for (const auto &v : values) {
        SCOPED_TRACE(testing::Message() << v[0] << " to " << v[1]);
        doc->curve().displayed.xStart = v[0];
        doc->curve().displayed.xEnd = v[1];
        doc->curve().displayed.absBottom = v[0];
        doc->curve().displayed.absTop = v[1];
        doc->RedrawCurveView();
        EXPECT_FALSE(doc->curveView().image().isNull());
    }
}

// A file's point at the largest wavelength among finite ones: the list shows it; the curve shows
// the range the file stores, as a zoom does, with the points in it. Outside that range the point
// and its two segments are left out and the rest is drawn; a range that runs on to hold it draws
// every segment, the far one to the frame's edge, all on the picture.
TEST_F(FrmWLSTest, APointAtTheLargestWavelengthLeavesTheRestOfTheCurveDrawn)
{
    // 41 points make 40 segments. Case 1 moves the middle record to 1e308 while the stored range
    // ends at 600, so its two segments drop: 38. Case 2 moves the last record and stores an end of
    // 1e308, which keeps all 40 segments, the last one reaching the frame's right edge.
    struct Case { int far; double endWL; int segments; };
    const Case cases[] = {{20, 600, 38}, {40, 1e308, 40}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.far);
        WlsScan scan = MakeTestScan(41);
        scan.records[size_t(c.far)].WaveLength = 1e308;
        scan.param.EndWL = c.endWL;
        auto doc = makeDocument();
        ASSERT_TRUE(doc->mmuOpenFile(writeScan("far.wls", scan)));
        // The list row is the record index + 1 for the header, and the value uses exponent
        // notation.
        EXPECT_EQ(doc->dataTable().grid(0).text(c.far + 1, 1), "1E+308");
        const PlotMapping m = doc->curveView().mapping();
        const QList<QLineF> segments = CurveSegments(doc->curveView());
        EXPECT_EQ(segments.size(), c.segments);
        const QRectF picture(0, 0, m.width, m.height);
        // Every endpoint must stay inside the picture, so no far coordinate escapes the drawing
        // area.
        for (const QLineF &segment : segments)
            EXPECT_TRUE(picture.contains(segment.p1()) && picture.contains(segment.p2())) << segment.x1() << ", " << segment.x2();
        if (c.endWL > 600) {
            EXPECT_EQ(segments.back().x2(), m.frameRight());
        }
    }
}

TEST_F(FrmWLSTest, SettingsApplyResetsZoomAndEmptiesDisabledLists)
{
    auto doc = makeDocument();
    doc->mmuOpenFile(writeScan("dip.wls", MakeTestScan(41)));
    doc->FindPeak();
    ASSERT_FALSE(doc->PeakIndex().empty());
    doc->mmuZoomIn();
    doc->marks.PeakEnable = false;
    doc->SmoothEnable = false;
    // Rejecting still runs the apply step: the zoom is dropped and, with PeakEnable off, the peak
    // list empties.
    WhenModal<FrmWLSConfig>([](FrmWLSConfig &dialog) { dialog.reject(); });
    doc->ShowConfigWindow();
    EXPECT_EQ(doc->curve().displayed.absTop, doc->curve().configured.absTop);
    EXPECT_EQ(doc->curve().displayed.xStart, doc->curve().configured.xStart);
    EXPECT_TRUE(doc->PeakIndex().empty());
    // With smoothing off, transmittance is the raw ratio (sample - dark) * 100 / (reference -
    // dark).
    const WlsFileRecord r = MakeTestScan(41).records[20];
    EXPECT_DOUBLE_EQ(doc->TransData()[20], (r.SampleEnergy - r.DarkEnergy) * 100.0 / (r.ReferenceEnergy - r.DarkEnergy));
}

TEST_F(FrmWLSTest, DataPaneTabs)
{
    // A pane built on its own starts with no tabs.
    FrmDataTabel pane;
    EXPECT_EQ(pane.tabCount(), 0);
    pane.SetTabNo(4);
    for (int t = 1; t <= 4; ++t)
        pane.setTabCaption(t, QString::number(t));
    pane.selectTab(1);
    EXPECT_EQ(pane.currentTab(), 1);
    // Shrinking drops tabs 3 and 4 and keeps the captions of the rest; setting the same count
    // again changes nothing.
    pane.SetTabNo(2);
    ASSERT_EQ(pane.tabCount(), 2);
    EXPECT_EQ(pane.tabCaption(2), "2");
    pane.SetTabNo(2);
    EXPECT_EQ(pane.tabCount(), 2);
    // Growing from 1 to 3 keeps tab 1's caption; tabs that were removed come back blank.
    pane.SetTabNo(1);
    pane.SetTabNo(3);
    EXPECT_EQ(pane.tabCaption(1), "1");
    EXPECT_EQ(pane.tabCaption(3), "");
    pane.selectTab(3);
    EXPECT_EQ(pane.currentTab(), 3);
}

TEST_F(FrmWLSTest, MaxMinAverageDialogOrdersTheRange)
{
    auto doc = makeDocument();
    doc->mmuOpenFile(writeScan("dip.wls", MakeTestScan(41))); // absorbance mode, a peak at 580 nm
    FrmMaxMinAverage dialog(*doc);
    // The limits start at the scan's range, and the maximum is the 580 nm absorbance peak.
    EXPECT_EQ(dialog.startText(), "560.0");
    EXPECT_EQ(dialog.endText(), "600.0");
    EXPECT_TRUE(dialog.maxText().startsWith("580.0 nm  "));
    // Limits given in reverse order are swapped before the calculation and written back sorted.
    dialog.setLimitTexts("590", "570");
    dialog.CmdCaculate_Click();
    EXPECT_EQ(dialog.startText(), "570.0");
    EXPECT_EQ(dialog.endText(), "590.0");
    EXPECT_EQ(doc->MaxStartWavelength, 570.0);
    EXPECT_EQ(doc->MaxEndWavelength, 590.0);
    EXPECT_EQ(doc->WLS_MaxWavelengthData, 580.0);
    EXPECT_EQ(doc->WLS_MinWavelengthData, 590.0); // ties: the earlier (longer) wavelength
    EXPECT_EQ(dialog.maxText(), "580.0 nm  " + FormatPattern(doc->WLS_MaxAbsData, QStringLiteral("0.000")) + " Abs  "
                                    + FormatPattern(doc->WLS_MaxTransData, QStringLiteral("0.0")) + "%T");
    EXPECT_TRUE(dialog.averageText().endsWith("%T"));
    // Equal limits are refused: the previous limits stay in the boxes and the document.
    dialog.setLimitTexts("575", "575");
    dialog.CmdCaculate_Click();
    EXPECT_EQ(dialog.startText(), "570.0");
    EXPECT_EQ(doc->MaxStartWavelength, 570.0);
}

// The maximum is the largest value of the quantity shown: absorbance in absorbance mode, else
// transmittance.
TEST_F(FrmWLSTest, MaxMinFollowTheDisplayedQuantity)
{
    struct Case {
        int mode;
        double maxWavelength, minWavelength;
    };
    // Mode 1 is absorbance, so the maximum is the 580 nm peak. Modes 2 and 3 use transmittance,
    // where 580 nm is the lowest value and 590 nm the highest.
    const Case cases[] = {{1, 580.0, 590.0}, {2, 590.0, 580.0}, {3, 590.0, 580.0}};
    auto doc = makeDocument();
    doc->mmuOpenFile(writeScan("dip.wls", MakeTestScan(41)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        doc->curve().displayMode = c.mode;
        doc->CaculateMaxMinAverage(570.0, 590.0);
        EXPECT_EQ(doc->WLS_MaxWavelengthData, c.maxWavelength);
        EXPECT_EQ(doc->WLS_MinWavelengthData, c.minWavelength);
        // The maximum must not be below the minimum in the quantity that chose them.
        EXPECT_GE(c.mode == 1 ? doc->WLS_MaxAbsData : doc->WLS_MaxTransData,
                  c.mode == 1 ? doc->WLS_MinAbsData : doc->WLS_MinTransData);
    }
}

} // namespace
} // namespace halvex
