#include "SimNumber.h"
#include "SimOptions.h"
#include "WaitLimits.h"

#include "SimulatorProcess.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <vector>

using namespace halvex::sim;

// A number of the control file or the command line: a finite decimal number written with a
// point, the whole of its text; never a hexadecimal form that the C library would also read.
TEST(SimNumberTest, OnlyDecimalNumbersWithAPointRead)
{
    const struct {
        const char *text;
        double value;    // when it reads
        const char *why; // when it does not
    } cases[] = {
        {"0.3", 0.3, nullptr},
        {" -2\t", -2, nullptr},
        {".5", 0.5, nullptr},
        {"5.", 5, nullptr},
        {"+2.5e-3", 0.0025, nullptr},
        {"1E2", 100, nullptr},
        {"0x10", 0, R"("0x10" is not a decimal number)"},
        {"0x1p-1", 0, R"("0x1p-1" is not a decimal number)"},
        {"0X.8P0", 0, R"("0X.8P0" is not a decimal number)"},
        {"-0x1", 0, R"("-0x1" is not a decimal number)"},
        {"inf", 0, R"("inf" is not a finite number)"},
        {"-Infinity", 0, R"("-Infinity" is not a finite number)"},
        {"nan", 0, R"("nan" is not a finite number)"},
        {"1e999", 0, R"("1e999" is not a finite number)"},
        {"0,5", 0, R"("0,5" is not a number)"},
        {"1e", 0, R"("1e" is not a number)"},
        {".", 0, R"("." is not a number)"},
        {"", 0, R"("" is not a number)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        double value = -1;
        std::string why;
        EXPECT_EQ(ReadNumber(c.text, value, why), c.why == nullptr);
        if (c.why == nullptr) {
            EXPECT_DOUBLE_EQ(value, c.value);
        } else {
            EXPECT_EQ(why, c.why);
        }
    }
}

// The absorbance and the range of the command line read as the control file's numbers do; one
// that does not read is the error that stops the start.
TEST(SimOptionsTest, CommandLineNumbersReadAsTheControlFilesDo)
{
    const struct {
        std::vector<const char *> args;
        const char *error; // none: it reads
        double sampleAbs, startWl, endWl;
    } cases[] = {
        {{"--sample-abs", "0.25", "--range", "2e2:900"}, nullptr, 0.25, 200, 900},
        {{"--sample-abs", "0x10"}, R"(--sample-abs: "0x10" is not a decimal number)", 0, 0, 0},
        {{"--sample-abs", "abc"}, R"(--sample-abs: "abc" is not a number)", 0, 0, 0},
        {{"--range", "200:0x384"}, R"(--range: "0x384" is not a decimal number)", 0, 0, 0},
        {{"--range", "nan:900"}, R"(--range: "nan" is not a finite number)", 0, 0, 0},
        {{"--range", "200:"}, R"(--range: "" is not a number)", 0, 0, 0},
    };
    for (const auto &c : cases) {
        std::vector<char *> argv{const_cast<char *>("halvex-instrument-sim")};
        for (const char *arg : c.args)
            argv.push_back(const_cast<char *>(arg));
        SCOPED_TRACE(std::string(c.args[0]) + " " + c.args[1]);
        SimOptions options;
        std::string error;
        EXPECT_EQ(ParseOptions(int(argv.size()), argv.data(), options, error), c.error == nullptr);
        if (c.error != nullptr) {
            EXPECT_EQ(error, c.error);
            continue;
        }
        EXPECT_EQ(options.sampleAbs, c.sampleAbs);
        EXPECT_EQ(options.startWl, c.startWl);
        EXPECT_EQ(options.endWl, c.endWl);
    }
}

// The simulator started with a number that does not read says so and ends at once.
TEST(SimOptionsTest, ANumberThatDoesNotReadStopsTheStart)
{
    QProcess sim;
    sim.start(halvex::test::SimulatorProcess::executablePath(), {"--instant", "--sample-abs", "0x10"});
    ASSERT_TRUE(sim.waitForFinished(halvex::WaitMs())) << "the simulator did not end";
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 2);
    EXPECT_EQ(sim.readAllStandardOutput(), QByteArray());
    EXPECT_EQ(sim.readAllStandardError().toStdString(),
              "halvex-instrument-sim: --sample-abs: \"0x10\" is not a decimal number (see --help)\n");
}
