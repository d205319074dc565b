#include "app/DesktopDatabaseTools.h"

#include <QProcess>
#include <QStandardPaths>

namespace halvex {

DesktopDatabaseTools::DesktopDatabaseTools() = default;

DesktopDatabaseTools::~DesktopDatabaseTools()
{
    for (const std::unique_ptr<QProcess> &tool : m_tools)
        tool->waitForFinished(kEndWaitMs);
}

void DesktopDatabaseTools::start(const QString &tool, const QString &folder)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return;
    // No pipes: a tool's output is never left unread, its complaints go where the program's go.
    auto process = std::make_unique<QProcess>();
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program, {folder});
    m_tools.push_back(std::move(process));
}

} // namespace halvex
