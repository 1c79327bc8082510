#pragma once
// Base64 (RFC 4648): the standard alphabet ("+", "/") and the URL-safe one
// ("-", "_"), with or without "=" padding.
//
// Decoding skips ASCII white space and throws FormatException on anything else
// that is not base64: a foreign character, "=" other than at the end, more than
// two "=", or a length that no encoder produces.
//   - Base64Decode wants the standard form with its padding.
//   - Base64UrlDecode accepts either alphabet, padded or not: a text whose length
//     is not a multiple of 4 is taken as if "=" filled it up to the next multiple.
#include <string>
#include <string_view>

#include "platform/crypto/Crypto.h"

namespace platform {

std::string Base64Encode(ByteView data, bool padding = true);
std::string Base64Encode(std::string_view text, bool padding = true);
Bytes Base64Decode(std::string_view text);

std::string Base64UrlEncode(ByteView data, bool padding = false);
std::string Base64UrlEncode(std::string_view text, bool padding = false);
Bytes Base64UrlDecode(std::string_view text);

}  // namespace platform
