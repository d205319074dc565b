#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRect;

class QWidget;

namespace halvex {

class DocumentHost;

// Building blocks of the curve windows' settings dialogs. Controls carry their names as
// object names, so that tests and the text-fit walk find them.

// A control's place on its parent, in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The place on screen, in pixels, of a place given in twips.
[[nodiscard]] QRect TwipsPlace(TwipsRect place);

// Puts a control at a place given in twips and names it.
void PlaceControl(QWidget *control, const char *name, TwipsRect place);

// A frame with a title at its place (twips) and a plain box inside it, 120 twips in from its
// sides and 330 below its top, `boxHeight` high, for the frame's controls; returns the box.
QWidget *FramedBox(QWidget *parent, const QString &title, const char *frameName, TwipsRect frame, const char *boxName,
                   int boxHeight);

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

template <typename W>
W *Named(W *widget, const QString &name)
{
    widget->setObjectName(name);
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
[[nodiscard]] bool PickColour(DocumentHost &main, QWidget *parent, int32_t &rgb);

// A range or scale of a settings dialog as OK takes it, with the box of its upper end and the
// message (string number) that box shows.
struct RisingPair {
    double lower = 0;
    double upper = 0;
    QLineEdit *upperBox = nullptr;
    int message = 0;
};
// The messages of the upper boxes: "Wavelength Error.", "Scale Top Error.".
constexpr int kWavelengthErrorText = 1006;
constexpr int kScaleTopErrorText = 3201;
// OK's check of a dialog's ranges and scales: an upper end at or below its lower end cannot be
// drawn or planned. The first such pair is refused (RefuseBox); false then, and the dialog
// writes nothing.
[[nodiscard]] bool CheckRisingPairs(DocumentHost &main, QWidget *dialog, std::initializer_list<RisingPair> pairs);
// OK's refusal of a box: its message titled with the dialog's caption, then the focus on the
// box with its text selected.
void RefuseBox(DocumentHost &main, QWidget *dialog, QLineEdit *box, int message);

} // namespace halvex
