/*
 * Implements the document host for a test with everything kept in one test folder. Settings go to
 * config.ini, the port's lock to sci.lock, and printing to printed.pdf. The host owns a real
 * instrument state, a port with no port names, the command layer over both, and a gate that holds
 * instrument work while the port is busy. Toolbar, status-bar and menu calls do nothing. Shown
 * documents are kept and deleted with the host. The public members let a test script dialogs, set
 * formats or the font, and set whether the instrument counts as connected.
 */
#pragma once

#include "ScriptedCommonDialog.h"
#include "app/Clock.h"
#include "app/InstrumentState.h"
#include "app/Settings.h"
#include "app/UiFont.h"
#include "app/WaitClock.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/TextExport.h"
#include "instrument/InstrumentCommands.h"
#include "instrument/InstrumentGate.h"
#include "instrument/SciPort.h"
#include "resources/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QPrinter>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

// A document host for tests that build one document or dialog without the main window:
// settings in a folder of the test, scripted common dialogs, a PDF printer made on first use,
// options' display formats, a fixed clock and no instrument (live readings and readouts do
// nothing).
class TestHost final : public halvex::DocumentHost {
public:
    // Members are built in declaration order: m_state and m_port come before m_commands, which is
    // given both. m_gate comes last and reads m_port through its first callable, which reports
    // busy while the port is not free. Its second callable always returns false.
    explicit TestHost(const QString &folder)
        : m_folder(folder)
        , m_settings(QDir(folder).filePath(QStringLiteral("config.ini")))
        , m_port(nullptr, QStringList{}, QDir(folder).filePath(QStringLiteral("sci.lock")))
        , m_commands(m_port, m_state)
        , m_gate([this] { return !m_port.isFree(); }, [] { return false; })
    {
        // Set in the body, where port and gate both exist: each time the port runs its free hook,
        // the gate is told through portFreed().
        m_port.setFreeHook([this] { m_gate.portFreed(); });
    }
    ~TestHost() override
    {
        // A QPointer is null once its document has been deleted elsewhere, and deleting null does
        // nothing, so windows already gone are not deleted twice.
        for (const QPointer<QWidget> &document : documents)
            delete document.data();
    }
    TestHost(const TestHost &) = delete;
    TestHost &operator=(const TestHost &) = delete;

    ScriptedCommonDialog dialogs;
    halvex::ExportFormats formats;
    halvex::UiFont font{QStringLiteral("Verdana"), 9, 1};
    // Always returns the same moment, so dated output is identical on every run.
    halvex::Clock now{[] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)); }};
    halvex::WaitClock waits;
    // Read by connected() and cleared by instrumentFailed(); a test sets it to simulate a
    // connected instrument.
    bool connectedFlag = false;
    std::vector<QPointer<QWidget>> documents; // shown by the windows; the host deletes them

    halvex::CommonDialog &commonDialog() override { return dialogs; }
    halvex::Settings &settings() override { return m_settings; }
    // Made on the first call and reused afterwards, so any settings a test makes on the printer
    // persist between prints.
    QPrinter &printer() override
    {
        if (!m_printer) {
            m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(QDir(m_folder).filePath(QStringLiteral("printed.pdf")));
        }
        return *m_printer;
    }
    const halvex::UiFont &uiFont() const override { return font; }
    const halvex::Clock &clock() const override { return now; }
    const halvex::WaitClock &waitClock() const override { return waits; }
    QWidget *dialogParent() override { return nullptr; }
    halvex::ExportFormats numberFormats() const override { return formats; }

    halvex::InstrumentState &instrumentState() override { return m_state; }
    halvex::InstrumentCommands &instrument() override { return m_commands; }
    halvex::SciPort &sciPort() override { return m_port; }
    bool connected() const override { return connectedFlag; }
    bool mmuRezeroEnergy() override { return false; }
    void blanksServeNoMore() override { m_state.FrmMainBlank.servesNoMore(); }
    void instrumentFailed() override { connectedFlag = false; }
    void reportExchangeFailure(QWidget *window, int textNumber) override
    {
        // Reads the window's title, so window must not be null here, unlike the asker in
        // tellInstrumentHeld().
        static_cast<halvex::CommonDialog &>(dialogs).information(window, window->windowTitle(), halvex::ResString(textNumber));
    }
    void beginSamplingPause() override {}
    void endSamplingPause(bool) override {}

    void StatusBarWaveLength(const QString &) override {}
    void StatusBarPercent(const QString &) override {}
    void ToolsBarWaveLength(double) override {}
    void ToolsBarClearWaveLength(const QString &) override {}
    void ToolsBarAbsData(double) override {}
    void ToolsBarClearAbsData(const QString &) override {}
    void ToolsBarTransData(double) override {}
    void ToolsBarClearTransData(const QString &) override {}
    void ToolsBarFullEnergyData(const halvex::Blank &) override {}

    void ShowPopupMenu(const std::vector<halvex::CommandItem> &, const QPoint &) override {}
    // The guarded pointer lets the destructor delete the document without touching one that is
    // already gone.
    void showDocument(QWidget *document) override
    {
        documents.emplace_back(document);
        document->show();
    }
    QWidget *createCommandWindow(int) override { return nullptr; }
    void newDocumentLater(int) override {}
    void showPeakHeightDialog(halvex::DocumentWindow &) override {}
    bool showSelectSampler() override { return true; }
    // Until a folder is set, the test folder is used.
    QString lastUsedFolder() const override { return m_lastUsedFolder.isEmpty() ? m_folder : m_lastUsedFolder; }
    void setLastUsedFolder(const QString &folder) override { m_lastUsedFolder = folder; }
    bool anyDocumentBusy() const override { return false; }
    void commandsChanged() override {}
    void measurementEnded() override {}
    void processMessages() override { QCoreApplication::processEvents(); }
    // All three kinds of work go through the same gate run(), so each waits behind the same busy
    // test on the port.
    void runInstrumentWork(QObject *context, std::function<void()> work) override
    {
        m_gate.run(context, std::move(work));
    }
    void runSelectSamplerWork(QObject *context, std::function<void()> work) override
    {
        m_gate.run(context, std::move(work));
    }
    void runAfterInstrumentWork(QObject *context, std::function<void()> work) override
    {
        m_gate.run(context, std::move(work));
    }
    void runWithinWork(QObject *context, std::function<void()> work) override
    {
        m_gate.runWithinWork(context, std::move(work));
    }
    void tellInstrumentHeld(QWidget *asker) override
    {
        // A null asker is allowed; the notice then has an empty title.
        static_cast<halvex::CommonDialog &>(dialogs).notice(asker, asker ? asker->windowTitle() : QString(),
                                                             halvex::ResString(3401));
    }

private:
    // The folder that settings, the port's lock, the printed PDF and the default last-used folder
    // all derive from.
    QString m_folder;
    QString m_lastUsedFolder;
    halvex::Settings m_settings;
    halvex::InstrumentState m_state;
    // m_port, m_commands and m_gate must stay in this order: each is built from the members before
    // it.
    halvex::SciPort m_port;
    halvex::InstrumentCommands m_commands;
    halvex::InstrumentGate m_gate;
    std::unique_ptr<QPrinter> m_printer;
};
