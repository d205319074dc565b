#include "app/LocaleTime.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <gtest/gtest.h>

using namespace halvex;

// The clock time of a locale whole: no field left to Qt that it cannot fill ("B" for the
// day period, "t" for the zone with its brackets), the morning or afternoon word kept.
TEST(LocaleTime, WritesHoursMinutesSecondsAndTheDayPeriod)
{
    struct Case {
        const char *locale;
        const char16_t *evening, *morning; // 22:14:37 and 9:05:07
    };
    const Case cases[] = {
        {"zh_TW", u"\u4E0B\u534810:14:37", u"\u4E0A\u53489:05:07"}, // "Bh:mm:ss [t]"
        {"zh_HK", u"\u4E0B\u534810:14:37", u"\u4E0A\u53489:05:07"}, // "APh:mm:ss [t]"
        {"zh_MO", u"\u4E0B\u534810:14:37", u"\u4E0A\u53489:05:07"},
        {"zh_CN", u"22:14:37", u"09:05:07"},                        // "t HH:mm:ss"
        {"en_US", u"10:14:37 PM", u"9:05:07 AM"},
        {"de_DE", u"22:14:37", u"09:05:07"},
        {"ja_JP", u"22\u664214\u520637\u79D2", u"9\u664205\u520607\u79D2"},
        {"ko_KR", u"\uC624\uD6C4 10\uC2DC 14\uBD84 37\uCD08", u"\uC624\uC804 9\uC2DC 5\uBD84 7\uCD08"},
        {"bg_BG", u"22:14:37 \u0447.", u"9:05:07 \u0447."},         // a quoted word before the zone stays
        {"be_BY", u"22:14:37", u"09:05:07"},                        // "HH:mm:ss, t"
        {"es_ES", u"22:14:37", u"9:05:07"},                         // "H:mm:ss (t)"
        {"fr_CA", u"22 h 14 min 37 s", u"09 h 05 min 07 s"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(LocaleTimeText(QTime(22, 14, 37), locale), QString::fromUtf16(c.evening));
        EXPECT_EQ(LocaleTimeText(QTime(9, 5, 7), locale), QString::fromUtf16(c.morning));
    }
}

// Every locale Qt knows gives its hours, minutes and seconds, in its own digits, with the
// afternoon word where it counts hours to twelve, and no zone field, nor what framed it.
TEST(LocaleTime, EveryLocaleWritesTheWholeTime)
{
    for (const QLocale &locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        SCOPED_TRACE(locale.name().toStdString() + " " + locale.timeFormat(QLocale::LongFormat).toStdString());
        const QString text = LocaleTimeText(QTime(22, 14, 37), locale);
        if (!text.contains(locale.toString(22))) {
            EXPECT_TRUE(text.contains(locale.toString(10)));
            EXPECT_TRUE(text.contains(locale.pmText(), Qt::CaseInsensitive));
        }
        EXPECT_TRUE(text.contains(locale.toString(14)));
        EXPECT_TRUE(text.contains(locale.toString(37)));
        EXPECT_FALSE(text.contains(QLatin1String("[]")) || text.contains(QLatin1String("()")));
        EXPECT_FALSE(text.front().isSpace() || text.back().isSpace() || text.back() == QLatin1Char(','));
        QString fields = ClockTimeFormat(locale); // without its quoted texts
        fields.remove(QRegularExpression(QStringLiteral("'[^']*'")));
        EXPECT_FALSE(fields.contains(QLatin1Char('t')) || fields.contains(QLatin1Char('B')));
    }
}
