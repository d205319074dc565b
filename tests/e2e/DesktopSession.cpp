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
#include <cstdio>
#include <cstdlib>

namespace halvex::test {
namespace {

constexpr int kStartLimitMs = 20000;
constexpr int kToolLimitMs = 10000;

void Say(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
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
    Stop(m_program);
    m_simulator.stop();
    Stop(m_windowManager);
    Stop(m_display);
}

bool DesktopSession::start(const Setup &setup)
{
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath(QStringLiteral("config"))
        || !QDir(m_dir.path()).mkpath(QStringLiteral("runtime")))
        return false;
    QFile(path(QStringLiteral("runtime"))).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!startDisplay(setup.screen))
        return false;
    if (setup.windowManager && !startWindowManager())
        return false;
    if (!m_simulator.start(setup.simulatorOptions, SimulatorProcess::Pace::Instrument)) {
        Say(QStringLiteral("the simulator did not start"));
        return false;
    }
    return startProgram(setup);
}

// An X server on the first free display number, which it reports once it takes connections.
bool DesktopSession::startDisplay(QSize screen)
{
    m_display.setProcessChannelMode(QProcess::SeparateChannels);
    m_display.setStandardErrorFile(path(QStringLiteral("xvfb.log")));
    const QString size = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    m_display.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                             QStringLiteral("0"), size, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const QDeadlineTimer deadline(WaitMs(kStartLimitMs));
    while (!m_display.canReadLine()) {
        if (deadline.hasExpired() || !m_display.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)))) {
            Say(QStringLiteral("Xvfb did not start"));
            return false;
        }
    }
    m_displayName = QLatin1Char(':') + QString::fromLatin1(m_display.readLine()).trimmed();
    return true;
}

// openbox, ready once it has announced itself on the root window.
bool DesktopSession::startWindowManager()
{
    m_windowManager.setProcessEnvironment(environment());
    m_windowManager.setStandardOutputFile(path(QStringLiteral("openbox.log")));
    m_windowManager.setStandardErrorFile(path(QStringLiteral("openbox.log")), QIODevice::Append);
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    const bool ready = waitFor([this] { return !xdotool({QStringLiteral("get_num_desktops")}).isEmpty(); }, kStartLimitMs);
    if (!ready)
        Say(QStringLiteral("openbox did not start"));
    return ready;
}

bool DesktopSession::startProgram(const Setup &setup)
{
    if (!setup.settings.isEmpty()) {
        QFile ini(path(QStringLiteral("config/config.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        ini.write((setup.settings.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8());
    }
    // Files the program hands to the desktop go to a recorder: no viewer or office suite starts.
    QFile opener(path(QStringLiteral("desktop-opener")));
    if (!opener.open(QIODevice::WriteOnly) || opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >>\"$0.log\"\n") < 0
        || !opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        Say(QStringLiteral("the desktop's recorder could not be written"));
        return false;
    }
    opener.close();
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HALVEX_CONFIG_DIR"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("HALVEX_SERIAL_PORTS"), m_simulator.devicePath());
    env.insert(QStringLiteral("HALVEX_DESKTOP_OPENER"), opener.fileName());
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start(QStringLiteral(HALVEX_PROGRAM_PATH), setup.arguments);
    m_mainWindow = waitForWindow(QStringLiteral("^Halvex Basic$"));
    // Without a window manager the new window does not always get the focus, and bare X gives
    // none on a click: it is given as the program's own request gives it.
    if (!m_mainWindow.isEmpty() && !setup.windowManager)
        xdotool({QStringLiteral("windowfocus"), m_mainWindow});
    // The new-file guide that a start may open takes the focus from the main window.
    const auto focusedOnStart = [this] {
        const QString focused = xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("-f")});
        return focused == m_mainWindow
               || xdotool({QStringLiteral("getwindowname"), focused}) == QLatin1String("New File");
    };
    if (m_mainWindow.isEmpty() || !waitFor(focusedOnStart, kStartLimitMs)) {
        Say(QStringLiteral("the program's main window did not show"));
        return false;
    }
    // A file named on the command line opens after the window's first picture.
    if (!setup.arguments.isEmpty() && !waitUntilOpened(setup.arguments.constLast())) {
        Say(QStringLiteral("the program did not open ") + setup.arguments.constLast());
        return false;
    }
    return true;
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

bool DesktopSession::sendFile(const QString &file) const
{
    QLocalSocket socket;
    socket.connectToServer(path(QStringLiteral("runtime/halvex-FormMain")));
    if (!socket.waitForConnected(WaitMs(kToolLimitMs)))
        return false;
    socket.write(file.toUtf8() + '\n');
    const QDeadlineTimer deadline(WaitMs(kToolLimitMs));
    while (!socket.canReadLine() && !deadline.hasExpired())
        socket.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)));
    return socket.readLine().trimmed() == "OK";
}

