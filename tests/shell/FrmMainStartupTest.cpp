#include "FifoWatch.h"
#include "WaitLimits.h"
#include "ScriptedCommonDialog.h"
#include "SimulatorProcess.h"
#include "TestLocale.h"
#include "app/Twips.h"
#include "instrument/SciPort.h"
#include "instrument/SerialIo.h"
#include "shell/FrmMain.h"
#include "shell/LinkExecuteServer.h"
#include "shell/MainStatusBar.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace halvex;

namespace {

class FrmMainStartup : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedCommonDialog *dialogs = nullptr;

    // In the test's own folder: the server's socket and its lock file go nowhere else.
    QString linkName() const { return dir.filePath(QStringLiteral("link")); }
    QString configPath() const { return dir.filePath("config.ini"); }

    int autoConnectDelayMs = FrmMainSetup().autoConnectDelayMs;
    bool startAfterFirstPicture = false;
    QStringList devices; // the serial ports the window may search

    std::unique_ptr<FrmMain> makeMain(const QString &commandLine = {}, bool link = false)
    {
        auto scripted = std::make_unique<ScriptedCommonDialog>();
        dialogs = scripted.get();
        FrmMainSetup setup;
        setup.configPath = configPath();
        setup.commonDialog = std::move(scripted);
        setup.commandLine = commandLine;
        setup.uiFont = UiFont{QStringLiteral("Verdana"), 9, 1};
        setup.port = std::make_unique<SciPort>(nullptr, devices, dir.filePath("sci.lock"));
        setup.autoConnectDelayMs = autoConnectDelayMs;
        setup.startAfterFirstPicture = startAfterFirstPicture;
        if (link)
            setup.linkServerName = linkName();
        return std::make_unique<FrmMain>(std::move(setup));
    }
    void writeConfig(const QByteArray &text)
    {
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString setting(const char *section, const char *key) const
    {
        return Settings(configPath()).ReadSetting(section, key);
    }
};

} // namespace

TEST_F(FrmMainStartup, FirstStartWritesEveryDefault)
{
    auto main = makeMain();
    EXPECT_EQ(main->windowTitle(), "Halvex Basic");
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(main->ConnectFlag);
    EXPECT_EQ(main->WaveLengthStrFormat, "0.0");
    EXPECT_EQ(main->AbsStrFormat, "0.000");
    EXPECT_EQ(main->TransStrFormat, "0.0");
    EXPECT_EQ(main->RParaFormat, "0.000000");
    EXPECT_EQ(main->MenuStyle, 2);
    EXPECT_EQ(main->instrumentState().InstrumentMinWL, 190.0);
    EXPECT_EQ(main->instrumentState().InstrumentMaxWL, 1100.0);
    EXPECT_EQ(main->instrumentState().SamplerZeroPosition, 1);
    EXPECT_EQ(main->mainStatus()->panelText(1), "No instrument connected.");
    EXPECT_EQ(main->mainStatus()->panelText(3), "Slip width unknown.");

    const struct {
        const char *section, *key, *value;
    } expected[] = {
        {"Main Window", "Windows States", "2"},      {"Option", "Precise", "0"},
        {"Option", "Auto Search", "0"},             {"Main Window", "Main toolsbar", "True"},
        {"Main Window", "Operate toolsbar", "True"}, {"Main Window", "spectrum toolsbar", "True"},
        {"Main Window", "data display toolsbar", "True"}, {"Main Window", "Expand Button", "True"},
        {"Main Window", "TabWorkspace", "True"},    {"Main Window", "Big Icon", "False"},
        {"Main Window", "status toolsbar", "True"}, {"Main Window", "Menu Style", "2"},
        {"Automatic Sampler", "Zero Position", "1"}, {"Automatic Sampler", "1# Position", "True"},
        {"Automatic Sampler", "8# Position", "True"},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(setting(e.section, e.key), QString::fromLatin1(e.value));
    }
    // The size is neither read nor written while the window is maximised.
    EXPECT_EQ(setting("Main Window", "Windows Height"), "");
}

