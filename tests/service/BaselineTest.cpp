/*
 * GUI tests for FrmBaseLine, the system-baseline dialog, run on a ServiceDialogTest fixture. The
 * fixture provides scripted dialogs (file paths, answers, filter index, messages shown), a
 * simulated instrument and a temporary directory. Baseline files are built byte by byte. The tests
 * check that loading changes the main window's InstrumentState, or changes nothing when the file
 * is refused. They also cover saving and the text and xlsx exports, remembered paths, and the
 * sample timer being paused while the dialog is open. Finally they cover the main window's open
 * routes, including the link socket, and failed or full-disk writes.
 */
#include "ServiceTestFixture.h"
#include "WaitLimits.h"

#include "../datafiles/ByteBuilder.h"
#include "FileSizeLimit.h"
#include "datafiles/BslFile.h"
#include "documents/common/DataGrid.h"
#include "service/FrmBaseLine.h"
#include "service/ServiceDialogs.h"
#include "shell/MainStatusBar.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <limits>
#include <vector>

using namespace halvex;
using halvex::test::ByteBuilder;

namespace {

// One baseline record as BslBytes writes it: an 8-byte wavelength and two 4-byte integers, 16
// bytes in all.
struct Point {
    double wl;
    int32_t gain;
    int32_t energy;
};

// 502.04 shows as "502.0" in the grid and the text export but keeps all its digits in the saved
// file and the spreadsheet. The gain changes from 3 to 4 on the last point.
const std::vector<Point> kThreePoints = {{500.0, 3, 51234}, {501.0, 3, 52345}, {502.04, 4, 12}};
constexpr double kFixedDay = 46088; // 7 March 2026, days since 30 December 1899

// A system-baseline file as the format lays it out; `type` 6 unless a test wants another.
QByteArray BslBytes(double minWL, double maxWL, double saveDate, int32_t count, const std::vector<Point> &points,
                    int type = 6)
{
    ByteBuilder b;
    // The header stores MaxWL before MinWL, then the save date and the record count, and the
    // records start at byte 132. Three records make 132 + 3·16 = 180 bytes, the size checked after
    // a save.
    b.Header(type).F64(maxWL).F64(minWL).F64(saveDate).Le32(count).At(132);
    for (const Point &p : points)
        b.F64(p.wl).Le32(p.gain).Le32(p.energy);
    return b.Bytes();
}

// Points 190 nm to 1100 nm, the gain and energy made from the index.
std::vector<Point> FullRange()
{
    std::vector<Point> points;
    // Gives 911 points, i from 0 to 910. The last one is 1100 nm with gain 1 + 910 % 8 = 7 and
    // energy 1910, as the full-range grid and text checks expect.
    for (int i = 0; i <= 910; ++i)
        points.push_back({190.0 + i, 1 + i % 8, 1000 + i});
    return points;
}

// Runs the external unzip tool with -p, which writes the member to standard output. If unzip can't
// be started, the output is empty and the checks that follow fail.
QByteArray Unzip(const QString &archive, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    EXPECT_TRUE(unzip.waitForFinished(WaitMs(kLongWaitMs)));
    return unzip.readAllStandardOutput();
}

QStringList Lines(const QByteArray &bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), ""); // every line ends with CR LF
    return lines;
}

class Baseline : public ServiceDialogTest {
protected:
    const QString caption = QStringLiteral("Create System Baseline");

    void SetUp() override
    {
        // The fixed clock makes a save write kFixedDay as its date, so the saved bytes can be
        // predicted.
        clock = Clock([] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5)); });
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        halvex::test::WriteBytes(path, bytes);
        return path;
    }
    // The save date 40000 differs from kFixedDay, so a save shows that it replaces the date and
    // keeps the other fields.
    QString threePointFile() { return writeFile("three.bsl", BslBytes(500, 502, 40000, 3, kThreePoints)); }

    static DataGrid &grid(FrmBaseLine &dialog) { return *child<DataGrid>(dialog, "BaseLineDataGrid"); }
    static QString frameTitle(FrmBaseLine &dialog) { return child<QGroupBox>(dialog, "FrameBaseline")->title(); }
    static QStringList row(FrmBaseLine &dialog, int r)
    {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << grid(dialog).text(r, c);
        return cells;
    }
    // Exports through the Output button with the filter chosen and the name typed.
    void output(FrmBaseLine &dialog, int filter, const QString &name)
    {
        dialogs->filterIndex = filter;
        dialogs->paths = {dir.filePath(name)};
        dialog.OutputCmd_Click();
    }
};

