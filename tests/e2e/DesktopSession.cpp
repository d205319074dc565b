#include "DesktopSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace halvex::test {
namespace {

// The lines of a log that a failure's message shows, and the most of its end that is read for them.
constexpr int kLogTailLines = 12;
constexpr qint64 kLogTailBytes = 2048;

// How a log of the session ends, for a failure's message: the session's folder goes with it.
QString LogTail(const QString &file)
{
    QFile log(file);
    if (!log.open(QIODevice::ReadOnly))
        return QStringLiteral("(none)");
    log.seek(qMax(qint64(0), log.size() - kLogTailBytes));
    const QStringList lines = QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QStringLiteral("(nothing)")
                           : lines.mid(qMax(qsizetype(0), lines.size() - kLogTailLines)).join(QLatin1String(" | "));
}

// Stops a process started by the session: asked first, then killed.
void Stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Whether a process of the group still runs (one that has ended and waits to be reaped writes
// nothing more).
bool GroupRuns(pid_t group)
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (entry.toInt() <= 0 || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // After the command's name in brackets: state, parent, group.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[2].toLongLong() == group && fields[0] != "Z")
            return true;
    }
    return false;
}

// Waits, at most `limitMs`, until no process of the group runs.
bool WaitUntilGroupEnded(pid_t group, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    while (GroupRuns(group)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Stops the program and what it started, which it keeps in its process group (the desktop's
// database tools): asked first, then killed; returns once none of it runs, so that nothing
// writes on in the session's folder as it goes.
void StopGroup(QProcess &program, pid_t group)
{
    // The group's number is the program's only until the program has been reaped (a program that
    // ended by itself has waited for what it started): a group that took the number later is
    // never signalled.
    if (group <= 0 || program.state() == QProcess::NotRunning)
        return;
    ::kill(-group, SIGTERM);
    if (!WaitUntilGroupEnded(group, 5000)) {
        ::kill(-group, SIGKILL);
        WaitUntilGroupEnded(group, 5000);
    }
    program.waitForFinished(5000);
}

} // namespace

QStringList DesktopSession::missingTools()
{
    QStringList missing;
    for (const char *tool : {"Xvfb", "xdotool", "openbox"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            missing << QLatin1String(tool);
    return missing;
}

DesktopSession::DesktopSession() = default;

DesktopSession::~DesktopSession()
{
    StopGroup(m_program, m_programGroup);
    m_simulator.stop();
    Stop(m_windowManager);
    Stop(m_display);
}

testing::AssertionResult DesktopSession::start(const Setup &setup)
{
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath(QStringLiteral("config"))
        || !QDir(m_dir.path()).mkpath(QStringLiteral("runtime")))
        return missed(QStringLiteral("the session's folders were not made"));
    QFile(path(QStringLiteral("runtime"))).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (testing::AssertionResult display = startDisplay(setup.screen); !display)
        return display;
    if (setup.windowManager) {
        if (testing::AssertionResult windowManager = startWindowManager(); !windowManager)
            return windowManager;
    }
    if (!m_simulator.start(setup.simulatorOptions, SimulatorProcess::Pace::Instrument))
        return missed(QStringLiteral("the simulator did not start"));
    return startProgram(setup);
}

// An X server on the first free display number, which it reports once it takes connections.
// It never resets: an X server that resets when its last client leaves drops a client that is
// still connecting then (the window manager, or the program, while a check or xdotool leaves).
testing::AssertionResult DesktopSession::startDisplay(QSize screen)
{
    m_display.setProcessChannelMode(QProcess::SeparateChannels);
    m_display.setStandardErrorFile(path(QStringLiteral("xvfb.log")));
    const QString size = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    m_display.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                             QStringLiteral("0"), size, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                             QStringLiteral("-noreset")});
    const QDeadlineTimer deadline(WaitMs());
    while (!m_display.canReadLine()) {
        if (deadline.hasExpired() || !m_display.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1))))
            return missed(
                QStringLiteral("Xvfb did not start (its output ends: %1)").arg(LogTail(path(QStringLiteral("xvfb.log")))));
    }
    m_displayName = QLatin1Char(':') + QString::fromLatin1(m_display.readLine()).trimmed();
    return testing::AssertionSuccess();
}

