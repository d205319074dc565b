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

} // namespace
} // namespace halvex
