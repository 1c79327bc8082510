#pragma once
// The text operations the pick-your-poison screens share.
#include <cstdint>
#include <string>

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class NightmareIapText {
  public:
    static constexpr const char* PacksLeftTerm = "NIGHTMARE_IAP_PACKS_LEFT";
    static constexpr const char* CountParameter = "PARAM_0";

    // Every text below the root (inactive ones too) on an object named `childName` shows the
    // translation of the term. Nothing for a missing root.
    static void SetChildLabel(platform::GameObject* root, const std::string& childName, const std::string& term);
    // The packs-left line: the translated term with "{[PARAM_0]}" replaced by the count.
    static std::string PacksLeft(int32_t count);
    // The sale window's time left on `label` (none: nothing shown); false once the window is over. A
    // window missing for a moment (a lifecycle text being replaced) is not the offer's end: true, and
    // the label keeps its text.
    static bool ShowTimeLeft(platform::Text* label);
};
