#include "events/seasonal/TokenCollectionHomeEntries.h"

#include <functional>
#include <utility>

#include "events/TimerEvent.h"
#include "events/TokenPayload.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/ui/TokenCollectionPopup.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/seasonal/ui/TokenCollectionUnlockPopup.h"
#include "events/seasonal/ui/TokenStageProgressBar.h"
#include "home/screen/HomeTokenCollection.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/EventIds.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

// The key icon that flies into the home bar (the shipped key types' home flight): the current key
// type's single-key picture, read when the icon is built.
constexpr const char* kHomeKeyTemplate = "TokenCollectionHomeKey";
constexpr float kHomeKeySize = 80.f;

void BuildHomeKey(platform::GameObject& root) {
    if (auto* rect = root.GetComponent<platform::RectTransform>()) rect->SetSizeDelta({kHomeKeySize, kHomeKeySize});
    auto* image = root.AddComponent<platform::Image>();
    TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    if (config) image->SetSprite(config->GetKeyIcon(TokenCollectionService::GetCurrentKeyId(), KeyIconType::Single));
}

// The stage's reward cell on the home bar.
constexpr const char* kStageRewardTemplate = "TokenStageBarReward";

void BuildStageReward(platform::GameObject& root) {
    if (auto* rect = root.GetComponent<platform::RectTransform>()) rect->SetSizeDelta({110.f, 110.f});
    root.AddComponent<platform::CanvasGroup>();
    auto* cell = root.AddComponent<ResourcesItem>();
    // Chest stages show the chest of their level.
    cell->chestSprites = {"token_chest_1", "token_chest_2", "token_chest_3", "token_chest_4", "token_chest_5"};
    auto* icon = UiTemplate::Child(root, "Icon", {0, 8}, {90, 90})->AddComponent<platform::Image>();
    icon->SetRaycastTarget(false);
    cell->iconImage = icon;
    platform::Text* amount = UiTemplate::TextChild(root, "TxtAmount", {0, -46}, {150, 40}, "");
    amount->SetRaycastTarget(false);
    cell->amountText = amount;
}

// The home bar's parts: the fill across it, the progress text on the fill, the stage's reward at its
// end, the cycle's countdown under it; a single reward flies to the coin counter, the heart counter
// or the Play button of the screen the bar is built in (built before the bar).
HomeTokenStageBar* AddStageBar(platform::GameObject& activeBar) {
    auto* bar = activeBar.AddComponent<TokenStageProgressBar>();

    platform::GameObject* fillObject = UiTemplate::Child(activeBar, "ProgressBar", {20, 0}, {560, 56});
    fillObject->AddComponent<platform::Image>()->SetRaycastTarget(false);
    auto* slider = fillObject->AddComponent<platform::Slider>();
    platform::GameObject* fill = UiTemplate::Child(*fillObject, "Fill", {0, 0}, {560, 56});
    fill->AddComponent<platform::Image>()->SetRaycastTarget(false);
    slider->SetFillRect(UiTemplate::RectOf(*fill));
    slider->SetInteractable(false);
    bar->progressBar = slider;
    platform::Text* text = UiTemplate::TextChild(*fillObject, "TxtProgress", {0, 0}, {560, 56}, "");
    text->SetRaycastTarget(false);
    bar->progressText = text;

    platform::GameObject* container = UiTemplate::Child(activeBar, "RewardContainer", {340, 0}, {110, 110});
    // From its own template: a single reward flies off as a copy of the cell.
    if (platform::GameObject* cellObject = platform::Instantiate(kStageRewardTemplate, &container->transform())) {
        cellObject->SetName("RewardItem");
        bar->rewardItem = cellObject->GetComponent<ResourcesItem>();
    }
    bar->rewardContainer = container;

    platform::GameObject* timerObject = UiTemplate::Child(activeBar, "Timer", {20, -52}, {240, 40});
    auto* timer = timerObject->AddComponent<TimerEvent>();
    timer->eventId = EventIds::TokenCollection;
    timer->enableClockAnim = false;
    platform::Text* time = UiTemplate::TextChild(*timerObject, "TxtTime", {0, 0}, {240, 40}, "");
    time->SetRaycastTarget(false);
    timer->txt = time;
    bar->timerEvent = timer;

    if (platform::Transform* screen = activeBar.transform().parent()) {
        auto rectAt = [screen](const char* path) {
            return dynamic_cast<platform::RectTransform*>(screen->Find(path));
        };
        platform::RectTransform* coins = rectAt("CoinBar/CoinIcon");
        bar->coinsTarget = coins ? coins : rectAt("CoinBar");
        bar->hearthTarget = rectAt("HeartBar");
        bar->playTarget = rectAt("LevelHome/ButtonPlayHome");
    }
    return bar;
}