// openbox, ready once it has announced itself on the root window.
testing::AssertionResult DesktopSession::startWindowManager()
{
    m_windowManager.setProcessEnvironment(environment());
    m_windowManager.setStandardOutputFile(path(QStringLiteral("openbox.log")));
    m_windowManager.setStandardErrorFile(path(QStringLiteral("openbox.log")), QIODevice::Append);
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    const auto ready = [this] { return !xdotool({QStringLiteral("get_num_desktops")}).isEmpty(); };
    if (!waitFor([&] { return ready() || m_windowManager.state() == QProcess::NotRunning; }) || !ready())
        return missed(QStringLiteral("openbox did not start (%1; its output ends: %2)")
                          .arg(m_windowManager.state() == QProcess::NotRunning ? QStringLiteral("it has ended")
                                                                               : QStringLiteral("it runs"),
                               LogTail(path(QStringLiteral("openbox.log")))));
    return testing::AssertionSuccess();
}

testing::AssertionResult DesktopSession::startProgram(const Setup &setup)
{
    if (!setup.settings.isEmpty()) {
        QFile ini(path(QStringLiteral("config/config.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return missed(QStringLiteral("the settings file was not written"));
        ini.write((setup.settings.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8());
    }
    // Files the program hands to the desktop go to a recorder: no viewer or office suite starts.
    QFile opener(path(QStringLiteral("desktop-opener")));
    if (!opener.open(QIODevice::WriteOnly) || opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >>\"$0.log\"\n") < 0
        || !opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return missed(QStringLiteral("the desktop's recorder was not written"));
    opener.close();
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HALVEX_CONFIG_DIR"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("HALVEX_SERIAL_PORTS"), m_simulator.devicePath());
    env.insert(QStringLiteral("HALVEX_DESKTOP_OPENER"), opener.fileName());
    env.insert(QStringLiteral("LC_ALL"), setup.locale);
    m_program.setProcessEnvironment(env);
    // What the program says goes to its log, whose end a failure's message shows.
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.setStandardOutputFile(path(QStringLiteral("program.log")));
    // In a process group of its own, which what it starts stays in.
    m_program.setChildProcessModifier([] { ::setpgid(0, 0); });
    m_program.start(QStringLiteral(HALVEX_PROGRAM_PATH), setup.arguments);
    m_programGroup = pid_t(m_program.processId());
    // Not waited for past the program's end.
    (void)waitFor([this] {
        m_mainWindow = windows(QStringLiteral("^Halvex Basic$")).value(0);
        return !m_mainWindow.isEmpty() || m_program.state() == QProcess::NotRunning;
    });
    if (m_mainWindow.isEmpty())
        return missed(QStringLiteral("the program's main window did not show"));
    // Without a window manager the new window does not always get the focus, and bare X gives
    // none on a click: it is given as the program's own request gives it.
    if (!setup.windowManager)
        xdotool({QStringLiteral("windowfocus"), m_mainWindow});
    // The new-file guide that a start may open takes the focus from the main window.
    const auto focusedOnStart = [this] {
        const QString focused = xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("-f")});
        return focused == m_mainWindow
               || xdotool({QStringLiteral("getwindowname"), focused}) == QLatin1String("New File");
    };
    if (!waitFor(focusedOnStart))
        return missed(QStringLiteral("neither the main window nor the new-file guide got the keyboard focus"));
    // A file named on the command line opens after the window's first picture.
    if (!setup.arguments.isEmpty())
        return waitUntilOpened(setup.arguments.constLast());
    return testing::AssertionSuccess();
}

// The display, and private folders for what the program and its desktop write.
QProcessEnvironment DesktopSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_displayName);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("XAUTHORITY"));
    env.remove(QStringLiteral("QT_IM_MODULE"));
    return env;
}

QString DesktopSession::path(const QString &name) const
{
    return m_dir.filePath(name);
}

