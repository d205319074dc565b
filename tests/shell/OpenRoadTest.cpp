/*
 * Tests the main window's file-open paths (OpenFileByName, the File > Open command, the link
 * server and new-document commands) against document kinds registered through windowFactories.
 * Each test starts from MainWindowFixture's fresh FrmMain over a temporary config.ini. The
 * ScriptedCommonDialog records every dialog in shown, takes replies from answers and chosen files
 * from paths. Results are judged by the messages recorded, the number of MDI subwindows and the
 * remembered "Open File Path" setting. registerKind and addDocumentKind act on the current main,
 * so they must follow any makeMain call.
 */
#include "MainWindowFixture.h"
#include "WaitLimits.h"

#include "resources/StringTable.h"
#include "shell/WidgetCommonDialog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLocalSocket>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <new>

using namespace halvex;

namespace {

class OpenRoad : public MainWindowFixture {
protected:
    // Reads the remembered path afresh from the config file the fixture gave FrmMain; tests expect
    // "" while nothing has been remembered.
    QString setting() const { return Settings(dir.filePath("config.ini")).ReadSetting("File", "Open File Path"); }
    // Counts every subwindow whatever its title, unlike windowsOf.
    int windows() const { return int(main->mdiArea()->subWindowList().size()); }
};

// A window that runs out of memory while it takes its file.
class OutOfMemoryDocument final : public RecordingDocument {
public:
    using RecordingDocument::RecordingDocument;
    // Throws from inside the open, so the test below can check that the main window still shows
    // one error and leaves no window.
    bool mmuOpenFile(const OpenedFile &) override { throw std::bad_alloc(); }
};

// A window that asks its own question before the program ends.
class QuestioningDocument final : public RecordingDocument {
public:
    // Keeps a reference to the fixture's dialogs, which FrmMain owns, so the document must not
    // outlive main.
    QuestioningDocument(int kind, QStringList *log, CommonDialog &dialogs)
        : RecordingDocument(kind, log)
        , m_dialogs(dialogs)
    {
    }
    // Only Yes lets the program end; No or any other answer keeps it open.
    bool askToQuit() override
    {
        return m_dialogs.question(this, {}, QStringLiteral("Quit?"), CommonDialog::Buttons::YesNo,
                                  CommonDialog::Icon::Question)
            == CommonDialog::Answer::Yes;
    }

private:
    CommonDialog &m_dialogs;
};

// A window that finds its file damaged.
class RefusingDocument final : public RecordingDocument {
public:
    using RecordingDocument::RecordingDocument;
    // Reports failure without throwing, so the main window must discard the window it made for the
    // file.
    bool mmuOpenFile(const OpenedFile &) override { return false; }
};

} // namespace

