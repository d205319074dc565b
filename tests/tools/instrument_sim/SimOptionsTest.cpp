/*
 * Checks that numbers taken from the simulator's command line follow the same rules as the control
 * file's numbers. The tests go from ReadNumber on bare text, to ParseOptions on an argv built in
 * the test, to the built simulator started with a bad option. Each test walks a table of cases. A
 * case with a null error or reason must read and give its expected values; any other case must
 * fail with exactly that message. The last test runs the real executable and waits at most
 * halvex::WaitMs for it to end.
 */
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
    // A null why marks a case that reads, and only then is value compared; for the other cases
    // value is a zero that is never looked at.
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
        // Starts at -1, which no readable case expects, so a read that reports success but leaves
        // value unset still fails the compare.
        double value = -1;
        std::string why;
        // On a failed read only the reason text is checked, not what was left in value.
        EXPECT_EQ(ReadNumber(c.text, value, why), c.why == nullptr);
        if (c.why == nullptr) {
            // EXPECT_DOUBLE_EQ allows a few units of rounding, so "+2.5e-3" may land next to
            // 0.0025 and still pass.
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
    // With error null the three numbers are the expected fields; for a failing case they are zeros
    // left unchecked. "2e2:900" reads each side of the colon as its own number, giving 200 and
    // 900.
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
        // The program name comes first, as in a process's own argv; const_cast only fits the
        // string literals to the char* type that ParseOptions takes.
        std::vector<char *> argv{const_cast<char *>("halvex-instrument-sim")};
        for (const char *arg : c.args)
            argv.push_back(const_cast<char *>(arg));
        // Uses args[0] and args[1], which is safe because every case in the table has at least two
        // arguments.
        SCOPED_TRACE(std::string(c.args[0]) + " " + c.args[1]);
        SimOptions options;
        std::string error;
        EXPECT_EQ(ParseOptions(int(argv.size()), argv.data(), options, error), c.error == nullptr);
        if (c.error != nullptr) {
            EXPECT_EQ(error, c.error);
            continue;
        }
        // Exact compares on doubles hold here because 0.25, 200 and 900 are exact in binary.
        EXPECT_EQ(options.sampleAbs, c.sampleAbs);
        EXPECT_EQ(options.startWl, c.startWl);
        EXPECT_EQ(options.endWl, c.endWl);
    }
}