QStringList DesktopSession::openedWithDesktop() const
{
    QFile log(path(QStringLiteral("desktop-opener.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString DesktopSession::copyExample(const QString &name) const
{
    const QString to = path(name);
    QFile::copy(QStringLiteral(HALVEX_EXAMPLES_DIR "/") + name, to);
    QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return to;
}

bool DesktopSession::waitFor(const std::function<bool()> &condition, int limitMs)
{
    const QDeadlineTimer deadline(WaitMs(limitMs));
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
    return true;
}

testing::AssertionResult DesktopSession::sendFile(const QString &file) const
{
    QLocalSocket socket;
    socket.connectToServer(path(QStringLiteral("runtime/halvex-FormMain")));
    if (!socket.waitForConnected(WaitMs()))
        return missed(QStringLiteral("the program's local socket took no connection"));
    socket.write(file.toUtf8() + '\n');
    const QDeadlineTimer deadline(WaitMs());
    while (!socket.canReadLine() && !deadline.hasExpired())
        socket.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)));
    const QByteArray answer = socket.readLine().trimmed();
    if (answer != "OK")
        return missed(QStringLiteral("the program did not take %1 sent over its socket (it answered \"%2\")")
                          .arg(file, QString::fromLatin1(answer)));
    return testing::AssertionSuccess();
}

int DesktopSession::readings() const
{
    int count = 0;
    for (const QString &command : m_simulator.commands())
        count += command.startsWith(QLatin1String("ge ")) ? 1 : 0;
    return count;
}

// The readings come one at a time, each once the last has been answered: each has its own limit.
testing::AssertionResult DesktopSession::waitForReadings(int since, int count)
{
    for (int reading = 1; reading <= count; ++reading) {
        if (!waitFor([&] { return readings() >= since + reading; }))
            return missed(QStringLiteral("only %1 of %2 more live readings came").arg(reading - 1).arg(count));
    }
    return testing::AssertionSuccess();
}

// A connection is a series of exchanges at the instrument's pace, which ends with the window
// taking input again; the live readings start after it.
testing::AssertionResult DesktopSession::waitUntilConnected()
{
    if (!waitFor([this] { return m_simulator.commands().contains(QLatin1String("connect")); }))
        return missed(QStringLiteral("the program did not connect (no \"connect\" reached the simulator)"));
    if (!waitFor([this] { return readings() > 0; }, kLongWaitMs))
        return missed(QStringLiteral("the connection did not end in a live reading"));
    return waitForReadings(1, 2);
}

// The program remembers a file's path once it has opened.
testing::AssertionResult DesktopSession::waitUntilOpened(const QString &file)
{
    if (!waitFor([&] { return settingsText().contains(QLatin1String("Open File Path=") + file); }))
        return missed(QStringLiteral("the program did not open ") + file);
    return testing::AssertionSuccess();
}

testing::AssertionResult DesktopSession::connect()
{
    keys({QStringLiteral("alt+o"), QStringLiteral("Return")}); // Connect is the menu's first entry
    return waitUntilConnected();
}

testing::AssertionResult DesktopSession::waitForNextReading()
{
    // Woken by each command the simulator logs, so that the reading is still under way.
    const int before = readings();
    QFileSystemWatcher log({m_simulator.logPath()});
    QEventLoop loop;
    QObject::connect(&log, &QFileSystemWatcher::fileChanged, &loop, [&] {
        if (readings() != before)
            loop.quit();
    });
    QTimer::singleShot(WaitMs(), &loop, &QEventLoop::quit);
    if (readings() == before)
        loop.exec();
    if (readings() == before)
        return missed(QStringLiteral("no next live reading"));
    return testing::AssertionSuccess();
}

QString DesktopSession::xdotool(const QStringList &args) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForFinished(kWaitMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished(kWaitMs);
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

void DesktopSession::keys(const QStringList &keys) const
{
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20")} + keys);
}

void DesktopSession::typeWhileHeld(const QStringList &keys) const
{
    const pid_t program = pid_t(m_program.processId());
    ::kill(program, SIGSTOP);
    const auto goOn = qScopeGuard([program] { ::kill(program, SIGCONT); });
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("12")} + keys);
}

void DesktopSession::type(const QString &text, int delayMs) const
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs), text});
}

