#include "app/Settings.h"

#include "FifoWatch.h"
#include "FileSizeLimit.h"
#include "TestLocale.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

using namespace halvex;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("config.ini"); }
    void writeFile(const QByteArray &text)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray fileText() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

constexpr SettingKey<int32_t> kMenuStyle{"Main Window", "Menu Style", 2};
constexpr SettingKey<bool> kBigIcon{"Main Window", "Big Icon", false};
constexpr SettingKey<double> kPeakHeight{"WaveLength Scanning", "Peak Height", 0.001};

} // namespace

TEST_F(SettingsTest, MissingFileOrKeyGivesDefaultAndWritesItBack)
{
    Settings s(path());
    int32_t style = -7;
    EXPECT_TRUE(s.load(kMenuStyle, style));
    EXPECT_EQ(style, 2);
    bool big = true;
    EXPECT_TRUE(s.load(kBigIcon, big));
    EXPECT_FALSE(big);
    EXPECT_EQ(fileText(), "[Main Window]\nMenu Style=2\nBig Icon=False\n");
}

TEST_F(SettingsTest, LoaderConventionOnStoredTexts)
{
    struct Case {
        const char *file;
        int32_t before;
        int32_t after;
        const char *fileAfter; // nullptr: unchanged
    };
    const Case cases[] = {
        {"[Main Window]\nMenu Style=\n", 9, 2, "[Main Window]\nMenu Style=2\n"},          // empty value
        {"[Main Window]\nMenu Style=5\n", 9, 5, nullptr},                                 // stored value
        {"[main window]\nmenu style = 4 \n", 9, 4, nullptr},                              // other letter case
        {"[Main Window]\nMenu Style=abc\n", 9, 2, nullptr},                               // letters: default, file kept
        {"[Main Window]\nMenu Style=\"3\"\n", 9, 3, nullptr},                             // double quotes
        {"[Main Window]\nMenu Style='1'\n", 9, 1, nullptr},                               // single quotes
        {"[Main Window]\nMenu Style=2.5\n", 9, 2, nullptr},                               // halves to even
        {"; note\n[Other]\nx=1\n[Main Window]\nA=1\n\n[Z]\n", 9, 2,
         "; note\n[Other]\nx=1\n[Main Window]\nA=1\nMenu Style=2\n\n[Z]\n"},                 // added at section end
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(c.file);
        Settings s(path());
        int32_t v = c.before;
        (void)s.load(kMenuStyle, v);
        EXPECT_EQ(v, c.after);
        EXPECT_EQ(fileText(), QByteArray(c.fileAfter ? c.fileAfter : c.file));
    }
}

TEST_F(SettingsTest, LongValuesAreCutAt255Bytes)
{
    const QByteArray value(300, 'x');
    writeFile("[File]\nOpen File Path=" + value + "\n");
    Settings s(path());
    EXPECT_EQ(s.read(PlainKey{"File", "Open File Path"}), QString(255, QLatin1Char('x')));
}

TEST_F(SettingsTest, WriteReplacesInPlaceAndKeepsOtherLines)
{
    writeFile("# comment\n[Option]\nPrecise=1\nOpearator=Ann\n");
    Settings s(path());
    s.WriteSetting("OPTION", "precise", "0");
    s.WriteSetting("Option", "Department", "");
    EXPECT_EQ(fileText(), "# comment\n[Option]\nprecise=0\nOpearator=Ann\nDepartment=\n");
    double h = 0;
    EXPECT_TRUE(s.load(kPeakHeight, h));
    EXPECT_DOUBLE_EQ(h, 0.001);
    EXPECT_EQ(s.ReadSetting("WaveLength Scanning", "Peak Height"), "0.001");
}

