/*
 * Checks how the main window turns command numbers into work: a number, whether it comes from
 * CommandBars_Execute, a menu action, a key or a pop-up choice, reaches the active document
 * window, a factory or a view setting, and nothing else. Each test opens recording documents that
 * append the name of every operation they are asked to carry out to `log`, then compares that log
 * and the dialogs shown with what the command should have done. View toggles are checked against
 * the settings read back from the fixture's config.ini.
 */
#include "MainWindowFixture.h"
#include "WaitLimits.h"
#include "ModalDriver.h"

#include "shell/CommandBars.h"
#include "shell/FrmNew.h"
#include "shell/MainStatusBar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace halvex;

namespace {

class CommandDispatch : public MainWindowFixture {
protected:
    // Shows a recording document of the given kind and then clears the log, so only operations
    // asked after it are compared.
    RecordingDocument *openDocument(int kind)
    {
        auto *doc = new RecordingDocument(kind, &log);
        main->showDocument(doc);
        log.clear();
        return doc;
    }
    // Builds a Settings on the fixture's config.ini for each read and returns the key from the
    // "Main Window" section.
    QString setting(const char *key) const { return Settings(dir.filePath("config.ini")).ReadSetting("Main Window", key); }
};

} // namespace

TEST_F(CommandDispatch, DocumentCommandsReachTheActiveDocumentOnly)
{
    // Each row pairs a command number with the one operation name the active document must log for
    // it.
    const struct {
        int command;
        const char *operation;
    } rows[] = {
        {110, "mmuSaveFile"},       {111, "mmuSaveAsFile"},   {116, "PrintReport"},
        {118, "mmuFileOutputBMP"},  {119, "mmuFileOutputXLS"}, {120, "mmuFileOutputTXT"},
        {305, "mmuStopTest"},       {313, "mmuDeleteReport"}, {316, "ShowConfigWindow"},
        {317, "CopyPicture"},       {330, "mmuZoomOut"},      {331, "mmuZoomIn"},
        {332, "mmuZoomWindow"},     {402, "FindPeak"},        {403, "mmuSetPeakHeight"},
        {412, "ShowMaxMinAverageWindow"}, {405, "mmuSpectrumSmooth"}, {410, "mmuSpectrumDev"},
    };
    // Without a document nothing happens and nothing is shown.
    for (const auto &row : rows)
        main->CommandBars_Execute(row.command);
    // With no document open, every command in the table must return silently, without even a
    // message box.
    EXPECT_TRUE(dialogs->shown.isEmpty());

    openDocument(KindWavelengthScan);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.command);
        // Clearing before each command keeps one row's entry from leaking into the next
        // comparison.
        log.clear();
        main->CommandBars_Execute(row.command);
        EXPECT_EQ(log, QStringList{row.operation});
    }
    // Menu titles, readout fields and unknown numbers do nothing.
    log.clear();
    for (int command : {0, 101, 103, 112, 201, 411, 701, 703, 705, 9999, 35000})
        main->CommandBars_Execute(command);
    // Both checks matter: an ignored number must neither reach the document nor fall back to a
    // message.
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

// Menu, toolbar and pop-up share one action per command: it is greyed where the active window
// does not carry the command out, and without a window for every document command.
TEST_F(CommandDispatch, CommandsTheActiveWindowDoesNotCarryOutAreGreyed)
{
    const auto enabled = [this](int command) { return main->commandBars().action(command)->isEnabled(); };
    struct Row {
        int command;
        bool none, scan, timeScan; // no window; a scan that does not measure; a time scan
    };
    // For example 304 (Start Test) is greyed with no window and on the scan, whose notCarriedOut
    // lists it, but enabled on the time scan; 102, 109 and 302 stay enabled in all three columns.
    const Row rows[] = {
        {102, true, true, true},   {109, true, true, true},    {302, true, true, true},
        {110, false, true, true},  {116, false, true, true},   {304, false, false, true},
        {305, false, false, true}, {315, true, false, true},   {316, false, true, true},
        {405, false, true, false}, {410, false, true, false},  {412, false, true, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.command);
        EXPECT_EQ(enabled(r.command), r.none);
    }
    auto *scan = new RecordingDocument(KindWavelengthScan, &log);
    // This scan declines Start Test, Stop Test, Delete Report and Set Blank, so their actions must
    // grey even though a document is active.
    scan->notCarriedOut = {304, 305, 313, 315};
    main->showDocument(scan);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.command);
        EXPECT_EQ(enabled(r.command), r.scan);
    }
    // The time scan declines nothing; 405 and 410 still grey for it, as smoothing and derivative
    // are kept for spectra kinds.
    openDocument(KindTimeScan);
    for (const Row &r : rows) {
        SCOPED_TRACE(r.command);
        EXPECT_EQ(enabled(r.command), r.timeScan);
    }
    // The help book is offered only when there is one.
    EXPECT_EQ(enabled(602), QFileInfo::exists(QCoreApplication::applicationDirPath() + "/help.chm"));
}

