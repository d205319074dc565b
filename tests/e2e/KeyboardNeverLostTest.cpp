// The keyboard while it moves between the program's windows, on a display without a window
// manager and under openbox: the window the X server gives the keyboard to takes the keys, at
// once, whatever the order in which the focus events and the keys reach the program; and a key
// typed towards a window is carried out by that window or not at all, never by a window that
// opened after it.
#include "DesktopSession.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

using halvex::test::DesktopSession;

namespace {

// While the program is held still, the keyboard goes to the main window, a key is typed there
// and the keyboard comes back to `window`. The program then reads, all at once: the window's
// focus-out, the main window's focus-in, the key for the main window, the main window's
// focus-out and the window's focus-in; whatever it asks of the X server on reading the key is
// answered after all of them.
void KeyboardToMainAndBack(DesktopSession &s, const QString &window)
{
    s.whileHeld([&] {
        s.xdotool({QStringLiteral("windowfocus"), s.mainWindow()});
        s.xdotool({QStringLiteral("key"), QStringLiteral("x")});
        s.xdotool({QStringLiteral("windowfocus"), window});
    });
}

// The program's window that stands over the main window and is not one of `before`; empty when
// none came.
QString WaitForNewWindow(DesktopSession &s, const QStringList &before)
{
    QString found;
    (void)s.waitFor([&] {
        for (const QString &window : s.programWindows())
            if (window != s.mainWindow() && !before.contains(window))
                found = window;
        return !found.isEmpty();
    });
    return found;
}

// Starts the program with a photometry file open (a new document's save then proposes the
// session's folder), bare or under openbox, and waits until its main window has the keyboard.
testing::AssertionResult StartWithPhotometry(DesktopSession &s, bool windowManager)
{
    DesktopSession::Setup setup;
    setup.windowManager = windowManager;
    setup.arguments = {s.copyExample(QStringLiteral("photometry.bas"))};
    if (testing::AssertionResult started = s.start(setup); !started)
        return started;
    return s.waitForFocus(s.mainWindow());
}

// A window of the program over the main window and what is typed at it to make it act.
struct Dialog {
    const char *name;
    // Opens it; its id, empty when it did not come.
    std::function<QString(DesktopSession &)> open;
    QStringList keys;
    // Whether it has acted on the keys.
    std::function<bool(DesktopSession &)> acted;
    const char *expected;
};

QString OpenByKeys(DesktopSession &s, const QStringList &keys, const QString &title)
{
    s.keys(keys);
    return s.waitForWindow(title);
}

bool Sent(DesktopSession &s, const QString &command)
{
    return s.commands().contains(command);
}

// The wavelength the photometry settings keep, which its option dialog's OK writes.
QString KeptWavelength(const DesktopSession &s)
{
    return QRegularExpression(QStringLiteral("\nWavelength=([^\r\n]*)")).match(s.settingsText()).captured(1);
}

// Whether the buttons along the bottom of `dialog` are drawn enabled: their labels are dark, a
// greyed button's are not.
bool ButtonsEnabled(DesktopSession &s, const QString &dialog)
{
    const QRect place = s.geometry(dialog);
    const QImage screen = s.screenshot();
    const QRect row = QRect(place.left(), place.bottom() - 40, place.width(), 40) & screen.rect();
    int dark = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) {
            const QRgb p = screen.pixel(x, y);
            dark += qMax(qRed(p), qMax(qGreen(p), qBlue(p))) < 90 ? 1 : 0;
        }
    return dark > 20;
}