TEST_F(Baseline, OpenShowsTheFileAndSaveWritesItBackByteForByte)
{
    withoutInstrument();
    FrmBaseLine dialog(*main);
    dialog.Form_Load();
    // Before any load, the grid shows one empty row after the header. Three points give four rows.
    EXPECT_EQ(grid(dialog).rows(), 2);
    EXPECT_EQ(row(dialog, 1), QStringList({"", "", "", ""}));
    EXPECT_EQ(frameTitle(dialog), "System Baseline");
    EXPECT_EQ(child<QLabel>(dialog, "BaseLineInforLabel")->text(), "WL. Range:190.0nm-1100.0nm");
    EXPECT_EQ(grid(dialog).header(1), "WL.(nm)");

    const QString path = threePointFile();
    dialog.mmuOpenFile(path);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    ASSERT_EQ(grid(dialog).rows(), 4);
    EXPECT_EQ(row(dialog, 1), QStringList({"1", "500.0", "3", "51234"}));
    EXPECT_EQ(row(dialog, 3), QStringList({"3", "502.0", "4", "12"}));
    EXPECT_EQ(frameTitle(dialog), "three.bsl");
    const InstrumentState &state = main->instrumentState();
    EXPECT_TRUE(state.SysBaselineValid);
    EXPECT_EQ(state.SysBaselineFileName, "three.bsl");

    // The save keeps the file's own range and count and takes today's date, whole days.
    const QString saved = dir.filePath("saved.bsl");
    // An existing file at the save path shows that Save replaces it without asking.
    halvex::test::WriteBytes(saved, "an older file");
    dialogs->paths = {saved};
    dialog.SaveCmd_Click();
    EXPECT_TRUE(dialogs->messages().isEmpty()); // replaced without a question
    const QByteArray expected = BslBytes(500, 502, kFixedDay, 3, kThreePoints);
    EXPECT_EQ(expected.size(), 180);
    EXPECT_EQ(halvex::test::ReadBytes(saved), expected);
    EXPECT_EQ(main->settings().ReadSetting("Base Line", "File Path"), saved);
}

