/*
 * Shows the hearts of the player record without changing that record. Build assembles the
 * children, fills the fields and then lets the bar wake; from there enabling, regained focus and
 * the two heart events lead to RefreshData, which rereads the record, picks the counted or the
 * unlimited group and sets the plus button. Update moves the shown number alone, toward a target
 * set through SetHeartTarget. Hearts come back through HeartSystemManager, and the plus button
 * leads to the popup that sells them.
 */
#include "level_flow/lives/HeartBar.h"

#include <cstdlib>

#include "ui_kit/frames/FrameManager.h"
#include "level_flow/lives/HeartSystemManager.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/GameplayOptionUtils.h"
#include "remote_config/Configs.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/CountDownTextUI.h"

namespace {

using platform::DateTime;
using platform::GameObject;

// The moment of the next heart; a start stored near the end of time (a hand-edited save the heart
// system has not repaired yet) counts to the last representable moment instead of throwing.
DateTime NextHeartAt(DateTime start) {
    const double seconds = HeartSystemManager::SecondsPerHeart;
    const DateTime last = DateTime::MaxValue().AddSeconds(-seconds);
    // A start later than 1800 s before the maximum cannot take the addition, so it is compared
    // first and the result pinned to the maximum, with the start's kind kept.
    return start.Ticks() > last.Ticks() ? DateTime(DateTime::MaxTicks, start.Kind()) : start.AddSeconds(seconds);
}

CountDownTextUI* CountdownChild(GameObject& parent, const char* name) {
    GameObject* object = UiTemplate::Child(parent, name);
    auto* countdown = object->AddComponent<CountDownTextUI>();
    countdown->text = object->AddComponent<platform::Text>();
    return countdown;
}

}  // namespace

HeartBar* HeartBar::Build(GameObject& root) {
    GameObject* heartGroup = UiTemplate::Child(root, "HeartGroup");
    GameObject* infiGroup = UiTemplate::Child(root, "InfiHeartGroup");
    platform::Button* button = UiTemplate::ButtonChild(root, "BtnAddHeart");
    GameObject* plus = UiTemplate::Child(button->gameObject(), "Plus");
    // Fields first: the bar wires its button and runs its first refresh as it is added.
    platform::Text* count = UiTemplate::TextChild(*heartGroup, "TxtHeart");
    CountDownTextUI* countdown = CountdownChild(*heartGroup, "CountDownHeart");
    CountDownTextUI* infiCountdown = CountdownChild(*infiGroup, "CountDownInfiHeart");
    auto* plusImage = plus->AddComponent<platform::Image>();

    // The count on the left, the refill time right of the middle (the bar moves it between its
    // full, countdown and unlimited places, all relative to the middle), the plus past the right end.
    UiLayout::Apply(root, {
        UiLayout::Fill("HeartGroup"),
        UiLayout::Fill("InfiHeartGroup"),
        UiLayout::At("HeartGroup/TxtHeart", {0, 0.5f}, {10, 0}, {70, 80}, UiLayout::Label(56, UiPalette::Heart)),
        UiLayout::At("HeartGroup/CountDownHeart", UiLayout::Center, {32, 0}, {170, 80}, UiLayout::Label(40)),
        UiLayout::At("InfiHeartGroup/CountDownInfiHeart", UiLayout::Center, {24, 0}, {170, 80}, UiLayout::Label(40)),
        UiLayout::At("BtnAddHeart", {1, 0.5f}, {86, 0}, {76, 76}, UiLayout::Colored(UiPalette::Play)),
        UiLayout::Fill("BtnAddHeart/Plus", {14, 14}, UiLayout::Colored(UiPalette::Light)),
    });

    const bool wasActive = root.activeSelf();
    // While root is inactive, adding the bar does not run Awake or OnEnable, so both find the
    // fields below filled. A root that was inactive on entry stays so, and they run at its first
    // activation.
    root.SetActive(false);
    auto* bar = root.AddComponent<HeartBar>();
    bar->btnAddHeart = button;
    bar->txtHeart = count;
    bar->countDownHeart = countdown;
    bar->countDownInfiHeart = infiCountdown;
    bar->objPlus = plus;
    bar->objHeartGroup = heartGroup;
    bar->objInfiHeartGroup = infiGroup;
    bar->btnPlusUI = plusImage;
    root.SetActive(wasActive);
    return bar;
}

void HeartBar::Awake() {
    if (btnAddHeart) btnAddHeart->onClick.AddListener(this, &HeartBar::OnClickAddHeart);
    ApplyGameplayUIOption();
}