TEST_F(FrmMainStartup, NormalStateTakesStoredSizeOrWritesTheDesignSize)
{
    writeConfig("[Main Window]\nWindows States=0\nWindows Height=6000\nWindows Width=9000\n"
                "status toolsbar=False\n[Option]\nPrecise=1\n");
    auto main = makeMain();
    EXPECT_FALSE(main->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(main->size(), QSize(600, 400));
    EXPECT_TRUE(main->mainStatus()->isHidden());
    EXPECT_EQ(main->AbsStrFormat, "0.0000");
    EXPECT_EQ(main->TransStrFormat, "0.00");
    EXPECT_EQ(main->RParaFormat, "0.000000");

    writeConfig("[Main Window]\nWindows States=0\n");
    auto second = makeMain();
    EXPECT_EQ(second->size(), QSize(TwipsToPixels(FrmMain::kDesignClientWidthTwips),
                                    TwipsToPixels(FrmMain::kDesignClientHeightTwips)));
    EXPECT_EQ(setting("Main Window", "Windows Width"), "11880");
    EXPECT_EQ(setting("Main Window", "Windows Height"), "8490");
}

TEST_F(FrmMainStartup, AStoredSizeLargerThanTheScreenIsReduced)
{
    writeConfig("[Main Window]\nWindows States=0\nWindows Height=900000\nWindows Width=900000\n");
    auto main = makeMain();
    EXPECT_LE(main->width(), 60000);
    EXPECT_LT(main->width(), 900000 / 15);
}

// On a small screen (the test's, 800 px wide) status texts longer than the bar has room for are
// cut where they show: the window's least width never exceeds the screen's, and the panels
// keep their texts.
TEST_F(FrmMainStartup, TheMainWindowStaysInsideASmallScreenWhateverTheStatusTexts)
{
    writeConfig("[Main Window]\nWindows States=0\n");
    auto main = makeMain();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get(), WaitMs()));
    const int room = main->screen()->availableGeometry().width();
    const QString longText = QStringLiteral("No instrument connected. ").repeated(3);
    for (int panel = 1; panel <= 5; ++panel)
        main->mainStatus()->setPanelText(panel, longText);
    QCoreApplication::processEvents();
    EXPECT_LE(main->minimumSizeHint().width(), room);
    EXPECT_LE(main->width(), room);
    EXPECT_EQ(main->mainStatus()->panelText(1), longText);
}

TEST_F(FrmMainStartup, TimersFireOnceAndCommandLineCancelsAutoConnect)
{
    autoConnectDelayMs = 600000; // due at once only after the command-line tick
    auto main = makeMain();
    QSignalSpy handled(main.get(), &FrmMain::startupFileHandled);
    ASSERT_TRUE(handled.wait(WaitMs()));
    EXPECT_FALSE(main->fileOpenTimerActive());
    EXPECT_TRUE(main->connectTimerActive()); // no command line: the connection follows
    for (QTimer *t : main->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly))
        if (t->interval() == autoConnectDelayMs)
            t->start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->connectTimerActive(); }, WaitMs()));
    EXPECT_EQ(handled.count(), 1);

    const QString missing = dir.filePath("no such.wls");
    auto withFile = makeMain(QLatin1Char('"') + missing + QLatin1Char('"'));
    QSignalSpy handled2(withFile.get(), &FrmMain::startupFileHandled);
    ASSERT_TRUE(handled2.wait(WaitMs()));
    EXPECT_FALSE(withFile->connectTimerActive());
    EXPECT_EQ(dialogs->messages(), QStringList{" Open File Error!"});
}

// Started after the first picture, the window neither ticks nor serves requests before it has
// painted (or, minimised, been shown); then the start-up goes on as from creation.
TEST_F(FrmMainStartup, AStartAfterTheFirstPictureWaitsForTheWindow)
{
    startAfterFirstPicture = true;
    const auto answers = [this] {
        QLocalSocket probe;
        probe.connectToServer(linkName());
        return probe.waitForConnected(3000);
    };
    for (const char *state : {"0", "1"}) {
        SCOPED_TRACE(state);
        writeConfig(QByteArray("[Main Window]\nWindows States=") + state + "\n");
        auto main = makeMain({}, true);
        QSignalSpy begun(main.get(), &FrmMain::startupBegun);
        QSignalSpy handled(main.get(), &FrmMain::startupFileHandled);
        QCoreApplication::processEvents();
        EXPECT_FALSE(main->fileOpenTimerActive() || main->connectTimerActive());
        EXPECT_FALSE(answers());
        main->show();
        ASSERT_TRUE(begun.wait(WaitMs()));
        ASSERT_TRUE(handled.count() == 1 || handled.wait(WaitMs()));
        EXPECT_TRUE(main->connectTimerActive());
        EXPECT_TRUE(answers());
        EXPECT_EQ(begun.count(), 1);
    }
}