// Set Wavelength, its Zero pressed by keys (Tab to it past OK, Space) and ended: the blank read
// ("rezero", then "ge 30"; the connection took a blank before) and the buttons enabled again.
// The focus stays on Zero.
QString OpenSetWavelengthAfterZero(DesktopSession &s)
{
    const QString dialog = OpenByKeys(s, {QStringLiteral("alt+o"), QStringLiteral("g")}, QStringLiteral("^Set Wavelength$"));
    if (dialog.isEmpty() || !s.waitForFocus(dialog))
        return {};
    s.keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")});
    const bool blankRead = s.waitFor([&] {
        const QStringList commands = s.commands();
        const qsizetype zero = commands.lastIndexOf(QStringLiteral("rezero"));
        return commands.count(QStringLiteral("rezero")) >= 2 && commands.indexOf(QStringLiteral("ge 30"), zero) > zero;
    });
    if (!blankRead || !s.waitFor([&] { return ButtonsEnabled(s, dialog); })) {
        ADD_FAILURE() << (blankRead ? "the Zero did not end" : "the Zero read no blank") << ": " << s.describeWindows();
        return {};
    }
    return dialog;
}

const Dialog kDialogs[] = {
    // A document's option dialog: Operate > Option, the menu's last entry.
    {"PhotometryOption",
     [](DesktopSession &s) {
         return OpenByKeys(s, {QStringLiteral("alt+o"), QStringLiteral("Up"), QStringLiteral("Return")},
                           QStringLiteral("^Photometry Option$"));
     },
     {QStringLiteral("ctrl+a"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("Return")},
     [](DesktopSession &s) {
         return KeptWavelength(s) == QLatin1String("450") && s.windows(QStringLiteral("^Photometry Option$")).isEmpty();
     },
     "the option dialog closed with Wavelength=450 kept"},
    // An instrument dialog.
    {"LampSwitchWavelength",
     [](DesktopSession &s) {
         return OpenByKeys(s, {QStringLiteral("alt+o"), QStringLiteral("p")}, QStringLiteral("^Lamp Switch Wavelength$"));
     },
     {QStringLiteral("ctrl+a"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("Return")},
     [](DesktopSession &s) { return Sent(s, QStringLiteral("setlampwl 345.0")); }, "setlampwl 345.0 sent"},
    // An instrument dialog after an action of its own: back from Zero to the box (Shift+Tab past
    // OK), a wavelength typed, Return moves there.
    {"SetWavelengthAfterZero", OpenSetWavelengthAfterZero,
     {QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("0"),
      QStringLiteral("Return")},
     [](DesktopSession &s) { return Sent(s, QStringLiteral("swl  500")); }, "swl  500 sent"},
    // An instrument dialog of choices: Operate, up to Setup Slip; Down picks 1.0 nm, Return sets it.
    {"SetupSlip",
     [](DesktopSession &s) {
         return OpenByKeys(s, {QStringLiteral("alt+o"), QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Up"),
                               QStringLiteral("Return")},
                           QStringLiteral("^Setup Slip$"));
     },
     {QStringLiteral("Down"), QStringLiteral("Return")}, [](DesktopSession &s) { return Sent(s, QStringLiteral("setslip 2")); },
     "setslip 2 sent"},
    // A message box: the quit question, answered Yes by its letter.
    {"QuitQuestion",
     [](DesktopSession &s) {
         const QStringList before = s.programWindows();
         s.keys({QStringLiteral("ctrl+q")});
         return WaitForNewWindow(s, before);
     },
     {QStringLiteral("alt+y")}, [](DesktopSession &s) { return s.waitUntilEnded(0); }, "the program ended"},
};

using Case = std::tuple<Dialog, bool>; // the window, and whether a window manager runs

void PrintTo(const Dialog &dialog, std::ostream *out)
{
    *out << dialog.name;
}

std::string CaseName(const testing::TestParamInfo<Case> &info)
{
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "UnderOpenbox" : "BareDisplay");
}

class KeyboardNeverLost : public testing::TestWithParam<Case> {};

// The keyboard goes to the main window and back while the program cannot run. Once the program
// has read all that and run on (the toolkit settles a focus-out that no focus-in follows a moment
// after reading it), keys typed at once at the dialog, which has the keyboard, reach it, and it
// acts on them.
TEST_P(KeyboardNeverLost, DialogTakesKeysAfterFocusWentToMainWindowAndBack)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    const Dialog &dialog = std::get<0>(GetParam());
    DesktopSession s;
    ASSERT_TRUE(StartWithPhotometry(s, std::get<1>(GetParam())));
    ASSERT_TRUE(s.connect());
    ASSERT_TRUE(s.waitForFocus(s.mainWindow()));
    const QString window = dialog.open(s);
    ASSERT_FALSE(window.isEmpty()) << "the dialog did not open: " << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(window)) << "the dialog did not get the keyboard: " << s.describeWindows();

    KeyboardToMainAndBack(s, window);
    ASSERT_TRUE(s.waitForFocus(window)) << "the keyboard did not come back to the dialog: " << s.describeWindows();
    ASSERT_TRUE(s.waitUntilRanOn()) << "the program's clock did not go on: " << s.describeWindows();
    s.typeWhileHeld(dialog.keys);
    EXPECT_TRUE(s.waitFor([&] { return dialog.acted(s); }))
        << "the dialog did not act on " << dialog.keys.join(QLatin1Char(' ')).toStdString() << " (expected "
        << dialog.expected << "): " << s.describeWindows();
}

