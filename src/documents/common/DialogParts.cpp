/*
 * Builders that create, name and place the settings dialogs' controls, turning twips places into
 * pixels, and paint colour swatches from packed RGB values. At OK, CheckRisingPairs walks its
 * pairs and hands the first bad one to RefuseBox, which shows the message and puts the focus back
 * on that box.
 */
#include "documents/common/DialogParts.h"

#include "app/CommonDialog.h"
#include "app/Twips.h"
#include "documents/common/DocumentHost.h"
#include "documents/common/RgbColor.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace halvex {

QGroupBox *DialogFrame(QWidget *parent, const char *name, int caption, const QRect &rect)
{
    auto *box = new QGroupBox(ResString(caption), parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(rect);
    return box;
}

QComboBox *NamedList(const char *name, const QStringList &entries)
{
    auto *combo = Named(new QComboBox, name);
    combo->addItems(entries);
    return combo;
}

void SelectIndex(QComboBox *combo, int index)
{
    // Out-of-range indices such as -1 keep the current selection.
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

QCheckBox *CaptionCheck(int caption, const char *name)
{
    QString text = ResString(caption);
    // Doubling each "&" shows it as text: "A&B" becomes "A&&B", which displays as "A&B" with no
    // shortcut.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return Named(new QCheckBox(text), name);
}

QPushButton *ColorSwatch(const char *name)
{
    auto *swatch = Named(new QPushButton, name);
    swatch->setFixedSize(33, 17);
    swatch->setFlat(true);
    swatch->setAutoFillBackground(true);
    swatch->setAutoDefault(false);
    return swatch;
}

void PaintSwatch(QPushButton *swatch, int32_t rgb)
{
    QPalette palette = swatch->palette();
    // The colour is set both in the palette's Button role and in a style sheet that also draws a
    // black border.
    palette.setColor(QPalette::Button, RgbColor(rgb));
    swatch->setPalette(palette);
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(RgbColor(rgb).name()));
}

QRect TwipsPlace(TwipsRect place)
{
    return {TwipsToPixels(place.left), TwipsToPixels(place.top), TwipsToPixels(place.width),
            TwipsToPixels(place.height)};
}

void PlaceControl(QWidget *control, const char *name, TwipsRect place)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(TwipsPlace(place));
}

QWidget *FramedBox(QWidget *parent, const QString &title, const char *frameName, TwipsRect frame, const char *boxName,
                   int boxHeight)
{
    auto *box = new QGroupBox(title, parent);
    PlaceControl(box, frameName, frame);
    auto *inside = new QWidget(box);
    // With a frame 3000 twips wide, the box starts at 120, 330 inside it and is 2760 wide, leaving
    // 120 on each side.
    PlaceControl(inside, boxName, {120, 330, frame.width - 240, boxHeight});
    return inside;
}

bool PickColour(DocumentHost &main, QWidget *parent, int32_t &rgb)
{
    const QColor chosen = main.commonDialog().color(parent, RgbColor(rgb));
    // An invalid colour means nothing was chosen, and rgb keeps its old value.
    if (!chosen.isValid())
        return false;
    rgb = RgbValue(chosen);
    return true;
}

bool CheckRisingPairs(DocumentHost &main, QWidget *dialog, std::initializer_list<RisingPair> pairs)
{
    for (const RisingPair &p : pairs) {
        // Pairs are checked in the order given, and only the first failing one is refused. Equal
        // ends fail too, so lower 400 with upper 400 is refused.
        if (p.upper > p.lower) // also false for a NaN end
            continue;
        RefuseBox(main, dialog, p.upperBox, p.message);
        return false;
    }
    return true;
}

void RefuseBox(DocumentHost &main, QWidget *dialog, QLineEdit *box, int message)
{
    main.commonDialog().information(dialog, dialog->windowTitle(), ResString(message));
    box->setFocus();
    box->selectAll();
}

} // namespace halvex