TEST_F(SettingsTest, ValuesWithControlCharactersStayOneLine)
{
    const QByteArray original = "[Option]\nPort ID=3\nOpearator=Ann\n[File]\nOpen File Path=/data/a b.wls\n";
    const char *const values[] = {
        "/tmp/x\n[Option]\nPort ID=7",   // a path with line breaks
        "a\rb\r\n\tc",                   // other line ends, a tab
        "C:\\x0Adata\\x5c",              // text that looks like an escape
        "\\x",                           // a backslash at the end of an escape's start
        "/home/m\xc3\xbcller/\x01.wls",   // non-ASCII and a control character
    };
    for (const char *v : values) {
        const QString value = QString::fromUtf8(v);
        SCOPED_TRACE(v);
        writeFile(original);
        Settings s(path());
        s.write(PlainKey{"File", "Open File Path"}, value);
        const QByteArray text = fileText();
        EXPECT_EQ(text.count('\n'), original.count('\n'));
        EXPECT_FALSE(text.contains('\r'));
        EXPECT_TRUE(text.startsWith("[Option]\nPort ID=3\nOpearator=Ann\n[File]\n"));
        Settings fresh(path());
        for (Settings *reader : {&s, &fresh}) {
            EXPECT_EQ(reader->read(PlainKey{"File", "Open File Path"}), value);
            EXPECT_EQ(reader->ReadSetting("Option", "Port ID"), "3");
        }
    }
    // An ordinary value is stored as it is, so files written before read the same.
    writeFile(original);
    Settings s(path());
    s.write(PlainKey{"File", "Open File Path"}, QStringLiteral("C:\\data\\b.wls"));
    EXPECT_EQ(fileText(), "[Option]\nPort ID=3\nOpearator=Ann\n[File]\nOpen File Path=C:\\data\\b.wls\n");
}

TEST_F(SettingsTest, OnlyTheFirstSectionOfANameCounts)
{
    writeFile("[Option]\nPort ID=3\n\n[option]\nPort ID=7\nDepartment=Lab\n");
    Settings s(path());
    EXPECT_EQ(s.ReadSetting("Option", "Port ID"), "3");
    EXPECT_EQ(s.ReadSetting("Option", "Department"), "");
    s.WriteSetting("Option", "Department", "QC");
    EXPECT_EQ(fileText(), "[Option]\nPort ID=3\nDepartment=QC\n\n[option]\nPort ID=7\nDepartment=Lab\n");
}

TEST_F(SettingsTest, UnchangedLinesKeepTheirBytes)
{
    // Latin-1 and UTF-8 lines, CR LF line ends, odd spacing, no line end at the end.
    const QByteArray latin1 = "[Option]\r\nOpearator = M\xfcller \r\nDepartment=K\xc3\xb6ln\r\n[Main Window]\r\nMenu Style=2";
    writeFile(latin1);
    Settings s(path());
    EXPECT_EQ(s.ReadSetting("Option", "Opearator"), QString::fromUtf8("M\xc3\xbcller"));
    EXPECT_EQ(s.ReadSetting("Option", "Department"), QString::fromUtf8("K\xc3\xb6ln"));
    // Writing what is there already writes nothing.
    s.WriteSetting("Option", "Opearator", QString::fromUtf8("M\xc3\xbcller"));
    s.WriteSetting("Main Window", "Menu Style", "2");
    EXPECT_EQ(fileText(), latin1);
    EXPECT_EQ(s.fileWrites(), 0);
    // A change rewrites its own line only; a key added after the last line ends that line.
    s.WriteSetting("Option", "Department", "QC");
    s.WriteSetting("Main Window", "Big Icon", "False");
    EXPECT_EQ(fileText(), "[Option]\r\nOpearator = M\xfcller \r\nDepartment=QC\r\n[Main Window]\r\nMenu Style=2\r\nBig Icon=False\r\n");
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverReplaced)
{
    // A socket exists but cannot be opened as a file, even by root.
    const QByteArray socketPath = QFile::encodeName(path());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(socketPath.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);

    Settings s(path());
    int32_t style = 9;
    EXPECT_TRUE(s.load(kMenuStyle, style));
    EXPECT_EQ(style, 2);
    {
        SettingsBatch batch(s);
        s.WriteSetting("Option", "Precise", "1");
    }
    EXPECT_EQ(s.fileWrites(), 0);
    EXPECT_EQ(s.ReadSetting("Main Window", "Menu Style"), "");
    EXPECT_EQ(QFileInfo(path()).isFile(), false);
    ::close(fd);
}

