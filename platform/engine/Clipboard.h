#pragma once
// The system copy buffer. Headless: the text lives in the process (a test or the host reads it
// back); a windowed build keeps it in the process too, as no game feature pastes.
#include <string>

namespace platform {

class Clipboard {
  public:
    static void SetText(std::string text);
    static std::string GetText();
    // Empties the buffer (tests call it on tear-down).
    static void Clear();
};

}  // namespace platform
