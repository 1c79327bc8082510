#pragma once
// The older set of booster tutorials, for the three first boosters: each runs the steps of the
// current set (BoosterTutorialRun) with the older differences: the popup opens in the same frame
// (no text-box reset, no hook), no vibration and the coin-collect burst at the landing, always the
// remote grant count (Configs::TUT_BOOSTER_GRANT_COUNT), and a fixed text (the magic box's does not
// follow the scissors variant).
#include "level_flow/tutorials/boosters/BoosterTutorialBase.h"

class OlderBoosterTutorial : public TutorialBase, public BoosterTutorialFields {
  public:
    platform::Routine RunTutorial() override;

  protected:
    virtual BoosterType PopupType() const = 0;
    virtual const char* TextTerm() const = 0;
    virtual const char* TrackingEventName() const = 0;
};

class BoosterAddHoleTutorial : public OlderBoosterTutorial {
  protected:
    BoosterType PopupType() const override { return BoosterType::AddSlot; }
    const char* TextTerm() const override { return "TUT_BOOSTER_ADD_HOLE"; }
    const char* TrackingEventName() const override { return "tutorial_booster_1"; }
};

// While it is the running tutorial the level screen's random booster pulse is held back.
class BoosterCleanTutorial : public OlderBoosterTutorial {
  protected:
    BoosterType PopupType() const override { return BoosterType::Clean; }
    const char* TextTerm() const override { return "TUT_BOOSTER_CLEAN"; }
    const char* TrackingEventName() const override { return "tutorial_booster_2"; }
};

// Its text does not follow the scissors variant.
class BoosterMagicBoxTutorial : public OlderBoosterTutorial {
  protected:
    BoosterType PopupType() const override { return BoosterType::MagicBox; }
    const char* TextTerm() const override { return "TUT_BOOSTER_MAGIC_BOX"; }
    const char* TrackingEventName() const override { return "tutorial_booster_3"; }
};
