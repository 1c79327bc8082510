#pragma once
// The panel of a loss screen that shows one kind of loss at a time: the heart, the collectibles
// (keys, pickaxes and the win streak side by side), the streak-assist bonus, the chest-drop win
// streak or the Nightmare tokens. Callers clear it (ResetUI) and then set one kind.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class HorizontalLayoutGroup;
class Image;
class Text;
}  // namespace platform

class ResourceLostPanel : public platform::Behaviour {
  public:
    static constexpr float DefaultSpacing = 92.f;

    // ---- set on the template ----
    platform::Ref<platform::GameObject> heartContainer;
    platform::Ref<platform::GameObject> collectibleContainer;
    platform::Ref<platform::GameObject> keyCollect;
    platform::Ref<platform::GameObject> pickaxesCollect;
    platform::Ref<platform::GameObject> winStreakLost;
    platform::Ref<platform::Text> txtKey;
    platform::Ref<platform::Text> txtPickaxes;
    platform::Ref<platform::GameObject> streakBonusContainer;
    platform::Ref<platform::Image> streakBonusIcon;
    platform::Ref<platform::GameObject> chestDropWinStreakContainer;
    platform::Ref<platform::Image> chestDropChestIcon;
    platform::Ref<platform::Text> txtChestDropWinStreak;
    platform::Ref<platform::GameObject> nightmareTokenContainer;
    platform::Ref<platform::Text> txtNightmareToken;
    // Lays the collectibles out side by side.
    platform::Ref<platform::HorizontalLayoutGroup> resourceLayoutGroup;
    float defaultSpacing = DefaultSpacing;

    // Hides every part; no collectible kind counts as shown.
    void ResetUI();
    // Only the heart part shows.
    void SetHeart();
    // Nothing below 1; otherwise the key (pickaxe) part shows in the collectible group with "x{0}"
    // and counts as one more kind shown.
    void SetCollectible(int32_t keys);
    void SetPickaxes(int32_t pickaxes);
    // Nothing when false; otherwise the win-streak part shows in the collectible group.
    void SetLostWinStreak(bool lost);
    // The streak-assist bonus with the assist's booster sprite at its natural size.
    void SetStreakBonus();
    // The chest-drop win streak: the chest icon at its natural size and the streak number.
    void SetChestDropWinStreak(const std::string& chestIcon, int32_t currentWinStreak);
    // The Nightmare tokens at stake, "x{0}".
    void SetNightmareToken(int32_t tokens);

    // Builds the panel's parts under `root` (a loss panel of a popup template) and answers the
    // panel, all parts hidden.
    static ResourceLostPanel* BuildOn(platform::GameObject& root);

    // ---- the flip from a popup's main panel (or from the loss shown before) to the next loss ----
    static constexpr float ShrinkDur = 0.25f;
    static constexpr float ExpandDur = 0.36f;
    static constexpr float ExpandOvershoot = 1.25f;
    // Completes a running flip, then: the panel activates (cleared and folded to zero width when
    // the main panel is what shows); the visible one of the two shrinks horizontally to 0 over
    // ShrinkDur (in-quad); the main panel hides, the panel is cleared and `fill` sets its content;
    // the panel grows back to full width over ExpandDur (out-back, overshoot 1.25); then `onEnd`.
    void PlayFlip(platform::GameObject* mainPanel, std::function<void()> fill, std::function<void()> onEnd);
    // Jumps a running flip to its end (its content set, its end callback run).
    void CompleteFlip();
    bool IsFlipping() const { return flipSeq_.IsActive() && !flipSeq_.IsComplete(); }

    // Collectible kinds shown since the last ResetUI.
    int32_t ResourceCount() const { return _resourceCount; }
    // The collectibles' spacing: the default while fewer than three kinds show, else the default
    // shared out over the gaps (default / (count - 1)).
    static float SpacingFor(float defaultSpacing, int32_t count);

  private:
    void AddCollectibleKind();

    int32_t _resourceCount = 0;
    platform::Sequence flipSeq_;
};