// Buttons that would do nothing are greyed: Start and Stop always, Save and Output until a
// baseline is held.
TEST_F(Baseline, ButtonsWithNothingToDoAreGreyed)
{
    withoutInstrument();
    FrmBaseLine dialog(*main);
    dialog.Form_Load();
    const auto enabled = [&dialog](const char *name) { return child<QPushButton>(dialog, name)->isEnabled(); };
    for (const char *name : {"OutputCmd", "SaveCmd", "StartCmd", "StopCmd"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(enabled(name));
    }
    EXPECT_TRUE(enabled("LoadCmd"));
    dialog.mmuOpenFile(threePointFile());
    EXPECT_TRUE(enabled("OutputCmd"));
    EXPECT_TRUE(enabled("SaveCmd"));
    EXPECT_FALSE(enabled("StartCmd"));
    EXPECT_FALSE(enabled("StopCmd"));
}

TEST_F(Baseline, AFileThatCannotBeReadWholeChangesNothing)
{
    withoutInstrument();
    FrmBaseLine dialog(*main);
    dialog.Form_Load();
    dialog.mmuOpenFile(threePointFile());
    // A copy of the state after the good load, for checking that each refused file leaves it
    // exactly as it was.
    const InstrumentState before = main->instrumentState();
    const struct {
        const char *name;
        QByteArray bytes; // empty: no file at all
    } cases[] = {
        {"wrong type", BslBytes(500, 502, 0, 3, kThreePoints, 3)},
        {"shorter than its range", BslBytes(500, 503, 0, 4, kThreePoints)},
        {"more points than the tables hold", BslBytes(190, 1102, 0, 913, FullRange())},
        {"missing", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->shown.clear();
        // An empty byte case writes no file, so the open meets a path that does not exist.
        const QString path = c.bytes.isEmpty() ? dir.filePath("none.bsl") : writeFile("case.bsl", c.bytes);
        dialog.mmuOpenFile(path);
        EXPECT_EQ(messagesTitled(caption), QStringList{" Open File Error!"});
        const InstrumentState &after = main->instrumentState();
        EXPECT_EQ(after.SysBaselineFileName, "three.bsl");
        EXPECT_EQ(after.SysBaselinePointCount, 3);
        EXPECT_EQ(after.SysBaselineWL, before.SysBaselineWL);
        EXPECT_EQ(after.SysBaselineEnergy, before.SysBaselineEnergy);
        EXPECT_EQ(grid(dialog).rows(), 4);
        EXPECT_EQ(row(dialog, 3), QStringList({"3", "502.0", "4", "12"}));
        EXPECT_EQ(frameTitle(dialog), "three.bsl");
    }
}

// A baseline whose range is not the instrument's keeps its own points in the grid, the saved
// file and the exports.
TEST_F(Baseline, ALoadedRangeOtherThanTheInstrumentsIsKeptEverywhere)
{
    withoutInstrument();
    {
        FrmBaseLine first(*main);
        first.mmuOpenFile(threePointFile());
    }
    FrmBaseLine dialog(*main);
    dialog.Form_Load();
    EXPECT_EQ(grid(dialog).rows(), 4);
    EXPECT_EQ(frameTitle(dialog), "System Baseline");

    dialogs->paths = {dir.filePath("again.bsl")};
    dialog.SaveCmd_Click();
    const std::optional<BslFileContents> back = BslFileReadAll(dir.filePath("again.bsl"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->param.MinWL, 500.0);
    EXPECT_EQ(back->param.PointCount, 3);
    ASSERT_EQ(back->records.size(), 3u);
    EXPECT_EQ(back->records[2].WaveLength, 502.04);
    // A path inside a folder that does not exist makes the save fail with a message.
    dialogs->paths = {dir.filePath("no-such-folder/again.bsl")};
    dialog.SaveCmd_Click();
    EXPECT_EQ(messagesTitled(caption), QStringList{"Save File Error!"});
    dialogs->shown.clear();

    output(dialog, 2, "points");
    EXPECT_EQ(Lines(halvex::test::ReadBytes(dir.filePath("points.txt"))),
              QStringList({"No\tWL.(nm)\tAmp\tEnergy", "1\t500.0\t3\t51234", "2\t501.0\t3\t52345", "3\t502.0\t4\t12",
                           "\tEnd of records,Thanks."}));

    output(dialog, 1, "points");
    // The sheet spans A1:D5, which is one title row, one header row and the three points.
    const QString sheet = QString::fromUtf8(Unzip(dir.filePath("points.xlsx"), "xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains("<dimension ref=\"A1:D5\"/>"));
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(Baseline, OpenAndSaveButtonsAskFirstAndRememberTheirFile)
{
    withoutInstrument();
    FrmBaseLine dialog(*main);
    dialog.Form_Load();

    // With no baseline, Save does nothing: it shows no dialog and does not even store the default
    // path.
    dialog.SaveCmd_Click(); // no baseline: nothing at all
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(main->settings().ReadSetting("Base Line", "File Path"), "");

    dialog.LoadCmd_Click(); // cancelled, after the remembered path got its default
    const QString preset = QDir(dir.path()).filePath("Baseline.bsl");
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, "open");
    EXPECT_EQ(dialogs->shown[0].text, "System Baseline(*.bsl)|*.bsl");
    EXPECT_EQ(dialogs->shown[0].path, preset);
    EXPECT_EQ(main->settings().ReadSetting("Base Line", "File Path"), preset);

    const QString path = threePointFile();
    dialogs->paths = {path};
    dialog.LoadCmd_Click();
    EXPECT_EQ(main->instrumentState().SysBaselineFileName, "three.bsl");
    EXPECT_EQ(main->settings().ReadSetting("Base Line", "File Path"), path);

    dialogs->shown.clear();
    dialogs->paths = {writeFile("other.bsl", BslBytes(190, 190, 0, 1, {{190.0, 1, 7}}))};
    // Answering No to the overwrite question keeps the loaded baseline and the grid as they were.
    dialogs->answers = {CommonDialog::Answer::No};
    dialog.LoadCmd_Click();
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, "question");
    EXPECT_EQ(dialogs->shown[0].title, caption);
    EXPECT_EQ(dialogs->shown[0].text, "System baseline is exist.Are you sure to overwrite current data?");
    EXPECT_EQ(main->instrumentState().SysBaselineFileName, "three.bsl");
    EXPECT_EQ(grid(dialog).rows(), 4);
}

// Without an instrument there is nothing to read: the readings stay off after closing.
TEST_F(Baseline, SamplingStopsWhileOpenAndRunsAfterEveryWayOfClosing)
{
    const struct {
        const char *name;
        bool connected;
        bool closeButton; // else the window's own close
    } cases[] = {{"connected, Close button", true, true},
                 {"connected, window closed", true, false},
                 {"no instrument, window closed", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sim.stop();
        if (c.connected)
            connectTo();
        else
            withoutInstrument();
        // Sampling is started before the dialog opens. The callback runs once the dialog is modal
        // and its info label has been filled by the load. It records whether sampling was stopped,
        // then closes the dialog by the case's route.
        main->SampleTimerStart();
        FrmBaseLine dialog(*main);
        bool stoppedWhileOpen = false;
        // Ready once the load has run.
        WhenModal([&](QWidget &w) { return &w == &dialog && !child<QLabel>(dialog, "BaseLineInforLabel")->text().isEmpty(); },
                  [&](QWidget &) {
                      stoppedWhileOpen = !main->sampleTimerActive();
                      if (c.closeButton)
                          child<QPushButton>(dialog, "CloseCmd")->click();
                      else
                          dialog.close();
                  });
        dialog.showModal();
        EXPECT_TRUE(stoppedWhileOpen);
        EXPECT_EQ(main->sampleTimerActive(), c.connected);
        // Stops sampling so the next case starts from the same state.
        main->SampleTimerStop();
    }
}

TEST_F(Baseline, TheOpenRoadUsesOneSharedDialog)
{
    withoutInstrument();
    RegisterServiceDialogs(main->windowFactories());
    const QString path = threePointFile();
    QList<QWidget *> seen;
    // Each call arms a handler for the next FrmBaseLine shown. It records the widget's address and
    // closes the dialog, so two equal addresses show that both opens reused one dialog.
    auto closeWhenShown = [&] {
        WhenModal([](QWidget &w) { return qobject_cast<FrmBaseLine *>(&w) != nullptr; },
                  [&](QWidget &w) {
                      seen << &w;
                      EXPECT_EQ(grid(static_cast<FrmBaseLine &>(w)).rows(), 4);
                      EXPECT_EQ(frameTitle(static_cast<FrmBaseLine &>(w)), "three.bsl");
                      static_cast<FrmBaseLine &>(w).CloseCmd_Click();
                  });
    };
    closeWhenShown();
    main->OpenFileByName(path);
    // The second open meets a held baseline, so a Yes answer is queued for the main window's
    // question.
    dialogs->answers = {CommonDialog::Answer::Yes}; // the main window asks before a second load
    closeWhenShown();
    main->OpenFileByName(path);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(dialogs->messages(), QStringList());
}

// With a baseline loaded, a damaged file is refused before the question whether to replace it;
// a sound one is asked about first, and No keeps the loaded baseline and remembers the path.
TEST_F(Baseline, TheOpenRoadChecksTheFileBeforeItAsks)
{
    withoutInstrument();
    RegisterServiceDialogs(main->windowFactories());
    WhenModal([](QWidget &w) { return qobject_cast<FrmBaseLine *>(&w) != nullptr; },
              [](QWidget &w) { static_cast<FrmBaseLine &>(w).CloseCmd_Click(); });
    main->OpenFileByName(threePointFile());
    ASSERT_EQ(main->instrumentState().SysBaselineFileName, "three.bsl");

    // The header claims 500 to 503 nm with four records but holds three. Only the error is shown,
    // and the queued Yes is never used.
    const QString damaged = writeFile("damaged.bsl", BslBytes(500, 503, 0, 4, kThreePoints));
    dialogs->shown.clear();
    dialogs->answers = {CommonDialog::Answer::Yes};
    main->OpenFileByName(damaged);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, "information");
    EXPECT_EQ(dialogs->shown[0].text, " Open File Error!");

    const QString sound = writeFile("sound.bsl", BslBytes(500, 502, 0, 3, kThreePoints));
    dialogs->shown.clear();
    dialogs->answers = {CommonDialog::Answer::No};
    main->OpenFileByName(sound);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, "question");
    EXPECT_EQ(dialogs->shown[0].text, "System baseline is exist.Are you sure to overwrite current data?");
    EXPECT_EQ(main->instrumentState().SysBaselineFileName, "three.bsl");
    // The No keeps the baseline, but the main window still stores the chosen file as its "Open
    // File Path".
    EXPECT_EQ(main->settings().ReadSetting("File", "Open File Path"), sound);
}

// Sends one path line to the program's link socket; true once it was answered "OK".
bool SendPath(const QString &server, const QString &path)
{
    QLocalSocket socket;
    socket.connectToServer(server);
    socket.write(path.toUtf8() + '\n');
    QByteArray reply;
    (void)QTest::qWaitFor([&] {
        reply += socket.readAll();
        return reply.endsWith('\n') || socket.state() == QLocalSocket::UnconnectedState;
    }, WaitMs());
    return reply == "OK\n";
}

// Every kind of baseline file the content check refuses, through File > Open and the link
// socket: the message shows, the live readings go on, and the next file, a good one, opens.
TEST_F(Baseline, ARefusedFileLeavesTheReadingsRunningAndTheNextFileOpens)
{
    // The link server listens on a socket name inside the temporary directory, so each run has its
    // own.
    linkServerName = dir.filePath("link");
    connectTo();
    RegisterServiceDialogs(main->windowFactories());
    const QByteArray good = BslBytes(500, 502, 0, 3, kThreePoints);
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"range beyond the data", BslBytes(500, 503, 0, 4, kThreePoints)},
        {"cut short", good.left(good.size() - 1)},
        {"no records", BslBytes(500, 502, 0, 0, {})},
        {"MaxWL NaN", BslBytes(500, kNaN, 0, 3, kThreePoints)},
        {"MaxWL 1e308", BslBytes(500, 1e308, 0, 3, kThreePoints)},
        {"MinWL infinite", BslBytes(-kInfinity, 502, 0, 3, kThreePoints)},
    };
    const struct {
        const char *name;
        std::function<void(const QString &)> open;
    } roads[] = {
        {"File > Open",
         [&](const QString &path) {
             dialogs->paths = {path};
             main->OpenFileCommand();
         }},
        {"link socket", [&](const QString &path) { EXPECT_TRUE(SendPath(linkServerName, path)); }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            const QString bad = writeFile("bad.bsl", c.bytes);
            dialogs->shown.clear();
            // Queued in case a question about replacing the held baseline comes before the check.
            dialogs->answers = {CommonDialog::Answer::Yes}; // to replace the baseline held
            road.open(bad);
            // Waits because an open through the link socket is handled after the socket reply, not
            // inside road.open.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs->messages().isEmpty(); }, WaitMs()));
            EXPECT_EQ(dialogs->messages(), QStringList{" Open File Error!"});
            EXPECT_FALSE(main->actionInProgress());
            EXPECT_TRUE(main->sampleTimerActive());
            // After the log is cleared, seeing "ge 10" again shows that commands still reach the
            // instrument after the refusal.
            sim.clearLog();
            EXPECT_TRUE(QTest::qWaitFor([&] { return sim.commands().contains("ge 10"); }, WaitMs()));

            // Each case gets its own good file, named from the case with spaces replaced by
            // dashes, so the file-name check shows that this file was loaded and not an earlier
            // one.
            const QString next = writeFile(QStringLiteral("next-%1.bsl").arg(c.name).replace(' ', '-'), good);
            bool shown = false;
            WhenModal([](QWidget &w) { return qobject_cast<FrmBaseLine *>(&w) != nullptr; },
                      [&](QWidget &w) {
                          shown = true;
                          static_cast<FrmBaseLine &>(w).CloseCmd_Click();
                      });
            dialogs->answers = {CommonDialog::Answer::Yes};
            road.open(next);
            // Waits until the dialog has been shown and closed, with no modal widget left, before
            // checking the state.
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown && !QApplication::activeModalWidget(); }, WaitMs()));
            EXPECT_EQ(main->instrumentState().SysBaselineFileName, QFileInfo(next).fileName());
            EXPECT_TRUE(main->sampleTimerActive());
        }
    }
}

