// The JSON wrapper on outside text (server answers, remote values, save files): the document
// parse helpers and the record reader. A document that parses prints compact text that parses
// back to the same document and prints the same again; a record read from any text writes a text
// that reads back to the same record, cached or not.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Json.h"
#include "platform/json/Record.h"
#include "support/FuzzCheck.h"

namespace fuzzjson {

enum class Tint : int16_t { Zero = 0, Large = 300 };

struct Leaf {
    int8_t small = 0;
    uint16_t port = 0;
    float ratio = 0.5f;
    std::string label;
    std::vector<std::vector<int32_t>> grid;
};
PLATFORM_RECORD(Leaf, small, port, ratio, label, grid)

struct Sample {
    bool flag = false;
    int32_t count = 0;
    uint32_t mask = 0;
    int64_t big = 0;
    uint64_t ubig = 0;
    double amount = 0;
    float scale = 1;
    Tint tint = Tint::Zero;
    std::string name;
    Leaf leaf;
    std::vector<Leaf> leaves;
    std::vector<std::string> tags;
    std::vector<double> values;
};
PLATFORM_RECORD(Sample, flag, count, mask, big, ubig, amount, scale, tint, name, leaf, leaves, tags, values,
                (name, "alias"))

}  // namespace fuzzjson

namespace {

template <class Document>
void CheckDocument(std::string_view text) {
    std::string error;
    std::optional<Document> document;
    if constexpr (std::is_same_v<Document, platform::OrderedJson>) {
        document = platform::TryParseOrderedJson(text, &error);
    } else {
        document = platform::TryParseJson(text, &error);
    }
    if (!document) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    const std::string compact = platform::CompactText(*document);
    std::string again_error;
    std::optional<Document> again;
    if constexpr (std::is_same_v<Document, platform::OrderedJson>) {
        again = platform::TryParseOrderedJson(compact, &again_error);
    } else {
        again = platform::TryParseJson(compact, &again_error);
    }
    FUZZ_CHECK_MSG(again.has_value(), "compact text does not parse: %s (%s)", compact.c_str(), again_error.c_str());
    FUZZ_CHECK_MSG(platform::CompactText(*again) == compact, "compact text is not stable: %s", compact.c_str());
    // Parsed strings were valid UTF-8, so printing replaced nothing and the documents match.
    FUZZ_CHECK_MSG(*again == *document, "compact text reads as another document: %s", compact.c_str());
    if (document->is_object()) {
        for (const auto& [key, value] : document->items()) {
            if (auto number = platform::TryGetInt64(*document, key)) FUZZ_CHECK(value.is_number_integer());
            if (auto number = platform::TryGetDouble(*document, key)) FUZZ_CHECK(std::isfinite(*number));
            if (platform::TryGetBool(*document, key)) FUZZ_CHECK(value.is_boolean());
            if (platform::TryGetString(*document, key)) FUZZ_CHECK(value.is_string());
        }
    }
}

void CheckRecord(std::string_view text) {
    fuzzjson::Sample record;
    platform::RecordReadCheck check;
    try {
        check = platform::JsonUtility::FromJsonOverwriteChecked(text, record);
    } catch (const platform::ArgumentException&) {
        return;  // malformed: refused, the record untouched
    }
    const std::string written = platform::JsonUtility::ToJson(record);
    fuzzjson::Sample again;
    platform::RecordReadCheck againCheck;
    try {
        againCheck = platform::JsonUtility::FromJsonOverwriteChecked(written, again);
    } catch (const platform::ArgumentException& e) {
        FUZZ_CHECK_MSG(false, "written record does not read back: %s (%s)", written.c_str(), e.what());
    }
    // What the writer produced always fits the record it came from.
    FUZZ_CHECK_MSG(againCheck.misfit.empty(), "written record misfits at %s: %s", againCheck.misfit.c_str(),
                   written.c_str());
    const std::string rewritten = platform::JsonUtility::ToJson(again);
    FUZZ_CHECK_MSG(rewritten == written, "record text changed on a round trip:\n%s\n%s", written.c_str(),
                   rewritten.c_str());
    platform::RecordTextCache cache;
    FUZZ_CHECK(platform::JsonUtility::ToJson(record, cache) == written);
    FUZZ_CHECK(platform::JsonUtility::ToJson(again, cache) == written);
    const std::string pretty = platform::JsonUtility::ToJson(record, true);
    FUZZ_CHECK(platform::JsonUtility::ToJson(platform::JsonUtility::FromJson<fuzzjson::Sample>(pretty)) == written);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Debug::SetLogEnabled(false);  // the reader warns about every misfit
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckDocument<platform::JsonDocument>(text);
    CheckDocument<platform::OrderedJson>(text);
    CheckRecord(text);
    return 0;
}