int DesktopSession::readings() const
{
    int count = 0;
    for (const QString &command : m_simulator.commands())
        count += command.startsWith(QLatin1String("ge ")) ? 1 : 0;
    return count;
}

bool DesktopSession::waitForReadings(int since, int count)
{
    return waitFor([&] { return readings() >= since + count; }, 10000);
}

bool DesktopSession::waitUntilConnected()
{
    return waitFor([this] { return m_simulator.commands().contains(QLatin1String("connect")); }) && waitForReadings(0);
}

// The program remembers a file's path once it has opened.
bool DesktopSession::waitUntilOpened(const QString &file)
{
    return waitFor([&] { return settingsText().contains(QLatin1String("Open File Path=") + file); });
}

bool DesktopSession::connect()
{
    keys({QStringLiteral("alt+o"), QStringLiteral("Return")}); // Connect is the menu's first entry
    return waitUntilConnected();
}

bool DesktopSession::waitForNextReading()
{
    // Woken by each command the simulator logs, so that the reading is still under way.
    const int before = readings();
    QFileSystemWatcher log({m_simulator.logPath()});
    QEventLoop loop;
    QObject::connect(&log, &QFileSystemWatcher::fileChanged, &loop, [&] {
        if (readings() != before)
            loop.quit();
    });
    QTimer::singleShot(WaitMs(kStartLimitMs), &loop, &QEventLoop::quit);
    if (readings() == before)
        loop.exec();
    return readings() != before;
}

QString DesktopSession::xdotool(const QStringList &args) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForFinished(kToolLimitMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished(kToolLimitMs);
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

void DesktopSession::doubleClick(QPoint at) const
{
    moveTo(at);
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
             QStringLiteral("80"), QStringLiteral("1")});
}

bool DesktopSession::closeThroughWindowManager(const QString &window) const
{
    xcb_connection_t *connection = xcb_connect(m_displayName.toLatin1().constData(), nullptr);
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return false;
    const QByteArray name("_NET_CLOSE_WINDOW");
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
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
        return false;
    // The window manager carries out its requests in order: once it has added a desktop asked
    // for after the close, it has sent the window its close request, which then reaches the
    // program before any input given afterwards.
    const int desktops = xdotool({QStringLiteral("get_num_desktops")}).toInt();
    xdotool({QStringLiteral("set_num_desktops"), QString::number(desktops + 1)});
    return waitFor([&] { return xdotool({QStringLiteral("get_num_desktops")}).toInt() == desktops + 1; }, kToolLimitMs);
}

bool DesktopSession::waitUntilEnded(int limitMs)
{
    return waitFor([this] { return m_program.state() == QProcess::NotRunning; }, limitMs);
}

QStringList DesktopSession::programWindows() const
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(m_program.processId())})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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
    return QStringLiteral("windows %1; focus on \"%2\"; simulator log ...%3")
        .arg(titles.join(QLatin1Char(' ')), title(focused), m_simulator.commands().join(QLatin1Char(',')).right(300))
        .toStdString();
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
    if (!grab.waitForFinished(kToolLimitMs) || grab.exitStatus() != QProcess::NormalExit || grab.exitCode() != 0) {
        grab.kill();
        grab.waitForFinished(kToolLimitMs);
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

bool DesktopSession::waitForFocus(const QString &window, int limitMs) const
{
    return waitFor([&] { return xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("-f")}) == window; }, limitMs);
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

} // namespace halvex::test
