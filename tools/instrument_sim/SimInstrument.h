#pragma once

#include "SimTiming.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace halvex::sim {

// The answer to a command the instrument does not carry out.
inline constexpr char kRefusal[] = "Invalid Command.";

// The simulated instrument: its state and a small optical model. Energy = dark(gain) +
// lamp(wavelength) x slit x 2^(gain-1) x 10^-absorbance in the beam, with relative noise.
class SimInstrument {
public:
    static constexpr int kGainLevels = 8;
    static constexpr int kPositions = 8;

    SimInstrument(uint32_t seed, bool noise, bool sampler, double startWl, double endWl);

    // Answer lines (without line ends) of one command as the instrument sends them.
    [[nodiscard]] std::vector<std::string> answer(const std::string &command);
    // What the last answered command set the instrument doing (for the time it takes).
    [[nodiscard]] const SimWork &lastWork() const { return m_work; }

    // What sits in the beam besides the sampler position (set by option or control file).
    void setSampleAbsorbance(double a) { m_sampleAbs = a; }
    // What the sampler positions hold: their start values, but for the positions `given` names
    // (a later entry wins; a position outside 1..8 is passed over).
    void setPositionAbsorbances(const std::vector<std::pair<int, double>> &given);

private:
    [[nodiscard]] double lampIntensity() const;
    [[nodiscard]] double signal(int gain) const;        // counts above dark, absorbance 0
    [[nodiscard]] int32_t energy(int gain);              // one reading with the beam's absorbance
    [[nodiscard]] double beamAbsorbance() const;
    void measureDark();
    [[nodiscard]] double noise(double sigma);
    [[nodiscard]] std::vector<std::string> darkLines() const;

    std::mt19937 m_random;
    bool m_noise;
    bool m_sampler;
    double m_startWl;
    double m_endWl;
    double m_wavelength = 546.0;  // nm
    double m_lampWl = 340.0;      // nm, deuterium below, tungsten from here up
    bool m_tungsten = true;
    bool m_deuterium = true;
    int m_slit = 3;               // code 1..5
    int m_position = 1;           // sampler position 1..8
    int m_gain = 1;               // 1..8
    double m_sampleAbs = 0.0;
    std::array<double, kPositions + 1> m_positionAbs{};  // index 1..8
    std::array<int32_t, kGainLevels + 1> m_dark{};       // index 1..8
    SimWork m_work;
};

// Formats a value with one decimal and "." ("546.0").
[[nodiscard]] std::string OneDecimal(double value);

} // namespace halvex::sim
