/*
 * Builds the token collection's pieces of the home screen in code and gives the screen its
 * callbacks. RegisterTokenCollectionHomeEntries hands over the popup functions and thin forwards
 * to TokenCollectionService, adds an awake hook that fits out the active and ended token bars, and
 * registers two templates. AddStageBar instantiates the reward template by name, so the templates
 * have to be registered by the time the screen builds its bar. ShowEndPopup and ShowBoundaryPopup
 * reuse an unlock popup that is already active and push a new one otherwise.
 */
#include "events/seasonal/TokenCollectionHomeEntries.h"

#include <functional>
#include <utility>

#include "events/TimerEvent.h"
#include "events/TokenPayload.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/ui/TokenCollectionPopup.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/seasonal/ui/TokenCollectionKeyIcons.h"
#include "events/seasonal/ui/TokenCollectionUnlockPopup.h"
#include "events/seasonal/ui/TokenStageProgressBar.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeTokenCollection.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/EventIds.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/UiLayout.h"

namespace {

// The key icon that flies into the home bar (the shipped key types' home flight): the current key
// type's single-key picture, read when the icon is built.
constexpr const char* kHomeKeyTemplate = "TokenCollectionHomeKey";
constexpr float kHomeKeySize = 80.f;

void BuildHomeKey(platform::GameObject& root) {
    if (auto* rect = root.GetComponent<platform::RectTransform>()) rect->SetSizeDelta({kHomeKeySize, kHomeKeySize});
    auto* image = root.AddComponent<platform::Image>();
    // Without a configuration the image is still added, just with no sprite set here.
    TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    if (config) image->SetSprite(config->GetKeyIcon(TokenCollectionService::GetCurrentKeyId(), KeyIconType::Single));
}

// The stage's reward cell on the home bar.
constexpr const char* kStageRewardTemplate = "TokenStageBarReward";

// Fills the root of a reward cell. ResourcesItem has to sit on the root itself, because
// AddStageBar fetches it from the instantiated object with GetComponent and does not search the
// children.
void BuildStageReward(platform::GameObject& root) {
    if (auto* rect = root.GetComponent<platform::RectTransform>()) rect->SetSizeDelta({110.f, 110.f});
    root.AddComponent<platform::CanvasGroup>();
    auto* cell = root.AddComponent<ResourcesItem>();
    // Chest stages show the chest of their level.
    cell->chestSprites = {"token_chest_1", "token_chest_2", "token_chest_3", "token_chest_4", "token_chest_5"};
    auto* icon = UiTemplate::Child(root, "Icon", {0, 8}, {90, 90})->AddComponent<platform::Image>();
    // The picture and the amount below are display only; with raycasts off they do not catch
    // touches meant for what lies behind them.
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
    // The component is added first and its fields are filled in as each part is built, so they are
    // not complete until this function returns.
    auto* bar = activeBar.AddComponent<TokenStageProgressBar>();

    platform::GameObject* fillObject = UiTemplate::Child(activeBar, "ProgressBar", {20, 0}, {560, 56});
    fillObject->AddComponent<platform::Image>()->SetRaycastTarget(false);
    auto* slider = fillObject->AddComponent<platform::Slider>();
    platform::GameObject* fill = UiTemplate::Child(*fillObject, "Fill", {0, 0}, {560, 56});
    fill->AddComponent<platform::Image>()->SetRaycastTarget(false);
    // The fill starts at the same 560 by 56 as the bar itself; the slider then drives this
    // rectangle to show the progress.
    slider->SetFillRect(UiTemplate::RectOf(*fill));
    // Players cannot drag it: the value changes through code only.
    slider->SetInteractable(false);
    bar->progressBar = slider;
    platform::Text* text = UiTemplate::TextChild(*fillObject, "TxtProgress", {0, 0}, {560, 56}, "");
    text->SetRaycastTarget(false);
    bar->progressText = text;

    platform::GameObject* container = UiTemplate::Child(activeBar, "RewardContainer", {340, 0}, {110, 110});
    // From its own template: a single reward flies off as a copy of the cell.
    if (platform::GameObject* cellObject = platform::Instantiate(kStageRewardTemplate, &container->transform())) {
        cellObject->SetName("RewardItem");
        // Looks on the cell's root, where BuildStageReward put the component.
        bar->rewardItem = cellObject->GetComponent<ResourcesItem>();
    }
    // Set even when the template gave no object; in that case rewardItem keeps the value the
    // component started with.
    bar->rewardContainer = container;

    platform::GameObject* timerObject = UiTemplate::Child(activeBar, "Timer", {20, -52}, {240, 40});
    auto* timer = timerObject->AddComponent<TimerEvent>();
    // Ties the countdown to the same event id that the migration steps and the service's cycle are
    // stored under.
    timer->eventId = EventIds::TokenCollection;
    timer->enableClockAnim = false;
    platform::Text* time = UiTemplate::TextChild(*timerObject, "TxtTime", {0, 0}, {240, 40}, "");
    time->SetRaycastTarget(false);
    timer->txt = time;
    bar->timerEvent = timer;

    // The flight targets are siblings of the bar, so they are looked up by path from its parent. A
    // bar without a parent gets no targets at all.
    if (platform::Transform* screen = activeBar.transform().parent()) {
        auto rectAt = [screen](const char* path) {
            // The cast yields null both for a path that finds nothing and for a transform of
            // another kind, so a target is either a usable RectTransform or null.
            return dynamic_cast<platform::RectTransform*>(screen->Find(path));
        };
        platform::RectTransform* coins = rectAt("CoinBar/CoinIcon");
        // The icon inside the counter is preferred, and the whole counter serves when there is no
        // icon. The other two targets have no such fallback and may be null.
        bar->coinsTarget = coins ? coins : rectAt("CoinBar");
        bar->hearthTarget = rectAt("HeartBar");
        bar->playTarget = rectAt("LevelHome/ButtonPlayHome");
    }
    return bar;
}

// Pushes without waiting and without looking for an active popup, unlike ShowBoundaryPopup. It
// sets no first-open mark itself, and without a frame manager it does nothing.
void PushStartPopup() {
    if (FrameManager* manager = FrameManager::Instance())
        manager->Push<TokenCollectionUnlockPopup>(
            [](TokenCollectionUnlockPopup* popup) { popup->Init(true); });
}

// Answers whether an unlock popup is on screen already or the manager has a frame of that type to
// show. Callers can ask this before they set a popup's mark, so that a popup that could not appear
// is not recorded as shown. A missing manager gives false without the warning.
bool CanPresentStartOrEndPopup() {
    FrameManager* manager = FrameManager::Instance();
    if (!manager) return false;
    TokenCollectionUnlockPopup* popup = nullptr;
    // The pointer's type selects which frame is searched for; the frame it receives is not used
    // here.
    if (manager->FindActiveFrame(popup)) return true;
    if (manager->GetFrame<TokenCollectionUnlockPopup>()) return true;
    platform::Debug::LogWarning("token_collection: no start or end popup to show; its mark is left unset");
    return false;
}

// Asks about TokenCollectionPopup, the collection's own screen, not the unlock popup that the
// start and end functions work with.
bool IsCollectionPopupActive() {
    TokenCollectionPopup* popup = nullptr;
    FrameManager* manager = FrameManager::Instance();
    return manager && manager->FindActiveFrame(popup);
}

// True means a popup was found and told to hide. The hide is not instant, so the popup may still
// be visible when this returns; false means there was nothing to close.
bool CloseCollectionPopup() {
    TokenCollectionPopup* popup = nullptr;
    FrameManager* manager = FrameManager::Instance();
    if (!manager || !manager->FindActiveFrame(popup)) return false;
    popup->Hide(nullptr, /*instant=*/false);
    return true;
}

// Routine that shows the end of the cycle. An active unlock popup is switched over to its end
// content and the routine finishes at once; only a newly pushed popup is waited for. Callers
// therefore cannot take the routine's end as proof that the popup has closed.
platform::Routine ShowEndPopup(bool completed) {
    FrameManager* manager = FrameManager::Instance();
    if (!manager) co_return;
    TokenCollectionUnlockPopup* active = nullptr;
    if (manager->FindActiveFrame(active)) {
        active->InitEnd(completed);
        co_return;
    }
    co_await manager->PushAndWait<TokenCollectionUnlockPopup>(
        [completed](TokenCollectionUnlockPopup* popup) {
            if (popup) popup->InitEnd(completed);
        });
}

// A first start: the first-open mark is set when the popup hides (the screen may have set it
// already; it stays set), after what was to run at its hiding before.
void ConfigureBoundaryPopup(TokenCollectionUnlockPopup& popup) {
    // Fetched before the new action is set, since SetActionHide would otherwise drop it.
    // Configuring the same popup twice nests the actions: the inner one sets the mark, then the
    // outer one finds it set and saves nothing.
    std::function<void(FrameBase*)> previous = popup.GetActionHide();
    popup.Init(true);
    popup.SetActionHide([previous](FrameBase* frame) {
        if (previous) previous(frame);
        // Looked up when the popup hides rather than captured earlier, so the mark goes to the
        // payload that is current by then. With no payload there is nothing to mark.
        if (const std::shared_ptr<TokenPayload> payload = TokenCollectionService::FindPayload();
            payload && !payload->firstOpenPopup) {
            payload->firstOpenPopup = true;
            TokenCollectionService::SavePayload(payload);
        }
    });
}

// Shows the start popup for a cycle boundary. stillWanted is asked only on the push path, at the
// moment the popup arrives, because the situation may have changed since the request; a popup that
// is already active is configured without asking. It must hold a callable, as calling an empty
// std::function throws.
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
                // When the answer is no, the popup is neither initialised nor given the marking
                // hide action here, but the wait below still runs to its end.
                if (popup && stillWanted()) ConfigureBoundaryPopup(*popup);
            };
        platform::Routine shown = manager->PushAndWait<TokenCollectionUnlockPopup>(std::move(onPushed));
        co_await std::move(shown);
    }
}

