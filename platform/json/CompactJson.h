#pragma once
// Pieces of compact JSON text written straight into a string, byte for byte as CompactText writes
// the same values (texts escaped the same way, invalid UTF-8 replaced, numbers in the same form),
// for lines built often where making a document first costs more than the line itself.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A quoted, escaped text.
void AppendJsonText(std::string& out, std::string_view text);
// An integer in decimal.
void AppendJsonInteger(std::string& out, int64_t value);
// A number in its shortest round-trip form ("1.0" for a whole one); null when not finite.
void AppendJsonNumber(std::string& out, double value);

}  // namespace platform