void DesktopSession::moveTo(QPoint at) const
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

void DesktopSession::dragTo(QPoint from, QPoint to) const
{
    const QPoint half = (from + to) / 2;
    const QString pause = QStringLiteral("0.03");
    xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
             QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"), pause,
             QStringLiteral("mousemove"), QString::number(half.x()), QString::number(half.y()),
             QStringLiteral("sleep"), pause,
             QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y()),
             QStringLiteral("sleep"), pause, QStringLiteral("mouseup"), QStringLiteral("1")});
}

void DesktopSession::click(QPoint at) const
{
    moveTo(at);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

testing::AssertionResult DesktopSession::closeThroughWindowManager(const QString &window) const
{
    xcb_connection_t *connection = xcb_connect(m_displayName.toLatin1().constData(), nullptr);
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return missed(QStringLiteral("no connection to the display for the window manager's close"));
    const QByteArray name("_NET_CLOSE_WINDOW");
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return missed(QStringLiteral("the display did not name _NET_CLOSE_WINDOW"));
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window.toUInt();
    request.type = atom->atom;
    request.data.data32[1] = 2; // from a pager: carried out as the user's own
    std::free(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_void_cookie_t sent = xcb_send_event_checked(
        connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&request));
    xcb_generic_error_t *error = xcb_request_check(connection, sent);
    std::free(error);
    if (error)
        return missed(QStringLiteral("the close request was not sent to the window manager"));
    // The window manager carries out its requests in order: once it has added a desktop asked
    // for after the close, it has sent the window its close request, which then reaches the
    // program before any input given afterwards.
    const int desktops = xdotool({QStringLiteral("get_num_desktops")}).toInt();
    xdotool({QStringLiteral("set_num_desktops"), QString::number(desktops + 1)});
    if (!waitFor([&] { return xdotool({QStringLiteral("get_num_desktops")}).toInt() == desktops + 1; }))
        return missed(QStringLiteral("the window manager did not carry out the close of \"%1\"").arg(title(window)));
    return testing::AssertionSuccess();
}

testing::AssertionResult DesktopSession::waitUntilEnded(int limitMs)
{
    if (!waitFor([this] { return m_program.state() == QProcess::NotRunning; }, limitMs))
        return missed(QStringLiteral("the program did not end"));
    return testing::AssertionSuccess();
}

QStringList DesktopSession::programWindows() const
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(m_program.processId())})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString DesktopSession::windowBesideMain() const
{
    QStringList windows = programWindows();
    windows.removeAll(m_mainWindow);
    return windows.size() == 1 ? windows.constFirst() : QString();
}

bool DesktopSession::isPopup(const QString &window) const
{
    xcb_connection_t *connection = xcb_connect(m_displayName.toLatin1().constData(), nullptr);
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return false;
    xcb_get_window_attributes_reply_t *attributes
        = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window.toUInt()), nullptr);
    const bool popup = attributes && attributes->override_redirect;
    std::free(attributes);
    return popup;
}

std::string DesktopSession::describeWindows() const
{
    QStringList titles;
    for (const QString &window : programWindows())
        titles << QLatin1Char('"') + title(window) + QLatin1Char('"');
    const QString focused = xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("-f")});
    QString program;
    if (m_program.program().isEmpty())
        program = QStringLiteral("; the program has not been started");
    else if (m_program.state() == QProcess::NotRunning)
        // After a crash the exit code is the signal's number.
        program = (m_program.exitStatus() == QProcess::CrashExit
                       ? QStringLiteral("; the program has crashed (signal %1, %2)")
                             .arg(m_program.exitCode())
                             .arg(QString::fromLocal8Bit(::strsignal(m_program.exitCode())))
                       : QStringLiteral("; the program has ended (exit code %1)").arg(m_program.exitCode()))
                  + QStringLiteral(", its output ends: ") + LogTail(path(QStringLiteral("program.log")));
    if (!m_displayName.isEmpty() && m_display.state() == QProcess::NotRunning)
        program += QStringLiteral("; the display has ended (its output ends: %1)").arg(LogTail(path(QStringLiteral("xvfb.log"))));
    return QStringLiteral("windows %1; focus on \"%2\"%3; the simulator's log ends: %4")
        .arg(titles.isEmpty() ? QStringLiteral("(none)") : titles.join(QLatin1Char(' ')), title(focused), program,
             m_simulator.lastCommands(kLogTailLines).join(QLatin1String(", ")))
        .toStdString();
}

