#pragma once
// Percent-encoding of texts put into URLs. Both work on the text's UTF-8 bytes,
// one byte at a time, and write "%" + two upper-case hexadecimal digits.
#include <string>
#include <string_view>

namespace platform {

// RFC 3986 data: every byte except the unreserved characters ALPHA, DIGIT, "-",
// ".", "_", "~" is encoded, so the result is safe anywhere in a URL (a path
// segment, a query value, a mailto subject). A space becomes "%20".
std::string PercentEncode(std::string_view text);

// A URL component as HTML forms write it (application/x-www-form-urlencoded):
// ALPHA, DIGIT, "*", "-", ".", "_" are kept, a space becomes "+", every other
// byte is encoded (also "~").
std::string EscapeUrlComponent(std::string_view text);

}  // namespace platform
