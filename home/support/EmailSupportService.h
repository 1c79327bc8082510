#pragma once
// The support mail the settings popup offers: a subject and a body whose device lines help the
// support team find the player. Least form: the texts only; opening the mail application comes
// with the settings screens. The account line carries the uid, never an e-mail address.
#include <string>

class EmailSupportService {
  public:
    static constexpr const char* Subject = "Tanglory Support";

    // The device lines, one per line: "Device: ", "OS: ", "App version: ", and, only while
    // signed in with a non-empty uid, "User ID: " + the uid last.
    static std::string BuildBody();
};