// Every refusal shows exactly one message; no window opens and no path is remembered.
TEST_F(OpenRoad, RefusalsShowTheirMessageAndOpenNothing)
{
    // Only wavelength scans get a window kind here, so compare and quantitation files have nowhere
    // to go.
    registerKind(KindWavelengthScan, 106, 106);
    const QString compare = writeDataFile("c.wls", KindCompare);
    // Header author "vaxon" differs only in case from the default "Vaxon", and is still refused.
    const QString badAuthor = writeDataFile("b.wls", KindWavelengthScan, "vaxon");
    // Five bytes, far short of the 184-byte header writeDataFile builds (4+16+16+32+16+16+4+80).
    const QString shortFile = dir.filePath("short.wls");
    {
        QFile f(shortFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Vaxon");
    }
    const struct {
        QString path;
        const char *message;
    } rows[] = {
        {dir.filePath("missing.wls"), " Open File Error!"},
        {compare, "unknown file format."},
        {badAuthor, " Open File Error!"},
        {shortFile, " Open File Error!"},
        {writeDataFile("q.qua", KindQuantitation), "unknown file format."}, // no quantitation window here
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        // Cleared per row so messages() holds only this row's output.
        dialogs->shown.clear();
        main->OpenFileByName(row.path);
        EXPECT_EQ(dialogs->messages(), QStringList{QString::fromUtf8(row.message)});
    }
    EXPECT_EQ(windows(), 0);
    EXPECT_EQ(setting(), "");
}

// The title is the bare file name; a second open of the same path adds no window and names the
// path in angle brackets.
TEST_F(OpenRoad, AGoodFileOpensOnceIntoTheWindowOfItsType)
{
    registerKind(KindWavelengthScan, 106, 106);
    const QString path = writeDataFile("scan.wls", KindWavelengthScan);
    main->OpenFileByName(path);
    ASSERT_EQ(windows(), 1);
    EXPECT_EQ(main->mdiArea()->currentSubWindow()->widget()->windowTitle(), "scan.wls");
    EXPECT_EQ(log, QStringList{"mmuOpenFile " + path});
    EXPECT_EQ(setting(), path);
    EXPECT_TRUE(dialogs->shown.isEmpty());

    main->OpenFileByName(path);
    EXPECT_EQ(windows(), 1);
    EXPECT_EQ(dialogs->messages(), QStringList{"<" + path + ">File is already opened!"});
}

// A visible dialog owned by the main window blocks opening and is named in the message; one never
// shown does not count.
TEST_F(OpenRoad, AnOpenDialogBlocksButAHiddenOneDoesNot)
{
    registerKind(KindWavelengthScan, 106, 106);
    const QString path = writeDataFile("scan.wls", KindWavelengthScan);
    QDialog hidden(main.get());
    hidden.setWindowTitle("Hidden Settings");
    QDialog guide(main.get());
    guide.setWindowTitle("New File");
    guide.show();
    main->OpenFileByName(path);
    EXPECT_EQ(windows(), 0);
    EXPECT_EQ(dialogs->messages(),
              QStringList{"<" + path + "> Open File Error!\r\nPlease Close the dialog [New File]!"});
    // Once the blocking dialog is hidden the same path opens.
    guide.hide();
    main->OpenFileByName(path);
    EXPECT_EQ(windows(), 1);
}

// The box that says an action runs waits for nothing, and stays until its OK: a file chosen with
// File > Open or sent by another program meanwhile opens beside it, as it would without it.
TEST_F(OpenRoad, AFileOpensBesideTheBoxThatSaysAnActionRuns)
{
    // makeMain copies this field at construction, so main is rebuilt after setting it, replacing
    // the one SetUp made.
    linkServerName = dir.filePath("link");
    main = makeMain();
    main->show();
    registerKind(KindWavelengthScan, 106, 106);
    WidgetCommonDialog boxes;
    // notice returns without waiting, so the test goes on with the box still standing.
    boxes.notice(main.get(), QStringLiteral("Photometry 1"), ResString(3401));
    QMessageBox *box = nullptr;
    // The last visible message box found is kept.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
            box = b;
    ASSERT_NE(box, nullptr);

    const QString chosen = writeDataFile("chosen.wls", KindWavelengthScan);
    // The scripted open dialog returns this file.
    dialogs->paths = {chosen};
    main->OpenFileCommand();
    EXPECT_EQ(windowsOf(QStringLiteral("chosen.wls")), 1);

    const QString sent = writeDataFile("sent.wls", KindWavelengthScan);
    // The link protocol as exercised: a UTF-8 path ended by a newline, answered by a line "OK".
    QLocalSocket client;
    client.connectToServer(linkServerName);
    ASSERT_TRUE(client.waitForConnected(WaitMs()));
    client.write(sent.toUtf8() + '\n');
    QByteArray reply;
    // qWaitFor spins the event loop, letting the server read the request and reply.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        reply += client.readAll();
        return reply.endsWith('\n');
    }, WaitMs()));
    EXPECT_EQ(reply, "OK\n");
    // The window may appear only after the reply, so it is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowsOf(QStringLiteral("sent.wls")) == 1; }, WaitMs()));
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('|').toStdString();
    EXPECT_TRUE(box->isVisible());
    // Closed so the box does not outlast the test.
    box->close();
}

