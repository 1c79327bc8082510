#pragma once
// A loading popup whose text ends in animated dots: "Loading", "Loading.", "Loading..",
// "Loading...", then "Loading" again, one step every coolDownTime seconds of fixed steps.
#include <string>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}

class LoadingPopUp : public FrameBase {
  public:
    platform::Ref<platform::Text> loadingText;
    float coolDownTime = 0.2f;
    float currentCountDownTime = 0.2f;

    void FixedUpdate() override;

    // The text after one step: n trailing dots become n + 1 below 3, else none.
    static std::string NextDots(const std::string& text);
};