void HeartBar::OnEnable() {
    // Read at each enabling, so a value set later takes effect the next time the bar is enabled;
    // OnDisable removes the listeners whichever value it had.
    if (!CheckOnEnable) return;
    RefreshData();
    GameConst::OnChangeHeart.Add(this, &HeartBar::ChangeHeart);
    GameConst::OnChangeInfiHeart.Add(this, &HeartBar::ChangeInfiHeart);
}

void HeartBar::OnDisable() {
    GameConst::OnChangeHeart.Remove(this, &HeartBar::ChangeHeart);
    GameConst::OnChangeInfiHeart.Remove(this, &HeartBar::ChangeInfiHeart);
}

void HeartBar::OnApplicationFocus(bool focused) {
    if (focused) RefreshData();
}

void HeartBar::Update() {
    if (_heart == _heartTarget) return;
    // A tenth of the way a frame, at least one: long counts catch up fast, short ones tick.
    const int32_t diff = _heartTarget - _heart;
    // A gap of 25 gives a step of 2, and a gap below 20 a step of 1. The step is never larger than
    // the gap, so the count lands on the target without passing it.
    const int32_t step = std::max(std::abs(diff) / 10, 1);
    _heart += diff > 0 ? step : -step;
    ShowHeart();
}

void HeartBar::RefreshData() {
    GameData* data = GameData::Instance();
    if (!data) return;
    // Setting both drops any count in progress: the number jumps to the record's value, and Update
    // has nothing to do until SetHeartTarget gives another target.
    _heart = _heartTarget = data->Heart();
    ShowHeart();
    const bool unlimited = data->IsInfiHeart();
    if (unlimited) {
        if (objHeartGroup) objHeartGroup->SetActive(false);
        if (objInfiHeartGroup) objInfiHeartGroup->SetActive(true);
        CountdownInfiHeart();
    } else {
        if (objHeartGroup) objHeartGroup->SetActive(true);
        if (objInfiHeartGroup) objInfiHeartGroup->SetActive(false);
        CheckShowHideCountdownHeart();
    }
    // The same flag drives the picture, the button and the check in OnClickAddHeart, so they agree
    // until the next refresh. With a cap of 5, 4 hearts show the plus; 5 hearts, or an open
    // unlimited window, hide it.
    _isPlus = data->Heart() < Configs::GetMaxHeart() && !unlimited;
    if (objPlus) objPlus->SetActive(_isPlus);
    if (btnAddHeart) btnAddHeart->SetInteractable(_isPlus);
}

void HeartBar::ShowHeart() {
    if (txtHeart) txtHeart->SetText(std::to_string(_heart));
}

void HeartBar::CheckShowHideCountdownHeart() {
    GameData* data = GameData::Instance();
    if (!countDownHeart || !data) return;
    countDownHeart->gameObject().SetActive(true);
    if (data->Heart() >= Configs::GetMaxHeart()) {
        countDownHeart->StopCountDown("", false);
        countDownHeart->transform().SetLocalPosition(FullTextPosition);
        return;
    }
    // No completion action: the next heart comes through the heart system, whose change event
    // refreshes the bar.
    countDownHeart->ShowHMS(DateTime::Now(), NextHeartAt(data->GetStartTime()), nullptr);
    countDownHeart->transform().SetLocalPosition(CountdownPosition);
}

void HeartBar::CountdownInfiHeart() {
    GameData* data = GameData::Instance();
    if (!countDownInfiHeart || !data) return;
    countDownInfiHeart->gameObject().SetActive(true);
    // No completion action here either: HeartSystemManager closes the window when its own wait
    // ends.
    countDownInfiHeart->ShowHMS(DateTime::Now(), data->GetInfiHeartEndTime(), nullptr);
    countDownInfiHeart->transform().SetLocalPosition(InfiCountdownPosition);
}

void HeartBar::OnClickAddHeart() {
    // Checked again because the method is public and can be called without the button.
    if (!_isPlus) return;
    if (FrameManager* manager = FrameManager::Instance()) manager->Push<MoreHeartPopup>();
}

void HeartBar::ApplyGameplayUIOption() {
    if (!GameplayOptionUtils::IsEnableGameplayOption() || !btnPlusUI) return;
    btnPlusUI->SetSprite(IconPlusNewSprite);
    btnPlusUI->SetNativeSize();
    platform::Transform& at = btnPlusUI->transform();
    // The drop is taken from the present place, so a second call would lower the image by another
    // 2; Awake makes the one call.
    at.SetLocalPosition(at.localPosition() - platform::Vector3(0.f, IconPlusNewDrop, 0.f));
}

void HeartBar::ChangeHeart(ChangeHeartArgs) {
    if (autoRefresh_) RefreshData();
}

void HeartBar::ChangeInfiHeart(ChangeInfiHeartArgs) {
    if (autoRefresh_) RefreshData();
}
