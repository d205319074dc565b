#include "ServiceTestFixture.h"

#include "../datafiles/ByteBuilder.h"

#include "documents/photometry/MultiDnaRegistration.h"
#include "service/ServiceDialogs.h"

#include <QDialog>
#include <QPointer>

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
        guard.start(30000);
        EXPECT_EQ(QApplication::exec(), 0);
        guard.stop();
        EXPECT_EQ(dialogs->messages(), QStringList());
        main.reset();
        EXPECT_TRUE(shown.isNull());
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(endedWhole, 1);
    }
}
