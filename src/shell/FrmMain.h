#pragma once

#include "app/InstrumentState.h"
#include "app/Settings.h"
#include "app/UiFont.h"
#include "shell/CommonDialog.h"
#include "shell/FrmMainState.h"

#include <QMainWindow>

#include <memory>

class QMdiArea;
class QTimer;

namespace halvex {

class DocumentWindow;
class LinkExecuteServer;
class MainStatusBar;

// What the main window is built from. Tests pass their own config path and a scripted
// common dialog, and may leave the link-execute server off.
struct FrmMainSetup {
    QString configPath;
    std::unique_ptr<CommonDialog> commonDialog; // null: the standard dialogs
    QString commandLine;                        // the program's arguments as one text
    UiFont uiFont;
    QString linkServerName; // empty: no link-execute server
};

// The one multiple-document main window. It owns the settings, the common dialogs and the
// instrument state and hands references to the documents and dialogs it creates.
class FrmMain final : public QMainWindow, public FrmMainState {
    Q_OBJECT
public:
    static constexpr int kDesignClientWidthTwips = 11880;
    static constexpr int kDesignClientHeightTwips = 8490;

    explicit FrmMain(FrmMainSetup setup, QWidget *parent = nullptr);
    ~FrmMain() override;
    FrmMain(const FrmMain &) = delete;
    FrmMain &operator=(const FrmMain &) = delete;

    [[nodiscard]] Settings &settings() { return m_settings; }
    [[nodiscard]] CommonDialog &commonDialog() { return *m_commonDialog; }
    [[nodiscard]] InstrumentState &instrumentState() { return m_instrument; }
    [[nodiscard]] const UiFont &uiFont() const { return m_uiFont; }
    [[nodiscard]] QMdiArea *mdiArea() const { return m_mdiArea; }
    [[nodiscard]] MainStatusBar *mainStatus() const { return m_status; }

    // The document window that has the focus among the document windows, or null.
    [[nodiscard]] DocumentWindow *ActiveForm() const;

    void SetFrmMainFont();
    void StatusBarPercent(const QString &percentStatus);
    void StatusBarWaveLength(const QString &waveLengthStatus);

    void mmuOperationConnect();
    void OpenFileByName(const QString &path);

    [[nodiscard]] bool fileOpenTimerActive() const;
    [[nodiscard]] bool connectTimerActive() const;

Q_SIGNALS:
    // The command-line tick has run (whether or not it opened a file).
    void startupFileHandled();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void MDIForm_Load();
    void LoadSettings();
    void applyStoredSize();
    void TimerFileOpen_Timer();
    void TimerConnect_Timer();
    void MDIForm_LinkExecute(const QString &path);
    void writeWindowPlacement();

    Settings m_settings;
    std::unique_ptr<CommonDialog> m_commonDialog;
    InstrumentState m_instrument;
    UiFont m_uiFont;
    QString m_commandLine;

    QMdiArea *m_mdiArea;
    MainStatusBar *m_status;
    LinkExecuteServer *m_linkServer = nullptr;
    QTimer *m_timerFileOpen;
    QTimer *m_timerConnect;
    QTimer *m_sampleTimer;

    // View flags from the settings.
    bool m_mainToolsbarFlag = false;
    bool m_operateToolsbarFlag = false;
    bool m_spectrumToolsbarFlag = false;
    bool m_dataDisplayToolsbarFlag = false;
    bool m_expandButtonFlag = false;
    bool m_tabWorkspaceFlag = false;
    bool m_bigIconFlag = false;
    bool m_statusToolsbarFlag = false;
};

// The file path of a command line: the text as given, less one surrounding pair of quotes.
[[nodiscard]] QString CommandLinePath(const QString &commandLine);

} // namespace halvex
