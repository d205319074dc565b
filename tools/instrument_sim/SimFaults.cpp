/*
 * Turns a fault text such as "ge:short=3" into a Fault, picks the faults that apply to one
 * received command, and turns the backslash escapes of fault texts into characters. ParseFault
 * looks the kind up by name, then reads a number only for the kinds that carry one. FaultsFor
 * matches a fault by the command's word, by the whole command or by "*".
 */
#include "SimFaults.h"

#include "SimNumber.h"

#include <map>

namespace halvex::sim {

bool ParseFault(const std::string &text, Fault &fault, std::string &error)
{
    static const std::map<std::string, Fault::Kind> kinds = {
        {"silent", Fault::Kind::Silent},     {"late-prompt", Fault::Kind::LatePrompt}, {"delay", Fault::Kind::Delay},
        {"wrong-echo", Fault::Kind::WrongEcho}, {"no-cr", Fault::Kind::NoCr},         {"short", Fault::Kind::Short},
        {"garbage", Fault::Kind::Garbage},   {"split", Fault::Kind::Split},            {"reply", Fault::Kind::Reply},
        {"raw", Fault::Kind::Raw},           {"hold", Fault::Kind::Hold},
    };
    // The command is everything before the first colon, and an empty command such as ":silent"
    // does not read.
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) {
        error = "fault \"" + text + "\" is not CMD:KIND[=VALUE]";
        return false;
    }
    fault.command = text.substr(0, colon);
    const std::string rest = text.substr(colon + 1);
    const size_t eq = rest.find('=');
    const std::string kind = rest.substr(0, eq);
    fault.value = eq == std::string::npos ? std::string() : rest.substr(eq + 1);
    const auto it = kinds.find(kind);
    if (it == kinds.end()) {
        error = "unknown fault kind \"" + kind + "\"";
        return false;
    }
    fault.kind = it->second;
    struct Range {
        long long min, max;
        const char *what;
    };
    // Only these four kinds carry a number. Any other kind keeps its value text, such as
    // "reply=a|b", unchecked and returns at once.
    static const std::map<Fault::Kind, Range> numbers = {
        {Fault::Kind::LatePrompt, {0, kMaxFaultMs, "a time in ms"}},
        {Fault::Kind::Delay, {0, kMaxFaultMs, "a time in ms"}},
        {Fault::Kind::Short, {0, kMaxShortLines, "a count of lines"}},
        {Fault::Kind::Split, {1, kMaxSplitBytes, "a count of bytes"}},
    };
    const auto number = numbers.find(fault.kind);
    if (number == numbers.end())
        return true;
    // "split=" with nothing after it still goes to ReadWholeNumber and fails there as an empty
    // number.
    if (fault.kind == Fault::Kind::Split && eq == std::string::npos) {
        fault.number = 1; // "split" alone: a byte at a time
        return true;
    }
    long long n = 0;
    if (!ReadWholeNumber(fault.value, number->second.min, number->second.max, number->second.what, n, error))
        return false;
    fault.number = int(n);
    return true;
}

std::vector<Fault> FaultsFor(const std::vector<Fault> &faults, const std::string &command)
{
    // For "swl  700" the word is "swl", so faults for "swl", for "swl  700" exactly and for "*"
    // all apply, but one for "swl 700" with a single blank does not. Each fault is added at most
    // once, in list order.
    const std::string word = command.substr(0, command.find(' '));
    std::vector<Fault> out;
    for (const Fault &f : faults) {
        if (f.command == "*" || f.command == word || f.command == command)
            out.push_back(f);
    }
    return out;
}

std::string Unescape(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash before any other character gives that character, so "\|" gives "|". A
        // backslash at the very end stays as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace halvex::sim
