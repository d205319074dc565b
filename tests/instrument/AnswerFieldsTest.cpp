/*
 * Checks, case by case from tables, the helpers that take apart an instrument's reply and build
 * the numbers its commands carry. AnswerField cuts a reply into fields after the echoed command.
 * IntegerField and WavelengthField turn a field into a number, or into nothing. SwlNumberText and
 * LampWlNumberText write a wavelength in two forms. ReduceEnergyReadings makes one energy out of
 * several readings. The tests that read or write a decimal number set a German default locale,
 * which uses a decimal comma, and set the saved locale back at their end, so the results must not
 * depend on the locale.
 */
#include "instrument/AnswerFields.h"
#include "instrument/InstrumentCommands.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace halvex;

TEST(AnswerFieldTest, SkipsEchoAndLineEndAndSplitsAtCrOnly)
{
    struct Case {
        const char *reply;
        int commandLength;
        int index;
        std::optional<QString> field;
    };
    // Field 1 starts two characters after the echoed command, whatever those two are, and fields
    // end at CR only, so the LF of each CR LF opens the next field. For example,
    // "rezero\r\n30000\r\n5\r\n>" gives "30000", then "\n5", then "\n>", and nothing for index 4.
    const Case cases[] = {
        {"rezero\r\n30000\r\n5\r\n>", 6, 1, QStringLiteral("30000")},
        {"rezero\r\n30000\r\n5\r\n>", 6, 2, QStringLiteral("\n5")},       // LF goes into the next field
        {"rezero\r\n30000\r\n5\r\n>", 6, 3, QStringLiteral("\n>")},       // what follows the last line
        {"rezero\r\n30000\r\n5\r\n>", 6, 4, std::nullopt},
        {"getwl\r\n546.0>", 5, 1, QStringLiteral("546.0>")},               // no CR before the prompt
        {"getwl\r\n1\n2\r\n>", 5, 1, QStringLiteral("1\n2")},              // a lone LF does not split
        {"getwl\r>", 5, 1, std::nullopt},                                   // nothing after the skipped pair
        {"getwl", 5, 1, std::nullopt},
        {"getwl\r\n\r\r\n>", 5, 2, QStringLiteral("")},                     // empty line between two CRs
    };
    for (const Case &c : cases) {
        // Percent-encoding makes the CR and LF characters visible in a failure's trace.
        SCOPED_TRACE(QString::fromLatin1(c.reply).toUtf8().toPercentEncoding().toStdString() + " #" + std::to_string(c.index));
        EXPECT_EQ(AnswerField(QString::fromLatin1(c.reply), c.commandLength, c.index), c.field);
    }
}

