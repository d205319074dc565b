#include "datafiles/FileNumberForm.h"

#include "app/LocaleTime.h"
#include "app/NumberText.h"
#include "datafiles/CodePage.h"

#include <QDateTime>
#include <QLocale>

#include <limits>
#include <optional>

namespace halvex {
namespace {

bool Storable(CodePageText &codePage, QStringView text)
{
    QString lost;
    (void)codePage.encode(text, std::numeric_limits<int>::max(), lost);
    return lost.isEmpty();
}

// `wanted` where the user's code page holds it, else `standIn`.
QChar HeldOr(QChar wanted, QChar standIn)
{
    CodePageText codePage(UserCodePage());
    return Storable(codePage, QStringView(&wanted, 1)) ? wanted : standIn;
}

// `text` in Latin digits and without the direction marks that the code page lacks; nothing
// where the code page lacks any other of its characters.
std::optional<QString> HeldText(CodePageText &codePage, const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : LatinDigits(text)) {
        if (c.category() != QChar::Other_Format || Storable(codePage, QStringView(&c, 1)))
            out += c;
    }
    if (!Storable(codePage, out))
        return std::nullopt;
    return out;
}

} // namespace

QChar FileDecimalPoint()
{
    return HeldOr(SystemDecimalPoint(), QLatin1Char('.'));
}

QChar FileTimesSign()
{
    return HeldOr(QChar(0x00D7), QLatin1Char('x'));
}

QString FileDateTimeText(const QDateTime &when, const QString &between)
{
    CodePageText codePage(UserCodePage());
    const QLocale locale, c = QLocale::c();
    const QString date = HeldText(codePage, locale.toString(when.date(), QLocale::ShortFormat))
                             .value_or(c.toString(when.date(), QLocale::ShortFormat));
    // The C locale fills the same fields with AM or PM.
    const bool words = Storable(codePage, locale.amText()) && Storable(codePage, locale.pmText());
    const QString time = HeldText(codePage, (words ? locale : c).toString(when.time(), ClockTimeFormat(locale)))
                             .value_or(c.toString(when.time(), NumericClockFormat(locale)));
    return date + between + time;
}

} // namespace halvex