void PushStartPopup() {
    if (FrameManager* manager = FrameManager::Instance())
        manager->Push<TokenCollectionUnlockPopup>(
            [](TokenCollectionUnlockPopup* popup) { popup->Init(true); });
}

bool CanPresentStartOrEndPopup() {
    FrameManager* manager = FrameManager::Instance();
    if (!manager) return false;
    TokenCollectionUnlockPopup* popup = nullptr;
    if (manager->FindActiveFrame(popup)) return true;
    if (manager->GetFrame<TokenCollectionUnlockPopup>()) return true;
    platform::Debug::LogWarning("token_collection: no start or end popup to show; its mark is left unset");
    return false;
}

bool IsCollectionPopupActive() {
    TokenCollectionPopup* popup = nullptr;
    FrameManager* manager = FrameManager::Instance();
    return manager && manager->FindActiveFrame(popup);
}

bool CloseCollectionPopup() {
    TokenCollectionPopup* popup = nullptr;
    FrameManager* manager = FrameManager::Instance();
    if (!manager || !manager->FindActiveFrame(popup)) return false;
    popup->Hide(nullptr, /*instant=*/false);
    return true;
}

platform::Routine ShowEndPopup(bool completed) {
    FrameManager* manager = FrameManager::Instance();
    if (!manager) co_return;
    TokenCollectionUnlockPopup* active = nullptr;
    if (manager->FindActiveFrame(active)) {
        active->InitEnd(completed);
        co_return;
    }
    co_await manager->PushAndWait<TokenCollectionUnlockPopup>(
        [completed](TokenCollectionUnlockPopup* popup) { popup->InitEnd(completed); });
}

void ConfigureBoundaryPopup(TokenCollectionUnlockPopup& popup) {
    std::function<void(FrameBase*)> previous = popup.GetActionHide();
    popup.Init(true);
    popup.SetActionHide([previous](FrameBase* frame) {
        if (previous) previous(frame);
    });
}

platform::Routine ShowBoundaryPopup(std::function<bool()> stillWanted) {
    FrameManager* manager = FrameManager::Instance();
    TokenCollectionUnlockPopup* active = nullptr;
    if (manager && manager->FindActiveFrame(active)) {
        ConfigureBoundaryPopup(*active);
    } else if (manager) {
        // Named before the wait: a temporary with a destructor inside a co_await expression is not
        // safe with every compiler.
        std::function<void(TokenCollectionUnlockPopup*)> onPushed =
            [stillWanted](TokenCollectionUnlockPopup* popup) {
                if (stillWanted()) ConfigureBoundaryPopup(*popup);
            };
        platform::Routine shown = manager->PushAndWait<TokenCollectionUnlockPopup>(std::move(onPushed));
        co_await std::move(shown);
    }
}

}  // namespace

void RegisterTokenCollectionHomeEntries() {
    HomeTokenCollectionParts parts;
    parts.addStageBar = &AddStageBar;
    parts.initPayload = [] { TokenCollectionService::InitPayload(); };
    parts.findPayload = [] { return TokenCollectionService::FindPayload(); };
    parts.savePayload = [](std::shared_ptr<TokenPayload> payload) {
        TokenCollectionService::SavePayload(std::move(payload));
    };
    parts.tryGetCyclePresentationState = [](TokenCollectionCycleState& state) {
        return TokenCollectionService::TryGetCyclePresentationState(state);
    };
    parts.isGraceDisplayFinished = [] { return TokenCollectionService::IsGraceDisplayFinished(); };
    parts.tryPeekHomeDelta = [](int32_t& delta) { return TokenCollectionService::TryPeekHomeDelta(delta); };
    parts.getPendingFlyKeyCount = [](int32_t cap) {
        return TokenCollectionService::GetPendingFlyKeyCount(cap);
    };
    parts.getClaimedUIData = [] { return TokenCollectionService::GetClaimedUIData(); };
    parts.pushStartPopup = &PushStartPopup;
    parts.canPresentStartOrEndPopup = &CanPresentStartOrEndPopup;
    parts.isCollectionPopupActive = &IsCollectionPopupActive;
    parts.closeCollectionPopup = &CloseCollectionPopup;
    parts.showEndPopup = &ShowEndPopup;
    parts.showBoundaryPopup = &ShowBoundaryPopup;
    HomeTokenCollection::Register(std::move(parts));
    platform::Templates::Register(kHomeKeyTemplate, &BuildHomeKey,
                                  platform::Templates::TransformOf<platform::RectTransform>());
    platform::Templates::Register(kStageRewardTemplate, &BuildStageReward,
                                  platform::Templates::TransformOf<platform::RectTransform>());
}

void UnregisterTokenCollectionHomeEntries() {
    HomeTokenCollection::Unregister();
    platform::Templates::Unregister(kHomeKeyTemplate);
    platform::Templates::Unregister(kStageRewardTemplate);
}
