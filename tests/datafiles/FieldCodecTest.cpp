#include "datafiles/FieldCodec.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(FieldCodecText, EachCharacterOutsideLatin1BecomesOneQuestionMark)
{
    struct Case {
        const char16_t *text;
        const char *bytes; // the 6-byte field
    };
    const Case cases[] = {
        {u"M\u00fcller", "M\xfcller"},
        {u"a\u03a9b", "a?b   "},
        {u"a\U0001F600b", "a?b   "},                 // outside the Basic Multilingual Plane
        {u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600", "??????"},
        {u"x\xD800y", "x?y   "},                     // a lone surrogate
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        char out[7] = "@@@@@@";
        FieldWriter writer(out, 6);
        writer.Text(text, 6);
        EXPECT_EQ(writer.Position(), 6);
        EXPECT_EQ(QByteArray(out, 6), QByteArray(c.bytes, 6));
    }
}

// A text field is read without its trailing blanks, wherever the last other byte lies.
TEST(FieldCodecText, ReadingDropsOnlyTrailingBlanks)
{
    struct Case {
        const char *field, *text;
    };
    const Case cases[] = {
        {"", ""},         {"        ", ""},     {"a", "a"},         {" a", " a"},
        {"a b", "a b"},   {"abcdefg", "abcdefg"}, {"abcdefgh", "abcdefgh"}, {"abcdefghi", "abcdefghi"},
        {"a  b       c", "a  b       c"}, {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const QByteArray bytes = QByteArray(c.field).leftJustified(20, ' ') + "next";
        FieldReader reader(bytes.constData(), int(bytes.size()));
        QString text, next;
        reader.Text(text, 20);
        reader.Text(next, 4);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_EQ(next, "next");
    }
}

// A record's name or note ends at its first zero byte; a field of zeros (an unwritten stretch of
// a sparse file) is an empty text, not one of 256 characters.
TEST(FieldCodecText, ATextToZeroEndsAtTheFirstZeroByte)
{
    struct Case {
        QByteArray field;
        const char *text;
    };
    const Case cases[] = {
        {QByteArray(20, '\0'), ""},
        {QByteArray("abc\0def", 7), "abc"},
        {QByteArray("ab  \0  x", 8), "ab"},
        {QByteArray("\0abc", 4), ""},
        {"abc", "abc"},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray bytes = c.field.leftJustified(20, ' ') + "next";
        FieldReader reader(bytes.constData(), int(bytes.size()));
        QString text, next;
        reader.TextToZero(text, 20);
        reader.Text(next, 4);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_EQ(next, "next");
    }
}

} // namespace
} // namespace halvex
