#include "datafiles/FieldCodec.h"
#include "TestLocale.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

// A field in a given code page, through both engines, which must agree byte for byte: the
// bytes written, the text read back and the characters left out.
TEST(FieldCodecText, CodePageFieldsAreCutAtWholeCharacters)
{
    struct Case {
        int codePage;
        const char16_t *text;
        int width;
        QByteArray bytes; // before the blanks that pad the field
        const char16_t *readBack;
        const char16_t *lost;
    };
    const Case cases[] = {
        {936, u"\u4E2D\u6587abc", 8, "\xD6\xD0\xCE\xC4" "abc ", u"\u4E2D\u6587abc", u""},
        {936, u"ab\u4E2D\u6587", 5, "ab\xD6\xD0 ", u"ab\u4E2D", u""},        // the second character does not fit
        {936, u"\u4E2D\u6587", 3, "\xD6\xD0 ", u"\u4E2D", u""},
        {936, u"5\u00B0C \u20AC \u0141\u00DC", 10, "5\xA1\xE3" "C \x80 ", u"5\u00B0C \u20AC", u"\u0141\u00DC"},
        {1250, u"Probe \u00DC-\u0141\u00F3d\u017A \u00B5g/mL \u2014 5\u00B0C", 26,
         "Probe \xDC-\xA3\xF3" "d\x9F \xB5g/mL \x97 5\xB0" "C ", u"Probe \u00DC-\u0141\u00F3d\u017A \u00B5g/mL \u2014 5\u00B0C", u""},
        {1250, u"\u0141\u00F3d\u017A", 3, "\xA3\xF3" "d", u"\u0141\u00F3d", u""},
        {1250, u"a\u4E2D\U0001F600b", 4, "ab  ", u"ab", u"\u4E2D\U0001F600"}, // also outside the Basic Multilingual Plane
        {1252, u"Probe \u00DC-\u0141\u00F3d\u017A", 12, "Probe \xDC-\xF3" "d  ", u"Probe \u00DC-\u00F3d", u"\u0141\u017A"},
        {1252, u"x\xD800y", 3, "xy ", u"xy", u"\xD800"},                   // a lone surrogate
        // The micro sign and the Greek small letter mu stand in for each other where a code
        // page holds only one; where it holds neither, both are left out.
        {1252, u"\u03BCg/ml", 6, "\xB5g/ml", u"\u00B5g/ml", u""},
        {1253, u"\u03BC\u00B5", 2, "\xEC\xB5", u"\u03BC\u00B5", u""},
        {936, u"\u00B5g/ml", 6, "\xA6\xCCg/ml", u"\u03BCg/ml", u""},
        {932, u"ab\u00B5", 3, "ab ", u"ab", u""}, // the stand-in's two bytes do not fit
        {874, u"\u03BCg\u00B5", 3, "g  ", u"g", u"\u03BC\u00B5"},
    };
    for (const CodePageText::Engine engine : {CodePageText::Engine::Qt, CodePageText::Engine::Iconv}) {
        for (const Case &c : cases) {
            const QString text = QString::fromUtf16(c.text);
            SCOPED_TRACE(testing::Message() << c.codePage << " " << text.toStdString() << (engine == CodePageText::Engine::Qt ? " Qt" : " iconv"));
            CodePageText codePage(c.codePage, engine);
            LostCharacters lost;
            QByteArray out(c.width, '@');
            FieldWriter writer(out.data(), c.width, codePage, &lost);
            writer.Text(text, c.width, "Note");
            EXPECT_EQ(writer.Position(), c.width);
            EXPECT_EQ(out.toHex(' '), c.bytes.leftJustified(c.width, ' ').toHex(' '));
            QString readBack;
            FieldReader reader(out.constData(), c.width, codePage);
            reader.Text(readBack, c.width, "Note");
            EXPECT_EQ(readBack, QString::fromUtf16(c.readBack));
            const QString lostText = QString::fromUtf16(c.lost);
            if (lostText.isEmpty()) {
                EXPECT_TRUE(lost.isEmpty());
            } else {
                ASSERT_EQ(lost.fields().size(), 1);
                EXPECT_EQ(lost.fields().front().name, "Note");
                EXPECT_EQ(lost.fields().front().characters, lostText);
            }
        }
    }
}