TEST_F(Baseline, TextExportOfTheFullRange)
{
    withoutInstrument();
    FrmBaseLine dialog(*main);
    // The grid holds the header plus the 911 points, 912 rows.
    dialog.mmuOpenFile(writeFile("full.bsl", BslBytes(190, 1100, 0, 911, FullRange())));
    EXPECT_EQ(grid(dialog).rows(), 912);
    EXPECT_EQ(row(dialog, 911), QStringList({"911", "1100.0", "7", "1910"}));
    output(dialog, 2, "full");
    const QStringList lines = Lines(halvex::test::ReadBytes(dir.filePath("full.txt")));
    // 913 lines are the header, 911 points and the closing "End of records" line.
    EXPECT_EQ(lines.size(), 913);
    EXPECT_EQ(lines[1], "1\t190.0\t1\t1000");
    EXPECT_EQ(lines[911], "911\t1100.0\t7\t1910");
    EXPECT_EQ(lines[912], "\tEnd of records,Thanks.");

    // An existing file answered No stays as it was, without a message.
    halvex::test::WriteBytes(dir.filePath("kept.txt"), "kept");
    dialogs->shown.clear();
    // A name that already ends in ".txt" gets no second extension. In the spreadsheet test,
    // "base.XLSX" does get ".xlsx" appended, because its case differs.
    output(dialog, 2, "kept.txt");
    EXPECT_EQ(halvex::test::ReadBytes(dir.filePath("kept.txt")), "kept");
    // The two entries are the save dialog and then the overwrite question. The answer leaves the
    // file as it was.
    ASSERT_EQ(dialogs->shown.size(), 2);
    EXPECT_EQ(dialogs->shown[1].text, dir.filePath("kept.txt") + "is exist, are you want to overwrite this file?");
}

