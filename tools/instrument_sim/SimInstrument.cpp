/*
 * Answers the simulated spectrophotometer's commands from a small state (wavelength, lamps, slit,
 * gain, sampler position) and an optical model that turns that state into energy readings. answer
 * splits each command into a word and an argument, changes the state, and records in m_work what
 * the command did and how much, so its time can be worked out. All noise comes from one seeded
 * generator and is skipped when noise is off, so readings are then exact and repeatable.
 */
#include "SimInstrument.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace halvex::sim {
namespace {

constexpr double kFullScale = 65535.0;
constexpr double kGainTarget = 50000.0;  // rezero picks the highest gain below this
constexpr double kSlitFactor[] = {0.0, 0.25, 0.5, 1.0, 1.5, 2.0};

// Whole argument as a number in C form; false when anything else is in it.
bool parseNumber(const std::string &text, double &value)
{
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos)
        return false;
    const char *start = text.c_str() + b;
    char *end = nullptr;
    errno = 0;
    value = std::strtod(start, &end);
    // Fails when the number is empty, when anything follows it (trailing blanks too), when strtod
    // reports it out of range through errno, and on inf or nan.
    return end != start && *end == '\0' && errno == 0 && std::isfinite(value);
}

bool parseLevel(const std::string &text, int lo, int hi, int &level)
{
    double v = 0;
    // "3.0" reads as level 3, while "3.5" does not read, nor does 9 when hi is 8. `level` changes
    // only on success, so a refused "sa" leaves the gain as it was.
    if (!parseNumber(text, v) || v != std::floor(v) || v < lo || v > hi)
        return false;
    level = int(v);
    return true;
}

} // namespace

std::string OneDecimal(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    return buf;
}

SimInstrument::SimInstrument(uint32_t seed, bool noise, bool sampler, double startWl, double endWl)
    : m_random(seed)
    , m_noise(noise)
    , m_sampler(sampler)
    , m_startWl(startWl)
    , m_endWl(endWl)
{
    // m_random is the first member initialised, so it is seeded before the dark values here draw
    // the first numbers of its sequence.
    setPositionAbsorbances({});
    measureDark();
}

void SimInstrument::setPositionAbsorbances(const std::vector<std::pair<int, double>> &given)
{
    // Each call starts again from these values (position 1 at 0.0 up to position 8 at 0.7), so a
    // position the list no longer names returns to its start value.
    for (int k = 1; k <= kPositions; ++k)
        m_positionAbs[size_t(k)] = 0.1 * (k - 1); // position 1 holds the blank
    for (const auto &[position, a] : given) {
        if (position >= 1 && position <= kPositions)
            m_positionAbs[size_t(position)] = a;
    }
}

double SimInstrument::noise(double sigma)
{
    if (!m_noise)
        return 0.0;
    std::normal_distribution<double> n(0.0, sigma);
    return n(m_random);
}

void SimInstrument::measureDark()
{
    for (int g = 1; g <= kGainLevels; ++g)
        m_dark[size_t(g)] = int32_t(std::lround(100.0 + 20.0 * g + noise(2.0)));
}

double SimInstrument::lampIntensity() const
{
    const double stray = 0.002;
    const double wl = m_wavelength;
    // The switch wavelength itself takes the tungsten branch. A lamp that is off leaves only the
    // stray 0.002.
    if (wl < m_lampWl)
        return m_deuterium ? 0.15 + 0.85 * std::exp(-std::pow((wl - 240.0) / 110.0, 2)) : stray;
    return m_tungsten ? std::max(0.08, std::exp(-std::pow((wl - 750.0) / 380.0, 2))) : stray;
}

double SimInstrument::signal(int gain) const
{
    // At 546 nm the tungsten term is about 0.75, so with slit code 3 (factor 1.0) and gain 1 this
    // gives about 1874 counts, doubling with each gain step.
    return 2500.0 * lampIntensity() * kSlitFactor[m_slit] * std::pow(2.0, gain - 1);
}

double SimInstrument::beamAbsorbance() const
{
    return m_sampleAbs + (m_sampler ? m_positionAbs[size_t(m_position)] : 0.0);
}

