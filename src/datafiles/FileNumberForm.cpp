#include "datafiles/FileNumberForm.h"

#include "app/LocaleTime.h"
#include "app/NumberText.h"
#include "datafiles/CodePage.h"

#include <QDateTime>
#include <QLocale>

#include <limits>

namespace halvex {
namespace {

bool Storable(CodePageText &codePage, QStringView text)
{
    QString lost;
    (void)codePage.encode(text, std::numeric_limits<int>::max(), lost);
    return lost.isEmpty();
}

} // namespace

QChar FileDecimalPoint()
{
    CodePageText codePage(UserCodePage());
    const QChar point = SystemDecimalPoint();
    return Storable(codePage, QStringView(&point, 1)) ? point : QLatin1Char('.');
}

QString FileDateTimeText(const QDateTime &when, const QString &between)
{
    CodePageText codePage(UserCodePage());
    const QLocale locale;
    // The C locale fills the same fields with AM or PM.
    const bool words = Storable(codePage, locale.amText()) && Storable(codePage, locale.pmText());
    const QString time = (words ? locale : QLocale::c()).toString(when.time(), ClockTimeFormat(locale));
    const QString text = LatinDigits(locale.toString(when.date(), QLocale::ShortFormat) + between + time);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Format || Storable(codePage, QStringView(&c, 1)))
            out += c;
    }
    return out;
}

} // namespace halvex
