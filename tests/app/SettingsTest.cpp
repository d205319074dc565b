#include "app/Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
        {"[Main Window]\nMenu Style=abc\n", 9, 9, nullptr},                               // letters: unchanged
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