int32_t SimInstrument::energy(int gain)
{
    const double s = signal(gain) * std::pow(10.0, -beamAbsorbance()) * (1.0 + noise(0.001));
    const double e = m_dark[size_t(gain)] + s + noise(1.0);
    // Without noise, gain 1 at 546 nm with nothing in the beam reads 120 + 1874 = 1994.
    return int32_t(std::lround(std::clamp(e, 0.0, kFullScale)));
}

std::vector<std::string> SimInstrument::darkLines() const
{
    std::vector<std::string> lines;
    for (int g = 1; g <= kGainLevels; ++g)
        lines.push_back(std::to_string(m_dark[size_t(g)]));
    return lines;
}

std::vector<std::string> SimInstrument::answer(const std::string &command)
{
    const size_t blank = command.find(' ');
    const std::string word = command.substr(0, blank);
    const std::string arg = blank == std::string::npos ? std::string() : command.substr(blank + 1);
    const bool hasArg = blank != std::string::npos;
    double number = 0;
    int level = 0;
    m_work = {word, 0.0};

    if (command == "connect")
        return {"ok."};
    if (command == "quit" || command == "adjustwl" || command == "wuon" || command == "wuoff" || command == "d2on"
        || command == "d2off") {
        m_tungsten = command == "wuon" ? true : command == "wuoff" ? false : m_tungsten;
        m_deuterium = command == "d2on" ? true : command == "d2off" ? false : m_deuterium;
        return {};
    }
    if (command == "rezero") {
        m_gain = 1;
        // Scans down from the highest gain using the noiseless estimate. At 546 nm with nothing in
        // the beam, gain 6 gives about 60188 and gain 5 about 30184, so gain 5 is chosen. If no
        // gain fits, gain 1 stays.
        for (int g = kGainLevels; g >= 1; --g) {
            if (m_dark[size_t(g)] + signal(g) * std::pow(10.0, -beamAbsorbance()) <= kGainTarget) {
                m_gain = g;
                break;
            }
        }
        return {std::to_string(energy(m_gain)), std::to_string(m_gain)};
    }
    if (command == "resetdark") {
        measureDark();
        return darkLines();
    }
    if (command == "getdark")
        return darkLines();
    if (command == "getwl")
        return {OneDecimal(m_wavelength)};
    if (command == "getlampwl")
        return {OneDecimal(m_lampWl)};
    if (command == "getwu")
        return {m_tungsten ? "1" : "0"};
    if (command == "getd2")
        return {m_deuterium ? "1" : "0"};
    if (command == "getsampler") // where the sampler stands; 0: no sampler
        return {std::to_string(m_sampler ? m_position : 0)};
    if (command == "startwl")
        return {OneDecimal(m_startWl)};
    if (command == "endwl")
        return {OneDecimal(m_endWl)};
    // The argument forms are tried only after the exact commands. An argument that does not parse
    // falls through to the refusal, and leading blanks are skipped, so "swl  700" reads.
    if (hasArg && word == "ge" && parseLevel(arg, 1, 200, level)) {
        std::vector<std::string> lines;
        for (int i = 0; i < level; ++i)
            lines.push_back(std::to_string(energy(m_gain)));
        m_work.amount = level;
        return lines;
    }
    if (hasArg && word == "swl" && parseNumber(arg, number)) {
        const double from = m_wavelength;
        // An out-of-range target is clamped rather than refused. Moving from 546 to 700 records an
        // amount of 154.
        m_wavelength = std::clamp(number, m_startWl, m_endWl);
        m_work.amount = std::abs(m_wavelength - from);
        return {};
    }
    if (hasArg && word == "setlampwl" && parseNumber(arg, number)) {
        m_lampWl = std::clamp(number, m_startWl, m_endWl);
        return {};
    }
    if (hasArg && word == "sa" && parseLevel(arg, 1, kGainLevels, m_gain))
        return {};
    if (hasArg && word == "setslip" && parseLevel(arg, 1, 5, m_slit))
        return {};
    const int from = m_position;
    if (hasArg && word == "setsampler" && parseLevel(arg, 1, kPositions, m_position)) {
        m_work.amount = std::abs(m_position - from);
        return {};
    }
    // Every command not matched above ends here, including an exact command with an argument
    // added, such as "getwl 1".
    m_work.word.clear();
    return {kRefusal};
}

} // namespace halvex::sim
