#pragma once

#include "WaitLimits.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>

#include <memory>
#include <string>

namespace halvex::test {

// A locale of the C library by name ("de_DE.UTF-8"), made for this process where the system
// has not generated it: localedef writes it into a folder of the test's own, which LOCPATH names
// while this lives (the C library then looks there alone; C and C.UTF-8 are built into it). The
// locale sources come with the Debian package "locales".
class MadeLocale {
public:
    explicit MadeLocale(const QByteArray &name) : m_name(name)
    {
        if (Known(name))
            return;
        m_dir = std::make_unique<QTemporaryDir>();
        const qsizetype dot = name.indexOf('.');
        QProcess localedef;
        localedef.setProcessChannelMode(QProcess::MergedChannels);
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QString::fromLatin1(name.left(dot)), QStringLiteral("-f"),
                         QString::fromLatin1(name.mid(dot + 1)), m_dir->filePath(QString::fromLatin1(name))});
        if (!localedef.waitForFinished(WaitMs(kLongWaitMs)))
            m_localedefSaid = "localedef did not run through: " + localedef.errorString().toStdString();
        else
            m_localedefSaid = "localedef: " + localedef.readAll().trimmed().toStdString();
        m_savedPath = qgetenv("LOCPATH");
        m_pathWasSet = qEnvironmentVariableIsSet("LOCPATH");
        qputenv("LOCPATH", QFile::encodeName(m_dir->path()));
    }
    ~MadeLocale()
    {
        if (!m_dir)
            return;
        if (m_pathWasSet)
            qputenv("LOCPATH", m_savedPath);
        else
            qunsetenv("LOCPATH");
    }
    MadeLocale(const MadeLocale &) = delete;
    MadeLocale &operator=(const MadeLocale &) = delete;

    // Whether the C library has the locale now.
    [[nodiscard]] testing::AssertionResult available() const
    {
        if (Known(m_name))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the C library has no locale " << m_name.constData()
                                           << " and none could be made (" << m_localedefSaid << ")";
    }

    // The folder a process started meanwhile finds the locale in (LOCPATH); empty where the
    // system has it.
    [[nodiscard]] QString path() const { return m_dir ? m_dir->path() : QString(); }

private:
    static bool Known(const QByteArray &name)
    {
        const locale_t locale = ::newlocale(LC_ALL_MASK, name.constData(), nullptr);
        if (locale)
            ::freelocale(locale);
        return locale != nullptr;
    }

    QByteArray m_name;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::string m_localedefSaid;
    QByteArray m_savedPath;
    bool m_pathWasSet = false;
};

// The C library's locale of the whole process for one scope (setlocale), as the application
// object sets it on a desktop of that locale; put back as it was.
class ScopedCLibraryLocale {
public:
    explicit ScopedCLibraryLocale(const char *name) : m_saved(std::setlocale(LC_ALL, nullptr))
    {
        m_set = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedCLibraryLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
    ScopedCLibraryLocale(const ScopedCLibraryLocale &) = delete;
    ScopedCLibraryLocale &operator=(const ScopedCLibraryLocale &) = delete;

    [[nodiscard]] bool isSet() const { return m_set; }

private:
    std::string m_saved;
    bool m_set = false;
};

} // namespace halvex::test
