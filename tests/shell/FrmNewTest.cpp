/*
 * Tests for the new-file guide FrmNew, run against a fresh main window from MainWindowFixture. The
 * fixture writes the stored "File Type" key through the main window's settings and reads it back
 * from config.ini. Tests can therefore check both the option the guide preselects and the value it
 * writes back. registerAllKinds makes every document factory append a line to the shared log.
 * Comparing that log shows which kind was created and whether a guide was still on screen at that
 * moment. Modal cases queue a WhenModal handler that acts on the dialog while CommandBars_Execute
 * or mmuFileNew runs it.
 */
#include "MainWindowFixture.h"
#include "WaitLimits.h"
#include "ModalDriver.h"

#include "resources/StringTable.h"
#include "shell/FrmNew.h"

#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>

using namespace halvex;

namespace {

// Indices into the guide's option list. Index 4 has no name here and appears as kWavelength + 1.
// Index 0 is stored as "6" but creates kind 11, while indices 1 to 5 are stored and created under
// their own numbers.
constexpr int kPhotometry = 0, kQuantitation = 1, kKinetics = 2, kWavelength = 3, kDna = 5;

class FrmNewTest : public MainWindowFixture {
protected:
    // Reads the key through a new Settings object on config.ini rather than main->settings(), so
    // the value checked is the one the file holds.
    QString fileType() const { return Settings(dir.filePath("config.ini")).ReadSetting("New File", "File Type"); }
    void storeFileType(const QString &text) { main->settings().WriteSetting("New File", "File Type", text); }

    // Returns the index of the checked option, or -1 when none is checked. A second checked option
    // fails the test but still returns the later index.
    static int selectedIndex(const FrmNew &guide)
    {
        int selected = -1;
        for (int i = 0; i < FrmNew::kTypeCount; ++i)
            if (guide.option(i)->isChecked()) {
                EXPECT_EQ(selected, -1) << "two options selected";
                selected = i;
            }
        return selected;
    }

    // Registers the six document kinds; each records its creation with whether a guide was
    // visible at that moment.
    void registerAllKinds()
    {
        // Each row is a file type followed by two resource ids for addDocumentKind, in the guide's
        // option order. The tests expect option i to create kinds[i][0], so Photometry (0) logs
        // "create 11".
        const int kinds[][3] = {{11, 121, 121}, {1, 104, 104}, {2, 105, 105}, {3, 106, 106}, {4, 107, 107}, {5, 108, 108}};
        for (const auto &k : kinds) {
            const int fileType = k[0];
            main->windowFactories().addDocumentKind(
                {fileType, k[1], k[2], [this, fileType](DocumentHost &) -> QWidget * {
                     bool guideVisible = false;
                     for (QWidget *w : QApplication::topLevelWidgets())
                         guideVisible |= qobject_cast<FrmNew *>(w) && w->isVisible();
                     log << QStringLiteral("create %1%2").arg(fileType).arg(guideVisible ? " under guide" : "");
                     return new RecordingDocument(fileType, &log);
                 }});
        }
    }
};

} // namespace

// Table of stored value, preselected option and value found in the file afterwards. "1" to "6"
// select their option, and "6" selects Photometry. Missing, empty, "0", "7", "-1", non-numeric and
// overflowing values fall back to Quantitation and are rewritten as "1". Constructing the guide
// alone performs that write.
TEST_F(FrmNewTest, StoredFileTypePreselectsAndIsWrittenBack)
{
    const struct {
        const char *stored; // nullptr: no key
        int index;
        const char *after;
    } rows[] = {
        {nullptr, kQuantitation, "1"}, {"", kQuantitation, "1"},   {"6", kPhotometry, "6"},
        {"2", kKinetics, "2"},         {"3", kWavelength, "3"},     {"5", kDna, "5"},
        {"0", kQuantitation, "1"},     {"7", kQuantitation, "1"},   {"-1", kQuantitation, "1"},
        {"word", kQuantitation, "1"},  {"99999999999", kQuantitation, "1"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.stored ? row.stored : "(missing)");
        // Deleting config.ini and rebuilding the main window gives every row a clean settings
        // file, so the nullptr row really has no key.
        QFile::remove(dir.filePath("config.ini"));
        main = makeMain();
        if (row.stored)
            storeFileType(row.stored);
        FrmNew guide(*main);
        EXPECT_EQ(selectedIndex(guide), row.index);
        EXPECT_EQ(fileType(), row.after);
        // Each description is resource string 1084 plus the option index, for example Kinetics (2)
        // shows string 1086.
        EXPECT_EQ(guide.descriptionLabel()->text(), ResString(1084 + row.index));
        EXPECT_FALSE(guide.iconLabel()->pixmap().isNull());
    }
}

