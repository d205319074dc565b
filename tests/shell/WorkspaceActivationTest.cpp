// Which document window the user is in after a close or a called-off quit, in tabs and in
// separate windows: the window the user was in before the one that closed, and the tab bar, the
// Window menu's tick and the window on top all name the same one.
#include "MainWindowFixture.h"
#include "WaitLimits.h"
#include "ModalDriver.h"

#include "documents/common/ClosingQuestions.h"
#include "shell/WidgetCommonDialog.h"

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include <ostream>

using namespace halvex;

namespace {

// A document with unsaved records: the program's end asks to save it; a save asks for the file
// in a dialog of its own, then renames the document.
class UnsavedDocument final : public RecordingDocument {
public:
    UnsavedDocument(QStringList *log, CommonDialog &dialogs, QString savedTitle)
        : RecordingDocument(1, log)
        , m_dialogs(dialogs)
        , m_savedTitle(std::move(savedTitle))
    {
    }
    bool askToQuit() override
    {
        return SaveQuestionLetsClose(m_dialogs, this, true, [this] {
            QDialog file(this);
            if (file.exec() != QDialog::Accepted)
                return false;
            setWindowTitle(m_savedTitle);
            return true;
        });
    }

private:
    CommonDialog &m_dialogs;
    QString m_savedTitle;
};

class WorkspaceActivation : public MainWindowFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if ((main->mdiArea()->viewMode() == QMdiArea::TabbedView) != GetParam())
            main->CommandBars_Execute(207); // Tab Workspace
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), WaitMs()));
    }

    QMdiSubWindow *open(QWidget *document, const QString &title)
    {
        document->setWindowTitle(title);
        main->showDocument(document);
        return qobject_cast<QMdiSubWindow *>(document->parentWidget());
    }
    QMdiSubWindow *open(const QString &title) { return open(new RecordingDocument(1, &log), title); }

    // The window the user is in, as the workspace, the window on top, the tab bar and the
    // Window menu's tick each show it; "" where one shows none.
    struct Shown {
        QString active, onTop, tab, ticked;
    };
    Shown shown() const
    {
        Shown s;
        QMdiArea &area = *main->mdiArea();
        const auto title = [](const QMdiSubWindow *sub) { return sub ? sub->widget()->windowTitle() : QString(); };
        s.active = title(area.activeSubWindow());
        const QList<QMdiSubWindow *> stacked = area.subWindowList(QMdiArea::StackingOrder);
        s.onTop = title(stacked.isEmpty() ? nullptr : stacked.constLast());
        s.tab = s.onTop; // no tab bar in separate windows
        if (const auto *tabs = area.findChild<QTabBar *>())
            s.tab = title(area.subWindowList().value(tabs->currentIndex()));
        const QRegularExpression entry(QStringLiteral("^&\\d+ (.*)$"));
        for (QMenu *menu : main->menuBar()->findChildren<QMenu *>()) {
            Q_EMIT menu->aboutToShow(); // the Window menu lists the windows as it opens
            for (const QAction *action : menu->actions()) {
                const QRegularExpressionMatch listed = entry.match(action->text());
                if (listed.hasMatch() && action->isChecked())
                    s.ticked += listed.captured(1);
            }
        }
        return s;
    }

    void expectUserIn(const QString &title) const
    {
        const Shown s = shown();
        const std::string wanted = title.toStdString();
        EXPECT_EQ(s.active.toStdString(), wanted) << "the active window";
        EXPECT_EQ(s.onTop.toStdString(), wanted) << "the window shown";
        EXPECT_EQ(s.tab.toStdString(), wanted) << "the tab drawn selected";
        EXPECT_EQ(s.ticked.toStdString(), wanted) << "the Window menu's tick";
    }
};

// A smoothing window made from the spectrum: closing it returns to the spectrum, not to the
// window made first; closing a window behind leaves the user where they are.
TEST_P(WorkspaceActivation, ACloseReturnsToTheWindowTheUserWasInBefore)
{
    QMdiSubWindow *photometry = open(QStringLiteral("phot1.bas"));
    open(QStringLiteral("dye-spectrum.wls"));
    open(QStringLiteral("Smoothing-dye-spectrum.wls"));
    main->CommandBars_Execute(FrmMain::kCloseCommand);
    QTRY_COMPARE(main->mdiArea()->subWindowList().size(), 2);
    expectUserIn(QStringLiteral("dye-spectrum.wls"));

    photometry->close();
    QTRY_COMPARE(main->mdiArea()->subWindowList().size(), 1);
    expectUserIn(QStringLiteral("dye-spectrum.wls"));
}

// Two unsaved documents, the quit agreed, the first saved, Cancel at the second, each in a modal
// box as the program shows them: the program goes on in the second, the one the last question
// was about, once the main window is active again.
TEST_P(WorkspaceActivation, ACalledOffQuitLeavesTheUserInTheDocumentAskedLast)
{
    WidgetCommonDialog boxes;
    open(new UnsavedDocument(&log, boxes, QStringLiteral("p1.bas")), QStringLiteral("Photometry 1"));
    open(new UnsavedDocument(&log, boxes, QStringLiteral("k1.tis")), QStringLiteral("Kinetics 1"));
    dialogs->answers = {CommonDialog::Answer::Yes}; // the quit question
    WhenModal<QMessageBox>([](QMessageBox &first) {
        WhenModal<QDialog>([](QDialog &file) {
            WhenModal<QMessageBox>([](QMessageBox &second) { second.button(QMessageBox::Cancel)->click(); });
            file.accept();
        });
        first.button(QMessageBox::Yes)->click();
    });
    EXPECT_FALSE(main->close());
    QTRY_VERIFY(main->isActiveWindow());
    expectUserIn(QStringLiteral("Kinetics 1"));
    EXPECT_EQ(windowsOf(QStringLiteral("p1.bas")), 1);
}

INSTANTIATE_TEST_SUITE_P(, WorkspaceActivation, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Tabs" : "SeparateWindows");
                         });

} // namespace