testing::AssertionResult DesktopSession::missed(const QString &what) const
{
    return testing::AssertionFailure() << what.toStdString() << "; " << describeWindows();
}

QImage DesktopSession::screenshot() const
{
    const QString file = path(QStringLiteral("screen.bmp"));
    QProcess grab;
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    grab.setProcessEnvironment(env);
    grab.setProcessChannelMode(QProcess::ForwardedChannels);
    grab.start(QStringLiteral(HALVEX_SCREEN_GRAB_PATH), {file});
    if (!grab.waitForFinished(kWaitMs) || grab.exitStatus() != QProcess::NormalExit || grab.exitCode() != 0) {
        grab.kill();
        grab.waitForFinished(kWaitMs);
        return {};
    }
    return QImage(file);
}

QStringList DesktopSession::windows(const QString &title) const
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString DesktopSession::waitForWindow(const QString &title, int limitMs) const
{
    QStringList found;
    (void)waitFor([&] { return !(found = windows(title)).isEmpty(); }, limitMs);
    return found.value(0);
}

testing::AssertionResult DesktopSession::waitForFocus(const QString &window, int limitMs) const
{
    if (!waitFor([&] { return xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("-f")}) == window; }, limitMs))
        return missed(QStringLiteral("\"%1\" did not get the keyboard focus").arg(title(window)));
    return testing::AssertionSuccess();
}

QRect DesktopSession::geometry(const QString &window) const
{
    const QString shell = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    auto value = [&](const char *name) {
        const QRegularExpression line(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)), QRegularExpression::MultilineOption);
        return line.match(shell).captured(1).toInt();
    };
    return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
}

// The top-level windows other than the screen's own, less the window manager's one-pixel helpers.
QList<QRect> DesktopSession::framePlaces() const
{
    const QString screen = xdotool({QStringLiteral("search"), QStringLiteral("--maxdepth"), QStringLiteral("0"),
                                    QStringLiteral("--name"), QString()});
    QList<QRect> places;
    const QStringList topLevel = xdotool({QStringLiteral("search"), QStringLiteral("--maxdepth"), QStringLiteral("1"),
                                          QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QString()})
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &window : topLevel) {
        const QRect place = geometry(window); // exact for a top-level window
        if (window != screen && place.width() > 1 && place.height() > 1)
            places << place;
    }
    return places;
}

QString DesktopSession::title(const QString &window) const
{
    return xdotool({QStringLiteral("getwindowname"), window});
}

QString DesktopSession::settingsText() const
{
    QFile ini(path(QStringLiteral("config/config.ini")));
    return ini.open(QIODevice::ReadOnly) ? QString::fromUtf8(ini.readAll()) : QString();
}

void DesktopSession::whileHeld(const std::function<void()> &input) const
{
    const pid_t program = pid_t(m_program.processId());
    ::kill(program, SIGSTOP);
    const auto goOn = qScopeGuard([program] { ::kill(program, SIGCONT); });
    input();
}

// The clock stands at the right end of the status bar, the main window's bottom row; the program
// redraws it each second.
bool DesktopSession::waitUntilRanOn() const
{
    const QRect window = geometry(m_mainWindow);
    const QRect clock(window.right() - 120, window.bottom() - 24, 120, 24);
    QImage shown;
    int times = 0;
    // On a loaded machine a picture of the screen may take seconds, or fail: it is taken again.
    return waitFor([&] {
        const QImage now = screenshot().copy(clock);
        if (!now.isNull() && now != shown) {
            times += shown.isNull() ? 0 : 1;
            shown = now;
        }
        return times >= 2;
    }, 4 * kWaitMs);
}

QStringList DesktopSession::files() const
{
    return QDir(m_dir.path()).entryList(QDir::Files);
}

} // namespace halvex::test
