// Base64 decoding of outside text (save payloads, tokens in answers). Whatever decodes must
// encode back to a text that decodes to the same bytes; and any bytes must survive an encode
// and decode in both alphabets, padded or not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/crypto/Base64.h"
#include "platform/engine/Exceptions.h"
#include "support/FuzzCheck.h"

namespace {

void CheckRoundTrip(platform::ByteView bytes) {
    FUZZ_CHECK(platform::Base64Decode(platform::Base64Encode(bytes)) == platform::Bytes(bytes.begin(), bytes.end()));
    for (bool padding : {false, true}) {
        const auto url = platform::Base64UrlEncode(bytes, padding);
        FUZZ_CHECK(url.find_first_of("+/") == std::string::npos);
        FUZZ_CHECK(platform::Base64UrlDecode(url) == platform::Bytes(bytes.begin(), bytes.end()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckRoundTrip(platform::ByteView(data, size));
    for (auto decode : {&platform::Base64Decode, &platform::Base64UrlDecode}) {
        try {
            const auto bytes = decode(text);
            CheckRoundTrip(platform::ByteView(bytes.data(), bytes.size()));
        } catch (const platform::FormatException&) {
            // Not base64: refused, which is the answer.
        }
    }
    return 0;
}
