/*
 * Turns the text of a remote value into a boolean, whole number or decimal on each read, and gives
 * names to the fetch states. The three typed reads share one path: a Static value answers at once
 * with its zero value, other text is trimmed and must convert as a whole, and what does not
 * convert ends in a FormatException.
 */
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/engine/Exceptions.h"
#include "platform/services/remote_config/RemoteConfigService.h"

namespace platform {

namespace {

std::string_view Trimmed(std::string_view text) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values, which UTF-8 bytes can be.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

[[noreturn]] void Fail(const std::string& text, const char* kind) {
    throw FormatException("remote value \"" + text + "\" cannot be read as " + kind);
}

// from_chars takes no leading '+'; a remote value may carry one.
std::string_view WithoutPlus(std::string_view text) {
    // Of "+-5" nothing is removed: dropping the plus would leave "-5", which from_chars accepts. A
    // lone "+" also stays and fails to convert.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

}  // namespace

bool RemoteConfigValue::AsBool() const {
    if (source_ == ValueSource::Static) return false;
    std::string word = Lower(Trimmed(text_));
    if (word == "true" || word == "t" || word == "yes" || word == "y" || word == "on" || word == "1")
        return true;
    if (word.empty() || word == "false" || word == "f" || word == "no" || word == "n" || word == "off" ||
        word == "0")
        return false;
    Fail(text_, "a boolean");
}

int64_t RemoteConfigValue::AsLong() const {
    if (source_ == ValueSource::Static) return 0;
    std::string_view text = WithoutPlus(Trimmed(text_));
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "7.9" gives 7 with end at the dot;
    // comparing end refuses it.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        Fail(text_, "a whole number");
    return value;
}

double RemoteConfigValue::AsDouble() const {
    if (source_ == ValueSource::Static) return 0;
    std::string_view text = WithoutPlus(Trimmed(text_));
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars parses "inf" and "nan" without an error, so they need the isfinite check.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        Fail(text_, "a number");
    return value;
}

const char* LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::NoFetchYet:
            return "NoFetchYet";
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    return "Failure";
}

const char* FetchFailureReasonName(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::None:
            return "None";
        case FetchFailureReason::Error:
            return "Error";
        case FetchFailureReason::Throttled:
            return "Throttled";
    }
    return "Error";
}

}  // namespace platform
