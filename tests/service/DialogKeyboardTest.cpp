// Instrument dialogs driven by the keyboard alone while the instrument takes its time: the keys
// typed during an exchange reach the widget that had the focus once it has ended, and the focus
// is back there after every exchange; a press of a button typed while the dialog's action runs
// is refused and said, as a click on the greyed button does nothing.
#include "ServiceTestFixture.h"
#include "WaitLimits.h"

#include "documents/common/CommandItem.h"
#include "service/DialogKeyboard.h"
#include "service/FrmResetWaveLength.h"
#include "service/FrmSelectSampler.h"
#include "service/FrmSetupWL.h"
#include "service/ServiceDialogs.h"

#include <QComboBox>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

using namespace halvex;

namespace {

// Keys as the window system gives them to the dialog's window; "\n" is Return.
void Type(QWidget &dialog, const QString &keys)
{
    QWindow *window = dialog.windowHandle();
    for (const QChar c : keys) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(window, Qt::Key_Return);
        else
            QTest::keyClick(window, c.toLatin1());
    }
}

class DialogKeys : public ServiceDialogTest {
protected:
    // Connected and on screen, the replies of `slowCommands` 300 ms late.
    void connectSlow(const QStringList &options, const QStringList &slowCommands)
    {
        ASSERT_NO_FATAL_FAILURE(connectTo(options));
        RegisterServiceDialogs(main->windowFactories());
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), WaitMs()));
        QStringList faults;
        for (const QString &command : slowCommands)
            faults << QStringLiteral("fault %1:delay=300").arg(command);
        ASSERT_TRUE(sim.setControl(faults));
    }

    // Runs `open`, which shows a modal dialog of type T and returns when it has closed. Meanwhile
    // `drive` runs on the active dialog each time its loop turns, with the commands sent so far
    // and whether an exchange waits for its answer, until it returns true; it closes the dialog.
    template <typename T>
    void drive(const std::function<void()> &open,
               const std::function<bool(T &, const QStringList &, bool)> &step)
    {
        bool done = false;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!done && dialog && dialog->isActiveWindow())
                done = step(*dialog, sentWithoutReadings(), main->sciPort().exchanging());
        });
        driver.start(10);
        QTimer guard; // a dialog that the steps never close
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        guard.start(WaitMs());
        open();
        EXPECT_TRUE(done);
    }
};

} // namespace

// Set Wavelength by keys: "600" and Return typed while the load's reading waits, "650" and
// Return while the move to 600 runs, Return once that has ended, and "700" and Return once the
// move to 650 has ended. Each value is sent in its turn (the Return typed during the move is
// refused and said: it pressed OK, greyed then), and the box ends with the focus and the value
// read back selected, so that the next value typed replaces it.
TEST_F(DialogKeys, SetWavelengthTakesEveryValueTypedDuringAndAfterItsExchanges)
{
    ASSERT_NO_FATAL_FAILURE(connectSlow({}, {}));
    ASSERT_TRUE(sim.setControl({"fault getwl:hold"}));
    bool released = true;
    int step = 0;
    QString shown;
    bool boxHasFocus = false;
    QString selected;
    drive<FrmSetupWL>([this] { main->CommandBars_Execute(309); },
                      [&](FrmSetupWL &dialog, const QStringList &sent, bool waiting) {
                          auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("WLText"));
                          if (step == 0 && waiting && sent == QStringList{"getwl"}) {
                              ++step;
                              Type(dialog, QStringLiteral("600\n"));
                              released = sim.setControl({"fault swl:hold"}) && released;
                          } else if (step == 1 && waiting && sent.size() == 2) {
                              ++step;
                              Type(dialog, QStringLiteral("650\n"));
                              released = sim.setControl({}) && released;
                          } else if (step == 2 && !waiting && sent.size() == 3 && dialog.isEnabled()
                                     && box->text() == QLatin1String("650")) {
                              ++step;
                              Type(dialog, QStringLiteral("\n"));
                          } else if (step == 3 && !waiting && sent.size() == 5 && dialog.isEnabled()) {
                              ++step;
                              Type(dialog, QStringLiteral("700\n"));
                          } else if (step == 4 && !waiting && sent.size() == 7 && dialog.isEnabled()) {
                              shown = box->text();
                              boxHasFocus = box->hasFocus();
                              selected = box->selectedText();
                              QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
                              return true;
                          }
                          return false;
                      });
    EXPECT_TRUE(released);
    EXPECT_EQ(sentWithoutReadings(),
              QStringList({"getwl", "swl  600", "getwl", "swl  650", "getwl", "swl  700", "getwl"}));
    EXPECT_EQ(shown, "700.0");
    EXPECT_TRUE(boxHasFocus);
    EXPECT_EQ(selected, "700.0");
    EXPECT_EQ(main->instrumentState().FrmMainWaveLength, 700.0);
    EXPECT_EQ(dialogs->messages(), QStringList{ResString(3401)});
}

