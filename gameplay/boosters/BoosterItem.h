#pragma once
// One booster button of the level screen, and the bar that shows the buttons the remote switches
// leave on and spreads them over the row.
//
// A button is locked below its booster's unlock level, and on the unlock level itself until the
// booster's introduction tutorial has run; the knit picker and the paint brush stay locked on
// every later level too until theirs has run (without the padlock, ignoring taps: the tutorial
// opens them). An open button shows the owned count, or a plus sign when none is owned. A tap
// spends one and runs the booster through the booster manager, or opens the buy-booster popup.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "player_data/record/GameDataRecords.h"

struct ChangeBoosterArgs;
namespace platform {
class Animator;
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace platform

enum class ButtonBoosterState : int32_t { Lock = 0, Noti = 1, Plus = 2 };

class BoosterItem : public platform::Behaviour {
  public:
    static constexpr const char* UnlockTerm = "UNLOCK";
    static constexpr const char* ShakeTrigger = "shake";
    static constexpr float LockTooltipSeconds = 3.f;

    // Set on the component (the screen template).
    BoosterType type = BoosterType::AddSlot;
    platform::Ref<platform::Button> buttonBooster;
    platform::Ref<platform::Image> iconActive;
    platform::Ref<platform::GameObject> objLock;
    platform::Ref<platform::GameObject> objNoti;
    platform::Ref<platform::Text> countText;
    platform::Ref<platform::GameObject> objPlus;

    // Hooks the tap and takes the icon's rectangle.
    void Awake() override;
    // Follows every booster count change while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // Recomputes the state and the badges from the player's level, tutorials and stock.
    void Setup();
    // The tap: ignored while the level takes no input or a booster runs; a locked button shows
    // when it opens (or, waiting for its tutorial, nothing); otherwise, when the booster manager
    // allows the booster now, spends one and runs it, or opens the buy popup with none owned.
    void OnClick();
    // The buy-booster popup for this type, unless a bought booster is still flying to its button.
    void OpenBuyPopup();

    BoosterType GetBoosterType() const { return type; }
    ButtonBoosterState GetButtonState() const { return _btnBoosterState; }
    bool IsUnlocked() const { return isUnlocked; }
    // The knit picker or the paint brush at or past its unlock level: while locked it waits for
    // its tutorial, without the padlock.
    bool IsReachedUnlockLevelWaitingTut() const;
    // The animator in the children of the lock overlay (inactive ones too), found on first use.
    platform::Animator* GetLockAnimator();
    // The rectangle of the booster icon (taken when the button is created): where bought boosters
    // fly to and tutorials point at.
    platform::RectTransform* IconRectTransform() const { return iconRectTransform_.Get(); }

    // The unlock level of a booster type (0 for a value outside the list).
    static int32_t UnlockLevelOf(BoosterType type);
    // Every booster has an introduction tutorial.
    static bool HasUnlockTutorial(BoosterType) { return true; }
    // The knit picker and the paint brush wait for their tutorial on every level from their
    // unlock level on; the others only on the unlock level itself.
    static bool UnlocksOnAnyLevelAfterUnlock(BoosterType type) {
        return type == BoosterType::KnitPicker || type == BoosterType::PaintBrush;
    }

  private:
    void OnChangeBooster(ChangeBoosterArgs args);
    int32_t UnlockLevel() const { return UnlockLevelOf(type); }

    platform::Ref<platform::Animator> _lockAnimator;
    bool lockAnimatorLookedUp_ = false;
    platform::Ref<platform::RectTransform> iconRectTransform_;
    ButtonBoosterState _btnBoosterState = ButtonBoosterState::Lock;
    bool isUnlocked = false;
};

class BoosterButtonBar {
  public:
    static constexpr float DefaultSpacing = 262.5f;
    static constexpr float MaxRowWidth = 880.f;
    static constexpr float FullScaleSpacing = 230.f;
    static constexpr BoosterType ClassicTypes[3] = {BoosterType::AddSlot, BoosterType::Clean, BoosterType::MagicBox};

    // How a row of `count` visible buttons is spread.
    struct RowLayout {
        int32_t count = 0;
        float spacing = DefaultSpacing;
        float scale = 1.f;
    };
    // A button as the screen template places it.
    struct OriginalLayout {
        platform::Vector2 Position{0, 0};  // anchored position
        platform::Vector3 Scale{1, 1, 1};  // local scale
    };

    // Three at 262.5 and full size; four at 210 and 0.95.
    static std::vector<RowLayout> CreateDefaultRowLayouts();

    // Once, when the level screen is created: forgets what was remembered and records the
    // template position and scale of every button given.
    static void RememberOriginalLayouts(const std::vector<BoosterItem*>& items);
    // Each time the level's interface is built, after every button's Setup: the buttons with a
    // remembered layout, in template x order, are shown or hidden by the current remote switches
    // and the shown ones laid out over the row.
    static void ApplyVisibilityAndLayout(const std::vector<BoosterItem*>& items, const std::vector<RowLayout>& layouts);

    // Exactly the three classic buttons: back to their template places. Otherwise button i gets
    // x = ComputeX(i, count, spacing), its template y, and its template scale times the row's.
    static void LayoutRow(const std::vector<BoosterItem*>& visible, const std::vector<RowLayout>& layouts,
                          const std::function<platform::Vector2(const BoosterItem&)>& originalPosition,
                          const std::function<platform::Vector3(const BoosterItem&)>& originalScale);
    // The first layout for the count, else the computed spacing and scale.
    static RowLayout ResolveRow(int32_t count, const std::vector<RowLayout>& layouts);
    // 262.5 below two buttons, else min(880 / (count - 1), 262.5).
    static float ComputeSpacing(int32_t count);
    // min(spacing / 230, 1).
    static float ComputeScale(float spacing);
    // spacing * (index - (count - 1) / 2): the row centred on x = 0.
    static float ComputeX(int32_t index, int32_t count, float spacing);

    // The remembered template layouts, by the button's instance id.
    static const std::map<int32_t, OriginalLayout>& Originals() { return originals_; }
    static const OriginalLayout* FindOriginal(const BoosterItem& item);
    static void ResetForTests() { originals_.clear(); }

  private:
    static inline std::map<int32_t, OriginalLayout> originals_;
};