INSTANTIATE_TEST_SUITE_P(, KeyboardNeverLost, testing::Combine(testing::ValuesIn(kDialogs), testing::Bool()), CaseName);

// On a display without a window manager another program (here xdotool, as an on-screen keyboard
// or a remote control may) gives the keyboard to the main window while a dialog stands over it:
// the dialog gets it back and acts on the keys typed next, and once it has closed the main window
// takes keys again: Alt+O opens the Operate menu.
TEST(KeyboardGivenToABlockedWindow, GoesBackToTheDialogAndThenToTheMainWindow)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    ASSERT_TRUE(StartWithPhotometry(s, false));
    const Dialog &option = kDialogs[0];
    const QString window = option.open(s);
    ASSERT_FALSE(window.isEmpty()) << "the dialog did not open: " << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(window));

    s.xdotool({QStringLiteral("windowfocus"), s.mainWindow()});
    ASSERT_TRUE(s.waitForFocus(window)) << "the keyboard stayed on the main window";
    s.keys(option.keys);
    ASSERT_TRUE(s.waitFor([&] { return option.acted(s); }))
        << "the dialog did not act on " << option.keys.join(QLatin1Char(' ')).toStdString() << ": " << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(s.mainWindow()));
    const qsizetype before = s.programWindows().size();
    s.keys({QStringLiteral("alt+o")});
    EXPECT_TRUE(s.waitFor([&] { return s.programWindows().size() > before; }))
        << "Alt+O opened no menu: " << s.describeWindows();
}

class OptionByKeys : public testing::TestWithParam<bool> {};

// Operate > Option opened, a wavelength typed and kept by Return, the keys typed at once, many
// times over: each time the option dialog takes the keys and closes with the new wavelength.
TEST_P(OptionByKeys, TakesEveryWavelengthTypedRightAfterOpening)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    ASSERT_TRUE(StartWithPhotometry(s, GetParam()));

    for (int round = 0; round < 40; ++round) {
        const QString wavelength = QString::number(400 + 10 * round);
        QStringList keys = {QStringLiteral("alt+o"), QStringLiteral("Up"), QStringLiteral("Return"), QStringLiteral("ctrl+a")};
        for (const QChar digit : wavelength)
            keys << QString(digit);
        keys << QStringLiteral("Return");
        s.keys(keys);
        ASSERT_TRUE(s.waitFor([&] {
            return KeptWavelength(s) == wavelength && s.windows(QStringLiteral("^Photometry Option$")).isEmpty();
        })) << "round " << round + 1 << ": the option dialog did not close with " << wavelength.toStdString()
            << " kept (the settings keep " << KeptWavelength(s).toStdString() << "): " << s.describeWindows();
        ASSERT_TRUE(s.waitForFocus(s.mainWindow())) << "round " << round + 1 << ": " << s.describeWindows();
    }
}