TEST_F(FrmMainStartup, AMainWindowClosedBeforeItsStartUpTimersLeavesTheirWorkUndone)
{
    for (const QString &commandLine : {QString(), QStringLiteral("/no such folder/a.wls")}) {
        SCOPED_TRACE(commandLine.toStdString());
        auto main = makeMain(commandLine);
        ASSERT_TRUE(main->fileOpenTimerActive());
        ASSERT_EQ(main->connectTimerActive(), commandLine.isEmpty()); // a file: no connection by itself
        QCloseEvent event;
        QCoreApplication::sendEvent(main.get(), &event);
        ASSERT_TRUE(event.isAccepted());
        EXPECT_FALSE(main->fileOpenTimerActive());
        EXPECT_FALSE(main->connectTimerActive());
    }
}

// A file named on the command line keeps the program from connecting by itself, also while the
// box that says the settings file cannot be read stands (its own loop runs the start-up timers):
// the instrument hears nothing.
TEST_F(FrmMainStartup, ACommandLineFileNeverConnectsWhateverTheSettingsFile)
{
    test::SimulatorProcess sim;
    ASSERT_TRUE(sim.start());
    devices = {sim.devicePath()};
    autoConnectDelayMs = 50;
    ASSERT_TRUE(QDir().mkdir(configPath())); // a settings file that cannot be read
    FrmMain *shown = nullptr;
    auto main = makeMain(QLatin1Char('"') + dir.filePath("no such.wls") + QLatin1Char('"'));
    shown = main.get();
    // The box stands, as a modal box does, as long as an automatic connection is still to come.
    bool stood = false;
    dialogs->onInformation = [&] {
        if (!std::exchange(stood, true)) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !shown->connectTimerActive(); }, WaitMs()));
        }
    };
    QSignalSpy handled(main.get(), &FrmMain::startupFileHandled);
    ASSERT_TRUE(handled.wait(WaitMs()));
    EXPECT_FALSE(main->ConnectFlag);
    EXPECT_FALSE(main->connectTimerActive());
    EXPECT_EQ(dialogs->messages().size(), 2); // the settings file, the file to open
    EXPECT_EQ(sim.commands(), QStringList());
}

TEST_F(FrmMainStartup, ASettingsFileTooLargeGivesDefaultsOneMessageAndStaysAsItIs)
{
    const QByteArray text = "[Main Window]\nMenu Style=5\n" + QByteArray(IniFile::kMaxFileBytes, ';') + '\n';
    writeConfig(text);
    auto main = makeMain();
    QSignalSpy handled(main.get(), &FrmMain::startupFileHandled);
    ASSERT_TRUE(handled.wait(WaitMs()));
    EXPECT_EQ(main->MenuStyle, 2);
    QCloseEvent event;
    QCoreApplication::sendEvent(main.get(), &event);
    EXPECT_TRUE(event.isAccepted());
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().front().endsWith(configPath()));
    QFile f(configPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text);
}

// A config.ini that is a FIFO holds nothing up: start-up says what it says of a folder, runs on
// built-in settings, and the exit writes nothing to it or in its place.
TEST_F(FrmMainStartup, ASettingsFileThatIsAFifoIsRefusedAtOnceAsAFolderIs)
{
    const auto startAndQuit = [&] {
        auto main = makeMain();
        QSignalSpy handled(main.get(), &FrmMain::startupFileHandled);
        EXPECT_TRUE(handled.wait(WaitMs()));
        EXPECT_EQ(main->MenuStyle, 2);
        QCloseEvent event;
        QCoreApplication::sendEvent(main.get(), &event);
        EXPECT_TRUE(event.isAccepted());
        return dialogs->messages();
    };
    ASSERT_TRUE(QDir().mkdir(configPath()));
    const QStringList folderSays = startAndQuit();
    ASSERT_EQ(folderSays.size(), 1);
    EXPECT_TRUE(folderSays.front().endsWith(configPath()));
    EXPECT_TRUE(QFileInfo(configPath()).isDir());
    ASSERT_TRUE(QDir().rmdir(configPath()));

    QStringList fifoSays;
    const int letGo = test::RunWatchingFifo(configPath(), std::chrono::seconds(5), [&] {
        fifoSays = startAndQuit();
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(configPath()).constData(), &after), 0);
        EXPECT_TRUE(S_ISFIFO(after.st_mode));
    });
    EXPECT_EQ(letGo, 0) << "start-up waited on the FIFO";
    EXPECT_EQ(fifoSays, folderSays);
}

