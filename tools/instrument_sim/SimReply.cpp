/*
 * Turns a command's answer lines and its applying faults into a timed reply plan. Faults are
 * applied in list order, changing the echo, the lines, the pauses or the chunking. The plan then
 * holds three segments: the echo with CRLF at once, the answer lines after the work or delay time,
 * and the ">" prompt after any late-prompt pause.
 */
#include "SimReply.h"

#include <algorithm>
#include <cctype>

namespace halvex::sim {

ReplyPlan PlanReply(const std::string &command, std::vector<std::string> lines, const std::vector<Fault> &faults,
                    int workMs)
{
    ReplyPlan plan;
    std::string echo = command;
    bool noCr = false;
    int delayMs = workMs;
    int latePromptMs = 0;
    for (const Fault &f : faults) {
        switch (f.kind) {
        case Fault::Kind::Silent:
            // Nothing at all goes out, not even the prompt, and faults listed later are not looked
            // at.
            return plan;
        case Fault::Kind::Raw:
            // The unescaped bytes become the whole reply, with no echo, lines or prompt.
            plan.segments.push_back({0, Unescape(f.value)});
            return plan;
        case Fault::Kind::WrongEcho:
            std::transform(echo.begin(), echo.end(), echo.begin(), [](unsigned char c) { return char(std::toupper(c)); });
            break;
        case Fault::Kind::NoCr:
            noCr = true;
            break;
        case Fault::Kind::Short:
            // Keeps at most f.number lines: five lines with Short 2 leave the first two.
            lines.resize(std::min(lines.size(), size_t(f.number)));
            break;
        case Fault::Kind::Garbage:
            std::fill(lines.begin(), lines.end(), std::string("abc"));
            break;
        case Fault::Kind::Split:
            plan.chunkSize = f.number;
            break;
        case Fault::Kind::Reply: {
            lines.clear();
            const std::string text = Unescape(f.value);
            size_t start = 0;
            // "a||b" gives the lines "a", "", "b"; text without a bar gives one line.
            for (size_t bar = text.find('|'); ; bar = text.find('|', start)) {
                lines.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
                if (bar == std::string::npos)
                    break;
                start = bar + 1;
            }
            break;
        }
        case Fault::Kind::Delay:
            delayMs = f.number;
            break;
        case Fault::Kind::Hold:
            plan.held = true;
            break;
        case Fault::Kind::LatePrompt:
            latePromptMs = f.number;
            break;
        }
    }
    std::string head = echo;
    // NoCr drops the echo's CRLF only when no lines follow; otherwise the last line loses it.
    if (!(noCr && lines.empty()))
        head += "\r\n";
    std::string body;
    for (size_t i = 0; i < lines.size(); ++i) {
        body += lines[i];
        if (!(noCr && i + 1 == lines.size()))
            body += "\r\n";
    }
    plan.segments.push_back({0, head});
    plan.segments.push_back({delayMs, body});
    plan.segments.push_back({latePromptMs, ">"});
    return plan;
}

} // namespace halvex::sim