// ---- the key icons and timers on the home's token bars ----

constexpr const char* kEntryId = "token_collection";
// After the screen's own set-up of the bars (their buttons bound and hidden).
constexpr int32_t kPlaceIconsOrder = 60;

// The active bar: its key icon shows the current key type, and the double-key icon with its
// countdown rides on its corner. The ended bar counts down to the next cycle's start.
void PlaceKeyIconsAndTimers(HomeFrame& frame) {
    using L = UiLayout;
    // The double-key icon doubles as the sign that this bar has been fitted out, so running the
    // hook again on the same bar adds no second set. Passing true makes inactive children count
    // too, which matters while the icon is hidden.
    if (platform::Button* active = frame.tokenBarActive.Get();
        active && !active->gameObject().GetComponentInChildren<TokenCollectionDoubleKeyIcon>(true)) {
        platform::GameObject& bar = active->gameObject();
        // KeyIcon is optional: a bar without that child, or with no image on it, still gets the
        // double-key icon below.
        if (platform::Transform* key = bar.transform().Find("KeyIcon"))
            if (auto* image = key->gameObject().GetComponent<platform::Image>()) {
                auto* keyIcon = key->gameObject().AddComponent<TokenCollectionKeyIcon>();
                keyIcon->icon = image;
                keyIcon->setNativeSize = false;
            }
        // Created without a position or size; the layout at the end of this block supplies both.
        platform::GameObject* doubleKey = UiTemplate::Child(bar, "DoubleKeyIcon");
        auto* picture = doubleKey->AddComponent<platform::Image>();
        picture->SetRaycastTarget(false);
        auto* doubleKeyPicture = doubleKey->AddComponent<TokenCollectionKeyIcon>();
        doubleKeyPicture->icon = picture;
        doubleKeyPicture->keyIconType = KeyIconType::Double;
        // Native sizing is off so that the 90 by 90 from the layout stays in force whichever
        // picture is shown.
        doubleKeyPicture->setNativeSize = false;
        platform::Text* timerText = UiTemplate::TextChild(*doubleKey, "TxtDoubleKeyTimer", {0, 0}, {0, 0}, "");
        timerText->SetRaycastTarget(false);
        auto* timer = timerText->gameObject().AddComponent<TokenCollectionDoubleKeyTimer>();
        timer->timerText = timerText;
        auto* icon = doubleKey->AddComponent<TokenCollectionDoubleKeyIcon>();
        // The icon keeps a pointer to the countdown, which is why the timer is built before it.
        icon->timer = timer;
        // Entries are found by path from the bar, so both objects must already exist under exactly
        // these names. The countdown text was made with zero size and gets its 200 by 44 here.
        L::Apply(bar, {
            L::At("DoubleKeyIcon", L::TopLeft, {20, 30}, {90, 90}, L::Colored(UiPalette::Coin)),
            L::At("DoubleKeyIcon/TxtDoubleKeyTimer", L::Bottom, {0, -20}, {200, 44}, L::Label(32)),
        });
    }
    // Handled apart from the active bar, so either bar may be missing without affecting the other.
    // The timer component itself is the sign that this bar is done.
    if (platform::Button* ended = frame.tokenBarEnd.Get();
        ended && !ended->gameObject().GetComponent<TokenCollectionStartNewEventTimer>()) {
        auto* countdown = ended->gameObject().AddComponent<TokenCollectionStartNewEventTimer>();
        countdown->textDescription = frame.txtEndTokenCollection;
        // Binds the same text the countdown writes its description to, under the term the timer
        // class names, so the remaining time can be filled in as a parameter.
        countdown->localizationParamsManager = TMPLocalizeUtils::BindParamTerm(
            frame.txtEndTokenCollection.Get(), TokenCollectionStartNewEventTimer::DescriptionTerm);
    }
}

}  // namespace

void RegisterTokenCollectionHomeEntries() {
    // The callbacks are plain functions and lambdas without captures, so they hold no object that
    // could go away. Each forward asks the service when it is called, and the screen sees the
    // state of that moment.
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
    HomeEntry entry;
    entry.awake = {kPlaceIconsOrder, &PlaceKeyIconsAndTimers};
    HomeEntries::Register(kEntryId, std::move(entry));
    // Both templates ask for a RectTransform root, which their builders look up to set the size;
    // without one the builders would skip that step.
    platform::Templates::Register(kHomeKeyTemplate, &BuildHomeKey,
                                  platform::Templates::TransformOf<platform::RectTransform>());
    platform::Templates::Register(kStageRewardTemplate, &BuildStageReward,
                                  platform::Templates::TransformOf<platform::RectTransform>());
}

// Takes back the four registrations under the same ids and names; a template or entry added above
// needs its counterpart here.
void UnregisterTokenCollectionHomeEntries() {
    HomeTokenCollection::Unregister();
    HomeEntries::Unregister(kEntryId);
    platform::Templates::Unregister(kHomeKeyTemplate);
    platform::Templates::Unregister(kStageRewardTemplate);
}