// A write that runs out of room (a full disk; here the file-size limit) leaves config.ini as
// it was and no temporary file, and is remembered for the main window to report. The next
// write that fits works on the file as it is; what was lost, and why, is kept for that report.
TEST_F(SettingsTest, AFullDiskKeepsTheOldFile)
{
    writeFile("[Option]\r\nPrecise=1\r\n");
    const QByteArray old = fileText();
    Settings s(path());
    {
        FileSizeLimit full(old.size());
        ASSERT_TRUE(full.Ok());
        s.WriteSetting("Option", "Opearator", "somebody with a long name");
    }
    EXPECT_EQ(fileText(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
    EXPECT_EQ(s.fileWrites(), 0);
    EXPECT_TRUE(s.writeFailed());
    EXPECT_EQ(s.writeError(), EFBIG);
    s.WriteSetting("Option", "Department", "lab");
    EXPECT_EQ(s.ReadSetting("Option", "Department"), "lab");
    EXPECT_EQ(fileText(), old + "Department=lab\r\n");
    // Only the change that never reached the file is lost, until it does.
    EXPECT_EQ(s.lostSettings(), QStringList{"[Option] Opearator"});
    s.WriteSetting("option", "opearator", "somebody");
    EXPECT_FALSE(s.writeFailed());
}

// The limit holds both ways: a larger file is not read (nor ever replaced), and the program
// never writes a file it would refuse, also when the file it read was just within the limit.
TEST_F(SettingsTest, NoFileLargerThanTheLimitIsReadOrWritten)
{
    const QByteArray head = "[Main Window]\nMenu Style=5\n";
    for (const qint64 size : {IniFile::kMaxFileBytes - 1, IniFile::kMaxFileBytes, IniFile::kMaxFileBytes + 1}) {
        SCOPED_TRACE(size);
        const QByteArray text = head + QByteArray(size - head.size() - 1, ';') + '\n';
        writeFile(text);
        const bool withinLimit = size <= IniFile::kMaxFileBytes;
        Settings s(path());
        EXPECT_EQ(s.fileReadable(), withinLimit);
        int32_t style = 9;
        EXPECT_TRUE(s.load(kMenuStyle, style));
        EXPECT_EQ(style, withinLimit ? 5 : 2);
        s.WriteSetting("Option", "Precise", "1"); // would grow the file past the limit
        EXPECT_EQ(s.fileWrites(), 0);
        EXPECT_EQ(fileText(), text);
        EXPECT_EQ(s.writeFailed(), withinLimit); // an unreadable file is never written: no failure
        if (withinLimit) {
            s.WriteSetting("Main Window", "Menu Style", "6"); // the same size: written
            EXPECT_EQ(s.fileWrites(), 1);
            EXPECT_EQ(fileText().size(), size);
            EXPECT_EQ(Settings(path()).ReadSetting("Main Window", "Menu Style"), "6");
        }
    }
}

// A config.ini that is no regular file is refused at once, as a folder is: built-in settings,
// and nothing ever written to it or in its place.
TEST_F(SettingsTest, ANameThatIsNoRegularFileIsRefusedAtOnceAndNeverWritten)
{
    const QDir d(dir.path());
    const QString fifo = d.filePath("fifo/config.ini");
    const struct {
        const char *folder;
        const char *linkTo; // null: config.ini is the thing itself
    } cases[] = {
        {"folder", nullptr}, {"fifo", nullptr}, {"fifo-link", "../fifo/config.ini"}, {"device-link", "/dev/null"}};
    for (const auto &c : cases)
        ASSERT_TRUE(d.mkpath(QString::fromLatin1(c.folder)));
    ASSERT_TRUE(d.mkpath("folder/config.ini"));
    const int letGo = test::RunWatchingFifo(fifo, std::chrono::seconds(5), [&] {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.folder);
            const QString name = d.filePath(QString::fromLatin1(c.folder) + "/config.ini");
            if (c.linkTo)
                ASSERT_EQ(::symlink(c.linkTo, QFile::encodeName(name).constData()), 0);
            struct stat before {};
            ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &before), 0);
            {
                Settings s(name);
                EXPECT_FALSE(s.fileReadable());
                int32_t style = 9;
                EXPECT_TRUE(s.load(kMenuStyle, style));
                EXPECT_EQ(style, 2);
                {
                    SettingsBatch batch(s);
                    s.WriteSetting("Option", "Precise", "1");
                }
                s.WriteSetting("Main Window", "Menu Style", "6");
                EXPECT_EQ(s.fileWrites(), 0);
                EXPECT_FALSE(s.writeFailed());
            }
            struct stat after {};
            ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
            EXPECT_EQ(QDir(QFileInfo(name).absolutePath()).entryList(everything), QStringList{"config.ini"});
        }
    });
    EXPECT_EQ(letGo, 0) << "the settings file was opened in a way that waits";
}

