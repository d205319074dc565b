#include "app/DesktopDatabaseTools.h"
#include "app/FileTypeRegistration.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

using namespace halvex;

namespace {

// Puts fake database tools alone on PATH while it lives. Each takes a second, long enough that
// an owner that does not wait for it is caught, then appends a line to the record: its name,
// the folder it was given and its process group.
class FakeTools {
public:
    explicit FakeTools(const QStringList &names) : m_path(qgetenv("PATH"))
    {
        const QDir bin(m_dir.path());
        for (const QString &name : names) {
            QFile tool(bin.filePath(name));
            const QByteArray script = "#!/bin/sh\n"
                                      "PATH=/usr/bin:/bin\n"
                                      "sleep 1\n"
                                      "read -r pid name state parent group rest </proc/$$/stat\n"
                                      "printf '%s %s %s\\n' \"${0##*/}\" \"$1\" \"$group\" >>'"
                                      + QFile::encodeName(recordPath()) + "'\n";
            EXPECT_TRUE(tool.open(QIODevice::WriteOnly) && tool.write(script) == script.size()
                        && tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        qputenv("PATH", QFile::encodeName(bin.path()));
    }
    FakeTools(const FakeTools &) = delete;
    FakeTools &operator=(const FakeTools &) = delete;
    ~FakeTools() { qputenv("PATH", m_path); }

    // The lines the tools have written, in order of name, one under the other.
    [[nodiscard]] std::string record() const
    {
        QFile file(recordPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.sort();
        return lines.join(QLatin1Char('\n')).toStdString();
    }

private:
    [[nodiscard]] QString recordPath() const { return m_dir.filePath(QStringLiteral("record")); }

    QTemporaryDir m_dir;
    QByteArray m_path;
};

// The registration's tools run as the program's own: in its process group, so that whatever
// stops the program's group stops them, and ended once their owner has gone, so that nothing
// writes on in the user's folders after the program. They run only when a file changed, and a
// tool that is not installed is skipped.
TEST(DesktopDatabaseTools, RegistrationRunsThemInTheProgramsGroupAndTheirOwnerWaitsForThem)
{
    const QString group = QString::number(::getpgrp());
    QTemporaryDir home;
    {
        FakeTools installed({QStringLiteral("update-mime-database"), QStringLiteral("update-desktop-database")});
        {
            DesktopDatabaseTools tools;
            ASSERT_TRUE(RegisterFileTypes(QStringLiteral("/opt/halvex"), home.path(), &tools));
        }
        const std::string ran = QStringLiteral("update-desktop-database %1/applications %2\n"
                                               "update-mime-database %1/mime %2")
                                    .arg(home.path(), group)
                                    .toStdString();
        EXPECT_EQ(installed.record(), ran);
        {
            DesktopDatabaseTools tools;
            ASSERT_TRUE(RegisterFileTypes(QStringLiteral("/opt/halvex"), home.path(), &tools));
        }
        EXPECT_EQ(installed.record(), ran) << "a tool ran although no file changed";
    }

    FakeTools mimeOnly({QStringLiteral("update-mime-database")});
    {
        DesktopDatabaseTools tools;
        ASSERT_TRUE(RegisterFileTypes(QStringLiteral("/moved/halvex"), home.path(), &tools));
    }
    EXPECT_EQ(mimeOnly.record(), QStringLiteral("update-mime-database %1/mime %2").arg(home.path(), group).toStdString());
}

} // namespace