// Set Blank while released says why, once.
TEST_F(CommandDispatch, SetBlankWhileReleasedSaysWhy)
{
    ASSERT_FALSE(main->ConnectFlag);
    // With ConnectFlag false, Set Blank must produce exactly one message and reach no document.
    main->CommandBars_Execute(315);
    EXPECT_EQ(dialogs->messages(), QStringList{"No instrument connected."});
}

TEST_F(CommandDispatch, SmoothingAndDerivativeOnlyForSpectraKinds)
{
    // Each non-spectrum kind is opened in turn; the newest is active, and smoothing and derivative
    // must log nothing for it.
    for (int kind : {int(KindTimeScan), int(KindPhotometry), int(KindQuantitation), int(KindCompare)}) {
        SCOPED_TRACE(kind);
        openDocument(kind);
        main->CommandBars_Execute(405);
        main->CommandBars_Execute(410);
        EXPECT_TRUE(log.isEmpty());
    }
    // A processed spectrum is the case that passes: the same command now reaches the document.
    openDocument(KindProcessedSpectrum);
    main->CommandBars_Execute(405);
    EXPECT_EQ(log, QStringList{"mmuSpectrumSmooth"});
}

TEST_F(CommandDispatch, StartTestNeedsAConnection)
{
    main->CommandBars_Execute(304);
    EXPECT_EQ(dialogs->messages(), QStringList{"No instrument connected."});
    // With a time scan open but still released, the refusal repeats (two messages in all) and the
    // document is not called.
    openDocument(KindTimeScan);
    main->CommandBars_Execute(304);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(dialogs->messages().size(), 2);
    // Setting the flag directly is enough for dispatch to let Start Test through to the document.
    main->ConnectFlag = true;
    main->CommandBars_Execute(304);
    EXPECT_EQ(log, QStringList{"mmuStartTest"});
}

TEST_F(CommandDispatch, ServiceAndProcessingWindowsComeFromTheirFactories)
{
    QStringList shown;
    // Registers a recorder for each service command so the test sees which ones the main window
    // asks its factories for.
    for (int command : {308, 309, 310, 311, 314, 334, 335})
        main->windowFactories().setServiceDialog(command, [&shown, command](DocumentHost &) { shown << QString::number(command); });
    for (int command : {308, 309, 310, 311, 314, 334, 335})
        main->CommandBars_Execute(command);
    // 309 is left out while released, so six entries remain, in the order asked.
    EXPECT_EQ(shown, QStringList({"308", "310", "311", "314", "334", "335"})); // 309 only while connected
    main->ConnectFlag = true;
    main->CommandBars_Execute(309);
    EXPECT_EQ(shown.last(), "309");

    QList<int> created;
    // Only 404 and 409 get command-window factories, each returning a recording document; 408 gets
    // none.
    for (int command : {404, 409})
        main->windowFactories().setCommandWindow(command, [&created, command, this](DocumentHost &) -> QWidget * {
            created << command;
            return new RecordingDocument(command == 404 ? KindCompare : KindArithmetic, &log);
        });
    // With nothing registered, 408 must do nothing rather than create a window or fail.
    main->CommandBars_Execute(408); // no window registered for it
    main->CommandBars_Execute(409);
    EXPECT_EQ(created, QList<int>{409});
    EXPECT_EQ(log, QStringList{"ShowConfigWindow"}); // the new window's settings dialog at once
    // The created window becomes the active one, so the active kind is Arithmetic.
    EXPECT_EQ(main->ActiveForm()->CheckFileType(), KindArithmetic);
}

