#pragma once
// The text bubble that opens over a control (an item's "how to get it" line). Headless: the
// bubble is its text, the object it points at and its width limit, which tests and the developer
// tools read. Its art, placement at the screen edges and tap-away closing come with the UI kit's
// widgets; until then the latest content simply replaces the previous one.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class TooltipContainer {
  public:
    // Shows the text at the anchor, wrapped at maxWidth (0: no limit).
    static void SetContent(const std::string& text, platform::GameObject* anchor, float maxWidth = 0.f);
    static void Hide();

    static bool IsShowing() { return showing_; }
    static const std::string& CurrentText() { return text_; }
    static platform::GameObject* CurrentAnchor() { return anchor_.Get(); }
    static void ResetForTests();

  private:
    static inline bool showing_ = false;
    static inline std::string text_;
    static inline platform::Ref<platform::GameObject> anchor_;
    static inline float maxWidth_ = 0.f;
};