// The hook stands in for the baseline dialog; it loads the file only when mayReplace agrees.
TEST_F(OpenRoad, SystemBaselineFilesGoToTheBaselineDialog)
{
    QStringList loaded;
    main->windowFactories().baselineFile = [&](DocumentHost &, const OpenedFile &file,
                                               const std::function<bool()> &mayReplace) {
        if (mayReplace())
            loaded << file.path();
        return true;
    };
    const QString path = writeDataFile("base.bsl", KindSystemBaseline);
    main->OpenFileByName(path);
    EXPECT_EQ(loaded, QStringList{path});
    EXPECT_TRUE(dialogs->shown.isEmpty());

    // With a valid baseline already present, mayReplace asks first; No leaves loaded at one entry
    // yet the path is still written.
    main->instrumentState().SysBaselineValid = true;
    dialogs->answers.push_back(CommonDialog::Answer::No);
    main->OpenFileByName(path);
    EXPECT_EQ(loaded.size(), 1);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].text, "System baseline is exist.Are you sure to overwrite current data?");
    EXPECT_EQ(setting(), path); // remembered all the same

    // Yes lets the second load through, so loaded reaches 2.
    dialogs->answers.push_back(CommonDialog::Answer::Yes);
    main->OpenFileByName(path);
    EXPECT_EQ(loaded.size(), 2);
}

// Each new-document command opens a window that shows its configuration, titled by kind with its
// own counter.
TEST_F(OpenRoad, NewDocumentsAreNumberedPerKind)
{
    registerKind(KindQuantitation, 104, 104);
    registerKind(KindTimeScan, 105, 105);
    main->CommandBars_Execute(104);
    main->CommandBars_Execute(104);
    main->CommandBars_Execute(105);
    EXPECT_EQ(log, QStringList({"ShowConfigWindow", "ShowConfigWindow", "ShowConfigWindow"}));
    QStringList titles;
    for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
        titles << sub->widget()->windowTitle();
    EXPECT_EQ(titles, QStringList({"Quantitation 1", "Quantitation 2", "Kinetics 1"}));
    // Closing "Quantitation 2" does not free its number: the next quantitation is "Quantitation
    // 3".
    main->mdiArea()->subWindowList().at(1)->close();
    main->CommandBars_Execute(104);
    EXPECT_EQ(main->mdiArea()->currentSubWindow()->widget()->windowTitle(), "Quantitation 3");
}

// File > Open starts in the folder of the file opened last; before any file has been opened
// (or where the remembered path names no folder), in the home folder.
TEST_F(OpenRoad, OpenCommandStartsInTheRememberedFolderElseAtHome)
{
    registerKind(KindWavelengthScan, 106, 106);
    // A remembered path with no folder part: the dialog starts at home and the setting reads empty
    // afterwards.
    Settings(dir.filePath("config.ini")).WriteSetting("File", "Open File Path", "no-folder.wls");
    main->CommandBars_Execute(109);
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].kind, "open");
    EXPECT_EQ(dialogs->shown[0].path, QDir::homePath());
    EXPECT_EQ(setting(), "");

    const QString path = writeDataFile("scan.wls", KindWavelengthScan);
    // The second dialog still starts at home, since nothing had opened yet; the third, with no
    // path queued, is cancelled and starts in the folder of scan.wls, with a trailing slash.
    dialogs->paths.push_back(path);
    main->CommandBars_Execute(109);
    EXPECT_EQ(dialogs->shown[1].path, QDir::homePath());
    EXPECT_EQ(windows(), 1);
    main->CommandBars_Execute(109); // cancelled: nothing
    EXPECT_EQ(dialogs->shown[2].path, dir.path() + "/");
    EXPECT_TRUE(dialogs->shown[2].text.startsWith("All format files"));
    EXPECT_EQ(windows(), 1);
}

// A window that throws while opening is removed, leaving only the generic error.
TEST_F(OpenRoad, AFileTooLargeForMemoryIsRefusedAndItsWindowGoes)
{
    main->windowFactories().addDocumentKind({KindWavelengthScan, 106, 106, [this](DocumentHost &) -> QWidget * {
                                                 return new OutOfMemoryDocument(KindWavelengthScan, &log);
                                             }});
    main->OpenFileByName(writeDataFile("scan.wls", KindWavelengthScan));
    EXPECT_EQ(dialogs->messages(), QStringList{" Open File Error!"});
    EXPECT_EQ(windows(), 0);
}

