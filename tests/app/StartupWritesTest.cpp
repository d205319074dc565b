/*
 * Starts the main window twice against one config file in a per-test temporary folder and checks
 * how often the settings object reports writing that file and what bytes it leaves on disk. The
 * fixture builds each window from the same setup: a scripted dialog, a fixed UI font and a port
 * whose lock file sits in the same folder. One test shows a first start writing once, a second
 * start writing nothing until close, and the other that a file edited elsewhere keeps its exact
 * bytes through a start.
 */
#include "ScriptedCommonDialog.h"
#include "app/Settings.h"
#include "instrument/SciPort.h"
#include "shell/FrmMain.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace halvex;

namespace {

class StartupWrites : public ::testing::Test {
protected:
    // Removed with the fixture, so each test starts without a config file.
    QTemporaryDir dir;
    QString configPath() const { return dir.filePath("config.ini"); }

    // Each call builds a new window on the same path, so a second call sees what the first left on
    // disk.
    std::unique_ptr<FrmMain> start()
    {
        FrmMainSetup setup;
        setup.configPath = configPath();
        setup.commonDialog = std::make_unique<ScriptedCommonDialog>();
        setup.uiFont = UiFont{QStringLiteral("Verdana"), 9, 1};
        setup.port = std::make_unique<SciPort>(nullptr, QStringList{}, dir.filePath("sci.lock"));
        return std::make_unique<FrmMain>(std::move(setup));
    }
    QByteArray configBytes() const
    {
        QFile f(configPath());
        // An absent file reads as empty bytes, so later checks fail on comparison instead of
        // stopping.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(StartupWrites, AFreshStartWritesTheSettingsOnceAndTheNextStartNotAtAll)
{
    {
        // The inner scope ends the first window before its bytes are read.
        auto main = start();
        EXPECT_EQ(main->settings().fileWrites(), 1);
    }
    const QByteArray written = configBytes();
    EXPECT_TRUE(written.contains("[Main Window]\nWindows States=2\n"));
    EXPECT_TRUE(written.contains("\n1# Position=True\n"));

    auto main = start();
    EXPECT_EQ(main->settings().fileWrites(), 0);
    EXPECT_EQ(configBytes(), written);
    main->close(); // the window placement, one write
    EXPECT_EQ(main->settings().fileWrites(), 1);
}

TEST_F(StartupWrites, ALatin1FileWrittenElsewhereSurvivesAStartByteForByte)
{
    {
        auto main = start();
    }
    QByteArray bytes = configBytes();
    // Line ends become CRLF, and the added lines carry bytes outside ASCII, blanks around '=' and
    // after a value, and a ';' comment line. The later byte comparison shows the start rewrote
    // none of them.
    bytes.replace("\n", "\r\n");
    bytes.replace("[Option]\r\n", "[Option]\r\nOpearator=M\xfcller\r\nDepartment = Qualit\xe4t \r\n; K\xf6ln\r\n");
    {
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    auto main = start();
    EXPECT_EQ(main->settings().fileWrites(), 0);
    EXPECT_EQ(configBytes(), bytes);
    // Values are compared as UTF-8 text, so the single Latin-1 bytes on disk must read back as the
    // same characters, and the trailing blank is not part of the value.
    EXPECT_EQ(main->settings().ReadSetting("Option", "Opearator"), QString::fromUtf8("M\xc3\xbcller"));
    EXPECT_EQ(main->settings().ReadSetting("Option", "Department"), QString::fromUtf8("Qualit\xc3\xa4t"));
}