TEST_F(Baseline, SpreadsheetReadBack)
{
    withoutInstrument();
    FrmBaseLine dialog(*main);
    dialog.mmuOpenFile(threePointFile());
    output(dialog, 1, "base.XLSX");
    EXPECT_EQ(dialogs->shown.last().text, "EXCEL format files(*.xlsx)|*.xlsx|Text files(*.txt)|*.txt");
    // The save dialog offers the dialog's caption as the default file name inside the chosen
    // folder.
    EXPECT_TRUE(dialogs->shown.last().path.endsWith("/" + caption));
    const QString book = dir.filePath("base.XLSX.xlsx");
    ASSERT_TRUE(QFileInfo::exists(book)) << dialogs->messages().join(";").toStdString();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // After a successful export the workbook is opened through the desktop, and status panel 5 is
    // left empty.
    EXPECT_EQ(dialogs->openedWithDesktop, QStringList{book});
    EXPECT_EQ(main->mainStatus()->panelText(5), "");

    const QString sheet = QString::fromUtf8(Unzip(book, "xl/worksheets/sheet1.xml"));
    const QString strings = QString::fromUtf8(Unzip(book, "xl/sharedStrings.xml"));
    EXPECT_TRUE(Unzip(book, "xl/workbook.xml").contains("<sheet name=\"three.bsl\""));
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A1:D1\"/>"));
    EXPECT_TRUE(strings.contains("three.bsl  Time:")) << strings.toStdString();
    for (const char *text : {"No.", "Wavelength(nm)", "Amp", "Energy"})
        EXPECT_TRUE(strings.contains(QStringLiteral("<t>%1</t>").arg(QLatin1String(text)))) << text;
    // The row number in column A is written as a shared string, while columns B to D hold numbers.
    // No sixth row exists for three points.
    EXPECT_TRUE(QRegularExpression("<c r=\"A5\"[^>]*t=\"s\"").match(sheet).hasMatch()); // the number as text
    EXPECT_TRUE(QRegularExpression("<c r=\"B5\"[^>]*><v>502.04</v>").match(sheet).hasMatch());
    EXPECT_TRUE(QRegularExpression("<c r=\"C3\"[^>]*><v>3</v>").match(sheet).hasMatch());
    EXPECT_TRUE(QRegularExpression("<c r=\"D4\"[^>]*><v>52345</v>").match(sheet).hasMatch());
    EXPECT_FALSE(sheet.contains("r=\"A6\""));
    const double widths[] = {5, 15, 8, 10};
    for (int c = 0; c < 4; ++c) {
        // Column widths are matched with a tolerance of one character, because the stored widths
        // may be adjusted from the requested ones.
        const QRegularExpression col(QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"([0-9.]+)\"").arg(c + 1));
        const QRegularExpressionMatch m = col.match(sheet);
        ASSERT_TRUE(m.hasMatch()) << c;
        EXPECT_NEAR(m.captured(1).toDouble(), widths[c], 1.0) << c;
    }
    const QString styles = QString::fromUtf8(Unzip(book, "xl/styles.xml"));
    for (const char *part : {"formatCode=\"0.0\"", "<name val=\"Verdana\"/>", "<left style=\"thin\">", "horizontal=\"center\""})
        EXPECT_TRUE(styles.contains(QLatin1String(part))) << part;
}

