#include "SimTiming.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace halvex::sim {
namespace {

constexpr int kQueryMs = 5;            // a stored value, or a refused command
constexpr int kMsPerReading = 5;
constexpr double kMsPerNm = 2.0;
constexpr int kMsPerPosition = 300;
constexpr int kShortestMoveMs = 50;    // a motor move, even one that stays where it is

// Commands whose time does not depend on their argument.
const std::map<std::string, int> kFixedMs = {
    {"connect", 100}, {"quit", 100},      {"sa", 20},      {"setlampwl", 20}, {"setslip", 500},
    {"rezero", 1000}, {"resetdark", 2000}, {"wuon", 2000}, {"wuoff", 2000},   {"d2on", 2000},
    {"d2off", 2000},  {"adjustwl", 15000},
};

} // namespace

int WorkTimeMs(const SimWork &work)
{
    if (work.word == "ge")
        return int(std::lround(kMsPerReading * work.amount));
    if (work.word == "swl")
        return std::max(kShortestMoveMs, int(std::lround(kMsPerNm * work.amount)));
    if (work.word == "setsampler")
        return std::max(kShortestMoveMs, int(std::lround(kMsPerPosition * work.amount)));
    const auto fixed = kFixedMs.find(work.word);
    return fixed == kFixedMs.end() ? kQueryMs : fixed->second;
}

} // namespace halvex::sim
