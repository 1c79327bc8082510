#include "events/seasonal/TokenCollectionHomeEntries.h"

#include <functional>
#include <utility>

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
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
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

HomeTokenStageBar* AddStageBar(platform::GameObject& activeBar) {
    return activeBar.AddComponent<TokenStageProgressBar>();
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
}

void UnregisterTokenCollectionHomeEntries() {
    HomeTokenCollection::Unregister();
    platform::Templates::Unregister(kHomeKeyTemplate);
}