// The sampler chooser by keys, standing at 2#: Down twice and Return typed while the load reads
// the position, Up and Return while the move to 4# runs (the Return is refused and said), Return
// once it has ended. Each move goes to the position picked, and after the exchanges the list has
// the focus: Tab goes on to the move button and Shift+Tab comes back. The simulator holds the load's answer and the move's until their keys are typed.
TEST_F(DialogKeys, TheSamplerChooserMovesToThePositionsPicked)
{
    ASSERT_NO_FATAL_FAILURE(connectSlow({"--fault", "getsampler:reply=2"}, {}));
    ASSERT_TRUE(sim.setControl({"fault getsampler:hold", "fault setsampler 4:hold"}));
    main->SampleTimerStop(); // as the standard's reading that shows the chooser does
    int step = 0;
    bool released = true;
    QStringList focusAfter; // where the focus stands after the exchanges, after Tab, after Shift+Tab
    drive<FrmSelectSampler>([this] { (void)ShowSelectSampler(*main); },
                            [&](FrmSelectSampler &dialog, const QStringList &sent, bool waiting) {
                                QWindow *window = dialog.windowHandle();
                                if (step == 0 && waiting && sent == QStringList{"getsampler"}) {
                                    ++step;
                                    QTest::keyClick(window, Qt::Key_Down);
                                    QTest::keyClick(window, Qt::Key_Down);
                                    QTest::keyClick(window, Qt::Key_Return);
                                    released = sim.setControl({"fault setsampler 4:hold"}) && released;
                                } else if (step == 1 && waiting && sent.size() == 2) {
                                    ++step;
                                    QTest::keyClick(window, Qt::Key_Up);
                                    QTest::keyClick(window, Qt::Key_Return);
                                    released = sim.setControl({}) && released;
                                } else if (step == 2 && !waiting && sent.size() == 2 && dialog.isEnabled()
                                           && child<QComboBox>(dialog, "ComboSelectSampler")->currentIndex() == 2) {
                                    ++step;
                                    QTest::keyClick(window, Qt::Key_Return);
                                } else if (step == 3 && !waiting && sent.size() == 3 && dialog.isEnabled()) {
                                    for (const Qt::Key key : {Qt::Key_unknown, Qt::Key_Tab, Qt::Key_Backtab}) {
                                        if (key != Qt::Key_unknown)
                                            QTest::keyClick(window, key);
                                        const QWidget *focus = QApplication::focusWidget();
                                        focusAfter << (focus ? focus->objectName() : QStringLiteral("nowhere"));
                                    }
                                    QTest::keyClick(window, Qt::Key_Escape);
                                    return true;
                                }
                                return false;
                            });
    EXPECT_TRUE(released);
    EXPECT_EQ(sentWithoutReadings(), QStringList({"getsampler", "setsampler 4", "setsampler 3"}));
    EXPECT_EQ(focusAfter, QStringList({"ComboSelectSampler", "CommandOK", "ComboSelectSampler"}));
    EXPECT_EQ(dialogs->messages(), QStringList{ResString(3401)});
}

// Keys typed the moment the dialog shows, before its load has asked for the wavelength, are
// not replaced by the value the load reads: "600" and Return typed then move to 600.
TEST_F(DialogKeys, SetWavelengthTakesAValueTypedBeforeItsLoad)
{
    ASSERT_NO_FATAL_FAILURE(connectSlow({}, {"getwl"}));
    bool typed = false;
    const auto typeAtShow = [&] { // the first turn of the dialog's loop, before its load's
        auto *dialog = qobject_cast<FrmSetupWL *>(QApplication::activeModalWidget());
        typed = dialog && dialog->windowHandle() && sentWithoutReadings().isEmpty();
        if (typed)
            Type(*dialog, QStringLiteral("600\n"));
    };
    const auto open = [&] {
        QTimer::singleShot(0, typeAtShow);
        main->CommandBars_Execute(309);
    };
    drive<FrmSetupWL>(open, [](FrmSetupWL &dialog, const QStringList &sent, bool waiting) {
        if (waiting || sent.size() < 3 || !dialog.isEnabled())
            return false;
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
        return true;
    });
    EXPECT_TRUE(typed);
    EXPECT_EQ(sentWithoutReadings(), QStringList({"getwl", "swl  600", "getwl"})) << dialogs->messages().join('|').toStdString();
}