// A count or a time of the command line is a whole number in digits alone, within its range:
// the seed, and the milliseconds and counts of the faults.
TEST(SimOptionsTest, CountsAndTimesAreWholeNumbersInTheirRange)
{
    // read is long long so that 4294967295, the top seed, fits. why holds only the text after the
    // option part, which the loop adds itself.
    const struct {
        const char *option, *value;
        long long read; // when it reads: the seed, or the fault's number
        const char *why; // when it does not, after "OPTION[ VALUE]: "
    } cases[] = {
        {"--seed", "16", 16, nullptr},
        {"--seed", " 4294967295 ", 4294967295LL, nullptr},
        {"--seed", "0x10", 0, R"("0x10" is not a decimal number)"},
        {"--seed", "abc", 0, R"("abc" is not a number)"},
        {"--seed", "1e3", 0, R"("1e3" is not written in digits alone)"},
        {"--seed", "-1", 0, R"("-1" is not a seed (0 to 4294967295))"},
        {"--seed", "", 0, R"("" is not a number)"},
        {"--seed", "4294967296", 0, R"("4294967296" is not a seed (0 to 4294967295))"},
        {"--seed", "2.5", 0, R"("2.5" is not a seed (0 to 4294967295))"},
        {"--fault", "ge:delay=300", 300, nullptr},
        {"--fault", "ge:delay=0x10", 0, R"("0x10" is not a decimal number)"},
        {"--fault", "ge:delay=abc", 0, R"("abc" is not a number)"},
        {"--fault", "ge:delay=1e3", 0, R"("1e3" is not written in digits alone)"},
        {"--fault", "ge:delay=-1", 0, R"("-1" is not a time in ms (0 to 3600000))"},
        {"--fault", "ge:delay=", 0, R"("" is not a number)"},
        {"--fault", "ge:delay", 0, R"("" is not a number)"},
        {"--fault", "ge:delay=3600001", 0, R"("3600001" is not a time in ms (0 to 3600000))"},
        {"--fault", "ge:late-prompt=0", 0, nullptr},
        {"--fault", "ge:late-prompt=0x10", 0, R"("0x10" is not a decimal number)"},
        {"--fault", "ge:late-prompt=abc", 0, R"("abc" is not a number)"},
        {"--fault", "ge:late-prompt=1e3", 0, R"("1e3" is not written in digits alone)"},
        {"--fault", "ge:late-prompt=-1", 0, R"("-1" is not a time in ms (0 to 3600000))"},
        {"--fault", "ge:late-prompt=", 0, R"("" is not a number)"},
        {"--fault", "ge:late-prompt=99999999999", 0, R"("99999999999" is not a time in ms (0 to 3600000))"},
        {"--fault", "ge:short=0", 0, nullptr},
        {"--fault", "ge:short=0x10", 0, R"("0x10" is not a decimal number)"},
        {"--fault", "ge:short=abc", 0, R"("abc" is not a number)"},
        {"--fault", "ge:short=1e3", 0, R"("1e3" is not written in digits alone)"},
        {"--fault", "ge:short=-1", 0, R"("-1" is not a count of lines (0 to 9999))"},
        {"--fault", "ge:short=", 0, R"("" is not a number)"},
        {"--fault", "ge:short=10000", 0, R"("10000" is not a count of lines (0 to 9999))"},
        {"--fault", "ge:split", 1, nullptr},
        {"--fault", "ge:split=7", 7, nullptr},
        {"--fault", "ge:split=0x10", 0, R"("0x10" is not a decimal number)"},
        {"--fault", "ge:split=abc", 0, R"("abc" is not a number)"},
        {"--fault", "ge:split=1e3", 0, R"("1e3" is not written in digits alone)"},
        {"--fault", "ge:split=-1", 0, R"("-1" is not a count of bytes (1 to 65536))"},
        {"--fault", "ge:split=", 0, R"("" is not a number)"},
        {"--fault", "ge:split=0", 0, R"("0" is not a count of bytes (1 to 65536))"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        // Each case is a three-word command line: program, option, value.
        std::vector<char *> argv{const_cast<char *>("halvex-instrument-sim"), const_cast<char *>(c.option),
                                 const_cast<char *>(c.value)};
        SimOptions options;
        std::string error;
        EXPECT_EQ(ParseOptions(int(argv.size()), argv.data(), options, error), c.why == nullptr) << error;
        if (c.why != nullptr) {
            // The message names "--seed" alone, but for a fault it names the whole option with its
            // value, e.g. `--fault ge:delay=-1: "-1" is not a time in ms (0 to 3600000)`.
            const std::string named = std::string(c.option) == "--seed" ? "--seed" : std::string("--fault ") + c.value;
            EXPECT_EQ(error, named + ": " + c.why);
        } else if (std::string(c.option) == "--seed") {
            EXPECT_EQ(options.seed, c.read);
        } else {
            // A fault that reads adds exactly one entry. "ge:split" with no number reads as 1,
            // while "ge:delay" with no number does not read.
            ASSERT_EQ(options.faults.size(), 1u);
            EXPECT_EQ(options.faults[0].number, c.read);
        }
    }
}

// The simulator started with a number that does not read says so and ends at once.
TEST(SimOptionsTest, ANumberThatDoesNotReadStopsTheStart)
{
    // said is the message without the "halvex-instrument-sim: " prefix and the " (see --help)"
    // suffix, which the loop adds.
    const struct {
        QStringList args;
        const char *said;
    } cases[] = {
        {{"--sample-abs", "0x10"}, R"(--sample-abs: "0x10" is not a decimal number)"},
        {{"--seed", "abc"}, R"(--seed: "abc" is not a number)"},
        {{"--fault", "ge:short=abc"}, R"(--fault ge:short=abc: "abc" is not a number)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess sim;
        // Every run also gets "--instant", so the case's own option is the only bad one on the
        // line.
        sim.start(halvex::test::SimulatorProcess::executablePath(), QStringList{"--instant"} + c.args);
        // A simulator that goes on running instead of stopping fails here once WaitMs passes,
        // rather than hanging the test.
        ASSERT_TRUE(sim.waitForFinished(halvex::WaitMs())) << "the simulator did not end";
        EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
        // A bad number ends the run normally with code 2. Nothing goes to standard output, and the
        // error output holds the one message line.
        EXPECT_EQ(sim.exitCode(), 2);
        EXPECT_EQ(sim.readAllStandardOutput(), QByteArray());
        EXPECT_EQ(sim.readAllStandardError().toStdString(),
                  std::string("halvex-instrument-sim: ") + c.said + " (see --help)\n");
    }
}
