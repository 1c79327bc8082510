// The token collection's main screen: the stage list built from the active stage list, each
// item's state from the payload's current stage, the scroll to the stage being filled, and the
// closes (the button, or the end of the pre-start period). The templates are in
// TokenCollectionPopupTemplates.cpp.
#include "events/seasonal/ui/TokenCollectionPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/TokenPayload.h"
#include "events/TokenStageEntry.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/seasonal/ui/TokenItem.h"
#include "events/seasonal/ui/TokenStageProgressBar.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

// Instantiates the base frame's members for this tutorial popup in this translation unit.
template class CommonLiveOpsFrame<TokenCollectionTutorialPopup>;

namespace {

constexpr FeatureType kFeature = FeatureType::key_collection;
constexpr const char* kEventId = "token_collection";

FeatureData* FeatureRecord() { return Metricove::Data().GetFeatureData(kFeature); }

// Passes null through, so callers can hand over an item that may be gone and check only the
// result.
platform::RectTransform* RectOf(platform::Component* component) {
    return component ? component->gameObject().GetComponent<platform::RectTransform>() : nullptr;
}

}  // namespace

// ---- lifecycle ----

void TokenCollectionPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &TokenCollectionPopup::OnClose);
    hookInfo_.Bind(btnInfo.Get(), this, &TokenCollectionPopup::OnClickInfo);
    graceListener_.owner = this;
    // The items are built here already, so that Start has a list to scroll.
    InitTokenItem();
    // The two callbacks read and write the tutorial's seen flag in the player's data. Without that
    // data the flag reads as not seen and a write is dropped.
    Initialize([] {
                   const GameData* data = GameData::Instance();
                   return data && data->IsShowedTokenCollectionTutorial();
               },
               [](bool seen) {
                   if (GameData* data = GameData::Instance()) data->SetIsShowedTokenCollectionTutorial(seen);
               });
}

void TokenCollectionPopup::Start() {
    // The scroll below measures rectangles, which are settled only once the canvases have been
    // laid out.
    platform::Canvas::ForceUpdateCanvases();
    ScrollToStage(1);
    // A showing before this first frame asked for its own stage: the list goes back there unless
    // its end-of-frame scroll is still to come.
    if (requestedStage_ > 0 && !scrollRoutine_.IsRunning()) ScrollToStage(requestedStage_);
}

void TokenCollectionPopup::Update() {
    // The stage count or the adjusted list can change while the popup is open. The rebuild records
    // what it was made from, so the next frame finds no difference and the list is not rebuilt
    // again.
    if (StageListChanged()) RefreshUI();
}

void TokenCollectionPopup::OnEnable() {
    platform::Bus::Subscribe<TokenCollectionGraceDisplayFinishedEvent>(&graceListener_);
}

void TokenCollectionPopup::OnDisable() {
    platform::Bus::Unsubscribe<TokenCollectionGraceDisplayFinishedEvent>(&graceListener_);
}

void TokenCollectionPopup::OnDestroy() {
    // The bus was given the address of a member, so the listener must be off it before the popup's
    // memory goes.
    platform::Bus::Unsubscribe<TokenCollectionGraceDisplayFinishedEvent>(&graceListener_);
    hookClose_.Unbind();
    hookInfo_.Unbind();
}

void TokenCollectionPopup::GraceListener::React(const TokenCollectionGraceDisplayFinishedEvent& message) {
    // Other events' messages are ignored, and a popup that is not active and enabled is not
    // closed.
    if (message.eventId == kEventId && owner && owner->isActiveAndEnabled()) owner->OnClose();
}

void TokenCollectionPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    CommonLiveOpsFrame<TokenCollectionTutorialPopup>::OnShow(std::move(onCompleted), instant);
    if (FeatureData* feature = FeatureRecord()) feature->IncreaseOpenIndex();
    Metricove::PushFeatureOpen(kFeature);
    if (platform::VerticalLayoutGroup* group = layout.Get()) {
        const MediationManager* ads = MediationManager::Exists() ? MediationManager::Instance() : nullptr;
        platform::RectOffset padding = group->padding();
        // Chosen at each show by whether a banner is loaded at that moment, so the last item can
        // be scrolled clear of it.
        padding.bottom = ads && ads->IsAdsBannerLoaded ? bottomWithBanner : bottomNoBanner;
        group->SetPadding(padding);
    }
    ResetData();
    RefreshUI();
}

// ---- the list ----

bool TokenCollectionPopup::StageListChanged() const {
    const TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    const int32_t count = config ? config->GetMaxStage() : 0;
    // Compared as well as the count, because the adjusted list may have as many stages as the
    // plain one.
    const bool adjusted = config && config->IsUsingAdjustedStages();
    // Against what the last build made, not the stage count: a build that could not make every
    // item (no template) is not retried every frame.
    return count != _syncedStageCount || adjusted != _usingAdjustedStages ||
           _builtItemCount != static_cast<int32_t>(tokenItems.size());
}