// Set Wavelength asked while a live reading waits 900 ms for its answer: the dialog shows at
// once, greyed, and "550" and Return typed then reach it; the move sent is the value typed.
TEST_F(DialogKeys, SetWavelengthAskedDuringALiveReadingTakesTheKeysTypedNext)
{
    ASSERT_NO_FATAL_FAILURE(connectSlow({}, {}));
    ASSERT_TRUE(sim.setControl({"fault ge:delay=900"}));
    bool typed = false;
    const auto typeAtShow = [&] { // the first turn of the dialog's loop, the reading still out
        auto *dialog = qobject_cast<FrmSetupWL *>(QApplication::activeModalWidget());
        typed = dialog && main->sciPort().exchanging() && sentWithoutReadings().isEmpty();
        if (typed)
            Type(*dialog, QStringLiteral("550\n"));
    };
    const auto open = [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->sciPort().exchanging(); }, WaitMs()));
        QTimer::singleShot(0, typeAtShow);
        main->CommandBars_Execute(309);
    };
    drive<FrmSetupWL>(open, [](FrmSetupWL &dialog, const QStringList &sent, bool waiting) {
        if (waiting || sent.size() < 3 || !dialog.isEnabled())
            return false;
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
        return true;
    });
    EXPECT_TRUE(typed);
    EXPECT_EQ(sentWithoutReadings(), QStringList({"getwl", "swl  550", "getwl"}));
}

// Return twice on Reset Wavelength while a live reading waits for its answer: the first starts
// the reset once the port is free, the second is refused at once, as a request during work is.
// One reset runs and one box says it went well.
TEST_F(DialogKeys, ResetWavelengthAskedTwiceRunsOnce)
{
    ASSERT_NO_FATAL_FAILURE(connectSlow({}, {}));
    ASSERT_TRUE(sim.setControl({"fault ge:delay=900"}));
    QString title;
    drive<FrmResetWaveLength>([this] { main->CommandBars_Execute(311); },
                              [&](FrmResetWaveLength &dialog, const QStringList &sent, bool waiting) {
                                  if (!title.isEmpty() || !waiting || !sent.isEmpty() || !dialog.isEnabled())
                                      return false;
                                  title = dialog.windowTitle();
                                  Type(dialog, QStringLiteral("\n\n"));
                                  return true; // the reset closes it
                              });
    EXPECT_EQ(sentWithoutReadings().filter(QStringLiteral("adjustwl")).size(), 1) << sentWithoutReadings().join('|').toStdString();
    QStringList kinds;
    for (const ScriptedCommonDialog::Shown &s : dialogs->shown)
        kinds << s.kind + QLatin1Char(' ') + s.text;
    EXPECT_EQ(kinds, QStringList({QStringLiteral("notice ") + ResString(3401), QStringLiteral("information ") + ResString(1126)}));
    EXPECT_EQ(messagesTitled(title).size(), 2);
}

// An action that ends by closing its dialog under the box it raised (the reset that went well,
// the slit setup that failed) takes the active window away twice at once, and a window system
// may then hand the activation to none: the main window beneath asks for it, so that the keys
// typed next reach it without a click.
TEST_F(DialogKeys, TheWindowBeneathIsActiveAgainAfterAnActionClosedItsDialogUnderABox)
{
    ASSERT_NO_FATAL_FAILURE(connectSlow({"--instant", "--fault", "setslip:wrong-echo"}, {}));
    dialogs->onInformation = [] { // a box over the dialog, gone with its OK as a real one goes
        QMessageBox box(QApplication::activeModalWidget());
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box, WaitMs()));
    };
    const struct {
        int command;
        const char *action;
    } roads[] = {{311, "CmdStart"}, {CmdSlitWidth, "CommandSetup"}};
    for (const auto &road : roads) {
        SCOPED_TRACE(road.action);
        bool clicked = false;
        drive<QDialog>([&] { main->CommandBars_Execute(road.command); },
                       [&](QDialog &dialog, const QStringList &, bool waiting) {
                           if (clicked || waiting || !dialog.isEnabled())
                               return false;
                           clicked = true;
                           child<QPushButton>(dialog, road.action)->click();
                           return true; // the action closes it
                       });
        EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == main->windowHandle(); }, WaitMs()))
            << (QGuiApplication::focusWindow() ? qPrintable(QGuiApplication::focusWindow()->title()) : "none active");
    }
}

