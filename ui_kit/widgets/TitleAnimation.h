#pragma once
// An animated title: the same text on each of its bouncing texts (a face and its shadow copies,
// say), which start their character bounce together.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace platform {
class Text;
}

class TMPCharacterScaleBounce;

class TitleAnimation : public platform::Behaviour {
  public:
    // The bouncing texts; the title does nothing without any.
    std::vector<platform::Ref<TMPCharacterScaleBounce>> txts;
    // Plain texts that templates name instead: each bounces through the bounce component of its
    // own object (added the first time the title plays), after the entries of `txts`.
    std::vector<platform::Ref<platform::Text>> texts;

    // Turns the text's escaped line breaks into real ones, then sets it on every bouncing text and
    // plays them.
    void SetTextAndPlay(const std::string& text);

    // What was last set and how many times the title played (read by the popups' tests).
    const std::string& CurrentText() const { return text_; }
    int PlayCount() const { return playCount_; }
    // The four-character escape backslash-r backslash-n, then backslash-n, then backslash-r, each
    // become one line break; a real carriage return (alone or before a line feed) does too.
    static std::string NormalizeLineBreaks(const std::string& text);

  private:
    std::vector<TMPCharacterScaleBounce*> Bouncers();

    std::string text_;
    int playCount_ = 0;
};