// Settings that cannot be written are said once, at exit, with the cause and only the settings
// lost. A file just within the limit cannot take the defaults written back at start-up nor the
// window placement at exit: it is never written past the limit. A file made read-only after
// start-up loses only what changed after (here the main toolbar's switch and the placement).
TEST_F(FrmMainStartup, SettingsThatCannotBeWrittenAreSaidOnceAtExit)
{
    const QByteArray head = "[Main Window]\nMenu Style=5\n";
    const QByteArray full = head + QByteArray(IniFile::kMaxFileBytes - head.size() - 1, ';') + '\n';
    const struct {
        const char *name;
        QByteArray text;
        bool readOnlyAfterStart;
        const char *cause;
        QStringList lost;
        QStringList kept;
    } cases[] = {
        {"at the size limit", full, false, "The file would grow past 1 MiB", {" more"}, {}},
        {"read-only after start-up", head, true, "Permission denied",
         {"[Main Window] Main toolsbar", "[Main Window] Windows States"}, {"Menu Style", "Expand Button"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeConfig(c.text);
        auto main = makeMain();
        QSignalSpy handled(main.get(), &FrmMain::startupFileHandled);
        ASSERT_TRUE(handled.wait(WaitMs()));
        EXPECT_EQ(main->MenuStyle, 5);
        EXPECT_TRUE(dialogs->messages().isEmpty());
        QByteArray written = c.text;
        if (c.readOnlyAfterStart) {
            QFile file(configPath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            written = file.readAll();
            ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner));
        }
        main->CommandBars_Execute(202);
        QCloseEvent event;
        QCoreApplication::sendEvent(main.get(), &event);
        EXPECT_TRUE(event.isAccepted());
        ASSERT_EQ(dialogs->messages().size(), 1);
        const QString message = dialogs->messages().front();
        EXPECT_TRUE(message.startsWith("Can't write the settings file " + configPath() + ": " + c.cause + "."))
            << message.toStdString();
        for (const QString &lost : c.lost)
            EXPECT_TRUE(message.contains(lost)) << lost.toStdString();
        for (const QString &kept : c.kept)
            EXPECT_FALSE(message.contains(kept)) << kept.toStdString();
        EXPECT_LE(message.count("\r\n"), 12); // ten settings named at most, then how many more
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), written);
        f.close();
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
}