// Texts that are not stored read as those that are: each character the code page lacks takes
// the stand-in it holds, and one without a stand-in stays.
TEST(FieldCodecText, StandInsAsTheCodePageWritesThem)
{
    const struct {
        int codePage;
        const char16_t *text;
        const char16_t *expected;
    } cases[] = {
        {1252, u"Conc.(\u03BCg/ml)", u"Conc.(\u00B5g/ml)"},
        {936, u"\u00B5g \u4E2D", u"\u03BCg \u4E2D"},
        {1252, u"\u4E2D\u03BC\uFF01", u"\u4E2D\u00B5\uFF01"},
        {874, u"\u03BC\u00B5", u"\u03BC\u00B5"},
    };
    for (const auto &c : cases) {
        CodePageText codePage(c.codePage);
        EXPECT_EQ(codePage.withStandIns(QString::fromUtf16(c.text)), QString::fromUtf16(c.expected)) << c.codePage;
    }
}

// Each field that lost characters is named once, with each character once, in the order met.
TEST(FieldCodecText, LostCharactersAreListedByField)
{
    CodePageText codePage(1252);
    LostCharacters lost;
    QByteArray out(40, ' ');
    FieldWriter writer(out.data(), int(out.size()), codePage, &lost);
    writer.Text(QString::fromUtf16(u"\u0141\u00F3d\u017A"), 10, "Name");
    writer.Text(QStringLiteral("plain"), 10, "Unit");
    writer.Text(QString::fromUtf16(u"\u4E2D\u0141"), 10, "Note");
    writer.Text(QString::fromUtf16(u"\u017A\u0142"), 10, "Name");
    ASSERT_EQ(lost.fields().size(), 2);
    EXPECT_EQ(lost.fields()[0].name, "Name");
    EXPECT_EQ(lost.fields()[0].characters, QString::fromUtf16(u"\u0141\u017A\u0142"));
    EXPECT_EQ(lost.fields()[1].name, "Note");
    EXPECT_EQ(lost.fields()[1].characters, QString::fromUtf16(u"\u4E2D\u0141"));
}

TEST(CodePage, ChosenFromTheLocaleName)
{
    struct Case {
        const char *locale;
        int codePage;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", 936}, {"zh_SG", 936},     {"zh_TW.UTF-8", 950}, {"zh_HK.Big5-HKSCS", 950},
        {"ja_JP.UTF-8", 932}, {"ko_KR.EUC-KR", 949}, {"pl_PL.UTF-8", 1250}, {"cs_CZ", 1250},
        {"hu_HU.ISO-8859-2", 1250}, {"ro_RO", 1250}, {"hr_HR", 1250}, {"ru_RU.UTF-8", 1251},
        {"uk_UA", 1251},      {"bg_BG", 1251},    {"be_BY", 1251},      {"sr_RS", 1251},
        {"sr_RS@latin", 1250}, {"el_GR.UTF-8", 1253}, {"tr_TR.UTF-8", 1254}, {"de_DE.UTF-8", 1252},
        {"en_US", 1252},      {"C.UTF-8", 1252},  {"C", 1252},          {"POSIX", 1252},
        {"", 1252},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(CodePageOfLocale(QString::fromLatin1(c.locale)), c.codePage);
    }
}

// LC_ALL wins over LC_CTYPE, which wins over LANG; an empty variable counts as unset.
TEST(CodePage, UserLocaleVariablesInOrder)
{
    struct Case {
        const char *lcAll, *lcCtype, *lang;
        int codePage;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", "pl_PL.UTF-8", "zh_CN.UTF-8", 932},
        {"", "pl_PL.UTF-8", "zh_CN.UTF-8", 1250},
        {"", "", "zh_CN.UTF-8", 936},
        {"", "", "", 1252},
    };
    for (const Case &c : cases) {
        const ScopedLocaleVariables locale(c.lcAll, c.lcCtype, c.lang);
        EXPECT_EQ(UserCodePage(), c.codePage) << c.lcAll << " " << c.lcCtype << " " << c.lang;
    }
}

} // namespace
} // namespace halvex
