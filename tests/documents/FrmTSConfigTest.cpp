// The time-scan settings dialog: the box checks, OK into the document and the section, Cancel.
#include "TsWindowFixture.h"

#include "../shell/ModalDriver.h"
#include "LeaveEveryBox.h"
#include "TestLocale.h"
#include "app/NumberText.h"
#include "documents/common/CurveView.h"
#include "documents/time_scan/FrmTSConfig.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace halvex {
namespace {

class FrmTSConfigTest : public TsWindowFixture {
protected:
    template <typename T>
    static T *child(QWidget &dialog, const char *name)
    {
        T *c = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Types a text into a box and leaves it.
    static void leave(QLineEdit *box, const QString &text)
    {
        box->setText(text);
        Q_EMIT box->editingFinished();
    }
};

TEST_F(FrmTSConfigTest, BoxChecksWhenLeft)
{
    struct Case {
        const char *box;
        const char *other; // the end box for the start check, the start box for the end check
        const char *typed;
        const char *otherText;
        int message;       // 0: none
        const char *shown;
    };
    const Case cases[] = {
        {"StartTimeText", "EndTimeText", "100", "100", 1005, "0"},
        {"StartTimeText", "EndTimeText", "10000", "20000", 0, "10000"},
        {"StartTimeText", "EndTimeText", "10001", "20000", 1005, "0"},
        {"StartTimeText", "EndTimeText", "-5", "100", 0, "-5"},
        {"StartTimeText", "EndTimeText", "12.5", "100", 0, "12"},
        {"StartTimeText", "EndTimeText", "13.5", "100", 0, "14"},
        {"EndTimeText", "StartTimeText", "5", "10", 1004, "0"},
        {"EndTimeText", "StartTimeText", "0", "0", 1004, "0"},
        {"EndTimeText", "StartTimeText", "20", "10", 0, "20"},
        {"WLText", nullptr, "abc", nullptr, 1006, "546.0"},
        {"WLText", nullptr, "190", nullptr, 0, "190.0"},
        {"WLText", nullptr, "1100.1", nullptr, 1006, "546.0"},
    };
    auto doc = makeDocument();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        FrmTSConfig dialog(*main, *doc);
        dialogs->shown.clear();
        if (c.other)
            child<QLineEdit>(dialog, c.other)->setText(QString::fromLatin1(c.otherText));
        QLineEdit *box = child<QLineEdit>(dialog, c.box);
        leave(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(dialogs->messages(), c.message ? QStringList{ResString(c.message)} : QStringList{});
        if (c.message) {
            EXPECT_EQ(dialogs->shown.first().title, ResString(1007));
        }
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
    }
}

// OK takes the boxes as shown, the %T pair only in %T mode; typing into a scale box and switching
// the mode loses the typing; an interval index outside the list becomes 3.
TEST_F(FrmTSConfigTest, OkWritesTheDocumentAndTheSection)
{
    auto doc = makeDocument();
    doc->IntervalSecond = 12;
    FrmTSConfig dialog(*main, *doc);
    EXPECT_EQ(child<QComboBox>(dialog, "InternalTimeCombo")->currentText(), QStringLiteral(" 1 Second"));
    child<QLineEdit>(dialog, "WLText")->setText(QStringLiteral("600.5"));
    child<QLineEdit>(dialog, "StartTimeText")->setText(QStringLiteral("10"));
    child<QLineEdit>(dialog, "EndTimeText")->setText(QStringLiteral("70"));
    child<QLineEdit>(dialog, "ScaleTopText")->setText(QStringLiteral("2.5"));
    child<QRadioButton>(dialog, "TransOption")->click();
    child<QRadioButton>(dialog, "AbsOption")->click();
    EXPECT_EQ(child<QLineEdit>(dialog, "ScaleTopText")->text(), QStringLiteral("3.000"));
    child<QRadioButton>(dialog, "TransOption")->click();
    child<QLineEdit>(dialog, "ScaleTopText")->setText(QStringLiteral("80"));
    child<QLineEdit>(dialog, "ScaleBottomText")->setText(QStringLiteral("abc"));
    dialog.OKCmd_Click();

    EXPECT_EQ(doc->WorkWL, 600.5);
    EXPECT_EQ(doc->IntervalSecond, 3);
    const CurveScale &c = doc->curve().configured;
    EXPECT_EQ(c.xStart, 10);
    EXPECT_EQ(c.xEnd, 70);
    EXPECT_EQ(c.transTop, 80);
    EXPECT_EQ(c.transBottom, 0);
    EXPECT_EQ(c.absTop, 3.0);
    EXPECT_EQ(doc->curve().displayMode, 2);
    EXPECT_EQ(setting("Work WaveLength"), QStringLiteral("600.5"));
    EXPECT_EQ(setting("Start Second"), QStringLiteral("10"));
    EXPECT_EQ(setting("Interval Second"), QStringLiteral("3"));
    EXPECT_EQ(setting("Display Mode"), QStringLiteral("2"));
    EXPECT_EQ(setting("Trans Top"), QStringLiteral("80"));
    EXPECT_EQ(setting("Print Data List"), QStringLiteral("False"));
    EXPECT_EQ(setting("Peak Enable"), QStringLiteral("True"));
}

// Opening the dialog and pressing OK keeps the values from config.ini, though the boxes show
// fewer decimals.
TEST_F(FrmTSConfigTest, OkWithNoChangeKeepsEveryExactValue)
{
    for (const char *locale : {"en_US", "ar_EG", "de_DE"}) {
        SCOPED_TRACE(locale);
        const ScopedLocale scoped{QLocale(QLatin1String(locale))};
        main->settings().write(TsSettingKeys::WorkWL, 546.25);
        main->settings().write(TsSettingKeys::AbsTop, 1.2345);
        auto doc = makeDocument();
        FrmTSConfig dialog(*main, *doc);
        EXPECT_EQ(child<QLineEdit>(dialog, "ScaleTopText")->text(), FormatPattern(1.2345, QStringLiteral("0.000")));
        LeaveEveryBox(dialog);
        dialog.OKCmd_Click();
        EXPECT_EQ(doc->WorkWL, 546.25);
        EXPECT_EQ(doc->curve().configured.absTop, 1.2345);
        EXPECT_EQ(setting("Work WaveLength"), QStringLiteral("546.25"));
        EXPECT_EQ(setting("Abs Top"), QStringLiteral("1.2345"));
    }
}

// Numbers are read in the form they are shown in: with a decimal comma 546,5 stays 546.5.
TEST_F(FrmTSConfigTest, DecimalCommaIsReadAsShown)
{
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    auto doc = makeDocument();
    FrmTSConfig dialog(*main, *doc);
    EXPECT_EQ(child<QLineEdit>(dialog, "WLText")->text(), QStringLiteral("546,0"));
    leave(child<QLineEdit>(dialog, "WLText"), QStringLiteral("546,5"));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    dialog.OKCmd_Click();
    EXPECT_EQ(doc->WorkWL, 546.5);
}

// OK refuses a plan or scale that does not rise, with the box's message and focus, and writes
// nothing; "0,500" in a locale without a decimal comma is the number it begins with.
TEST_F(FrmTSConfigTest, OkRefusesRangesThatDoNotRise)
{
    struct Case {
        const char *start, *end, *bottom, *top;
        int message; // 0: accepted
        const char *focus;
    };
    const Case cases[] = {
        {"100", "0", "0", "3", 1004, "EndTimeText"},
        {"100", "100", "0", "3", 1004, "EndTimeText"},
        {"10", "70", "1", "1", 3201, "ScaleTopText"},
        {"10", "70", "2", "1", 3201, "ScaleTopText"},
        {"10", "70", "0,500", "1,5", 0, nullptr}, // read as 0 and 1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << ", " << c.bottom << ".." << c.top);
        auto doc = makeDocument();
        const QString endBefore = setting("End Second"), topBefore = setting("Abs Top");
        const CurveScale scale = doc->curve().configured;
        FrmTSConfig dialog(*main, *doc);
        dialogs->shown.clear();
        child<QLineEdit>(dialog, "StartTimeText")->setText(QString::fromLatin1(c.start));
        child<QLineEdit>(dialog, "EndTimeText")->setText(QString::fromLatin1(c.end));
        child<QLineEdit>(dialog, "ScaleBottomText")->setText(QString::fromLatin1(c.bottom));
        child<QLineEdit>(dialog, "ScaleTopText")->setText(QString::fromLatin1(c.top));
        dialog.OKCmd_Click();
        if (c.message) {
            EXPECT_EQ(dialogs->messages(), QStringList{ResString(c.message)});
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            EXPECT_EQ(dialog.focusWidget(), child<QLineEdit>(dialog, c.focus));
            EXPECT_EQ(setting("End Second"), endBefore);
            EXPECT_EQ(setting("Abs Top"), topBefore);
            EXPECT_EQ(doc->curve().configured.xEnd, scale.xEnd);
            EXPECT_EQ(doc->curve().configured.absTop, scale.absTop);
        } else {
            EXPECT_TRUE(dialogs->messages().isEmpty());
            EXPECT_EQ(doc->curve().configured.absBottom, 0.0);
            EXPECT_EQ(doc->curve().configured.absTop, 1.0);
            EXPECT_EQ(setting("Abs Bottom"), QStringLiteral("0"));
        }
    }
}

// While a test runs, the dialog shows the plan the points are read with and does not take it, so
// that their file says how they were read; the rest it takes. Opened again, that file draws
// every point.
TEST_F(FrmTSConfigTest, ARunningTestKeepsItsPlan)
{
    connectTo();
    standAt(546);
    plan(0, 30, 1); // 151 points 0.2 s apart (1 s apart, 31 would fit in the range)
    auto doc = makeDocument();
    doc->BlankDone = true;
    dialogs->answers = {CommonDialog::Answer::Yes};
    dialogs->paths = {dir.filePath("kept")};
    bool shown = false;
    EventProbe open([&] {
        if (shown || !doc->TestRunning() || doc->RecordNo() < 5)
            return;
        shown = true;
        WhenModal<FrmTSConfig>([&](FrmTSConfig &dialog) {
            for (const char *name : {"WLText", "StartTimeText", "EndTimeText", "InternalTimeCombo"})
                EXPECT_FALSE(child<QWidget>(dialog, name)->isEnabled()) << name;
            EXPECT_TRUE(child<QWidget>(dialog, "ScaleTopText")->isEnabled());
            EXPECT_EQ(child<QLineEdit>(dialog, "WLText")->text(), QStringLiteral("546.0"));
            EXPECT_EQ(child<QLineEdit>(dialog, "EndTimeText")->text(), QStringLiteral("30"));
            EXPECT_EQ(child<QComboBox>(dialog, "InternalTimeCombo")->currentText(), QStringLiteral(" 0.2 Second"));
            child<QComboBox>(dialog, "InternalTimeCombo")->setCurrentIndex(3); // not the user's to choose
            child<QLineEdit>(dialog, "ScaleTopText")->setText(QStringLiteral("2"));
            dialog.OKCmd_Click();
        });
        doc->ShowConfigWindow();
    });
    runTest(*doc);
    EXPECT_TRUE(shown);
    EXPECT_EQ(doc->IntervalSecond, 1);
    EXPECT_EQ(doc->IntervalMs(), 200);
    EXPECT_EQ(setting("Interval Second"), QStringLiteral("1"));
    EXPECT_EQ(doc->curve().configured.absTop, 2.0);
    ASSERT_EQ(doc->RecordNo(), 151);

    auto opened = makeDocument();
    opened->mmuOpenFile(dir.filePath("kept.tis"));
    EXPECT_EQ(opened->IntervalMs(), 200);
    EXPECT_EQ(opened->curveView().scene().series.at(0).count(), 151);
}

// Cancel writes nothing.
TEST_F(FrmTSConfigTest, CancelLeavesDocumentAndSection)
{
    auto doc = makeDocument();
    const QString before = setting("Work WaveLength");
    {
        FrmTSConfig dialog(*main, *doc);
        child<QLineEdit>(dialog, "WLText")->setText(QStringLiteral("700"));
        dialog.reject();
    }
    EXPECT_EQ(doc->WorkWL, 546.0);
    EXPECT_EQ(setting("Work WaveLength"), before);
}

} // namespace
} // namespace halvex
