#pragma once

#include "SimulatorProcess.h"
#include "WaitLimits.h"

#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include <sys/types.h>

// Skips the test where the machine lacks the display tools (the scripts install them).
#define SKIP_WITHOUT_DISPLAY_TOOLS()                                                                      \
    do {                                                                                                  \
        const QStringList missing = halvex::test::DesktopSession::missingTools();                         \
        if (!missing.isEmpty())                                                                           \
            GTEST_SKIP() << "not installed: " << missing.join(QLatin1String(", ")).toStdString();         \
    } while (false)

namespace halvex::test {

// Keys as xdotool names them, for a case table.
inline QStringList Keys(std::initializer_list<const char *> names)
{
    QStringList keys;
    for (const char *name : names)
        keys << QLatin1String(name);
    return keys;
}

// The program as a user meets it: on an X display of its own (Xvfb), under a window manager
// (openbox) when asked, against the instrument simulator at the instrument's pace, with a
// private settings folder. Input goes through the display server from xdotool; what happened
// is read where a user would see it: windows and their titles, the screen, files written, and
// the commands the simulator received. Everything started stops when the session ends, what the
// program started included.
// A step that fails says which step it was, what the program showed and how the simulator's
// log ends (describeWindows), in the message of the assertion around it.
//
//   DesktopSession s;
//   DesktopSession::Setup setup;
//   setup.arguments = {s.copyExample("photometry.bas")};
//   ASSERT_TRUE(s.start(setup));
//   ASSERT_TRUE(s.connect());
//   s.keys({"alt+f"});
class DesktopSession {
public:
    struct Setup {
        bool windowManager = true;
        QStringList simulatorOptions; // e.g. {"--fault", "ge:delay=300"}
        QStringList settings;         // lines of the config.ini the program starts with
        QStringList arguments;        // the program's command line
        QSize screen{1280, 1024};     // the display's size in pixels
        QString locale = QStringLiteral("C.UTF-8"); // the program's LC_ALL
    };

    // The tools these tests need that the machine lacks, empty when it has them all.
    [[nodiscard]] static QStringList missingTools();

    DesktopSession();
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;
    ~DesktopSession();

    // Starts the display, the window manager, the simulator and the program, and waits until the
    // program's main window has the keyboard focus and the file named last on its command line
    // has opened.
    [[nodiscard]] testing::AssertionResult start(const Setup &setup);

    // A path in the session's private folder.
    [[nodiscard]] QString path(const QString &name) const;
    // Copies a file of examples/ into the private folder; its new path.
    [[nodiscard]] QString copyExample(const QString &name) const;

    // Waits until `condition` holds, looking every 50 ms, at most `limitMs` (and never past the
    // end of the test's time for waiting: WaitLimits.h).
    [[nodiscard]] static bool waitFor(const std::function<bool()> &condition, int limitMs = kWaitMs);

    // Waits until the program has opened `file`.
    [[nodiscard]] testing::AssertionResult waitUntilOpened(const QString &file);

    // Sends `file` to the running program as another program does, over its local socket;
    // whether the program took the request.
    [[nodiscard]] testing::AssertionResult sendFile(const QString &file) const;

    // Every command the simulator has received so far.
    [[nodiscard]] QStringList commands() const { return m_simulator.commands(); }
    // Live readings ("ge" commands) the simulator has received so far.
    [[nodiscard]] int readings() const;
    // Waits until `count` readings more than `since` have arrived, each within the limit of one
    // wait (WaitLimits.h) of the one before.
    [[nodiscard]] testing::AssertionResult waitForReadings(int since, int count = 3);
    // Waits until the program has connected and its live readings run.
    [[nodiscard]] testing::AssertionResult waitUntilConnected();
    // Operate > Connect from the keyboard, then waits as waitUntilConnected.
    [[nodiscard]] testing::AssertionResult connect();
    // Returns as soon as the next reading has been asked for, so that it is still under way.
    [[nodiscard]] testing::AssertionResult waitForNextReading();

