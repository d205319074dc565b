/*
 * Reads the simulator's command line into SimOptions and holds the usage text. Each argument is
 * matched in full, and options with a value take the next argument. The first argument that does
 * not read stops the parse with an error that names the option. Numbers go through the same
 * readers as the control file's (ReadNumber, ReadWholeNumber, ParseFault), so both accept the same
 * forms. A repeated option replaces the earlier one, except --fault, which adds to the list.
 */
#include "SimOptions.h"

#include "SimNumber.h"

#include <cstdint>

namespace halvex::sim {

namespace {

// An option's number, read as the control file's numbers are; else false with the error.
bool ReadOption(const std::string &option, const std::string &text, double &value, std::string &error)
{
    std::string why;
    if (ReadNumber(text, value, why))
        return true;
    // For "--sample-abs x" this gives "--sample-abs: \"x\" is not a number".
    error = option + ": " + why;
    return false;
}

} // namespace

const char *HelpText()
{
    // A raw string literal has static storage, so the returned pointer stays valid for the whole
    // run.
    return R"(Usage: halvex-instrument-sim [options]

Simulates the spectrophotometer on a pseudo-terminal. The first line on standard output is the
device path of the terminal (point HALVEX_SERIAL_PORTS at it). Every command ends with CR; the
answer is the echo, CR LF, each answer line with CR LF, then the prompt ">". Runs until it is
terminated (or its parent process ends).

Options:
  --log PATH          append every command received (one line each, without CR) to PATH,
                      written before the answer goes out
  --control PATH      control file, read again before every command (see below)
  --seed N            seed of the noise generator (default 1)
  --no-noise          exact energies and dark values (for exact tests)
  --no-sampler        "getsampler" answers 0 and the sampler position adds no absorbance
  --sample-abs A      absorbance of the sample in the beam, added to the sampler position's
  --range MIN:MAX     wavelength range answered by "startwl" / "endwl" (default 190:1100)
  --instant           answer every command at once instead of in the instrument's time
  --fault CMD:KIND[=VALUE]
                      inject a fault for command word CMD ("ge", "getwl", "check", ...;
                      a whole command such as "swl  700" for that command only;
                      "*" = every command); repeatable, faults of one command combine:
        silent          no answer at all (no echo, no prompt)
        late-prompt=MS  the prompt comes MS milliseconds after the answer lines
        delay=MS        echo at once, answer and prompt after MS milliseconds (in place of the
                        command's time, below)
        hold            (in the control file) echo at once, answer once the control file
                        no longer lists the fault
        wrong-echo      the echo in upper case
        no-cr           the last answer line (or the echo) without its CR LF
        short=N         only the first N answer lines (e.g. fewer "ge" readings)
        garbage         every answer line replaced by "abc" (non-numeric fields)
        split[=N]       the reply written N bytes at a time (default 1), 1 ms apart
        reply=TEXT      answer lines TEXT, lines separated by "|"; "Invalid Command." alone
                        refuses the command, which then changes nothing
        raw=TEXT        write TEXT instead of the whole reply; \r \n \\ are escapes
  --help              this text

Time: by default each command takes the time the instrument takes: the echo goes out at once,
the answer lines and the prompt when the work is done. Commands sent meanwhile wait and are
answered in order, one at a time.
  "ge N"              5 ms a reading (N x 5 ms)
  "swl W"             2 ms a nanometre moved, at least 50 ms
  "setsampler K"      300 ms a position moved, at least 50 ms
  "rezero"            1 s
  "resetdark"         2 s
  "wuon" "wuoff" "d2on" "d2off"
                      2 s
  "adjustwl"          15 s
  "setslip N"         500 ms
  "connect" "quit"    100 ms
  "sa N" "setlampwl W"
                      20 ms
  any other command   5 ms ("check", "getwl", "getdark", "startwl", ..., and refused commands)
A delay fault replaces the command's time by its own.

Optical model: energy = dark(gain) + lamp(wavelength) x slit x 2^(gain-1) x 10^-A, with A =
sample absorbance + absorbance of the sampler position (position k holds 0.1 x (k-1) by
default, position 1 the blank). "rezero" chooses the highest gain whose energy stays below
50000 and answers energy and gain; "ge N" answers N readings at the current gain; "sa N"
sets the gain. Lamps: deuterium below the lamp switch wavelength, tungsten above. The sampler
starts at position 1; "getsampler" answers the position it stands at (0 with --no-sampler).

Control file lines, read as the whole of what they set each time (a later line wins; what no
line names, also with the file missing, has its start value):
  sample-abs A        replaces --sample-abs
  position-abs K=A    absorbance of sampler position K (1..8) in place of 0.1 x (K-1)
  fault CMD:KIND[=VALUE]
                      added to the --fault list while the line is present
A and K are the whole of their text (blanks around them aside), A a finite decimal number
written with a point ("0.3", "-1", "2.5e-3"; not "0x10", "inf" or "nan"), as are the numbers
of --sample-abs and --range. K, the seed and the numbers of the faults are whole numbers in
digits alone ("16"; not "0x10", "1e3", "-1" or "abc"), within their ranges: K 1 to 8, the
seed 0 to 4294967295, MS 0 to 3600000, short=N 0 to 9999, split=N 1 to 65536. A number of
the command line that does not read stops the start. A line that does not
read (a number that is none, an unknown keyword or fault) sets nothing, as if it were absent,
and is said once on standard error, when it appears.
A file read empty, or with its last line not ended, less than 2 s after it last changed is
taken as being written (a shell's ">" empties the file before "echo" writes it): it changes
nothing, and what the read before found stays. Emptied for good, it gives every start value
back 2 s after.
)";
}

// Fills `options` from argv in order. It returns false with `error` set at the first argument that
// does not read, and the options read before that stay set.
bool ParseOptions(int argc, char **argv, SimOptions &options, std::string &error)
{
    // Starts at 1 to pass over the program name in argv[0].
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i past the value it takes, so the loop does not read that value again as an
        // option. A value-taking option given as the last argument fails instead.
        auto value = [&](std::string &out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // The value is taken as it stands, even when it starts with "--", so "--log --help"
            // logs to a file named "--help".
            out = argv[++i];
            return true;
        };
        std::string v;
        // Parsing goes on after --help, so a bad option later on still fails the whole parse.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--no-noise") {
            options.noise = false;
        } else if (arg == "--no-sampler") {
            options.sampler = false;
        } else if (arg == "--instant") {
            options.instant = true;
        } else if (arg == "--log") {
            if (!value(options.logPath))
                return false;
        } else if (arg == "--control") {
            if (!value(options.controlPath))
                return false;
        } else if (arg == "--seed") {
            if (!value(v))
                return false;
            long long seed = 0;
            std::string why;
            // The range 0 to UINT32_MAX is exactly what a uint32_t holds, so the cast below cannot
            // wrap.
            if (!ReadWholeNumber(v, 0, UINT32_MAX, "a seed", seed, why)) {
                error = arg + ": " + why;
                return false;
            }
            options.seed = uint32_t(seed);
        } else if (arg == "--sample-abs") {
            // For a missing value the lambda sets `error`; for a number that does not read,
            // ReadOption sets it.
            if (!value(v) || !ReadOption(arg, v, options.sampleAbs, error))
                return false;
        } else if (arg == "--range") {
            if (!value(v))
                return false;
            // Splits at the first colon, so "190:1100" gives 190 and 1100, while ":1100" fails on
            // the empty MIN.
            const size_t colon = v.find(':');
            if (colon == std::string::npos) {
                error = "--range needs MIN:MAX";
                return false;
            }
            // MIN is read before MAX, so when both fail to read, the error names MIN.
            if (!ReadOption(arg, v.substr(0, colon), options.startWl, error)
                || !ReadOption(arg, v.substr(colon + 1), options.endWl, error))
                return false;
        } else if (arg == "--fault") {
            Fault fault;
            if (!value(v))
                return false;
            if (!ParseFault(v, fault, error)) {
                // Wraps ParseFault's message with the option and its text, as in "--fault ge:nope:
                // unknown fault kind \"nope\"".
                error = arg + " " + v + ": " + error;
                return false;
            }
            // Faults from the command line collect in argument order.
            options.faults.push_back(fault);
        } else {
            // Anything not listed above stops the parse, including a bare value or "-x".
            error = "unknown option " + arg;
            return false;
        }
    }
    // Options not given keep the values `options` held on entry.
    return true;
}

} // namespace halvex::sim
