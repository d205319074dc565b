#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace halvex {

// The width of a text in the font of the place it goes to.
using TextWidth = std::function<double(const QString &)>;

// The parts of a text between the points where it may wrap, each with what joins it to the
// part before: after a blank, before a "(", and after a hyphen or next to a Chinese, Japanese
// or Korean character where the Unicode line-breaking rules allow a break there. Leading blanks stay
// with the first part, trailing blanks with the last.
struct TextPart {
    QString joint;
    QString text;
};

[[nodiscard]] std::vector<TextPart> WrapParts(const QString &text);

// Joins the parts into lines no wider than the width where they allow it; a part wider than
// the width alone is broken between characters (never inside a character made of several code
// units).
[[nodiscard]] QStringList JoinParts(const std::vector<TextPart> &parts, double width, const TextWidth &textWidth);

// The lines of a text within a width: broken between its parts (WrapParts), a part wider than
// the width broken between characters. The text whole where it fits or the width is not positive.
[[nodiscard]] QStringList WrapText(const QString &text, double width, const TextWidth &textWidth);

} // namespace halvex
