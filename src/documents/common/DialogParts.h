#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRect;

class QWidget;

namespace halvex {

class FrmMain;

// Building blocks of the curve windows' settings dialogs. Controls carry their names as
// object names, so that tests and the text-fit walk find them.

// A frame with a caption from the string table at a fixed place.
QGroupBox *DialogFrame(QWidget *parent, const char *name, int caption, const QRect &rect);

// Narrow margins for the layouts inside the small fixed frames.
template <typename L>
L *Tight(L *layout)
{
    layout->setContentsMargins(6, 4, 2, 4);
    layout->setSpacing(4);
    return layout;
}

template <typename W>
W *Named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QComboBox *NamedList(const char *name, const QStringList &entries);
// Selects the entry of an index that the list has; any other index leaves the list as it is.
void SelectIndex(QComboBox *combo, int index);
// A check box whose caption's "&" is a character of the text, not a mnemonic.
QCheckBox *CaptionCheck(int caption, const char *name);

// A colour swatch: a small flat button painted in its colour (red + 256 green + 65536 blue).
QPushButton *ColorSwatch(const char *name);
void PaintSwatch(QPushButton *swatch, int32_t rgb);

// Asks for a colour starting from `rgb`; true, and `rgb` replaced, when one was chosen.
[[nodiscard]] bool PickColour(FrmMain &main, QWidget *parent, int32_t &rgb);

} // namespace halvex