INSTANTIATE_TEST_SUITE_P(, OptionByKeys, testing::Bool(), [](const testing::TestParamInfo<bool> &info) {
    return std::string(info.param ? "UnderOpenbox" : "BareDisplay");
});

// The middle of the question box's default button (Yes): its frame is drawn in the strong blue of
// the active selection. Null where the screen shows none.
QPoint DefaultButtonCentre(const QImage &screen, const QRect &box)
{
    QRect frame;
    const QRect inside = box & screen.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = screen.pixel(x, y);
            if (qBlue(p) > qRed(p) + 80 && qRed(p) < 100)
                frame |= QRect(x, y, 1, 1);
        }
    return frame.isNull() ? QPoint() : frame.center();
}

class QuestionKeys : public testing::TestWithParam<bool> {};

// A document closed with unsaved records asks whether to save them; keys typed at the main window
// the question blocks, then Yes clicked, all while the program is held still: the Save As that
// Yes opens takes none of those keys, and Return in it saves under the name it proposes.
TEST_P(QuestionKeys, NeverReachTheSaveAsThatFollows)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    ASSERT_TRUE(StartWithPhotometry(s, GetParam()));
    // File > New > Photometry, OK to its option dialog.
    s.keys({QStringLiteral("alt+f"), QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("Return")});
    const QString option = s.waitForWindow(QStringLiteral("^Photometry Option$"));
    ASSERT_FALSE(option.isEmpty()) << "no new photometry document: " << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(option)) << s.describeWindows();
    s.keys({QStringLiteral("Return")});
    ASSERT_TRUE(s.waitForFocus(s.mainWindow())) << s.describeWindows();
    // A note typed into its empty row, then Ctrl+W.
    const QStringList before = s.programWindows();
    s.keys({QStringLiteral("End"), QStringLiteral("s"), QStringLiteral("Return"), QStringLiteral("ctrl+w")});
    const QString question = WaitForNewWindow(s, before);
    ASSERT_FALSE(question.isEmpty()) << "no question whether to save: " << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(question)) << s.describeWindows();
    QPoint yes;
    ASSERT_TRUE(s.waitFor([&] { return !(yes = DefaultButtonCentre(s.screenshot(), s.geometry(question))).isNull(); }))
        << "no default button seen in the question: " << s.describeWindows();

    s.whileHeld([&] {
        s.xdotool({QStringLiteral("windowfocus"), s.mainWindow()});
        s.xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("12"), QStringLiteral("x"),
                   QStringLiteral("f"), QStringLiteral("q")});
        s.xdotool({QStringLiteral("mousemove"), QString::number(yes.x()), QString::number(yes.y()), QStringLiteral("click"),
                   QStringLiteral("1")});
    });
    const QString saveAs = s.waitForWindow(QStringLiteral("^Save As"));
    ASSERT_FALSE(saveAs.isEmpty()) << "Yes opened no Save As: " << s.describeWindows();
    ASSERT_TRUE(s.waitForFocus(saveAs)) << s.describeWindows();
    s.keys({QStringLiteral("Return")});

    const auto saved = [&] {
        QStringList documents = s.files().filter(QRegularExpression(QStringLiteral("\\.bas$")));
        documents.removeAll(QStringLiteral("photometry.bas"));
        return documents;
    };
    ASSERT_TRUE(s.waitFor([&] { return !saved().isEmpty(); })) << "nothing saved: " << s.describeWindows();
    EXPECT_EQ(saved().join(QLatin1String(", ")).toStdString(), "Photometry 1.bas")
        << "keys typed before the Save As opened went into its name";
}

INSTANTIATE_TEST_SUITE_P(, QuestionKeys, testing::Bool(), [](const testing::TestParamInfo<bool> &info) {
    return std::string(info.param ? "UnderOpenbox" : "BareDisplay");
});

} // namespace
