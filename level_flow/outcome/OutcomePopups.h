#pragma once
// The continue (revive) popup the level manager opens when a level is lost. Its screen and the
// paid revives come with the popup flow; until then it is a scene object that records what it was
// opened with and takes the player back to "Home" (the give-up path). The win popup lives in
// WinPopup.h.
#include <cstdint>

#include "platform/engine/GameObject.h"

enum class ReviveType : int32_t { AddBasket = 0, Clean = 1 };

// The revive offer of a lost level: one live copy, found through Instance.
class ContinuePopup : public platform::Behaviour {
  public:
    static ContinuePopup* Instance() { return instance_.Get(); }
    static ContinuePopup* Push();
    // The paid revive (AddBasket: GameManager::OnRevive then UnlockNextBox(Revive); Clean: the
    // clean-up booster) comes with the popup flow; the player gives up and goes home one frame
    // after the push, so whoever pushed it finishes its own step first.
    void Init(ReviveType type);
    ReviveType Offer() const { return offer_; }
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_.Get() == this) instance_.Reset();
    }

  private:
    static inline platform::Ref<ContinuePopup> instance_;
    ReviveType offer_ = ReviveType::AddBasket;
};