TEST_F(FrmMainStartup, ClosingWithoutDocumentsAsksNothingAndWritesPlacement)
{
    writeConfig("[Main Window]\nWindows States=0\nWindows Height=6000\nWindows Width=9000\n");
    auto main = makeMain();
    main->resize(700, 500);
    QCloseEvent event;
    QCoreApplication::sendEvent(main.get(), &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(setting("Main Window", "Windows States"), "0");
    EXPECT_EQ(setting("Main Window", "Windows Width"), "10500");
    EXPECT_EQ(setting("Main Window", "Windows Height"), "7500");
}

TEST_F(FrmMainStartup, LinkExecuteOpensOnePathLineAndRefusesOversizedRequests)
{
    auto main = makeMain({}, true);
    auto send = [this](const QByteArray &request) {
        QLocalSocket socket;
        socket.connectToServer(linkName());
        if (!socket.waitForConnected(WaitMs()))
            return QByteArray("no connection");
        socket.write(request);
        socket.flush();
        QByteArray reply;
        (void)QTest::qWaitFor([&] {
            reply += socket.readAll();
            return reply.endsWith('\n') || socket.state() == QLocalSocket::UnconnectedState;
        }, WaitMs());
        return reply;
    };
    EXPECT_EQ(send(QByteArray(5000, 'x') + "\n"), "ERROR\n");
    EXPECT_TRUE(dialogs->messages().isEmpty());

    EXPECT_EQ(send(dir.filePath("missing.wls").toUtf8() + "\n"), "OK\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs->messages().isEmpty(); }, WaitMs()));
    EXPECT_EQ(dialogs->messages(), QStringList{" Open File Error!"});
}

TEST(CommandLinePath, StripsOnlyASurroundingPairOfQuotes)
{
    EXPECT_EQ(CommandLinePath("\"/d/a b.wls\""), "/d/a b.wls");
    EXPECT_EQ(CommandLinePath("/d/a.wls"), "/d/a.wls");
    EXPECT_EQ(CommandLinePath("\""), "\"");
    EXPECT_EQ(CommandLinePath("\"/d/a.wls"), "\"/d/a.wls");
}

// Panels laid out for a wide window first, and a long text replaced by a short one, still leave a
// bar no wider than a small screen's room once the bar is laid out for that room.
TEST(MainStatusBar, NarrowsForASmallScreenAfterAWideLayout)
{
    MainStatusBar bar;
    bar.LayoutStatusBar(30000);
    bar.setPanelText(1, QString(60, QLatin1Char('W')));
    bar.setPanelText(1, "connectted.");
    const auto panelsLeast = [&bar] {
        int sum = 0;
        for (const QLabel *panel : bar.findChildren<QLabel *>())
            sum += panel->minimumWidth();
        return sum;
    };
    const int narrow = 800;
    bar.LayoutStatusBar(narrow * 15);
    EXPECT_LE(panelsLeast(), narrow);
    EXPECT_LE(bar.minimumSizeHint().width(), narrow);
    bar.LayoutStatusBar(30000);
    EXPECT_GT(panelsLeast(), narrow); // a wide window gets the full panels back
}

// A panel's text stays whole when the same text is drawn in a larger font.
// The date and the clock in Latin digits, as every number the program shows, also where the
// locale writes its own digits.
TEST(MainStatusBar, ShowsTheDateAndTheClockInLatinDigits)
{
    for (const char *name : {"ar_EG", "fa_IR", "bn_BD"}) {
        SCOPED_TRACE(name);
        const ScopedLocale locale{QLocale(QString::fromLatin1(name))};
        MainStatusBar bar;
        for (const int panel : {6, 7}) {
            const QString text = bar.panelText(panel);
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("[0-9]")))) << text.toStdString();
            EXPECT_FALSE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80 && c.isDigit(); }))
                << text.toStdString();
        }
    }
}

TEST(MainStatusBar, PanelsFitTheirTextsAgainAfterAFontChange)
{
    MainStatusBar bar;
    bar.LayoutStatusBar(30000);
    bar.setPanelText(6, QString(30, QLatin1Char('W')));
    QLabel *panel = bar.findChildren<QLabel *>().at(5);
    ASSERT_EQ(panel->text(), QString(30, QLatin1Char('W')));
    const auto fits = [panel] {
        panel->setMinimumWidth(0);
        panel->setIndent(panel->indent());
        const int needed = panel->sizeHint().width();
        return panel->maximumWidth() >= needed;
    };
    const int before = panel->maximumWidth();
    QFont font = bar.font();
    font.setPointSize(font.pointSize() * 2);
    bar.setFont(font);
    bar.LayoutStatusBar(30000);
    EXPECT_GT(panel->maximumWidth(), before);
    EXPECT_TRUE(fits());
}

TEST(MainStatusBar, FirstPanelTakesTheRestAndNeverLessThan1200Twips)
{
    MainStatusBar bar;
    const struct {
        int inner, first;
    } rows[] = {{14500, 1200}, {14501, 1201}, {20000, 6700}, {0, 1200}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.inner);
        bar.LayoutStatusBar(row.inner);
        EXPECT_EQ(bar.panelWidthTwips(1), row.first);
    }
    EXPECT_EQ(bar.panelWidthTwips(4), 4000);
    // A bar narrower than its panels need (a small screen) narrows the fixed panels on screen, so
    // that it never widens the window; the panels' texts stay whole.
    const int narrow = 900;
    bar.LayoutStatusBar(int(narrow * 15));
    EXPECT_LE(bar.minimumSizeHint().width(), narrow);
    for (QLabel *panel : bar.findChildren<QLabel *>())
        EXPECT_GE(panel->minimumWidth(), panel->sizeHint().width()) << panel->text().toStdString();
    bar.LayoutStatusBar(0);
    bar.setPanelText(5, "40%");
    bar.setPanelText(1, "connectted.");
    bar.ResetStatusBarTexts();
    EXPECT_EQ(bar.panelText(1), "No instrument connected.");
    EXPECT_EQ(bar.panelText(5), "40%"); // the progress panel keeps its text
}