TEST_F(CommandDispatch, ViewTogglesKeepBarCheckMarkAndKeyEqual)
{
    CommandBars &bars = main->commandBars();
    // A fresh configuration starts with all these view toggles checked.
    for (int command : {202, 203, 204, 205, 206, 207, 209})
        EXPECT_TRUE(bars.action(command)->isChecked()) << command;

    // Hiding the bar, unchecking the action and writing "False" happen together on one command;
    // the second 205 writes "True" back.
    main->CommandBars_Execute(205);
    EXPECT_TRUE(bars.bar(CommandBars::DataViewBar)->isHidden());
    EXPECT_FALSE(bars.action(205)->isChecked());
    EXPECT_EQ(setting("data display toolsbar"), "False");
    main->CommandBars_Execute(205);
    EXPECT_EQ(setting("data display toolsbar"), "True");

    main->CommandBars_Execute(209);
    EXPECT_TRUE(main->mainStatus()->isHidden());
    EXPECT_EQ(setting("status toolsbar"), "False");

    // Turning the tab workspace off puts the MDI area back in sub-window view and saves the
    // choice.
    main->CommandBars_Execute(207);
    EXPECT_EQ(main->mdiArea()->viewMode(), QMdiArea::SubWindowView);
    EXPECT_EQ(setting("TabWorkspace"), "False");

    // The pictures follow the size (the program's own drawing of "connect" at 1x and 2x).
    const auto drawnSizes = [&] { return bars.action(302)->icon().availableSizes(); };
    // Each icon carries its base size and the double of it, so 208 moving the base from 16 to 32
    // gives 32 and 64, and toggling back restores 16 and 32.
    EXPECT_EQ(drawnSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
    main->CommandBars_Execute(208);
    EXPECT_TRUE(bars.bigIcons());
    EXPECT_EQ(setting("Big Icon"), "True");
    EXPECT_EQ(drawnSizes(), (QList<QSize>{{32, 32}, {64, 64}}));
    main->CommandBars_Execute(208);
    EXPECT_FALSE(bars.bigIcons());
    EXPECT_EQ(setting("Big Icon"), "False");
    EXPECT_EQ(drawnSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
}

TEST_F(CommandDispatch, MenusCarryEveryCommandWithItsCaption)
{
    CommandBars &bars = main->commandBars();
    const struct {
        int command;
        const char *caption;
    } rows[] = {
        {102, "New File guide(&N)"}, {121, "Photometry "}, {108, "DNA_Protein "}, {117, "Exit(&X)"},
        {309, "Set Wavelength(&G)...\t"}, {334, "Setup Slip"}, {335, "Setup Automatic Sampler"},
        {412, "MaxMinAverage"}, {603, "About(&A)..."},
    };
    // Captions are compared exactly, trailing spaces and tab included, and each action's data()
    // must hold its own command number.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.command);
        ASSERT_TRUE(bars.action(row.command));
        EXPECT_EQ(bars.action(row.command)->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(bars.action(row.command)->data().toInt(), row.command);
    }
    const QList<QAction *> menus = main->menuBar()->actions();
    // Six top-level menus are expected; the fourth is Spectrum Process.
    ASSERT_EQ(menus.size(), 6);
    EXPECT_EQ(menus[3]->text(), "Spectrum Process(&S)");
    EXPECT_EQ(bars.bar(CommandBars::MainBar)->windowTitle(), "Main Toolsbar");
    EXPECT_EQ(bars.bar(CommandBars::DataViewBar)->windowTitle(), "Data View Bar");
    // 703 is offered as an edit box on a bar rather than as a plain action.
    EXPECT_TRUE(bars.editBox(703));
    // 306 has a picture while 334 has none, so entries without an icon are allowed.
    EXPECT_FALSE(bars.action(306)->icon().isNull());
    EXPECT_TRUE(bars.action(334)->icon().isNull());
}

// New, Open, Save, Close, Print, Exit and Copy carry the platform's standard keys (Exit Ctrl+Q
// where the platform has no quit key, Close Ctrl+W and Ctrl+F4 also where the platform binds
// only one of them); the other entries carry none.
TEST_F(CommandDispatch, StandardCommandsCarryThePlatformKeys)
{
    CommandBars &bars = main->commandBars();
    const struct {
        int command;
        QKeySequence::StandardKey key;
    } rows[] = {
        {102, QKeySequence::New},   {109, QKeySequence::Open},  {110, QKeySequence::Save},
        {113, QKeySequence::Close}, {116, QKeySequence::Print}, {117, QKeySequence::Quit},
        {317, QKeySequence::Copy},  {111, QKeySequence::UnknownKey}, {402, QKeySequence::UnknownKey},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.command);
        ASSERT_TRUE(bars.action(row.command));
        // The expected keys are the platform's own bindings for the standard key, which may be
        // several.
        QList<QKeySequence> platform = QKeySequence::keyBindings(row.key);
        // Ctrl+W and Ctrl+F4 are each added only if missing, so no key is expected twice.
        if (row.command == 113)
            for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)})
                if (!platform.contains(key))
                    platform.append(key);
        // Where the platform defines no quit key, Exit must fall back to Ctrl+Q alone.
        if (row.command == 117 && platform.isEmpty())
            EXPECT_EQ(bars.action(row.command)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        else
            EXPECT_EQ(bars.action(row.command)->shortcuts(), platform);
        // Rows with UnknownKey (Save As, Find Peak) must carry no shortcut at all.
        EXPECT_EQ(bars.action(row.command)->shortcut().isEmpty(), row.key == QKeySequence::UnknownKey);
    }
}