// Keys typed during an exchange that ends in a message box are dropped: the box, which opened
// after them, does not take them (the Return among them would close it), and the dialog beneath
// does not get them after the box has been answered.
TEST(DialogKeyboardBox, KeysTypedDuringWorkThatRaisesABoxAreDropped)
{
    QDialog dialog;
    auto *edit = new QLineEdit(&dialog);
    DialogKeyboard keyboard(dialog, [](std::function<void()> next) { next(); }, [] {});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, WaitMs()));
    edit->setFocus();
    keyboard.workBegins();
    Type(dialog, QStringLiteral("12\n3"));
    QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("out of range"), QMessageBox::Ok,
                    &dialog);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box, WaitMs()));
    EXPECT_TRUE(box.isVisible()) << "the Return typed before the box closed it";
    box.accept();
    keyboard.workEnds();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, WaitMs()));
    Type(dialog, QStringLiteral("4"));
    EXPECT_EQ(edit->text(), QStringLiteral("4"));
}

// Return and keypad Enter press the button that has the focus, elsewhere the default button:
// on Set Wavelength's Close nothing is sent and the dialog closes, on the chooser's Close the
// sampler stays; on the box or the list, and on the move buttons, they move.
TEST_F(DialogKeys, ReturnAndEnterPressTheFocusedButton)
{
    ASSERT_NO_FATAL_FAILURE(connectSlow({"--fault", "getsampler:reply=2"}, {}));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    const struct {
        QList<Qt::Key> moves; // from the box or the list
        const char *setWavelengthFocus, *chooserFocus; // where the key is pressed
        bool closes;
    } places[] = {{{}, "WLText", "ComboSelectSampler", false},
                  {{Qt::Key_Tab}, "OKCmd", "CommandOK", false},
                  {{Qt::Key_Backtab}, "CloseCmd", "CommandCancel", true}};
    for (const auto &key : keys) {
        for (const auto &place : places) {
            SCOPED_TRACE(QStringLiteral("key %1 on %2").arg(key.key).arg(place.chooserFocus).toStdString());
            // Set Wavelength: "600" typed, then the key where the tabs have taken the focus.
            sim.clearLog();
            QString focused;
            bool visibleAfter = false;
            int step = 0;
            drive<FrmSetupWL>([this] { main->CommandBars_Execute(309); },
                              [&](FrmSetupWL &dialog, const QStringList &sent, bool waiting) {
                                  if (waiting || !dialog.isEnabled())
                                      return false;
                                  QWindow *window = dialog.windowHandle();
                                  const QWidget *focus = QApplication::focusWidget();
                                  if (step == 0 && sent == QStringList{"getwl"}) {
                                      ++step;
                                      Type(dialog, QStringLiteral("600"));
                                      for (const Qt::Key move : place.moves)
                                          QTest::keyClick(window, move);
                                  } else if (step == 1 && child<QLineEdit>(dialog, "WLText")->text() == "600" && focus &&
                                             focus->objectName() == place.setWavelengthFocus) {
                                      ++step; // what was typed has arrived
                                      focused = focus->objectName();
                                      QTest::keyClick(window, key.key, key.modifiers);
                                      visibleAfter = dialog.isVisible();
                                      return !visibleAfter;
                                  } else if (step == 2 && sent.size() == 3) {
                                      QTest::keyClick(window, Qt::Key_Escape);
                                      return true;
                                  }
                                  return false;
                              });
            EXPECT_EQ(focused, place.setWavelengthFocus);
            EXPECT_EQ(visibleAfter, !place.closes);
            EXPECT_EQ(sentWithoutReadings(), place.closes ? QStringList({"getwl"})
                                                          : QStringList({"getwl", "swl  600", "getwl"}));

            // The sampler chooser, standing at 2#: Down picks 3#, then the key.
            main->SampleTimerStop();
            sim.clearLog();
            focused.clear();
            step = 0;
            drive<FrmSelectSampler>([this] { (void)ShowSelectSampler(*main); },
                                    [&](FrmSelectSampler &dialog, const QStringList &sent, bool waiting) {
                                        if (waiting || !dialog.isEnabled())
                                            return false;
                                        QWindow *window = dialog.windowHandle();
                                        const QWidget *focus = QApplication::focusWidget();
                                        if (step == 0 && sent == QStringList{"getsampler"}) {
                                            ++step;
                                            QTest::keyClick(window, Qt::Key_Down);
                                            for (const Qt::Key move : place.moves)
                                                QTest::keyClick(window, move);
                                        } else if (step == 1 &&
                                                   child<QComboBox>(dialog, "ComboSelectSampler")->currentIndex() == 2 &&
                                                   focus && focus->objectName() == place.chooserFocus) {
                                            ++step;
                                            focused = focus->objectName();
                                            QTest::keyClick(window, key.key, key.modifiers);
                                            visibleAfter = dialog.isVisible();
                                            return !visibleAfter;
                                        } else if (step == 2 && sent.size() == 2) {
                                            QTest::keyClick(window, Qt::Key_Escape);
                                            return true;
                                        }
                                        return false;
                                    });
            EXPECT_EQ(focused, place.chooserFocus);
            EXPECT_EQ(visibleAfter, !place.closes);
            EXPECT_EQ(sentWithoutReadings(), place.closes ? QStringList({"getsampler"})
                                                          : QStringList({"getsampler", "setsampler 3"}));
        }
    }
}

