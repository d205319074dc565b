/*
 * Test fixture that gives each test a FrmMain with its settings file and lock file in a temporary
 * directory. The main window has scripted common dialogs, which the test reaches through
 * `dialogs`, a fixed clock, a port with no instrument, no automatic connection, and the wavelength
 * scan window registered. makeDocument builds shown FrmWLS windows on that main window, writeScan
 * stores scans in the same directory, and setting reads a value back from the settings file's
 * "WaveLength Scanning" section.
 */
#pragma once

#include "ScriptedCommonDialog.h"
#include "WlsTestFiles.h"
#include "documents/wavelength_scan/FrmWLS.h"
#include "documents/wavelength_scan/WlsRegistration.h"
#include "instrument/SciPort.h"
#include "instrument/SerialIo.h"
#include "shell/FrmMain.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace halvex {

// A main window on a temporary settings file with scripted dialogs, and documents on their own.
class WlsWindowFixture : public ::testing::Test {
protected:
    // Declared before main, so it is built first and destroyed last. The main window therefore
    // goes before its settings and lock files are removed.
    QTemporaryDir dir;
    ScriptedCommonDialog *dialogs = nullptr;
    std::unique_ptr<FrmMain> main;

    void SetUp() override
    {
        auto scripted = std::make_unique<ScriptedCommonDialog>();
        // The pointer is taken before the move, because the unique_ptr is empty once it has been
        // moved into setup.
        dialogs = scripted.get();
        FrmMainSetup setup;
        setup.configPath = dir.filePath("config.ini");
        setup.commonDialog = std::move(scripted);
        setup.uiFont = UiFont{QStringLiteral("Verdana"), 9, 1};
        setup.autoConnect = false; // a test connects itself when it needs the instrument
        setup.clock = Clock([] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); }); // what reports print as now
        setup.port = std::make_unique<SciPort>(nullptr, QStringList{}, dir.filePath("sci.lock")); // no instrument
        main = std::make_unique<FrmMain>(std::move(setup));
        RegisterWavelengthScan(main->windowFactories());
    }

    std::unique_ptr<FrmWLS> makeDocument()
    {
        auto doc = std::make_unique<FrmWLS>(*main);
        doc->resize(900, 600);
        doc->show();
        return doc;
    }

    QString writeScan(const QString &name, const WlsScan &scan)
    {
        const QString path = dir.filePath(name);
        // EXPECT rather than ASSERT, so that a failed write is recorded while the function can
        // still return the path.
        EXPECT_TRUE(WriteWlsScan(path, scan));
        return path;
    }

    QString setting(const char *key) const
    {
        return Settings(dir.filePath("config.ini")).ReadSetting(QStringLiteral("WaveLength Scanning"), QLatin1String(key));
    }
};

} // namespace halvex