TEST_F(Baseline, AFailedSpreadsheetSaysSo)
{
    withoutInstrument();
    FrmBaseLine dialog(*main);
    dialog.mmuOpenFile(threePointFile());
    const QString path = dir.filePath("locked.xlsx");
    halvex::test::WriteBytes(path, "old");
    // An owner-read-only file makes the overwrite fail after the Yes answer. The old content
    // stays, nothing is opened and the status panel stays empty.
    QFile::setPermissions(path, QFile::ReadOwner);
    dialogs->answers = {CommonDialog::Answer::Yes};
    output(dialog, 1, "locked.xlsx");
    EXPECT_EQ(messagesTitled(caption), QStringList{"Save File Error!"});
    EXPECT_EQ(halvex::test::ReadBytes(path), "old");
    EXPECT_EQ(main->mainStatus()->panelText(5), "");
    EXPECT_EQ(dialogs->openedWithDesktop, QStringList{});
}

} // namespace

// The baseline file and both exports, run out of room (the process's file-size limit): the old
// file stays byte for byte, no temporary file is left and the dialog says so once.
TEST_F(Baseline, AFullDiskKeepsEveryOldFile)
{
    withoutInstrument();
    FrmBaseLine dialog(*main);
    dialog.mmuOpenFile(threePointFile());
    const struct {
        const char *file;
        std::function<void()> run;
    } roads[] = {
        {"saved.bsl", [&] { dialogs->paths = {dir.filePath("saved.bsl")}; dialog.SaveCmd_Click(); }},
        {"points.txt", [&] { output(dialog, 2, "points.txt"); }},
        {"points.xlsx", [&] { output(dialog, 1, "points.xlsx"); }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.file);
        // Every route first meets an existing file holding "old", so the check covers replacing a
        // file, not creating one.
        const QString path = writeFile(QString::fromLatin1(road.file), "old");
        // The listing includes hidden files, so a temporary file left behind by a failed write
        // would change it.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        dialogs->shown.clear();
        dialogs->answers = {CommonDialog::Answer::Yes};
        {
            // The limit applies only inside this block, so the checks after it read the file and
            // list the folder without it.
            FileSizeLimit full(40); // below each file's size
            ASSERT_TRUE(full.Ok());
            road.run();
        }
        EXPECT_EQ(messagesTitled(caption), QStringList{"Save File Error!"});
        EXPECT_EQ(halvex::test::ReadBytes(path), "old");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
    }
}
