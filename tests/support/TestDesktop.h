#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace halvex {

// No test reaches the desktop of whoever runs it, also in the processes a test starts: there is
// no session bus (nothing is asked of the user's services, and the bus library does not launch a
// bus of its own through the X display, whose leftovers the leak checker would count), a file
// handed to the desktop goes to a program that does nothing (no viewer or office suite), and on
// the offscreen platform there is no display or Wayland socket either (the end-to-end tests give
// what they start a display of their own). A platform chosen by hand keeps its display. Call
// before the application object exists.
inline void LeaveTheDesktop()
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("HALVEX_DESKTOP_OPENER", "true");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform.startsWith("offscreen")) {
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
    }
}

// Configuration, cache, data, state and runtime folders of the test's own, in a temporary folder
// that goes with this object: what the toolkit keeps of the user (the file dialog's history,
// font caches, sockets) and what the program and the processes a test starts write there stays
// out of the user's folders. The toolkit resolves these folders at first use, so this is made
// before the application object exists and lives longer than it.
class OwnFolders {
public:
    OwnFolders() : m_dir(QDir::tempPath() + QStringLiteral("/halvex-test-XXXXXX"))
    {
        const QDir dir(m_dir.path());
        for (const auto &[variable, name] : kFolders) {
            const QString path = dir.filePath(QLatin1String(name));
            if (!m_dir.isValid() || !dir.mkpath(path)) {
                std::fprintf(stderr, "the test's own %s could not be made\n", variable);
                std::abort();
            }
            qputenv(variable, QFile::encodeName(path));
        }
        // Closed to others, as the runtime folder must be.
        QFile(dir.filePath(QStringLiteral("runtime"))).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        s_root = m_dir.path();
    }
    OwnFolders(const OwnFolders &) = delete;
    OwnFolders &operator=(const OwnFolders &) = delete;

    // The folder that holds them, while one exists.
    [[nodiscard]] static QString root() { return s_root; }

private:
    static constexpr std::pair<const char *, const char *> kFolders[] = {
        {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"}, {"XDG_DATA_HOME", "data"},
        {"XDG_STATE_HOME", "state"},   {"XDG_RUNTIME_DIR", "runtime"}};
    QTemporaryDir m_dir;
    static inline QString s_root;
};

} // namespace halvex
