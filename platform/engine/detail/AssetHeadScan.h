#pragma once
// What loading an asset needs of its text before its reader runs (whether it is one JSON object,
// and the string its top-level "$type" key names), found by one plain walk over the bytes.
//
// The walk is strict and answers only what it is sure of: a text it vouches for is one that the
// full parser accepts and reads the same way. Anything out of its way (a \u escape, an exponent,
// a very long number, a byte sequence that is no UTF-8, a broken text) it leaves undecided, and
// the caller asks the full parser, which also words the error.
#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

struct ScannedAssetHead {
    bool decided = false;  // false: ask the full parser
    // When decided: the text is one JSON object (the walk decides nothing else)...
    // ...and the string the last top-level "$type" key names (none when absent or not a string).
    std::optional<std::string> type;
};

ScannedAssetHead ScanAssetHead(std::string_view text);

}  // namespace platform::detail
