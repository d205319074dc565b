#include "SimControl.h"

#include "SimInstrument.h"
#include "SimNumber.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace halvex::sim {
namespace {

// Adds what one control line sets to `state`; false with why when the line does not read, and
// then it sets nothing. A blank line sets nothing and reads.
bool ReadControlLine(const std::string &line, ControlState &state, std::string &why)
{
    std::istringstream words(line);
    std::string key;
    words >> key;
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (key.empty())
        return true;
    if (key == "sample-abs") {
        if (!ReadNumber(rest, state.sampleAbs, why))
            return false;
        state.hasSampleAbs = true;
        return true;
    }
    if (key == "position-abs") {
        const size_t eq = rest.find('=');
        if (eq == std::string::npos) {
            why = Quoted(Trimmed(rest)) + " is not K=A";
            return false;
        }
        long long position = 0;
        double a = 0.0;
        if (!ReadWholeNumber(rest.substr(0, eq), 1, SimInstrument::kPositions, "a sampler position", position, why)
            || !ReadNumber(rest.substr(eq + 1), a, why))
            return false;
        state.positionAbs.emplace_back(int(position), a);
        return true;
    }
    if (key == "fault") {
        Fault fault;
        if (!ParseFault(rest, fault, why))
            return false;
        state.faults.push_back(fault);
        return true;
    }
    why = "unknown keyword " + Quoted(key);
    return false;
}

} // namespace

ControlState ReadControlText(const std::string &text)
{
    ControlState state;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // a file with CR LF line ends reads as one with LF
        std::string why;
        if (!ReadControlLine(line, state, why))
            state.unread.push_back("control file line " + Quoted(line) + ": " + why);
    }
    return state;
}

const ControlState &ControlFile::read(std::chrono::system_clock::time_point now)
{
    std::ifstream in(m_path, std::ios::binary);
    if (!in) {
        m_state = {};
        return m_state;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct stat info {};
    if ((text.empty() || text.back() != '\n') && ::stat(m_path.c_str(), &info) == 0) {
        const auto changed = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
        const auto age = now - changed;
        if (age < kSettle && age > -kSettle) // a clock set back leaves no file held for long
            return m_state;
    }
    m_state = ReadControlText(text);
    return m_state;
}

} // namespace halvex::sim
