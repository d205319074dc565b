#pragma once

#include <QString>

#include <memory>
#include <vector>

class QProcess;

namespace halvex {

// The desktop's database tools (update-mime-database, update-desktop-database) run as the
// program's own child processes, without a shell, and only where they are installed. They stay
// in the program's process group, so that whatever stops that group stops them too, and the
// program waits for them before it ends: no tool writes on in the user's folders after the
// program has gone.
class DesktopDatabaseTools {
public:
    // How long the end of the program waits for a tool; one still running then is stopped.
    static constexpr int kEndWaitMs = 30000;

    DesktopDatabaseTools();
    DesktopDatabaseTools(const DesktopDatabaseTools &) = delete;
    DesktopDatabaseTools &operator=(const DesktopDatabaseTools &) = delete;
    // Waits for the tools still running.
    ~DesktopDatabaseTools();

    // Starts `tool` on `folder` when it is installed; nothing otherwise.
    void start(const QString &tool, const QString &folder);

private:
    std::vector<std::unique_ptr<QProcess>> m_tools;
};

} // namespace halvex