TEST(AnswerFieldTest, IntegerFieldRoundsHalvesToEvenAndRefusesNonNumbers)
{
    struct Case {
        const char *text;
        std::optional<int32_t> value;
    };
    // Whitespace around the number is skipped, and halves round to even (2.5 -> 2, 3.5 -> 4, -2.5
    // -> -2). Anything left after the number refuses it, and so does a value outside int32_t,
    // starting at 2147483648.
    const Case cases[] = {
        {"30000", 30000},  {"\n 42\t ", 42},    {"-7", -7},         {"2.5", 2},        {"3.5", 4},
        {"-2.5", -2},      {"1.4", 1},          {"2147483647", 2147483647},             {"2147483648", std::nullopt},
        {"-2147483648", std::numeric_limits<int32_t>::min()},      {"abc", std::nullopt}, {"", std::nullopt},
        {"12>", std::nullopt}, {"\n>", std::nullopt}, {"1,000", std::nullopt}, {"nan", std::nullopt},
        {"007", 7},        {"-0", 0},           {"+5", 5},          {"-", std::nullopt}, {"999999999", 999999999},
        {"1e3", 1000},     {"--5", std::nullopt}, {"5-", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IntegerField(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(AnswerFieldTest, WavelengthFieldReadsLeadingNumberWithPointUnderAnyLocale)
{
    const QLocale saved;
    // Under a decimal comma, "350,5" must still read as 350: only a point counts as the decimal
    // mark, and the comma ends the number.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // decimal comma
    struct Case {
        const char *text;
        std::optional<double> value; // empty: no number
    };
    const Case cases[] = {
        {"1100.0", 1100.0}, {"\n546.5", 546.5},   {"546.0>", 546.0}, {" 190", 190.0},        {".5nm", 0.5},
        {"-3.25x", -3.25},  {"abc", std::nullopt}, {"", std::nullopt}, {"\n>", std::nullopt}, {"350,5", 350.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WavelengthField(QString::fromLatin1(c.text)), c.value);
    }
    QLocale::setDefault(saved);
}

TEST(CommandNumberTest, SwlAndSetLampWlForms)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        double value;
        const char *swl;
        const char *lamp;
    };
    // The swl form writes a space where a minus would go and drops a leading zero and a zero
    // fraction (0.5 -> " .5", 546.0 -> " 546"). The lamp form keeps one decimal, and the halves
    // here round away from zero (350.25 -> 350.3, -2.25 -> -2.3).
    const Case cases[] = {
        {546.0, " 546", "546.0"},       {546.5, " 546.5", "546.5"},   {1100.0, " 1100", "1100.0"},
        {0.5, " .5", "0.5"},            {-2.25, "-2.25", "-2.3"},    {350.25, " 350.25", "350.3"},
        {190.123456789, " 190.123456789", "190.1"}, {0.0, " 0", "0.0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SwlNumberText(c.value), QLatin1String(c.swl));
        EXPECT_EQ(LampWlNumberText(c.value), QLatin1String(c.lamp));
    }
    QLocale::setDefault(saved);
}

TEST(EnergyReductionTest, SortedPositionHalvesToEven)
{
    struct Case {
        std::vector<int32_t> readings;
        int32_t energy;
    };
    // Two readings give their mean, with halves rounded to even. In the longer cases, the reading
    // taken is the sorted one at position count / 2 rounded half to even, counted from 1: 3 -> 1.5
    // -> 2nd, 5 -> 2.5 -> 2nd, 7 -> 3.5 -> 4th, 10 -> 5th.
    const Case cases[] = {
        {{1234}, 1234},
        {{100, 101}, 100},                      // mean 100.5 -> 100
        {{101, 102}, 102},                      // mean 101.5 -> 102
        {{30, 10, 20}, 20},                     // 3 -> 2nd
        {{50, 10, 40, 20, 30}, 20},             // 5 -> 2nd
        {{7, 6, 5, 4, 3, 2, 1}, 4},             // 7 -> 4th
        {{9, 8, 7, 6, 5, 4, 3, 2, 1}, 4},       // 9 -> 4th
        {{9, 1, 8, 2, 7, 3, 6, 4, 5, 10}, 5},   // 10 -> 5th
        {{11, 12, 13, 14, 15, 16, 17, 0, 0, 0}, 12}, // three missing readings sort to the front
        {{2147483647, 2147483647}, 2147483647}, // the mean does not overflow
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.readings.size());
        EXPECT_EQ(ReduceEnergyReadings(c.readings), c.energy);
    }
    // Longer counts follow the same rule: 20 readings give the 10th smallest and 30 give the 15th.
    std::vector<int32_t> twenty(20);
    std::vector<int32_t> thirty(30);
    for (int i = 0; i < 30; ++i) {
        if (i < 20)
            twenty[size_t(i)] = 100 - i; // descending: the 10th smallest is 100 - 19 + 9 = 90
        thirty[size_t(i)] = 1000 + i;
    }
    EXPECT_EQ(ReduceEnergyReadings(twenty), 90);
    EXPECT_EQ(ReduceEnergyReadings(thirty), 1014); // 15th smallest
}
