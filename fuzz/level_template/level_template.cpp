// Level files (shipped, and downloaded ones later): an accepted template writes a text that
// reads back to a template writing the very same text, with no warnings; and what it counts
// stays sane. A refused text says why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/level_data/LevelTemplates.h"
#include "platform/engine/Debug.h"
#include "support/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Debug::SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<std::string> warnings;
    const auto level = LevelTemplates::Parse(text, error, &warnings);
    if (!level) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK_MSG(!level->pieces.empty(), "a level with no pieces was accepted");
    const std::string written = LevelTemplates::Write(*level);
    std::vector<std::string> againWarnings;
    const auto again = LevelTemplates::Parse(written, error, &againWarnings);
    FUZZ_CHECK_MSG(again.has_value(), "the written level is refused: %s\n%s", error.c_str(), written.c_str());
    // The writer knows every key it writes.
    FUZZ_CHECK_MSG(againWarnings.empty(), "the written level warns: %s", againWarnings.front().c_str());
    const std::string rewritten = LevelTemplates::Write(*again);
    FUZZ_CHECK_MSG(rewritten == written, "the level text changed on a round trip:\n%s\n%s", written.c_str(),
                   rewritten.c_str());
    FUZZ_CHECK(again->pieces.size() == level->pieces.size());
    FUZZ_CHECK(again->TotalPieceCount() == level->TotalPieceCount());
    FUZZ_CHECK(again->ColorCounts() == level->ColorCounts());
    FUZZ_CHECK(again->RandomLayerCount() == level->RandomLayerCount());
    FUZZ_CHECK(again->RandomPoolCount() == level->RandomPoolCount());
    for (const auto& piece : level->pieces) {
        FUZZ_CHECK(piece.totalInnerCount >= 0);
        FUZZ_CHECK(static_cast<size_t>(piece.totalInnerCount) == piece.innerColorTypes.size());
        FUZZ_CHECK(level->shapes.count(piece.shape) == 1);
    }
    return 0;
}
