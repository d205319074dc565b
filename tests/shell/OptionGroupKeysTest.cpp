// Groups of options in the dialogs, by keys as a user gives them: Tab into a group lands on the
// option chosen (the stored one), Space keeps it, the arrow keys move the choice with the
// focus, Tab goes on to the control after the group and Shift+Tab comes back to the choice.
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "WaitLimits.h"

#include "AllWindows.h"
#include "app/Settings.h"
#include "documents/common/CommandItem.h"

#include <QAbstractButton>
#include <QTest>
#include <QWindow>

using namespace halvex;

namespace {

QString FocusName()
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("nowhere");
}

QString ChosenName(const QDialog &dialog, const QStringList &group)
{
    for (const QString &name : group) {
        const auto *option = dialog.findChild<QAbstractButton *>(name);
        if (option && option->isChecked())
            return name;
    }
    return QStringLiteral("none");
}

// Presses `key` until the focus is on an option of the group (at most 30 times).
void KeyIntoGroup(QDialog &dialog, Qt::Key key, const QStringList &group)
{
    for (int i = 0; i < 30 && !group.contains(FocusName()); ++i)
        QTest::keyClick(dialog.windowHandle(), key);
}

class OptionGroupKeys : public MainWindowFixture {};

} // namespace

// The sampler dialog loads its blank position after it has shown; the settings dialogs of
// Kinetics and Wavelength Scan load theirs before.
TEST_F(OptionGroupKeys, TabLandsOnTheChosenOptionAndTheArrowsMoveTheChoice)
{
    const struct {
        const char *name;
        const char *section, *key, *stored;
        int command; // opens the dialog
        QStringList group;
        const char *chosen;
        Qt::Key arrow;
        const char *arrowedTo;
        const char *after; // the control after the group
    } cases[] = {
        {"Setup Automatic Sampler, blank at 4#", "Automatic Sampler", "Zero Position", "4", CmdAutoSampler,
         {"Option_1_Position", "Option_2_Position", "Option_3_Position", "Option_4_Position", "Option_5_Position",
          "Option_6_Position", "Option_7_Position", "Option_8_Position"},
         "Option_4_Position", Qt::Key_Down, "Option_5_Position", "CommandSetup"},
        {"Kinetics Option, %T", "Time Scanning", "Display Mode", "2", 105, {"AbsOption", "TransOption"}, "TransOption",
         Qt::Key_Up, "AbsOption", "ScaleTopText"},
        {"Wavelength Scan Option, slow speed", "WaveLength Scanning", "Quick Speed", "2", 106,
         {"OptionQuick", "OptionStandard", "OptionSlow"}, "OptionSlow", Qt::Key_Up, "OptionStandard",
         "CheckPrintPicture"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir.filePath("config.ini"));
        Settings(dir.filePath("config.ini")).WriteSetting(c.section, c.key, c.stored);
        main = makeMain();
        RegisterAllWindows(main->windowFactories());
        QStringList seen; // where the focus stands and what is chosen after each step
        WhenModal<QDialog>([&](QDialog &dialog) {
            const auto loaded = [&] { return dialog.isActiveWindow() && ChosenName(dialog, c.group) != "none"; };
            if (!QTest::qWaitFor(loaded, WaitMs()))
                return; // the driver closes the dialog and says so
            QWindow *window = dialog.windowHandle();
            KeyIntoGroup(dialog, Qt::Key_Tab, c.group);
            seen << FocusName();
            QTest::keyClick(window, Qt::Key_Space);
            seen << ChosenName(dialog, c.group);
            QTest::keyClick(window, c.arrow);
            seen << FocusName() + QLatin1Char(' ') + ChosenName(dialog, c.group);
            QTest::keyClick(window, Qt::Key_Tab);
            seen << FocusName();
            KeyIntoGroup(dialog, Qt::Key_Backtab, c.group);
            seen << FocusName();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        main->CommandBars_Execute(c.command);
        const QStringList expected = {c.chosen, c.chosen, QStringLiteral("%1 %1").arg(c.arrowedTo), c.after,
                                      c.arrowedTo};
        EXPECT_EQ(seen.join(" | ").toStdString(), expected.join(" | ").toStdString());
    }
}
