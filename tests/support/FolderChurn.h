#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

namespace halvex::test {

// Writes an icon theme without an icon cache under `iconsFolder`, as the user's own data folder
// holds once file types were registered there: looking up an icon it lacks tries every one of
// its folders. False when it could not be written.
[[nodiscard]] inline bool WriteUncachedTheme(const QString &iconsFolder)
{
    QByteArray index = "[Icon Theme]\nName=Hicolor\nDirectories=";
    QByteArray sections;
    for (const char *context : {"actions", "apps", "categories", "devices", "emblems", "mimetypes", "places", "status"})
        for (int size : {16, 22, 24, 32, 48, 64, 96, 128, 256, 512}) {
            const QByteArray dir = QByteArray::number(size) + 'x' + QByteArray::number(size) + '/' + context;
            index += dir + ',';
            sections += "\n[" + dir + "]\nSize=" + QByteArray::number(size) + "\nType=Threshold\n";
        }
    QFile file(iconsFolder + "/hicolor/index.theme");
    return QDir().mkpath(iconsFolder + "/hicolor") && file.open(QIODevice::WriteOnly)
        && file.write(index + '\n' + sections) > 0;
}

// Creates and removes files of no known type ("churn-<n>") in `folder` about 100 times a second
// while it runs, as other programs do in a shared temporary folder, until destroyed.
class FolderChurn {
public:
    explicit FolderChurn(const QString &folder)
        : m_thread([this, folder] {
            for (int n = 0; !m_stop; ++n) {
                if (m_running) {
                    QFile(folder + QStringLiteral("/churn-%1").arg(n)).open(QIODevice::WriteOnly);
                    QFile::remove(folder + QStringLiteral("/churn-%1").arg(n - 1));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10)); // the pace of the churn
            }
        })
    {
    }
    void setRunning(bool running) { m_running = running; }
    ~FolderChurn()
    {
        m_stop = true;
        m_thread.join();
    }
    FolderChurn(const FolderChurn &) = delete;
    FolderChurn &operator=(const FolderChurn &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

} // namespace halvex::test