void TokenCollectionPopup::InitTokenItem() {
    const TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    const int32_t count = config ? config->GetMaxStage() : 0;
    // Recorded before the build and kept even if it fails. With 20 stages and no template, 20 is
    // stored here and 0 as the built count; StageListChanged then compares 20 with 20 and 0 with 0
    // and reports no change.
    _syncedStageCount = count;
    _usingAdjustedStages = config && config->IsUsingAdjustedStages();
    // Must run while the old items still exist, so that the focused one can give the effect back
    // before it is destroyed.
    ClearFocus();
    // Hidden first: a destroyed item stays in the list's layout until the frame ends, and the
    // scroll at the end of this frame must measure the new list only.
    for (const auto& ref : tokenItems)
        if (TokenItem* item = ref.Get()) {
            item->gameObject().SetActive(false);
            platform::Object::Destroy(&item->gameObject());
        }
    tokenItems.clear();
    ++builds_;
    platform::Transform* parent = scrollViewContainer ? scrollViewContainer.Get() : &transform();
    if (count > 0 && !platform::Templates::Has(tokenItemPrefab)) {
        platform::Debug::LogError("[TokenCollectionPopup] no stage item template \"" + tokenItemPrefab + "\"");
    } else {
        // The tooltip callbacks hold this reference and check it at each call, so they do nothing
        // once the popup is gone.
        platform::Ref<TokenCollectionPopup> self(this);
        // Stages count from 1 and the list from 0: stage 3 is tokenItems[2]. The items are
        // appended in order without gaps, which ScrollToStage relies on.
        for (int32_t stage = 1; stage <= count; ++stage) {
            platform::GameObject* object = platform::Instantiate(tokenItemPrefab, parent);
            TokenItem* item = object ? object->GetComponent<TokenItem>() : nullptr;
            if (!item) {
                platform::Debug::LogError("[TokenCollectionPopup] the stage item template \"" + tokenItemPrefab +
                                          "\" has no stage item");
                if (object) platform::Object::Destroy(object);
                // The template is the same for each stage, so the rest would fail too. The items
                // made so far stay in use.
                break;
            }
            object->SetName("Stage" + std::to_string(stage));
            const bool isLast = stage == count;
            // The configuration can't be null here: without one the count is 0 and the loop
            // doesn't run.
            const TokenStageEntry* entry = config->GetStage(stage);
            // A stage without an entry still gets its item, with an empty preview, so that the
            // numbering holds.
            const RewardPreview preview = entry ? entry->rewardPreview.Preview() : RewardPreview{};
            item->SetIndex(stage, isLast);
            item->InitReward(preview, isLast, [self](platform::RectTransform* anchor, Reward::Type type) {
                if (TokenCollectionPopup* popup = self.Get()) popup->ShowToolTipCard(anchor, type);
            });
            tokenItems.emplace_back(item);
        }
    }
    numItem = static_cast<int32_t>(tokenItems.size());
    _builtItemCount = numItem;
    // Made once and reused by later rebuilds; it stays hidden here until an item takes the focus.
    if (!_fxInst && !fxPrefab.empty() && platform::Templates::Has(fxPrefab)) {
        if (platform::GameObject* fx = platform::Instantiate(fxPrefab, &transform())) {
            fx->SetActive(false);
            _fxInst = &fx->transform();
        }
    }
}

void TokenCollectionPopup::ClearFocus() {
    platform::Transform* fx = _fxInst.Get();
    // The item lets go of the effect before its parent changes below. Without an effect the focus
    // is still cleared.
    if (TokenItem* focused = _focused.Get()) focused->DetachFx(fx);
    _focused.Reset();
    if (!fx) return;
    // Back under the popup: a rebuild destroys the items, and the effect must not go with them.
    fx->SetParent(&transform(), false);
    fx->gameObject().SetActive(false);
}

void TokenCollectionPopup::RefreshUI() {
    if (StageListChanged()) {
        InitTokenItem();
    } else {
        const TokenCollectionConfig* config = TokenCollectionConfig::Instance();
        _syncedStageCount = config ? config->GetMaxStage() : 0;
        _usingAdjustedStages = config && config->IsUsingAdjustedStages();
    }
    if (TokenStageProgressBar* bar = tokenStageProgressBar.Get()) bar->Refresh();
    // Needed when the items were kept: the loop below gives the effect away only while nothing is
    // focused.
    ClearFocus();
    const std::shared_ptr<TokenPayload> payload = TokenCollectionService::GetPayload();
    // Without a payload the current stage counts as 0, which leads to stage 1 below.
    const int32_t current = payload ? payload->currentStage : 0;
    for (const auto& ref : tokenItems) {
        TokenItem* item = ref.Get();
        if (!item) continue;
        // SetItemStatus stands first in the condition because each item needs its status set, also
        // after one has been focused. The first claimable item in stage order takes the effect.
        if (item->SetItemStatus(current) == TokenItem::ItemStatus::CanClaim && !_focused) {
            _focused = item;
            item->AttachFx(_fxInst.Get());
        }
    }
    const int32_t count = static_cast<int32_t>(tokenItems.size());
    // With 10 items, a current stage of 3 asks for stage 4 and one of 10 stays at 10. An empty
    // list gives 0 for a current stage of 0 or more, which Start takes as no request.
    requestedStage_ = current < 0 ? 1 : std::min(current + 1, count);
    // A scroll still waiting for the frame's end aims at an older stage and would compete with the
    // new one.
    if (scrollRoutine_.IsRunning()) StopCoroutine(scrollRoutine_);
    scrollRoutine_ = {};
    // An inactive object can't run a coroutine, so the list is scrolled at once instead.
    if (gameObject().activeInHierarchy()) {
        scrollRoutine_ = StartCoroutine(ScrollAtEndOfFrame(requestedStage_));
    } else {
        ScrollToStage(requestedStage_);
    }
}

