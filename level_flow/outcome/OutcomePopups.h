#pragma once
// The end-of-level popups the level manager opens: the win popup and the continue (revive) popup.
// Their screens, rewards, the next-level button and the paid revives come with the popup flow;
// until then each popup is a scene object that records what it was opened with and takes the
// player back to "Home" (the win popup's home path, the continue popup's give-up path).
#include <cstdint>

#include "gameplay/LevelModeType.h"
#include "platform/engine/GameObject.h"

enum class ReviveType : int32_t { AddBasket = 0, Clean = 1 };

// Shared base: one live copy per kind, found through Instance; the return to "Home" is one frame
// after the push, so whoever pushed it finishes its own step first.
class OutcomePopup : public platform::Behaviour {
  public:
    bool ReturnedHome() const { return returnedHome_; }

  protected:
    void ReturnHomeNextFrame();

  private:
    bool returnedHome_ = false;
};

class WinPopup : public OutcomePopup {
  public:
    static WinPopup* Instance() { return instance_.Get(); }
    // A new popup object in the active scene.
    static WinPopup* Push();
    void Init(LevelModeType mode, int32_t realLevel);
    LevelModeType Mode() const { return mode_; }
    int32_t RealLevel() const { return realLevel_; }
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_.Get() == this) instance_.Reset();
    }

  private:
    static inline platform::Ref<WinPopup> instance_;
    LevelModeType mode_{};
    int32_t realLevel_ = 0;
};

// The revive offer of a lost level.
class ContinuePopup : public OutcomePopup {
  public:
    static ContinuePopup* Instance() { return instance_.Get(); }
    static ContinuePopup* Push();
    // The paid revive (AddBasket: GameManager::OnRevive then UnlockNextBox(Revive); Clean: the
    // clean-up booster) comes with the popup flow; the player gives up and goes home.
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
