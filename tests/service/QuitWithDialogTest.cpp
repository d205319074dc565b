#include "ServiceTestFixture.h"
#include "WaitLimits.h"

#include "../datafiles/ByteBuilder.h"

#include "documents/photometry/MultiDnaRegistration.h"
#include "service/FrmResetWaveLength.h"
#include "service/ServiceDialogs.h"
#include "shell/WidgetCommonDialog.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

using namespace halvex;

// The program's loops end while a dialog is up (as at a forced quit): the dialog, and whatever
// it holds of the main window, ends while the main window is still whole.
TEST_F(ServiceDialogTest, QuittingWithADialogOpenEndsItWhileTheMainWindowIsWhole)
{
    const struct {
        const char *name;
        std::function<void(FrmMain &, const QString &)> open;
    } roads[] = {
        {"baseline file", [](FrmMain &m, const QString &bsl) { m.OpenFileByName(bsl); }},
        {"baseline command", [](FrmMain &m, const QString &) { m.CommandBars_Execute(314); }},
        {"options", [](FrmMain &m, const QString &) { m.CommandBars_Execute(210); }},
        {"document settings", [](FrmMain &m, const QString &) { m.CommandBars_Execute(108); }},
    };
    const QString bsl = dir.filePath(QStringLiteral("system.bsl"));
    test::ByteBuilder b;
    b.Header(KindSystemBaseline).F64(501.0).F64(500.0).F64(40000).Le32(2).At(132);
    b.F64(500.0).Le32(3).Le32(51234).F64(501.0).Le32(3).Le32(52345);
    test::WriteBytes(bsl, b.Bytes());
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        withoutInstrument();
        RegisterServiceDialogs(main->windowFactories());
        RegisterDnaProtein(main->windowFactories());
        QObject *window = main.get();
        int ended = 0;
        int endedWhole = 0;
        QPointer<QDialog> shown;
        WhenModal([](QWidget &w) { return qobject_cast<QDialog *>(&w) != nullptr; },
                  [&](QWidget &w) {
                      shown = qobject_cast<QDialog *>(&w);
                      QObject::connect(shown, &QObject::destroyed, [&, window] {
                          ++ended;
                          endedWhole += qobject_cast<FrmMain *>(window) != nullptr;
                      });
                      QCoreApplication::exit(0);
                  });
        QTimer::singleShot(0, main.get(), [&] { road.open(*main, bsl); });
        QTimer guard;
        guard.callOnTimeout([] { QCoreApplication::exit(1); });
        guard.start(WaitMs());
        EXPECT_EQ(QApplication::exec(), 0);
        guard.stop();
        EXPECT_EQ(dialogs->messages(), QStringList());
        main.reset();
        EXPECT_TRUE(shown.isNull());
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(endedWhole, 1);
    }
}

namespace {

// The quit keys as the user presses them in a window: to the widget that has the focus there
// (the window itself while it is disabled).
void PressQuitKeysIn(QWidget &window)
{
    QWidget *focus = window.focusWidget();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, QStringLiteral("q"));
    QApplication::sendEvent(focus && focus->isEnabled() ? focus : &window, &press);
}

} // namespace

// The quit keys pressed in a message box, or in the wavelength-reset dialog while its reset runs,
// are not lost: the quit question comes once the box or the dialog has ended, and its No leaves
// the program running.
TEST_F(ServiceDialogTest, TheQuitKeysInABoxOrADialogAskOnceItHasEnded)
{
    const struct {
        const char *name;
        std::function<void()> makeMain;
        std::function<void()> show; // shows the box or the dialog, where the keys are pressed
        int message;                // said before the quit question
    } rows[] = {
        {"message box", [this] { withoutInstrument(); },
         [this] {
             // The message stands as the program's own box, and the keys are pressed in it.
             dialogs->onInformation = [this] {
                 WhenModal([](QWidget &w) { return qobject_cast<QMessageBox *>(&w) != nullptr; },
                           [](QWidget &w) {
                               PressQuitKeysIn(w);
                               static_cast<QMessageBox &>(w).button(QMessageBox::Ok)->click();
                           });
                 WidgetCommonDialog().information(main.get(), main->windowTitle(), dialogs->shown.last().text,
                                                  CommonDialog::Icon::Information);
             };
             main->mmuOperationRezero(nullptr); // a blank asked without an instrument
         },
         1090},
        {"wavelength reset", [this] { connectTo({"--fault", "adjustwl:delay=1500"}); },
         [this] {
             WhenModal([](QWidget &w) { return qobject_cast<FrmResetWaveLength *>(&w) != nullptr; },
                       [this](QWidget &w) {
                           auto &dialog = static_cast<FrmResetWaveLength &>(w);
                           dialog.setBeep([] {});
                           bool pressed = false;
                           EventProbe pressDuringReset([&] {
                               if (!pressed && !dialog.isEnabled() && sim.commands().contains("adjustwl")) {
                                   pressed = true;
                                   PressQuitKeysIn(dialog);
                               }
                           });
                           dialog.CmdStart_Click();
                           EXPECT_TRUE(pressed);
                       });
             main->CommandBars_Execute(311);
         },
         1126},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        row.makeMain();
        RegisterServiceDialogs(main->windowFactories());
        main->show();
        main->showDocument(new RecordingDocument(KindTimeScan, &log)); // the quit question is asked
        dialogs->shown.clear();
        bool askedUnderAWindow = false;
        dialogs->onQuestion = [&] { askedUnderAWindow = QApplication::activeModalWidget() != nullptr; };
        row.show();
        dialogs->onInformation = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs->shown.isEmpty() && dialogs->shown.last().kind == "question"; }, WaitMs()));
        EXPECT_EQ(dialogs->shown.size(), 2);
        EXPECT_EQ(dialogs->shown.first().text, ResString(row.message));
        EXPECT_EQ(dialogs->shown.last().text, ResString(1103));
        EXPECT_FALSE(askedUnderAWindow);
        EXPECT_TRUE(main->isVisible()); // No to quitting
    }
}