// Clicking an option both checks it and stores its file number at once. captions[i] uses the same
// resource ids as registerAllKinds, and numbers[i] is the stored file number for option i.
TEST_F(FrmNewTest, EachOptionShowsItsCaptionDescriptionAndIcon)
{
    FrmNew guide(*main);
    EXPECT_EQ(guide.windowTitle(), "New File");
    const int captions[] = {121, 104, 105, 106, 107, 108};
    const char *numbers[] = {"6", "1", "2", "3", "4", "5"};
    QList<QImage> icons;
    for (int i = 0; i < FrmNew::kTypeCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(guide.option(i)->text(), ResString(captions[i]));
        guide.option(i)->click();
        EXPECT_EQ(selectedIndex(guide), i);
        EXPECT_EQ(guide.descriptionLabel()->text(), ResString(1084 + i));
        EXPECT_EQ(fileType(), numbers[i]);
        const QImage icon = guide.iconLabel()->pixmap().toImage();
        ASSERT_FALSE(icon.isNull());
        // Compares against every earlier icon, so all six pictures must differ from each other,
        // not just from their neighbour.
        EXPECT_FALSE(icons.contains(icon)) << "the icon did not change";
        icons << icon;
    }
}

// NewCmd_Click is called directly on a shown guide. Each row must log only the chosen kind
// followed by "ShowConfigWindow", hide the guide and accept it. The three rows together leave
// three MDI subwindows.
TEST_F(FrmNewTest, OkHidesTheGuideAndCreatesOnlyTheChosenKind)
{
    registerAllKinds();
    const struct {
        int index;
        const char *created;
    } rows[] = {{kDna, "create 5"}, {kPhotometry, "create 11"}, {kKinetics, "create 2"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.created);
        log.clear();
        FrmNew guide(*main);
        guide.show();
        guide.option(row.index)->click();
        guide.NewCmd_Click();
        EXPECT_EQ(log, (QStringList{row.created, "ShowConfigWindow"}));
        EXPECT_FALSE(guide.isVisible());
        EXPECT_EQ(guide.result(), QDialog::Accepted);
    }
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 3);
}

TEST_F(FrmNewTest, ModalGuideEnterCreatesEscCancelsAndKeepsThePick)
{
    registerAllKinds();
    // Esc after picking wavelength scan closes the guide as Cancel: nothing is created and the
    // pick is kept.
    bool openAfterEsc = true;
    WhenModal<FrmNew>([&](FrmNew &guide) {
        guide.option(kWavelength)->click();
        QTest::keyClick(&guide, Qt::Key_Escape);
        openAfterEsc = guide.isVisible();
    });
    // Command 102 opens the same modal guide as mmuFileNew.
    main->CommandBars_Execute(102);
    EXPECT_FALSE(openAfterEsc);
    EXPECT_TRUE(log.isEmpty());
    // The Wavelength pick survives the Esc because clicking an option writes the file type
    // immediately.
    EXPECT_EQ(fileType(), "3");

    // The next guide opens on wavelength scan; Enter creates it, the guide hidden first.
    int openedOn = -1;
    WhenModal<FrmNew>([&](FrmNew &guide) {
        openedOn = selectedIndex(guide);
        QTest::keyClick(&guide, Qt::Key_Return);
    });
    main->mmuFileNew();
    EXPECT_EQ(openedOn, kWavelength);
    EXPECT_EQ(log, (QStringList{"create 3", "ShowConfigWindow"}));
    // An accepted guide leaves the new document as the active form.
    EXPECT_NE(main->ActiveForm(), nullptr);
}

TEST_F(FrmNewTest, CloseButtonCreatesNothing)
{
    registerAllKinds();
    // close() acts like the window's close button: no document is created and no form becomes
    // active.
    WhenModal<FrmNew>([](FrmNew &guide) { guide.close(); });
    main->mmuFileNew();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(main->ActiveForm(), nullptr);
}