// A file from an editor or another system may end its lines with LF, CR LF or a lone CR; every
// key is found, and an added key takes the file's own line end.
TEST_F(SettingsTest, LinesEndAtLfCrLfOrALoneCr)
{
    struct Case {
        const char *name;
        QByteArray file;
        QByteArray fileAfter;
    };
    const Case cases[] = {
        {"LF", "[Option]\nPrecise=1\n[Main Window]\nMenu Style=5\n",
         "[Option]\nPrecise=1\nDepartment=QC\n[Main Window]\nMenu Style=5\n"},
        {"CR LF", "[Option]\r\nPrecise=1\r\n[Main Window]\r\nMenu Style=5\r\n",
         "[Option]\r\nPrecise=1\r\nDepartment=QC\r\n[Main Window]\r\nMenu Style=5\r\n"},
        {"CR", "[Option]\rPrecise=1\r[Main Window]\rMenu Style=5\r",
         "[Option]\rPrecise=1\rDepartment=QC\r[Main Window]\rMenu Style=5\r"},
        {"CR, no end at the end", "[Option]\rPrecise=1\r[Main Window]\rMenu Style=5",
         "[Option]\rPrecise=1\rDepartment=QC\r[Main Window]\rMenu Style=5"},
        {"mixed, the first decides", "[Option]\rPrecise=1\r\n[Main Window]\nMenu Style=5\r",
         "[Option]\rPrecise=1\r\nDepartment=QC\r[Main Window]\nMenu Style=5\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.file);
        Settings s(path());
        EXPECT_EQ(s.ReadSetting("Option", "Precise"), "1");
        int32_t style = 9;
        EXPECT_TRUE(s.load(kMenuStyle, style));
        EXPECT_EQ(style, 5);
        s.WriteSetting("Option", "Department", "QC");
        EXPECT_EQ(fileText(), c.fileAfter);
    }
}

// Reals are written in one form under every locale, and read in it or in the decimal-comma form
// that files written under such a locale hold, so a change of locale loses nothing.
TEST_F(SettingsTest, RealsSurviveAChangeOfLocale)
{
    constexpr SettingKey<double> kAbsTop{"Spectrum Caculate", "Abs Top", 1.0};
    constexpr SettingKey<float> kWidth{"Main Window", "Windows Width", 0.0f};
    {
        ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
        Settings s(path());
        s.write(kAbsTop, 1.1);
        s.write(kWidth, 10500.5f);
        EXPECT_EQ(fileText(), "[Spectrum Caculate]\nAbs Top=1.1\n[Main Window]\nWindows Width=10500.5\n");
    }
    struct Case {
        const char *stored;
        double value;
    };
    const Case cases[] = {{"1.1", 1.1}, {"1,1", 1.1}, {" 500,5 ", 500.5}, {"-0,25", -0.25}, {"1e-05", 1e-05}, {"3", 3}};
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        ScopedLocale scoped(locale);
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << locale.name().toStdString() << " \"" << c.stored << '"');
            writeFile(QByteArray("[Spectrum Caculate]\nAbs Top=") + c.stored + '\n');
            Settings s(path());
            double top = 0;
            EXPECT_TRUE(s.load(kAbsTop, top));
            EXPECT_DOUBLE_EQ(top, c.value);
        }
        // Never a number: the built-in value.
        for (const char *stored : {"1,000.5", "1.000,5", "1,1,1", "abc"}) {
            SCOPED_TRACE(stored);
            writeFile(QByteArray("[Spectrum Caculate]\nAbs Top=") + stored + '\n');
            Settings s(path());
            double top = 7;
            EXPECT_FALSE(s.load(kAbsTop, top));
            EXPECT_EQ(top, 1.0);
        }
    }
}

TEST_F(SettingsTest, ABatchWritesTheFileOnceAndSeesOtherWriters)
{
    Settings s(path());
    {
        SettingsBatch batch(s);
        int32_t style = 0;
        bool big = true;
        double height = 0;
        EXPECT_TRUE(s.load(kMenuStyle, style));
        {
            SettingsBatch inner(s);
            EXPECT_TRUE(s.load(kBigIcon, big));
        }
        EXPECT_TRUE(s.load(kPeakHeight, height));
        EXPECT_EQ(s.ReadSetting("Main Window", "Big Icon"), "False"); // held writes read back
        EXPECT_FALSE(QFile::exists(path()));
    }
    EXPECT_EQ(s.fileWrites(), 1);
    EXPECT_EQ(fileText(), "[Main Window]\nMenu Style=2\nBig Icon=False\n[WaveLength Scanning]\nPeak Height=0.001\n");

    // A second writer (another window, another instance) is seen by the next read, and a
    // held write is kept over what it wrote.
    Settings other(path());
    other.WriteSetting("Option", "Port ID", "4");
    EXPECT_EQ(s.ReadSetting("Option", "Port ID"), "4");
    {
        SettingsBatch batch(s);
        s.WriteSetting("Main Window", "Menu Style", "5");
        other.WriteSetting("Option", "Port ID", "6 ");
    }
    EXPECT_EQ(fileText(), "[Main Window]\nMenu Style=5\nBig Icon=False\n[WaveLength Scanning]\nPeak Height=0.001\n"
                          "[Option]\nPort ID=6 \n");
}