    // Runs xdotool with `args` on the session's display; its output (empty when it fails).
    QString xdotool(const QStringList &args) const;
    // Keys as xdotool names them ("alt+s", "Return", "ctrl+s"), one after the other.
    void keys(const QStringList &keys) const;
    // Keys (as keys() names them) typed while the program is held still, as a machine too busy
    // to run it would hold it: the program reads them all at once when it goes on.
    void typeWhileHeld(const QStringList &keys) const;
    // Types `text` as a keyboard would, remapping a key for a character the layout lacks.
    void type(const QString &text, int delayMs = 12) const;
    // A quick drag with the left button: press at `from`, two moves, release at `to`, within
    // about 90 ms. The pointer is brought to `from` by moveTo first.
    void moveTo(QPoint at) const;
    void dragTo(QPoint from, QPoint to) const;
    // A click of the left button at `at`.
    void click(QPoint at) const;
    // Asks the window manager to close `window`, as a pager or a taskbar does (the window
    // manager then sends the window its close request, as from the close button of its frame);
    // whether the window manager has carried it out.
    [[nodiscard]] testing::AssertionResult closeThroughWindowManager(const QString &window) const;
    // Waits until the program has ended.
    [[nodiscard]] testing::AssertionResult waitUntilEnded(int limitMs = kWaitMs);

    // Visible windows whose title matches the regular expression `title`.
    [[nodiscard]] QStringList windows(const QString &title) const;
    // Waits for one visible window titled so; its id, empty when none came.
    [[nodiscard]] QString waitForWindow(const QString &title, int limitMs = kWaitMs) const;
    // Waits until `window` has the keyboard focus.
    [[nodiscard]] testing::AssertionResult waitForFocus(const QString &window, int limitMs = kWaitMs) const;
    // The window's place on the screen (its inside, without the frame).
    [[nodiscard]] QRect geometry(const QString &window) const;
    // The places of the windows that stand on the screen as a user sees them: the window
    // manager's frames around the program's windows, title bars and borders included.
    [[nodiscard]] QList<QRect> framePlaces() const;
    [[nodiscard]] QString title(const QString &window) const;
    // Every visible window of the program: main window, dialogs, pop-up lists and menus.
    [[nodiscard]] QStringList programWindows() const;
    // The one window of the program that stands besides its main window (a dialog or a box);
    // empty while there is none, or more than one. The X server lists windows in no set order: a
    // window manager may stack a box that another program's request opened below the main window.
    [[nodiscard]] QString windowBesideMain() const;
    // Whether `window` is a pop-up (a list, a menu, a tip): one that the window manager leaves
    // alone (override-redirect), unlike a dialog or a message box.
    [[nodiscard]] bool isPopup(const QString &window) const;
    // For a failure's message: the titles of the program's windows and of the focused one,
    // whether the program has ended (its exit code or signal, and how its output ends), whether
    // the display has, and the last commands the simulator received.
    [[nodiscard]] std::string describeWindows() const;
    // The main window's id.
    [[nodiscard]] QString mainWindow() const { return m_mainWindow; }
    // What the screen shows now (a null image when it cannot be taken).
    [[nodiscard]] QImage screenshot() const;

    // The files the program has handed to the desktop's viewer so far, one per request (the
    // session records them; nothing is opened).
    [[nodiscard]] QStringList openedWithDesktop() const;

    // The program's settings file as it is now.
    [[nodiscard]] QString settingsText() const;

    // Runs `input` (xdotool commands: focus changes, keys, clicks) while the program is held
    // still, as typeWhileHeld does: the program reads all that it caused at once when it goes on.
    void whileHeld(const std::function<void()> &input) const;
    // Waits until the clock in the main window's status bar has shown two new times: the program
    // has run on for a second at least, and has done by then what it does on its own a moment
    // after reading its input.
    [[nodiscard]] bool waitUntilRanOn() const;
    // The files in the session's private folder.
    [[nodiscard]] QStringList files() const;

private:
    testing::AssertionResult startDisplay(QSize screen);
    testing::AssertionResult startWindowManager();
    testing::AssertionResult startProgram(const Setup &setup);
    // The failure of a step: `what` did not happen, and what the session shows.
    [[nodiscard]] testing::AssertionResult missed(const QString &what) const;
    [[nodiscard]] QProcessEnvironment environment() const;

    QTemporaryDir m_dir;
    QProcess m_display;
    QProcess m_windowManager;
    QProcess m_program;
    pid_t m_programGroup = 0; // the program's process group, which holds what it starts
    SimulatorProcess m_simulator;
    QString m_displayName; // ":N"
    QString m_mainWindow;
};

} // namespace halvex::test