// The guide by keys, opened on Kinetics: the focus enters the list at the chosen type, by Tab
// and by Shift+Tab; each arrow chooses the type it moves to (its description shows), and Return
// creates the last one chosen.
TEST_F(FrmNewTest, TabEntersTheListAtTheChoiceAndTheArrowsChoose)
{
    registerAllKinds();
    // Stored "2" makes the guide open on Kinetics.
    storeFileType("2");
    const auto focused = [](const FrmNew &guide) {
        for (int i = 0; i < FrmNew::kTypeCount; ++i)
            if (guide.option(i)->hasFocus())
                return i;
        return -1;
    };
    QList<int> entered; // the option the focus stands on at opening, after Tab, after Shift+Tab
    QList<QPair<int, int>> chosen; // after each arrow: the focused and the checked option
    QStringList described;
    WhenModal<FrmNew>([&](FrmNew &guide) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&guide, WaitMs()));
        QWindow *window = guide.windowHandle();
        entered << focused(guide);
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            // The first press leaves the radio list. Up to eight more presses follow until an
            // option has focus again, so a broken tab order records -1 instead of looping forever.
            QTest::keyClick(window, key); // out of the list
            for (int i = 0; i < 8 && focused(guide) < 0; ++i)
                QTest::keyClick(window, key);
            entered << focused(guide);
        }
        // Starting from Kinetics (2), the arrows move Down to 3, Down to 4, Up to 3, Up to 2 and
        // Up to 1. This matches after[]; Return then creates kind 1 and stores "1".
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}) {
            QTest::keyClick(window, key);
            chosen << qMakePair(focused(guide), selectedIndex(guide));
            described << guide.descriptionLabel()->text();
        }
        QTest::keyClick(window, Qt::Key_Return);
    });
    main->mmuFileNew();
    EXPECT_EQ(entered, QList<int>({kKinetics, kKinetics, kKinetics}));
    const int after[] = {kWavelength, kWavelength + 1, kWavelength, kKinetics, kQuantitation};
    ASSERT_EQ(chosen.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(chosen[i], qMakePair(after[i], after[i])) << i;
        EXPECT_EQ(described[i], ResString(1084 + after[i])) << i;
    }
    EXPECT_EQ(log, (QStringList{"create 1", "ShowConfigWindow"}));
    EXPECT_EQ(fileType(), "1");
}

// The guide opens on Kinetics with the focus on it, marked as the style marks a focus the keys
// moved: the first arrow chooses, Tab goes on to OK and then Cancel, and Return presses the
// button with the focus (OK from the list).
TEST_F(FrmNewTest, TheFocusShowsOnTheChoiceFromTheStartAndReturnPressesTheFocusedButton)
{
    // Without keys Return creates Kinetics, Down creates 3 and Up creates 1. One Tab moves to OK,
    // so Return still creates 2. Two Tabs reach Cancel, so Return creates nothing.
    registerAllKinds();
    const struct {
        QList<Qt::Key> keys; // before Return
        QStringList created;
    } rows[] = {
        {{}, {"create 2", "ShowConfigWindow"}},
        {{Qt::Key_Down}, {"create 3", "ShowConfigWindow"}},
        {{Qt::Key_Up}, {"create 1", "ShowConfigWindow"}},
        {{Qt::Key_Tab}, {"create 2", "ShowConfigWindow"}},
        {{Qt::Key_Tab, Qt::Key_Tab}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.keys.size());
        // Rewritten each row because an earlier row's Return may have stored another type, for
        // example "3" after Down.
        storeFileType("2");
        log.clear();
        bool marked = false;
        WhenModal<FrmNew>([&](FrmNew &guide) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&guide, WaitMs()));
            QRadioButton *chosen = guide.option(kKinetics);
            QStyleOptionButton drawn;
            // initFrom copies the widget's state into the style option. State_KeyboardFocusChange
            // comes from the window's keyboard-focus-change attribute, so marked requires a
            // visible keyboard focus frame at opening, not just focus.
            drawn.initFrom(chosen);
            marked = chosen->hasFocus() && drawn.state.testFlag(QStyle::State_HasFocus) &&
                     drawn.state.testFlag(QStyle::State_KeyboardFocusChange);
            for (const Qt::Key key : row.keys)
                QTest::keyClick(guide.windowHandle(), key);
            QTest::keyClick(guide.windowHandle(), Qt::Key_Return);
        });
        main->mmuFileNew();
        EXPECT_TRUE(marked);
        EXPECT_EQ(log, row.created);
    }
}
