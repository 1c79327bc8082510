#pragma once
// The heart counter of the home screen: the count (counting toward a new value a step a frame),
// the countdown to the next heart or the word for full, the time left of an unlimited-hearts
// window, and the plus button that opens the buy-hearts popup while hearts can be bought.
#include <cstdint>

#include "framework/events/GameConst.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform
class CountDownTextUI;

class HeartBar : public platform::Behaviour {
  public:
    // Where the countdown sits: the word for full is wider than a time, the unlimited time sits
    // beside its sign.
    static inline const platform::Vector3 FullTextPosition{32.f, -0.5f, 0.f};
    static inline const platform::Vector3 CountdownPosition{4.3f, -0.5f, 0.f};
    static inline const platform::Vector3 InfiCountdownPosition{24.3f, 0.f, 0.f};
    // The plus image of the gameplay layout option (the only one this version ships), and how far
    // below its template position it sits.
    static constexpr const char* IconPlusNewSprite = "icon_plus_new";
    static constexpr float IconPlusNewDrop = 2.f;

    platform::Ref<platform::Button> btnAddHeart;
    platform::Ref<platform::Text> txtHeart;
    platform::Ref<CountDownTextUI> countDownHeart;
    platform::Ref<CountDownTextUI> countDownInfiHeart;
    platform::Ref<platform::GameObject> objPlus;
    platform::Ref<platform::GameObject> objHeartGroup;
    platform::Ref<platform::GameObject> objInfiHeartGroup;
    platform::Ref<platform::Image> btnPlusUI;

    // When false, enabling the bar neither refreshes it nor subscribes it.
    bool CheckOnEnable = true;
    // When false, heart and unlimited-heart changes do not refresh the bar.
    bool AutoRefreshDataIfChangeCoin() const { return autoRefresh_; }
    void SetAutoRefreshDataIfChangeCoin(bool value) { autoRefresh_ = value; }

    // The bar's template under root: the fields above on children of root.
    static HeartBar* Build(platform::GameObject& root);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;

    // Everything from the player record now: count, groups, countdowns, plus button.
    void RefreshData();
    // The count the bar counts toward.
    void SetHeartTarget(int32_t value) { _heartTarget = value; }
    void OnClickAddHeart();

    int32_t HeartShown() const { return _heart; }
    int32_t HeartTarget() const { return _heartTarget; }
    bool IsPlus() const { return _isPlus; }

  private:
    void ChangeHeart(ChangeHeartArgs args);
    void ChangeInfiHeart(ChangeInfiHeartArgs args);
    void CheckShowHideCountdownHeart();
    void CountdownInfiHeart();
    void ApplyGameplayUIOption();
    void ShowHeart();

    int32_t _heartTarget = 0;
    int32_t _heart = 0;
    bool _isPlus = true;
    bool autoRefresh_ = true;
};