platform::Routine TokenCollectionPopup::ScrollAtEndOfFrame(int32_t stage) {
    // By then the items destroyed in a rebuild have left the layout and the new ones can be
    // measured.
    co_await platform::WaitForEndOfFrame{};
    // Let go before the scroll, so that the handle stands only for a scroll that is still to come.
    scrollRoutine_ = {};
    ScrollToStage(stage);
}

void TokenCollectionPopup::ScrollToStage(int32_t stage) {
    platform::ScrollRect* scroll = scrollRect.Get();
    if (!scroll || !scroll->content() || !scroll->viewport() || tokenItems.empty()) return;
    // Out-of-range stages go to the nearest end: with 10 items, stage 0 gives index 0 and stage 12
    // gives index 9.
    const int32_t index = std::clamp(stage - 1, 0, static_cast<int32_t>(tokenItems.size()) - 1);
    TokenItem* item = tokenItems[static_cast<size_t>(index)].Get();
    platform::RectTransform* itemRect = RectOf(item);
    if (!itemRect) return;
    platform::RectTransform* content = scroll->content();
    platform::RectTransform* rebuilt = contentContainer ? contentContainer.Get() : content;
    // Freshly made items have no final size or position yet; both passes must come before the
    // rectangles are read.
    platform::Canvas::ForceUpdateCanvases();
    platform::LayoutRebuilder::ForceRebuildLayoutImmediate(rebuilt);
    // Set even when the list fits the viewport and nothing moves.
    _scrolledStage = index + 1;
    const float viewportHeight = scroll->viewport()->rect().height;
    const float scrollable = content->rect().height - viewportHeight;
    // Content no taller than the viewport has nowhere to scroll, and the division below needs a
    // positive value.
    if (scrollable <= 0.f) return;
    const platform::Vector2 centre = itemRect->rect().center();
    // Goes through world space, since the item need not be a direct child of the content.
    const platform::Vector3 world = itemRect->TransformPoint({centre.x, centre.y, 0.f});
    const float centreInContent = content->InverseTransformPoint(world).y;
    // How far the viewport's top must lie below the content's top to centre the item. For a
    // content 2000 high with its top at 0, a viewport of 800 and an item centre at -1000, this is
    // 0 + 1000 - 400 = 600.
    const float offset = content->rect().yMax() - centreInContent - viewportHeight / 2.f;
    // Ends any running inertia, which would otherwise carry the list away from the position set
    // below.
    scroll->StopMovement();
    // The normalized position is 1 at the top and 0 at the bottom. An offset of 600 out of 1200
    // gives 0.5; an item near the top, centred at -100, has an offset of -500, which is clamped to
    // 0 and gives 1.
    const float position = 1.f - std::clamp(offset, 0.f, scrollable) / scrollable;
    scroll->SetVerticalNormalizedPosition(std::clamp(position, 0.f, 1.f));
}

TokenItem* TokenCollectionPopup::Focused() const { return _focused.Get(); }

// ---- buttons ----

void TokenCollectionPopup::OnClose() {
    // The button and the grace message both lead here; whichever comes second does nothing, so the
    // close is reported and the frame hidden only once.
    if (_isClicked) return;
    _isClicked = true;
    if (FeatureData* feature = FeatureRecord()) feature->SetFirstAction(FeatureAction::close);
    Metricove::PushFeatureFirstShow(kFeature);
    Metricove::PushFeatureClose(kFeature);
    Hide(nullptr, /*instant=*/true);
}

void TokenCollectionPopup::OnClickInfo() {
    if (FeatureData* feature = FeatureRecord()) {
        feature->SetFirstAction(FeatureAction::proceed);
        feature->SetInspect();
    }
    Metricove::PushFeatureFirstShow(kFeature);
    // The tutorial is pushed as a frame of its own, and this popup is not hidden here.
    if (FrameManager* manager = FrameManager::Instance()) manager->Push<TokenCollectionTutorialPopup>();
    RuzIRE::AddTrackingEventFirebase(InfoEvent);
}

void TokenCollectionPopup::ShowToolTipCard(platform::RectTransform* anchor, Reward::Type type) {
    const TokenCollectionConfig* config = TokenCollectionConfig::Instance();
    if (!cardPackTooltip || !config) return;
    const PackCardData* data = config->GetPackCardDataByRewardType(type);
    // Reward types without card pack data show no tooltip.
    if (!data) return;
    // Without an anchor the tooltip is placed at the popup's own position.
    cardPackTooltip(gameObject(), anchor ? anchor->position() : transform().position(), *data);
}
