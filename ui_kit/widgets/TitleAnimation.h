#pragma once
// An animated title: the same text on each of its bounce texts (a face and its shadow, say),
// which hop when the text is played.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace platform {
class Text;
}

class TitleAnimation : public platform::Behaviour {
  public:
    // The bounce texts; the title does nothing without any.
    std::vector<platform::Ref<platform::Text>> texts;
    // Seconds between two letters' hops, and one hop's length.
    float charDelay = 0.04f;
    float hopDuration = 0.3f;

    // Normalises line breaks ("\r\n", "\r" and a literal "\n" become a line break), sets the text
    // on every bounce text and plays the hop.
    void SetTextAndPlay(const std::string& text);

    // What was last set and how many times the title played (read by the popups' tests).
    const std::string& CurrentText() const { return text_; }
    int PlayCount() const { return playCount_; }
    static std::string NormalizeLineBreaks(const std::string& text);

  private:
    std::string text_;
    int playCount_ = 0;
};