// A press of a dialog's button typed while the action it started runs (its answer held until then)
// is refused at once, as a click on the greyed button is: the notice says so, the action runs
// once, and the press is not carried out after it. Digits typed meanwhile reach the box.
TEST_F(DialogKeys, APressTypedWhileTheDialogsActionRunsIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(connectSlow({}, {}));
    const auto keys = [](const QList<Qt::Key> &list) {
        return [list](QWidget &dialog) {
            for (const Qt::Key key : list)
                QTest::keyClick(dialog.windowHandle(), key);
        };
    };
    const auto typed = [](const char *text) { return [text](QWidget &dialog) { Type(dialog, QLatin1String(text)); }; };
    const struct {
        const char *name;
        int command;
        std::function<void(QWidget &)> start; // once the dialog has loaded
        const char *action; // the command the action sends, whose answer is held
        std::function<void(QWidget &)> again; // while the action waits for that reply
        const char *boxAfter; // the box's text once the keys have arrived; null: not looked at
    } cases[] = {
        {"Set Wavelength, Return twice", 309, typed("610\n"), "swl  610", typed("\n"), nullptr},
        {"Set Wavelength, keypad Enter twice", 309, typed("610\n"), "swl  610",
         [](QWidget &dialog) { QTest::keyClick(dialog.windowHandle(), Qt::Key_Enter, Qt::KeypadModifier); }, nullptr},
        {"Set Wavelength, digits about a second Return", 309, typed("610\n"), "swl  610", typed("72\n0"), "720"},
        {"Set Wavelength's Zero, Space twice", 309, keys({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}), "rezero",
         keys({Qt::Key_Space}), nullptr},
        {"Lamp Switch Wavelength Setup, Return twice", 308, typed("355\n"), "setlampwl 355.0", typed("\n"), nullptr},
        {"Setup Dark Current Test, Return twice", 310, typed("\n"), "resetdark", typed("\n"), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearLog();
        dialogs->shown.clear();
        // The action's answer waits until the second press has been typed.
        const QString action = QLatin1String(c.action);
        ASSERT_TRUE(sim.setControl({QStringLiteral("fault %1:hold").arg(action.section(QLatin1Char(' '), 0, 0))}));
        bool released = true;
        int step = 0;
        QString boxAfter;
        drive<QDialog>(
            [&] { main->CommandBars_Execute(c.command); },
            [&](QDialog &dialog, const QStringList &sent, bool waiting) {
                const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
                const auto enabled = [](const QPushButton *b) { return b->isEnabled(); };
                const bool idle =
                    !waiting && dialog.isEnabled() && std::all_of(buttons.begin(), buttons.end(), enabled);
                auto *box = dialog.findChild<QLineEdit *>();
                if (step == 0 && idle) {
                    ++step; // from the loop: the action runs in its turn, and this one turns on
                    QTimer::singleShot(0, &dialog, [&] { c.start(dialog); });
                } else if (step == 1 && waiting && !sent.isEmpty() && sent.last() == QLatin1String(c.action)) {
                    ++step;
                    c.again(dialog);
                    released = sim.setControl({});
                } else if (step == 2 && idle && sent.contains(QLatin1String(c.action))
                           && (!c.boxAfter || box->text() == QLatin1String(c.boxAfter))) {
                    boxAfter = box ? box->text() : QString();
                    QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
                    return true;
                }
                return false;
            });
        EXPECT_EQ(step, 2);
        EXPECT_TRUE(released);
        EXPECT_EQ(sentWithoutReadings().count(action), 1)
            << sentWithoutReadings().join('|').toStdString();
        EXPECT_EQ(dialogs->messages(), QStringList{ResString(3401)});
        if (c.boxAfter) {
            EXPECT_EQ(boxAfter, QLatin1String(c.boxAfter));
        }
    }
}

// The same on a bare dialog whose action runs greyed: a key that presses a button or closes the
// dialog, typed while the action runs, is refused and said once; the action does not run again,
// the dialog stays open, and the keys typed into the box meanwhile reach it in order, before
// those typed after. A Space that a Tab typed before it takes to the button is dropped when it
// is handed on.
TEST(DialogKeyboardAction, APressTypedDuringTheActionIsRefusedAndTheRestKept)
{
    using Key = QPair<Qt::Key, Qt::KeyboardModifiers>;
    const Key returnKey{Qt::Key_Return, Qt::NoModifier};
    const struct {
        const char *name;
        bool startsOnMove, endsOnMove; // where the focus is, else on the box
        Key first; // starts the action
        QList<Key> during;
        int said; // refusals said
        QString boxAfter; // once "9" typed in it after the action has arrived
    } cases[] = {
        {"Return twice", false, false, returnKey, {returnKey}, 1, "9"},
        {"keypad Enter twice", false, false, {Qt::Key_Enter, Qt::KeypadModifier}, {{Qt::Key_Enter, Qt::KeypadModifier}},
         1, "9"},
        {"Space twice on the button", true, true, {Qt::Key_Space, Qt::NoModifier}, {{Qt::Key_Space, Qt::NoModifier}}, 1,
         "9"},
        {"the button's Alt letter twice", false, false, {Qt::Key_M, Qt::AltModifier}, {{Qt::Key_M, Qt::AltModifier}}, 1,
         "9"},
        {"Escape", false, false, returnKey, {{Qt::Key_Escape, Qt::NoModifier}}, 1, "9"},
        {"digits about a Return", false, false, returnKey,
         {{Qt::Key_7, Qt::NoModifier}, returnKey, {Qt::Key_2, Qt::NoModifier}}, 1, "729"},
        {"Tab to the button, then Space", false, true, returnKey,
         {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Space, Qt::NoModifier}}, 0, "9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        auto *box = new QLineEdit(&dialog);
        auto *move = new QPushButton(QStringLiteral("&Move"), &dialog);
        move->setDefault(true);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(box);
        layout->addWidget(move);
        int refused = 0;
        DialogKeyboard keyboard(dialog, [](std::function<void()> next) { next(); }, [&refused] { ++refused; });
        int runs = 0;
        QObject::connect(move, &QPushButton::clicked, [&] {
            ++runs;
            keyboard.workBegins();
            dialog.setEnabled(false);
            if (runs == 1) {
                for (const Key &key : c.during)
                    QTest::keyClick(dialog.windowHandle(), key.first, key.second);
            }
            dialog.setEnabled(true);
            keyboard.workEnds();
        });
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        (c.startsOnMove ? static_cast<QWidget *>(move) : box)->setFocus();
        QTest::keyClick(dialog.windowHandle(), c.first.first, c.first.second);
        EXPECT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 10000)) << "the first key did not run the action";
        if (c.endsOnMove)
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Backtab);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_9);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->text().endsWith('9') || !dialog.isVisible(); }, 10000))
            << "the key typed after the action did not arrive";
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(refused, c.said);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(box->text(), c.boxAfter);
    }
}
