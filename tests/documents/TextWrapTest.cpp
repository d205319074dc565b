#include "documents/common/TextWrap.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace halvex {
namespace {

// Where texts may wrap: after blanks, before "(" and after a hyphen between words, never
// inside a number, a date or a range of numbers. Parts are shown with their joints, "|" apart.
TEST(TextWrap, PartsBreakBetweenWordsOnly)
{
    const std::pair<const char *, const char *> cases[] = {
        {"diluted-dye-spectrum.wls", "diluted-|dye-|spectrum.wls"},
        {"read twice  after ten", "read| twice|  after| ten"},
        {"Abs(546.0-620.5)", "Abs|(546.0-620.5)"},
        {"-123.456", "-123.456"},
        {"2026-03-07", "2026-03-07"},
        {"576.0-600.0", "576.0-600.0"},
        {"pH-7 buffer", "pH-7| buffer"},
    };
    for (const auto &[text, parts] : cases) {
        SCOPED_TRACE(text);
        QStringList shown;
        for (const TextPart &part : WrapParts(QString::fromUtf8(text)))
            shown << part.joint + part.text;
        EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), parts);
    }
}

} // namespace
} // namespace halvex
