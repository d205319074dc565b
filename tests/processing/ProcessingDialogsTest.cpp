/*
 * Drives the processing dialogs through their named child widgets and checks what each writes back
 * to the window's settings record. Stub windows hand out a settings copy by reference, and the
 * dialog writes into it only on OK. The fixture's dialog double serves queued file paths and
 * colours, and it records each file dialog and message shown. Text is typed by setting a box and
 * then emitting editingFinished, because the dialogs act when a box is left.
 */
#include "../documents/WlsWindowFixture.h"
#include "LeaveEveryBox.h"
#include "datafiles/TsFile.h"
#include "datafiles/WlsFile2.h"
#include "documents/wavelength_scan/WlsSettings.h"
#include "processing/FrmCaculateConfig.h"
#include "processing/FrmWLSCompareConfig.h"
#include "processing/SpectrumDisplayDialog.h"
#include "processing/SpectrumOptionFrames.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace halvex {
namespace {

// Stands in for a calculation window: the dialog reads the display mode and edits the settings
// copy returned by reference.
class CaculateWindowStub final : public CaculateConfigTarget {
public:
    int32_t mode = 2;
    CaculateSettings copy;
    int32_t CACULATE_Mode() const override { return mode; }
    CaculateSettings &CaculateSettingsCopy() override { return copy; }
};

// Stands in for a compare window, whose data-table flag is stored outside the settings record.
class CompareWindowStub final : public CompareConfigTarget {
public:
    CompareSettings copy;
    bool dataTable = true;
    CompareSettings &CompareSettingsCopy() override { return copy; }
    bool DataTableEnable() const override { return dataTable; }
    void setDataTableEnable(bool enable) override { dataTable = enable; }
};

// Looks a widget up by object name and fails with that name when it is missing.
template <typename T>
T *Child(QWidget &parent, const QString &name)
{
    T *child = parent.findChild<T *>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

// Types a text into a box and leaves it.
void Type(QWidget &dialog, const char *box, const QString &text)
{
    auto *edit = Child<QLineEdit>(dialog, QLatin1String(box));
    edit->setText(text);
    // setText alone does not emit editingFinished, so the emit here acts as the user leaving the
    // box.
    Q_EMIT edit->editingFinished();
}

QString Text(QWidget &dialog, const char *box)
{
    return Child<QLineEdit>(dialog, QLatin1String(box))->text();
}

class ProcessingDialogsTest : public WlsWindowFixture {
protected:
    // DisplayMode 1 is absorbance; the scales and the 190 to 1100 nm range are the values the
    // dialogs start from.
    CaculateSettings caculateDefaults()
    {
        CaculateSettings s;
        s.DisplayMode = 1;
        s.AbsTop = 1, s.AbsBottom = 0, s.TransTop = 100, s.TransBottom = 0, s.StartWL = 190, s.EndWL = 1100;
        // Sentinels in slot 2 show that OK leaves the slots the dialog has no rows for alone.
        s.FileName[2] = QStringLiteral("unused");
        s.CurveColor[2] = 77;
        s.DataTableEnable = true;
        return s;
    }

    // Writes an empty file of another format, which the open buttons must refuse.
    QString writeProcessed(const QString &name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WlsFile2WriteAll(path, WlsFile2Contents{}, WriteMode::ReplaceExisting));
        return path;
    }

    QString writeTimeScan(const QString &name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(TsFileWriteAll(path, TsFileContents{}, WriteMode::ReplaceExisting));
        return path;
    }
};

TEST_F(ProcessingDialogsTest, ScaleAndRangeBoxesStoreWithinTheirLimits)
{
    CaculateWindowStub window;
    window.copy = caculateDefaults();
    FrmCaculateConfig dialog(*main, &window);
    EXPECT_FALSE(dialog.windowIcon().isNull());
    // Absorbance boxes show three decimals.
    EXPECT_EQ(Text(dialog, "ScaleTopText"), "1.000");
    Type(dialog, "ScaleBottomText", "-2");
    Type(dialog, "ScaleTopText", "5");
    Type(dialog, "StartWLText", "100");
    Type(dialog, "EndWLText", "500");
    EXPECT_EQ(Text(dialog, "ScaleBottomText"), "-2"); // kept as typed
    EXPECT_EQ(Text(dialog, "StartWLText"), "190.0");  // rewritten
    EXPECT_EQ(Text(dialog, "EndWLText"), "500");

    Child<QRadioButton>(dialog, "OptionTrans")->click();
    EXPECT_EQ(Text(dialog, "ScaleTopText"), "100.0");
    EXPECT_EQ(Child<QLabel>(dialog, "ScaleTopUnitLabel")->text(), "%T");
    Type(dialog, "ScaleTopText", "250");
    Type(dialog, "ScaleBottomText", "");
    Child<QRadioButton>(dialog, "OptionAbs")->click();
    // The typed values out of range were stored clamped: 5 as 3.000, -2 as -0.500 and 250 as 200,
    // which shows once the mode is switched and the boxes are filled from the stored values.
    EXPECT_EQ(Text(dialog, "ScaleTopText"), "3.000");
    EXPECT_EQ(Text(dialog, "ScaleBottomText"), "-0.500");
    Child<QRadioButton>(dialog, "OptionTrans")->click();
    Type(dialog, "ScaleBottomText", "120"); // above the top: left as entered
    dialog.OKCmd_Click();

    const CaculateSettings &s = window.copy;
    // The mode option checked at OK decides DisplayMode: 2 for %T.
    EXPECT_EQ(s.DisplayMode, 2);
    EXPECT_EQ(s.AbsTop, 3.0);
    EXPECT_EQ(s.AbsBottom, -0.5);
    EXPECT_EQ(s.TransTop, 200.0);
    EXPECT_EQ(s.TransBottom, 120.0);
    EXPECT_EQ(s.StartWL, 190.0);
    EXPECT_EQ(s.EndWL, 500.0);
    EXPECT_EQ(s.FileName[2], "unused");
    EXPECT_EQ(s.CurveColor[2], 77);
}

// Boxes left as the dialog filled them keep the exact values, though they show fewer decimals.
TEST_F(ProcessingDialogsTest, BoxesLeftUnchangedKeepTheirExactValues)
{
    CaculateWindowStub window;
    window.copy = caculateDefaults();
    // Values with more decimals than the boxes show must survive being displayed rounded.
    window.copy.AbsTop = 2.5555;
    window.copy.StartWL = 350.25;
    FrmCaculateConfig dialog(*main, &window);
    EXPECT_EQ(Text(dialog, "ScaleTopText"), "2.556");
    // Leaving a box whose text is unchanged must not store the rounded text.
    LeaveEveryBox(dialog);
    dialog.OKCmd_Click();
    EXPECT_EQ(window.copy.AbsTop, 2.5555);
    EXPECT_EQ(window.copy.StartWL, 350.25);
}

TEST_F(ProcessingDialogsTest, ArithmeticDialogReturnsItsRecordOnOkOnly)
{
    CaculateWindowStub window;
    window.copy = caculateDefaults();
    window.copy.DisplayMode = 7;
    window.copy.StartWL = 150; // below the instrument's range: OK checks nothing left alone
    {
        FrmCaculateConfig dialog(*main, &window);
        // Any mode value other than 1, here 7, checks the %T option.
        EXPECT_TRUE(Child<QRadioButton>(dialog, "OptionTrans")->isChecked()); // any mode but 1 is %T
        auto *end = Child<QLineEdit>(dialog, "EndWLText"); // still being typed in
        // The box is marked modified but never left, so the record's EndWL stays at 1100.
        end->setText("1200");
        end->setModified(true);
        Child<QLineEdit>(dialog, "TextFileName1")->setText("/typed/path.wls"); // never left
        Child<QCheckBox>(dialog, "CheckValley")->setChecked(true);
        // The queued colour is what the colour picker returns on the next button click.
        dialogs->colors = {QColor(1, 2, 3)};
        Child<QPushButton>(dialog, "PictureCurve1")->click();
        dialog.OKCmd_Click();
    }
    EXPECT_EQ(window.copy.DisplayMode, 2);
    EXPECT_EQ(window.copy.StartWL, 150.0);
    EXPECT_EQ(window.copy.EndWL, 1100.0);
    EXPECT_EQ(window.copy.FileName[1], "/typed/path.wls");
    EXPECT_TRUE(window.copy.ValleyEnable);
    // Colours are stored packed as red + 256·green + 65536·blue.
    EXPECT_EQ(window.copy.CurveColor[1], 1 + 256 * 2 + 65536 * 3);

    const CaculateSettings before = window.copy;
    {
        FrmCaculateConfig dialog(*main, &window);
        Type(dialog, "TextFileName0", "/other.wls");
        Type(dialog, "StartWLText", "300");
        // Cancel discards the file name and the start wavelength typed in this session.
        dialog.reject();
    }
    EXPECT_EQ(window.copy.FileName[0], before.FileName[0]);
    EXPECT_EQ(window.copy.StartWL, before.StartWL);

    // A dialog built with no target window ends at once with Rejected.
    FrmCaculateConfig orphan(*main, nullptr); // no active window: closes at once
    EXPECT_EQ(orphan.exec(), QDialog::Rejected);
}

TEST_F(ProcessingDialogsTest, OpenTakesOnlyWavelengthScanFiles)
{
    const QString scan = writeScan("scan.wls", MakeTestScan(3));
    CaculateWindowStub window;
    window.copy = caculateDefaults();
    FrmCaculateConfig dialog(*main, &window);
    auto *open = Child<QPushButton>(dialog, "CmdOpen1");

    // The four clicks take these paths in turn: a processed scan, a time scan and a missing file
    // are each refused without a message, and only the plain scan is taken.
    dialogs->paths = {writeProcessed("processed.wls"), writeTimeScan("kinetics.tis"), dir.filePath("missing.wls"), scan};
    for (int i = 0; i < 3; ++i)
        open->click();
    EXPECT_EQ(Text(dialog, "TextFileName1"), "");
    open->click();
    EXPECT_EQ(Text(dialog, "TextFileName1"), scan);
    // Each of the four clicks opened the file dialog, refused picks included.
    ASSERT_EQ(dialogs->shown.size(), 4);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(dialogs->shown[0].text, "Wavelength scan files(*.wls)|*.wls");
    // Without a remembered scan the dialog proposes "WaveLength.wls" in the program's folder.
    EXPECT_EQ(dialogs->shown[0].path, QDir(QCoreApplication::applicationDirPath()).filePath("WaveLength.wls"));

    // Once a scan path is remembered in the settings, the file dialog proposes that path.
    main->settings().write(WlsSettingKeys::FilePath, scan);
    open->click();
    EXPECT_EQ(dialogs->shown.last().path, scan);
    dialog.OKCmd_Click();
    EXPECT_EQ(window.copy.FileName[1], scan);
}

TEST_F(ProcessingDialogsTest, CompareDialogRowsAndDataTableFlag)
{
    const QString scan = writeScan("scan.wls", MakeTestScan(3));
    CompareWindowStub window;
    // Mode 2 makes the dialog show the %T scale, so the top box reads 90.0.
    window.copy.DisplayMode = 2;
    window.copy.TransTop = 90;
    window.copy.AbsTop = 1; // both scales rise: OK writes both
    window.copy.StartWL = 190, window.copy.EndWL = 1100;
    window.copy.FileName[10] = QStringLiteral("unused");
    window.copy.CurveColor[10] = 5;
    // A colour already in slot 6 must survive a file being chosen for that row.
    window.copy.CurveColor[6] = 255;
    {
        FrmWLSCompareConfig dialog(*main, &window);
        EXPECT_EQ(Text(dialog, "ScaleTopText"), "90.0");
        EXPECT_TRUE(Child<QCheckBox>(dialog, "CheckDataTable")->isChecked());
        dialogs->paths = {writeProcessed("processed.wls"), scan};
        // The processed file is refused first, and the next click takes the scan for slot 6.
        Child<QPushButton>(dialog, "CmdOpen6")->click();
        EXPECT_EQ(Text(dialog, "TextFileName6"), "");
        Child<QPushButton>(dialog, "CmdOpen6")->click(); // row "7."
        EXPECT_EQ(dialogs->shown.last().text, QString::fromUtf8("波长扫描文档(*.wls)|*.wls|所有文件(*.*)|*.*"));
        Child<QCheckBox>(dialog, "CheckDataTable")->setChecked(false);
        Child<QCheckBox>(dialog, "CheckGrid")->setChecked(true);
        dialog.reject();
    }
    EXPECT_TRUE(window.dataTable); // Cancel leaves the window's flag
    // Cancel also leaves slot 6 without the file chosen in that session.
    EXPECT_EQ(window.copy.FileName[6], "");
    {
        FrmWLSCompareConfig dialog(*main, &window);
        dialogs->paths = {scan};
        Child<QPushButton>(dialog, "CmdOpen6")->click();
        Child<QCheckBox>(dialog, "CheckDataTable")->setChecked(false);
        dialogs->colors = {QColor(0, 0, 255)};
        // PicColor2 sets slot 2's colour; blue 255 packs to 65536·255.
        Child<QPushButton>(dialog, "PicColor2")->click();
        dialog.OKCmd_Click();
    }
    EXPECT_FALSE(window.dataTable);
    EXPECT_EQ(window.copy.FileName[6], scan);
    EXPECT_EQ(window.copy.FileName[5], "");
    EXPECT_EQ(window.copy.CurveColor[2], 65536 * 255);
    EXPECT_EQ(window.copy.CurveColor[6], 255);
    EXPECT_EQ(window.copy.FileName[10], "unused");
    EXPECT_EQ(window.copy.CurveColor[10], 5);
    // A new dialog reads the data-table flag that OK set on the window.
    FrmWLSCompareConfig again(*main, &window);
    EXPECT_FALSE(Child<QCheckBox>(again, "CheckDataTable")->isChecked());
}

// Every processing dialog refuses, at OK, a wavelength range or either scale that does not rise,
// also the scale of the mode no longer shown, which then shows again: the box's message, the
// focus in it, and the window's record untouched.
TEST_F(ProcessingDialogsTest, OkRefusesRangesThatDoNotRise)
{
    // Each case gives the typed range and scale, the option checked while typing and at OK, the
    // box expected to hold focus and the string id of the message.
    struct Case {
        const char *start, *end, *bottom, *top;
        const char *typedIn, *okIn; // the mode option chosen before typing the scale, and at OK
        const char *focus;
        int message;
    };
    const Case cases[] = {
        {"500", "400", "0", "1", "OptionAbs", "OptionAbs", "EndWLText", 1006},
        {"500", "500", "0", "1", "OptionAbs", "OptionAbs", "EndWLText", 1006},
        {"400", "500", "1", "1", "OptionAbs", "OptionAbs", "ScaleTopText", 3201},
        {"400", "500", "2", "1", "OptionAbs", "OptionAbs", "ScaleTopText", 3201},
        {"400", "500", "0.5", "0.1", "OptionAbs", "OptionTrans", "ScaleTopText", 3201},
        {"400", "500", "90", "10", "OptionTrans", "OptionAbs", "ScaleTopText", 3201},
    };
    // Every case runs on the calculation, compare and display dialogs, each starting from the same
    // scale fields.
    const CaculateSettings defaults = caculateDefaults();
    for (int kind = 0; kind < 3; ++kind) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "dialog " << kind << ": " << c.start << ".." << c.end << ", "
                                            << c.bottom << ".." << c.top);
            CaculateWindowStub caculate;
            caculate.copy = defaults;
            CompareWindowStub compare;
            // Copies only the range and scale fields, so the three dialogs start alike.
            SpectrumScaleFields::Of(defaults).storeIn(compare.copy);
            SpectrumDisplaySettings display;
            SpectrumScaleFields::Of(defaults).storeIn(display);
            std::unique_ptr<QDialog> dialog;
            if (kind == 0)
                dialog = std::make_unique<FrmCaculateConfig>(*main, &caculate);
            else if (kind == 1)
                dialog = std::make_unique<FrmWLSCompareConfig>(*main, &compare);
            else
                dialog = std::make_unique<SpectrumDisplayDialog>(*main, display, QString(), 1162);
            // Messages from constructing the dialog or from typing are cleared, so only the
            // message shown at OK is counted.
            dialogs->shown.clear();
            Type(*dialog, "StartWLText", QString::fromLatin1(c.start));
            Type(*dialog, "EndWLText", QString::fromLatin1(c.end));
            // The scale is typed under this mode, so the values land in that mode's boxes.
            Child<QRadioButton>(*dialog, QLatin1String(c.typedIn))->click();
            Type(*dialog, "ScaleBottomText", QString::fromLatin1(c.bottom));
            Type(*dialog, "ScaleTopText", QString::fromLatin1(c.top));
            Child<QRadioButton>(*dialog, QLatin1String(c.okIn))->click();
            // The OK button is clicked, not OKCmd_Click called, so the check runs on the button's
            // own path.
            Child<QPushButton>(*dialog, QStringLiteral("OKCmd"))->click();
            EXPECT_EQ(dialogs->messages(), QStringList{ResString(c.message)});
            EXPECT_EQ(dialog->result(), QDialog::Rejected);
            EXPECT_EQ(dialog->focusWidget(), Child<QLineEdit>(*dialog, QLatin1String(c.focus)));
            // A refused scale switches the dialog back to the mode it was typed under.
            EXPECT_TRUE(Child<QRadioButton>(*dialog, QLatin1String(c.typedIn))->isChecked());
            EXPECT_EQ(Text(*dialog, "ScaleTopText").toDouble(), QString::fromLatin1(c.top).toDouble());
            const SpectrumScaleFields after = kind == 0   ? SpectrumScaleFields::Of(caculate.copy)
                                              : kind == 1 ? SpectrumScaleFields::Of(compare.copy)
                                                          : SpectrumScaleFields::Of(display);
            // None of the range or scale fields in the record may change on a refused OK.
            EXPECT_EQ(after.EndWL, defaults.EndWL);
            EXPECT_EQ(after.AbsTop, defaults.AbsTop);
            EXPECT_EQ(after.AbsBottom, defaults.AbsBottom);
            EXPECT_EQ(after.TransTop, defaults.TransTop);
            EXPECT_EQ(after.TransBottom, defaults.TransBottom);
        }
    }
}

} // namespace
} // namespace halvex
