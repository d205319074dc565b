/*
 * Tests the About box. They check the version line and the full About text built from the
 * program's version numbers, and the dialog's size and separator positions given in twips. They
 * also check that command 603 opens it with the same text each time and Esc closes it, and that it
 * opens centred over the main window at a fixed size without minimise or maximise buttons.
 */
#include "MainWindowFixture.h"
#include "ModalDriver.h"

#include "app/Twips.h"
#include "datafiles/ProgramVersion.h"
#include "shell/FrmAbout.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace halvex;

// Each number is printed as it is, so minor 5 gives "1.5.0" and not "1.05.0".
TEST(AboutText, VersionLineHasNoLeadingZeros)
{
    const struct {
        int major, minor, revision;
        const char *line;
    } rows[] = {{1, 62, 0, "Halvex Basic V1.62.0"}, {1, 62, 12, "Halvex Basic V1.62.12"}, {1, 5, 0, "Halvex Basic V1.5.0"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(AboutVersionLine(row.major, row.minor, row.revision), row.line);
    }
    // Three lines, each ended by CR LF; the version is the one the data files record.
    const QString text = AboutText(ProgramVersion::Major, ProgramVersion::Minor, ProgramVersion::Revision);
    EXPECT_TRUE(text.startsWith("Halvex Basic V" + ProgramVersionText() + "\r\n"));
    EXPECT_TRUE(text.endsWith("\r\nEnglish Version\r\n"));
    EXPECT_EQ(text.count("\r\n"), 3);
}

class FrmAboutTest : public MainWindowFixture {};

TEST_F(FrmAboutTest, LayoutInTwipsAndSeparatorsOnePixelApart)
{
    FrmAbout about(*main);
    EXPECT_EQ(about.windowTitle(), "About...");
    EXPECT_EQ(about.size(), QSize(TwipsToPixels(5535), TwipsToPixels(4545)));
    EXPECT_EQ(about.okButton()->text(), "OK");
    EXPECT_TRUE(about.okButton()->isDefault());
    const QList<QWidget *> lines = about.lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0]->y(), TwipsToPixels(1250));
    // Each pair's second separator sits exactly one pixel below the first, however TwipsToPixels
    // rounds the first's twips.
    EXPECT_EQ(lines[1]->y(), lines[0]->y() + 1);
    EXPECT_EQ(lines[2]->y(), TwipsToPixels(2280));
    EXPECT_EQ(lines[3]->y(), lines[2]->y() + 1);
    EXPECT_EQ(lines[0]->width(), TwipsToPixels(5160));
    EXPECT_EQ(lines[0]->palette().color(QPalette::Window), QColor(128, 128, 128));
    // Tab never reaches the text box.
    EXPECT_FALSE(about.copyRightText()->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(about.copyRightText()->isReadOnly());
}

TEST_F(FrmAboutTest, OpensTwiceWithTheSameContentAndEscCloses)
{
    QStringList texts;
    for (int i = 0; i < 2; ++i) {
        bool openAfterEsc = true;
        // The handler runs while the box opened by command 603 is modal, so Esc must already have
        // hidden it when isVisible is read.
        WhenModal<FrmAbout>([&](FrmAbout &about) {
            texts << about.copyRightText()->toPlainText();
            QTest::keyClick(&about, Qt::Key_Escape);
            openAfterEsc = about.isVisible();
        });
        main->CommandBars_Execute(603);
        EXPECT_FALSE(openAfterEsc);
    }
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], texts[1]);
    // The text box holds its lines with LF endings, where AboutText ends them with CR LF.
    EXPECT_TRUE(texts[0].startsWith("Halvex Basic V1.62.0\n"));
}

TEST_F(FrmAboutTest, OpensCentredOverTheMainWindowWithAFixedBorder)
{
    main->setWindowState(Qt::WindowNoState);
    main->setGeometry(40, 60, 900, 700);
    main->show();
    FrmAbout about(*main);
    about.show();
    const QPoint offset = about.frameGeometry().center() - main->frameGeometry().center();
    // A Manhattan distance of up to 2 pixels lets the two centres differ by rounding.
    EXPECT_LE(offset.manhattanLength(), 2);
    // Equal least and greatest sizes leave the box no room to be resized.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_FALSE(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}
