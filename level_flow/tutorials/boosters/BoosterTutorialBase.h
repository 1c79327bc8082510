#pragma once
// The introduction of a booster inside the level, once per booster type and player: the unlock
// popup presents it, its icon flies onto its button, the player receives a free stock, a text
// explains it and a hand points at a copy of the button until the player taps it, which uses the
// booster once. The booster's tutorial-shown flag in the player record marks it done (and opens the
// booster's button); it is written with the grant, before the guided tap, so leaving the level
// during that last wait keeps both.
//
// Two sets: the current one derives from BoosterTutorialBase (hammer, broom, scissors, knit
// picker, paint brush), the older one (add hole, clean, magic box) runs the same steps with a few
// differences (no hook and no text-box reset before the popup, no vibration, the coin-collect
// burst, the remote grant count, a fixed text). Both run BoosterTutorialRun below.
#include <cstdint>
#include <string>

#include "level_flow/tutorials/TutorialBase.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "player_data/record/GameDataRecords.h"

class BoosterItem;
namespace platform {
class Button;
class Image;
}

// The two fields every booster tutorial carries, set on the component (scene data).
struct BoosterTutorialFields {
    // The booster's button on the level screen: its type decides what is marked and granted.
    platform::Ref<BoosterItem> realBoosterItem;
    // The large icon that flies onto the button.
    platform::Ref<platform::Image> boosterUnlockIcon;
};

// What differs between the two sets, per run.
struct BoosterTutorialVariant {
    BoosterType popupType = BoosterType::AddSlot;  // the booster the unlock popup presents
    std::string explanationTerm;
    std::string trackingEvent;
    int32_t grantCount = 1;
    bool currentSet = true;  // hides the text box and runs the hook before the popup; vibrates; pop burst
};

class BoosterTutorialBase : public TutorialBase, public BoosterTutorialFields {
  public:
    // The run's parameters (the vibration of the fly-in's landing, the pause after the claim).
    static constexpr int VibrationAmplitude = 120;
    static constexpr float VibrationFrequency = 220.f;
    static constexpr int64_t VibrationMilliseconds = 160;
    static constexpr float AfterClaimSeconds = 0.5f;
    static constexpr const char* GrantReason = "reward";
    static constexpr const char* GrantPlacement = "free_unlock";

    // Raised with the booster and the count after every grant (the host prints it).
    static inline platform::Event<BoosterType, int32_t> OnGranted;
    // The copy of the booster button a running tutorial's guided tap waits on (what the hand points
    // at); none at other times. The automatic player presses it as a player would.
    static platform::Button* PointedCopy();
    // Set by the run (both sets) while its guided tap waits; none clears it.
    static void SetPointedCopy(platform::Button* copy);

    // The booster the unlock popup presents.
    virtual BoosterType Type() const = 0;
    // The localization term of the explanation text.
    virtual std::string ExplanationTerm() const = 0;
    // The analytics event sent when the tutorial completes.
    virtual std::string TrackingEvent() const = 0;
    // Boosters given for free; the guided tap spends one of them at once.
    virtual int32_t GrantCount() const;
    // Runs before the unlock popup opens; ends at once (no member changes it).
    virtual platform::Routine BeforeUnlockPopup();

    platform::Routine RunTutorial() override;
};

// The shared routine of both sets, run by the tutorial on itself (host).
platform::Routine BoosterTutorialRun(TutorialBase& host, BoosterTutorialFields& fields,
                                     BoosterTutorialBase* currentSet, BoosterTutorialVariant variant);

// ---------------------------------------------------------------- the current set

class BoosterHammerTutorial : public BoosterTutorialBase {
  public:
    BoosterType Type() const override { return BoosterType::AddSlot; }
    std::string ExplanationTerm() const override { return "TUT_BOOSTER_ADD_HOLE"; }
    std::string TrackingEvent() const override { return "tutorial_booster_1"; }
};

class BoosterBroomTutorial : public BoosterTutorialBase {
  public:
    BoosterType Type() const override { return BoosterType::Clean; }
    std::string ExplanationTerm() const override { return "TUT_BOOSTER_CLEAN"; }
    std::string TrackingEvent() const override { return "tutorial_booster_2"; }
};

class BoosterScissorsTutorial : public BoosterTutorialBase {
  public:
    BoosterType Type() const override { return BoosterType::MagicBox; }
    // The new scissors' own tooltip while they are in force.
    std::string ExplanationTerm() const override;
    std::string TrackingEvent() const override { return "tutorial_booster_3"; }
};

// The two boosters the sequence controller's watch introduces: their start rules.
class WatchedBoosterTutorial : public BoosterTutorialBase {
  public:
    static constexpr int32_t WatchedGrantCount = 4;
    int32_t GrantCount() const override { return WatchedGrantCount; }

    // boosterEnabled and level >= unlockLevel and not otherTutorialRunning and not alreadyShown
    // and hintSituation.
    static bool ShouldStart(int32_t level, int32_t unlockLevel, bool alreadyShown, bool boosterEnabled,
                            bool otherTutorialRunning, bool hintSituation);
    // The rule with the game's values: the record's flag, the booster's remote switch (and a
    // button set), its unlock level and CurrentTutorial.
    bool ShouldStartNow(int32_t level, bool situation) override;

  protected:
    virtual const char* SwitchKey() const = 0;
};

class BoosterKnitPickerTutorial : public WatchedBoosterTutorial {
  public:
    BoosterType Type() const override { return BoosterType::KnitPicker; }
    std::string ExplanationTerm() const override { return "TOOLTIP_BOOSTER_HOOK"; }
    std::string TrackingEvent() const override { return "tutorial_booster_4"; }

  protected:
    const char* SwitchKey() const override;
};

class BoosterPaintBrushTutorial : public WatchedBoosterTutorial {
  public:
    BoosterType Type() const override { return BoosterType::PaintBrush; }
    std::string ExplanationTerm() const override { return "TOOLTIP_BOOSTER_PAINT1"; }
    std::string TrackingEvent() const override { return "tutorial_booster_5"; }

  protected:
    const char* SwitchKey() const override;
};