// Each standard key reaches its one command with documents open (an ambiguous key does nothing
// and Qt warns, which fails the test): Close closes the active document alone.
TEST_F(CommandDispatch, StandardKeysHaveOneOwnerWithDocumentsOpen)
{
    // Shortcuts fire only in the active window, so the main window is shown and waited on before
    // any key is pressed.
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), WaitMs()));
    openDocument(KindWavelengthScan);
    // Two documents are open, the time scan active, so a key bound twice would surface as an
    // ambiguous shortcut.
    openDocument(KindTimeScan);
    const struct {
        QKeySequence::StandardKey key;
        const char *operation;
    } rows[] = {{QKeySequence::Save, "mmuSaveFile"}, {QKeySequence::Print, "PrintReport"}, {QKeySequence::Copy, "CopyPicture"}};
    // Presses every binding of a standard key, to the focus widget if any, else the active
    // sub-window, and returns how many were pressed.
    auto press = [this](QKeySequence::StandardKey key) {
        const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
        EXPECT_FALSE(keys.isEmpty());
        for (const QKeySequence &sequence : keys) {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : main->mdiArea()->activeSubWindow();
            QTest::keySequence(target, sequence);
        }
        return int(keys.size());
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.operation);
        log.clear();
        const int presses = press(row.key);
        // One log entry per binding pressed: with two bindings for Save, mmuSaveFile must be
        // logged twice.
        EXPECT_EQ(log, QStringList(presses, QString::fromLatin1(row.operation)));
    }
    // Open asks for a file once per key; New shows its guide once per key.
    dialogs->shown.clear();
    const int openKeys = press(QKeySequence::Open);
    // The file question must be shown once for each Open binding.
    EXPECT_EQ(int(dialogs->shown.size()), openKeys);
    for (const QKeySequence &sequence : QKeySequence::keyBindings(QKeySequence::New)) {
        bool guideShown = false;
        // The guide is rejected as soon as it runs modally, so the key press returns and the loop
        // moves on.
        WhenModal<FrmNew>([&guideShown](FrmNew &guide) {
            guideShown = true;
            guide.reject();
        });
        QTest::keySequence(main->mdiArea()->activeSubWindow(), sequence);
        EXPECT_TRUE(guideShown) << sequence.toString().toStdString();
    }
    main->activateWindow(); // back from the guide
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), WaitMs()));
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(main->ActiveForm()->CheckFileType(), KindTimeScan);
    // Every key of Close (Ctrl+W and Ctrl+F4 among them) closes one window, the active one.
    const QList<QKeySequence> closeKeys = main->commandBars().action(113)->shortcuts();
    ASSERT_TRUE(closeKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_F4)));
    for (const QKeySequence &sequence : closeKeys) {
        // When more Close bindings remain than windows, a photometry document is opened again so
        // each binding has a window to close.
        if (main->mdiArea()->subWindowList().isEmpty())
            openDocument(KindPhotometry);
        const int before = int(main->mdiArea()->subWindowList().size());
        const int kind = main->ActiveForm()->CheckFileType();
        QTest::keySequence(main->mdiArea()->activeSubWindow(), sequence);
        // Closed sub-windows are deleted later; flushing deferred deletions before counting makes
        // the removal visible.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(int(main->mdiArea()->subWindowList().size()), before - 1) << sequence.toString().toStdString();
        // The windows left must all be of other kinds, showing the active one went and not a
        // sibling.
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            EXPECT_NE(dynamic_cast<DocumentWindow *>(sub->widget())->CheckFileType(), kind);
    }
}

TEST_F(CommandDispatch, PopupChoicesAreDispatchedLikeMenuCommands)
{
    openDocument(KindWavelengthScan);
    // The pop-up runs its own loop; a zero-delay timer fires inside it to read the entries and
    // pick one.
    QTimer::singleShot(0, [] {
        QMenu *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(popup);
        QStringList captions;
        for (QAction *a : popup->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // The true flag on 331 yields a separator before Zoom In.
        EXPECT_EQ(captions, QStringList({"Search Peak(&P)", "-", "Zoom In"}));
        popup->actions().last()->trigger();
        popup->close();
    });
    main->ShowPopupMenu({{402}, {331, true}}, QPoint(10, 10));
    // Picking the pop-up entry is dispatched like the menu command and reaches the active
    // document.
    EXPECT_EQ(log, QStringList{"mmuZoomIn"});
}

TEST_F(CommandDispatch, CloseAllKeepsAWindowThatRefuses)
{
    // A document window that ignores every close event, so it always refuses.
    class Refusing final : public QWidget, public DocumentWindow {
    public:
        int CheckFileType() const override { return KindTimeScan; }
        void closeEvent(QCloseEvent *e) override { e->ignore(); }
    };
    main->showDocument(new Refusing);
    openDocument(KindWavelengthScan);
    main->showDocument(new RecordingDocument(KindPhotometry, &log));
    // Close All must close the two windows that accept and keep the refusing one, which is then
    // active.
    main->CommandBars_Execute(114);
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(main->ActiveForm()->CheckFileType(), KindTimeScan);
}
