/*
 * Tests path splitting, the font chosen for a locale, and file type registration into a temporary
 * home folder. Registration is checked through the files it leaves: the MIME package, the desktop
 * entry and one icon per registered type. Further tests cover the quoting of the Exec line,
 * failure when the home cannot hold folders, and that registering again rewrites only files whose
 * content changed.
 */
#include "app/FileTypeRegistration.h"
#include "app/PathUtils.h"
#include "app/UiFont.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>

#include <iterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace halvex;

TEST(PathUtils, SplitAtTheLastSlash)
{
    struct Case {
        const char *path, *name, *folder;
    };
    // The name is what follows the last '/' and the folder runs up to and including it; with no
    // '/', as in "a.wls", both are empty, and a trailing '/' leaves the name empty.
    const Case cases[] = {
        {"/data/a.wls", "a.wls", "/data/"},
        {"/data/sub/", "", "/data/sub/"},
        {"a.wls", "", ""},
        {"", "", ""},
        {"/x", "x", "/"},
        {"C:\\data\\a.wls", "", ""}, // backslashes are not separators here
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFileName(c.path), QString::fromUtf8(c.name));
        EXPECT_EQ(GetFilePath(c.path), QString::fromUtf8(c.folder));
    }
}

TEST(UiFont, ChineseSimplifiedLocalesGetVerdanaNineOthersGothicTen)
{
    struct Case {
        const char *locale;
        int id;
        const char *font;
        int size;
    };
    // Only zh_CN and zh_SG get id 0 with Verdana 9; zh_TW falls with the other locales to id 2
    // with MS UI Gothic 10, and the charset is 1 in every case.
    const Case cases[] = {
        {"zh_CN", 0, "Verdana", 9},
        {"zh_SG", 0, "Verdana", 9},
        {"zh_TW", 2, "MS UI Gothic", 10},
        {"en_US", 2, "MS UI Gothic", 10},
        {"ja_JP", 2, "MS UI Gothic", 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(GetLanguageId(locale), c.id);
        const UiFont font = InitLanguageFont(locale);
        EXPECT_EQ(font.UiFontName, QString::fromLatin1(c.font));
        EXPECT_EQ(font.UiFontSize, c.size);
        EXPECT_EQ(font.UiFontCharset, 1);
    }
}

TEST(FileTypeRegistration, WritesMimePackageDesktopEntryAndIcons)
{
    QTemporaryDir home;
    // The install path holds a space, so the Exec check below also shows that it is quoted.
    ASSERT_TRUE(RegisterFileTypes("/opt/my programs/halvex", home.path(), nullptr));

    QFile mime(home.filePath("mime/packages/halvex.xml"));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(mime.readAll());
    for (const FileTypeEntry &e : kRegisteredFileTypes) {
        SCOPED_TRACE(e.extension);
        EXPECT_TRUE(xml.contains(QStringLiteral("<glob pattern=\"*%1\"/>").arg(QLatin1String(e.extension))));
        EXPECT_TRUE(xml.contains(QStringLiteral("<comment>%1</comment>").arg(QLatin1String(e.description))));
        // The icon name uses the extension without its first character, matching the MIME type
        // names checked below.
        EXPECT_TRUE(QFile::exists(home.filePath(
            QStringLiteral("icons/hicolor/scalable/mimetypes/application-x-halvex-%1.svg").arg(QLatin1String(e.extension + 1)))));
    }
    EXPECT_TRUE(xml.contains("DNA/Potein File"));

    QFile desktop(home.filePath("applications/org.halvex.Halvex.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(desktop.readAll());
    EXPECT_TRUE(entry.contains("Exec=\"/opt/my programs/halvex\" %f\n"));
    EXPECT_TRUE(entry.contains("MimeType=application/x-halvex-tis;application/x-halvex-wls;"));
    EXPECT_TRUE(entry.contains("Categories=Science;"));

    // A start from another folder re-points the desktop entry.
    EXPECT_TRUE(RegisterFileTypes("/elsewhere/halvex", home.path(), nullptr));
    QFile again(home.filePath("applications/org.halvex.Halvex.desktop"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_TRUE(again.readAll().contains("Exec=\"/elsewhere/halvex\" %f"));
}

TEST(FileTypeRegistration, QuotesSpecialCharactersInTheExecLine)
{
    // Inside the quotes, '$', '"' and '\' each get a backslash, and the whole line is escaped once
    // more as a desktop string, so '$' becomes \\$ and one backslash becomes four.
    EXPECT_EQ(DesktopExecLine("/a b/halvex"), "\"/a b/halvex\" %f");
    EXPECT_EQ(DesktopExecLine("/a$b/ha\"l"), "\"/a\\\\$b/ha\\\\\"l\" %f");
    EXPECT_EQ(DesktopExecLine("/a\\b"), "\"/a\\\\\\\\b\" %f");
}

TEST(FileTypeRegistration, UnwritableHomeFailsWithoutThrowing)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where a folder should be
    blocker.close();
    // The home here is a plain file, so no folder can be made under it and the call returns false.
    EXPECT_FALSE(RegisterFileTypes("/opt/halvex", dir.filePath("blocked"), nullptr));
}

TEST(FileTypeRegistration, WritesOnlyFilesWhoseContentChanged)
{
    QTemporaryDir home;
    ASSERT_TRUE(RegisterFileTypes("/opt/halvex", home.path(), nullptr));
    QStringList files;
    QDirIterator it(home.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The MIME package and the desktop entry, plus one icon per registered type.
    ASSERT_EQ(files.size(), 2 + int(std::size(kRegisteredFileTypes)));
    // Every file is dated three days back; afterwards, any file whose time differs was rewritten.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    auto age = [&] {
        for (const QString &f : files) {
            QFile file(f);
            // A failed ASSERT here leaves only the lambda, not the test.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
    };
    auto rewritten = [&] {
        QStringList out;
        for (const QString &f : files) {
            if (QFileInfo(f).lastModified().toUTC() != old)
                out << QFileInfo(f).fileName();
        }
        return out;
    };

    age();
    EXPECT_TRUE(RegisterFileTypes("/opt/halvex", home.path(), nullptr));
    // The same install path gives the same content, so no file is touched.
    EXPECT_EQ(rewritten(), QStringList());
    EXPECT_TRUE(RegisterFileTypes("/moved/halvex", home.path(), nullptr));
    // Only the Exec line depends on the install path, so only the desktop entry is rewritten.
    EXPECT_EQ(rewritten(), QStringList{"org.halvex.Halvex.desktop"});
}