// A close asked while a refusal message stands (the message holds the window's own close and
// keys back) is carried out once the message has closed, with the usual questions.
TEST_F(OpenRoad, AQuitGivenDuringARefusalIsCarriedOutAfterIt)
{
    main->windowFactories().addDocumentKind({KindWavelengthScan, 106, 106, [this](DocumentHost &) -> QWidget * {
                                                 return new QuestioningDocument(KindWavelengthScan, &log, *dialogs);
                                             }});
    main->OpenFileByName(writeDataFile("scan.wls", KindWavelengthScan));
    main->show();
    // No comes first so the window is still open for the Yes round.
    for (const CommonDialog::Answer answer : {CommonDialog::Answer::No, CommonDialog::Answer::Yes}) {
        const bool quits = answer == CommonDialog::Answer::Yes;
        SCOPED_TRACE(quits ? "Yes" : "No");
        dialogs->shown.clear();
        dialogs->answers = {answer, answer}; // the quit question while the document is active, and its own
        bool closedUnderMessage = true;
        // Runs while the refusal message stands; the close asked then is refused and returns
        // false.
        dialogs->onInformation = [&] { closedUnderMessage = main->close(); };
        main->OpenFileByName(dir.filePath("missing.wls"));
        // Reset so no later message triggers a close.
        dialogs->onInformation = nullptr;
        EXPECT_FALSE(closedUnderMessage);
        ASSERT_EQ(dialogs->shown.size(), 1);
        // The deferred close runs from the event loop after the message, so its question is waited
        // for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs->shown.size() >= 2; }, WaitMs()));
        EXPECT_EQ(dialogs->shown[0].text, " Open File Error!");
        EXPECT_EQ(dialogs->shown[1].kind, "question");
        EXPECT_EQ(main->isVisible(), !quits); // the answers have been carried out
    }
}

// The last opened path is written only for a file that opened.
TEST_F(OpenRoad, OnlyAPathThatOpenedIsRemembered)
{
    // Three kinds of failure (window refusal, missing file, unknown format) all leave the good
    // path as the remembered one.
    registerKind(KindWavelengthScan, 106, 106);
    const QString good = writeDataFile("good.wls", KindWavelengthScan);
    main->OpenFileByName(good);
    ASSERT_EQ(setting(), good);
    main->windowFactories().addDocumentKind({KindTimeScan, 105, 105, [this](DocumentHost &) -> QWidget * {
                                                 return new RefusingDocument(KindTimeScan, &log);
                                             }});
    for (const QString &refused : {writeDataFile("refused.tis", KindTimeScan), dir.filePath("missing.wls"),
                                   writeDataFile("unknown.wls", KindCompare)}) {
        SCOPED_TRACE(refused.toStdString());
        main->OpenFileByName(refused);
        EXPECT_EQ(setting(), good);
    }
    // The refused file's window is gone, leaving only good.wls.
    EXPECT_EQ(windows(), 1);
}

// In tabbed view the active document fills the workspace, also after a window went: one made
// for a refused file (the document active before it is active again), or one closed.
TEST_F(OpenRoad, TabbedDocumentsFillTheWorkspaceAfterAWindowGoes)
{
    registerKind(KindWavelengthScan, 106, 106);
    main->windowFactories().addDocumentKind({KindTimeScan, 105, 105, [this](DocumentHost &) -> QWidget * {
                                                 return new RefusingDocument(KindTimeScan, &log);
                                             }});
    main->show();
    // Waits for exposure so the workspace geometry compared below is real.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get(), WaitMs()));
    QMdiArea &area = *main->mdiArea();
    ASSERT_EQ(area.viewMode(), QMdiArea::TabbedView);
    // Filling means maximized with geometry equal to the viewport's rect.
    const auto activeFillsWorkspace = [&] {
        QMdiSubWindow *active = area.activeSubWindow();
        return active && active->isMaximized() && active->geometry() == area.viewport()->rect();
    };
    for (const char *name : {"one.wls", "two.wls", "three.wls"})
        main->OpenFileByName(writeDataFile(name, KindWavelengthScan));
    ASSERT_TRUE(activeFillsWorkspace());
    QMdiSubWindow *three = area.activeSubWindow();

    // The refused file's window is discarded and the previously active window becomes active
    // again.
    main->OpenFileByName(writeDataFile("refused.tis", KindTimeScan));
    ASSERT_EQ(windows(), 3);
    EXPECT_TRUE(QTest::qWaitFor(activeFillsWorkspace, WaitMs())) << "after a refused file";
    EXPECT_EQ(area.activeSubWindow(), three);
    // The close may finish only from the event loop, so the count is waited for.
    main->mmuFileCloseOne(area.activeSubWindow());
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows() == 2; }, WaitMs()));
    EXPECT_TRUE(QTest::qWaitFor(activeFillsWorkspace, WaitMs())) << "after a close";
}
