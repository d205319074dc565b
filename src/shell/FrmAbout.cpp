/*
 * Builds the about dialog shown over the main window: a banner, a group frame holding the program
 * icon, a read-only text box, an OK button that accepts the dialog, and two separator pairs. Every
 * position and size is given in twips and turned into pixels through twipsRect or TwipsToPixels.
 * AboutText joins the version line and up to two resource strings, ending each with CR LF. The
 * constructor turns each CR LF into LF before the text reaches the box. The dialog is resized to a
 * fixed client area before fixSizeAndCentre runs.
 */
#include "shell/FrmAbout.h"

#include "app/Twips.h"
#include "datafiles/ProgramVersion.h"
#include "resources/StringTable.h"
#include "shell/AboutPictures.h"
#include "shell/FrmMain.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace halvex {
namespace {

// Lengths in twips, as the box is laid out.
constexpr int kClientWidth = 5535, kClientHeight = 4545;
constexpr int kLineLength = 5160;
constexpr int kLine1Y = 1250, kLine2Y = 2280;

QRect twipsRect(int left, int top, int width, int height)
{
    // Left, top, width and height are each converted on their own.
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

// A separator line one pixel high across `parent`, `pixelsBelow` pixels under a twips position.
QWidget *makeLine(QWidget *parent, const QString &name, const QColor &colour, int yTwips, int pixelsBelow)
{
    auto *line = new QWidget(parent);
    line->setObjectName(name);
    // Every line starts at the parent's left edge; with pixelsBelow 1 a shade line lies directly
    // under its grey line at the same twips position.
    line->setGeometry(0, TwipsToPixels(yTwips) + pixelsBelow, TwipsToPixels(kLineLength), 1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    // Puts the line above sibling widgets created before it in the same parent.
    line->raise();
    return line;
}

} // namespace

QString AboutVersionLine(int major, int minor, int revision)
{
    return QStringLiteral("Halvex Basic V%1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString AboutText(int major, int minor, int revision)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = AboutVersionLine(major, minor, revision) + crlf;
    // A resource string that comes back empty adds no line, so the text can be just the version
    // line.
    for (int string : {904, 905}) {
        const QString line = ResString(string);
        if (!line.isEmpty())
            text += line + crlf;
    }
    return text;
}

FrmAbout::FrmAbout(FrmMain &main)
    : ShellDialog(&main, main.uiFont())
    , m_copyRightText(nullptr)
    , m_okCmd(nullptr)
{
    auto *logoPic = new QLabel(this);
    logoPic->setGeometry(twipsRect(60, 90, 5415, 1215));
    auto *frame1 = new QGroupBox(this);
    frame1->setGeometry(twipsRect(60, 1320, 5415, 3135));
    auto *picture2 = new QWidget(frame1);
    picture2->setGeometry(twipsRect(120, 240, 5175, 2775));
    auto *imageIcon = new QLabel(picture2);
    imageIcon->setGeometry(twipsRect(120, 60, 975, 975));
    imageIcon->setScaledContents(true);

    m_copyRightText = new QPlainTextEdit(picture2);
    m_copyRightText->setGeometry(twipsRect(1320, 0, 3795, 1095));
    m_copyRightText->setReadOnly(true);
    m_copyRightText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_copyRightText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = m_copyRightText->palette();
    // The text area takes the button colour instead of the usual editing background.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    m_copyRightText->setPalette(palette);
    m_okCmd = new QPushButton(ResString(712), picture2);
    m_okCmd->setGeometry(twipsRect(3960, 2400, 1095, 375));
    m_okCmd->setDefault(true);
    connect(m_okCmd, &QPushButton::clicked, this, &FrmAbout::accept);

    const QColor grey(128, 128, 128);
    // The shade colour comes from the dialog's own palette, so it follows the platform style.
    const QColor shade = this->palette().color(QPalette::HighlightedText);
    // This order is the order lines() returns.
    m_lines = {makeLine(picture2, QStringLiteral("Line1"), grey, kLine1Y, 0),
               makeLine(picture2, QStringLiteral("Line1Shade"), shade, kLine1Y, 1),
               makeLine(picture2, QStringLiteral("Line2"), grey, kLine2Y, 0),
               makeLine(picture2, QStringLiteral("Line2Shade"), shade, kLine2Y, 1)};

    setWindowTitle(QStringLiteral("About..."));
    m_copyRightText->setFocusPolicy(Qt::ClickFocus); // out of the tab order
    // Both pictures are asked for at the dialog's device pixel ratio, so they stay sharp on scaled
    // screens.
    logoPic->setPixmap(AboutBanner(devicePixelRatioF()));
    imageIcon->setPixmap(AboutIcon(devicePixelRatioF()));
    // The box shows the lines; CR LF would show as an extra character.
    m_copyRightText->setPlainText(
        AboutText(ProgramVersion::Major, ProgramVersion::Minor, ProgramVersion::Revision).replace(QLatin1String("\r\n"), QLatin1String("\n")));

    // The size is set before fixSizeAndCentre runs, so that call works from this client size.
    resize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
    fixSizeAndCentre();
}

} // namespace halvex
