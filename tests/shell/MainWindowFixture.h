#pragma once

#include "documents/common/DocumentWindow.h"
#include "instrument/SciPort.h"
#include "instrument/SerialIo.h"
#include "QtPrinters.h"
#include "ScriptedCommonDialog.h"
#include "shell/FrmMain.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// A document window that records the operations it receives.
class RecordingDocument : public QWidget, public halvex::DocumentWindow {
public:
    explicit RecordingDocument(int kind, QStringList *log)
        : m_kind(kind)
        , m_log(log)
    {
    }
    int CheckFileType() const override { return m_kind; }
    const std::vector<int> &commandsNotCarriedOut() const override { return notCarriedOut; }
    std::vector<int> notCarriedOut;
    QString OpenFileName() const override { return m_openFileName; }
    void mmuStartTest() override { record("mmuStartTest"); }
    void mmuStopTest() override { record("mmuStopTest"); }
    void mmuOperationRezero() override { record("mmuOperationRezero"); }
    void ShowConfigWindow() override { record("ShowConfigWindow"); }
    bool mmuOpenFile(const halvex::OpenedFile &file) override
    {
        m_openFileName = file.path();
        record("mmuOpenFile " + file.path());
        return true;
    }
    void mmuSaveFile() override { record("mmuSaveFile"); }
    void mmuSaveAsFile() override { record("mmuSaveAsFile"); }
    void mmuDeleteReport() override { record("mmuDeleteReport"); }
    void PrintReport() override { record("PrintReport"); }
    void mmuFileOutputBMP() override { record("mmuFileOutputBMP"); }
    void mmuFileOutputXLS() override { record("mmuFileOutputXLS"); }
    void mmuFileOutputTXT() override { record("mmuFileOutputTXT"); }
    void CopyPicture() override { record("CopyPicture"); }
    void mmuZoomOut() override { record("mmuZoomOut"); }
    void mmuZoomIn() override { record("mmuZoomIn"); }
    void mmuZoomWindow() override { record("mmuZoomWindow"); }
    void mmuSetPeakHeight() override { record("mmuSetPeakHeight"); }
    void FindPeak() override { record("FindPeak"); }
    void mmuSpectrumSmooth() override { record("mmuSpectrumSmooth"); }
    void mmuSpectrumDev() override { record("mmuSpectrumDev"); }
    void ShowMaxMinAverageWindow() override { record("ShowMaxMinAverageWindow"); }

private:
    void record(const QString &op) { m_log->append(op); }
    int m_kind;
    QStringList *m_log;
    QString m_openFileName;
};

// A main window on a temporary settings file with scripted dialogs, without start-up timers
// getting in the way (they fire only when the event loop runs).
class MainWindowFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedCommonDialog *dialogs = nullptr;
    std::unique_ptr<halvex::FrmMain> main;
    QStringList log;

    void SetUp() override { main = makeMain(); }

    // The serial devices the main window may use: none unless a test names a simulator.
    QStringList devices;
    // The time reports and exports print: the real one unless a test fixes it.
    halvex::Clock clock;
    // The automatic connection: off unless a test is about it. Its timer would otherwise fire
    // inside whatever event loop a test happens to run once the delay has passed.
    bool autoConnect = false;
    // The wait before the automatic connection: the program's own unless a test shortens it.
    int autoConnectDelayMs = halvex::FrmMainSetup().autoConnectDelayMs;
    // Timed waits (pauses, time plans) pass a hundred times faster than in the program.
    halvex::WaitClock waitClock{100};
    // The period of the live readings: the program's own unless a test shortens it.
    int sampleIntervalMs = halvex::FrmMainSetup().sampleIntervalMs;
    // The link-execute server's name: none unless a test sends requests over it.
    QString linkServerName;

    std::unique_ptr<halvex::FrmMain> makeMain(const QString &commandLine = {})
    {
        auto scripted = std::make_unique<ScriptedCommonDialog>();
        dialogs = scripted.get();
        halvex::FrmMainSetup setup;
        setup.configPath = dir.filePath("config.ini");
        setup.commonDialog = std::move(scripted);
        setup.commandLine = commandLine;
        setup.uiFont = halvex::UiFont{QStringLiteral("Verdana"), 9, 1};
        setup.port = std::make_unique<halvex::SciPort>(nullptr, devices, dir.filePath("sci.lock"));
        setup.clock = clock;
        setup.autoConnect = autoConnect;
        setup.autoConnectDelayMs = autoConnectDelayMs;
        setup.sampleIntervalMs = sampleIntervalMs;
        setup.linkServerName = linkServerName;
        setup.waitClock = waitClock;
        return std::make_unique<halvex::FrmMain>(std::move(setup));
    }

    // The document windows with the title.
    int windowsOf(const QString &title) const
    {
        int count = 0;
        for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
            count += sub->widget()->windowTitle() == title ? 1 : 0;
        return count;
    }

    // Registers a recording document kind for a file type and a new-document command.
    void registerKind(int fileType, int newCommand, int captionString)
    {
        main->windowFactories().addDocumentKind(
            {fileType, newCommand, captionString,
             [this, fileType](halvex::DocumentHost &) -> QWidget * { return new RecordingDocument(fileType, &log); }});
    }

    // A data file with a valid header of the given type and some bytes after it.
    QString writeDataFile(const QString &name, int32_t type, const QByteArray &author = "Vaxon")
    {
        QByteArray bytes;
        auto le32 = [&](int32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes.append(char((uint32_t(v) >> (8 * i)) & 0xff));
        };
        auto text = [&](const QByteArray &t, int width) { bytes.append(t.left(width).leftJustified(width, ' ')); };
        le32(type);
        text("1.62.0", 16);
        text(author, 16);
        text("", 32);
        text("", 16);
        text("", 16);
        le32(0x12345678);
        bytes.append(QByteArray(80, '\0'));
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};
