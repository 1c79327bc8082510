/*
 * Keeps the shop page's row of VIP cards in step with what can be sold. Awake marks the cards as
 * shop ones and subscribes to the pass and remove-ads events; each event, like each enable, leads
 * to Refresh, which rebinds the cards and hides the root when none is on sale. Refresh only marks
 * the layout as dirty, and LateUpdate rebuilds it.
 */
#include "shop/vip/NoAdsVipPassShopGroup.h"

#include <algorithm>
#include <string>

#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassPackView.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {
// As many cards as the shipped configuration has packs; cards of packs it lacks stay hidden.
constexpr int32_t MinPackViews = 3;
}  // namespace

void NoAdsVipPassShopGroup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* group = root.AddComponent<NoAdsVipPassShopGroup>();
        // The heights fit the 660 of the root: the header spans 250 to 330 above the centre, and
        // the row, centred at -40, spans -320 to 240.
        platform::GameObject* inner = UiTemplate::Child(root, "Root", {0, 0}, {1000, 660});
        group->root = inner;
        UiTemplate::TextChild(*inner, "Header", {0, 290}, {1000, 80},
                              TMPLocalizeUtils::GetLocalizedString("NO_ADS_VIP_PASS_SHOP_TITLE"));
        platform::GameObject* row = UiTemplate::Child(*inner, "Packs", {0, -40}, {1000, 560});
        auto* layout = row->AddComponent<platform::HorizontalLayoutGroup>();
        layout->SetSpacing(20);
        layout->SetChildAlignment(platform::TextAnchor::MiddleCenter);
        layout->SetChildControlWidth(false);
        layout->SetChildControlHeight(false);
        layout->SetChildForceExpandWidth(false);
        layout->SetChildForceExpandHeight(false);
        const int32_t count = std::max(MinPackViews, NoAdsVipPass::PackCount());
        for (int32_t pack = 0; pack < count; ++pack)
            group->packs.emplace_back(NoAdsVipPassPackView::Build(*row, pack, IAPShowType::shop, {310, 540}));
    });
}

void NoAdsVipPassShopGroup::Awake() {
    // The mark makes a card's own OnBuy report its purchase as a shop one.
    for (const auto& view : packs)
        if (view) view->MarkAsShopBanner();
    // Subscribed from Awake to OnDestroy, not per enable, so that a hidden group still gets the
    // events that can bring it back.
    NoAdsVipPass::Changed.Add(this, &NoAdsVipPassShopGroup::Refresh);
    GameConst::OnRemoveAds.Add(this, &NoAdsVipPassShopGroup::OnRemoveAds);
    subscribed_ = true;
}

void NoAdsVipPassShopGroup::OnDestroy() {
    if (!subscribed_) return;
    NoAdsVipPass::Changed.Remove(this, &NoAdsVipPassShopGroup::Refresh);
    GameConst::OnRemoveAds.Remove(this, &NoAdsVipPassShopGroup::OnRemoveAds);
    subscribed_ = false;
}

void NoAdsVipPassShopGroup::OnEnable() {
    Refresh();
}

void NoAdsVipPassShopGroup::OnRemoveAds(RemoveAdsArgs) {
    Refresh();
}

void NoAdsVipPassShopGroup::Refresh() {
    bool any = false;
    for (const auto& view : packs) {
        if (!view) continue;
        view->Bind();
        // The call stands before `|| any` on purpose: the other way round, the first visible card
        // would short-circuit the rest, and they would never be refreshed.
        any = view->Refresh() || any;
    }
    // Without a configuration no view can be sold, so the root hides as well. A group that is
    // its own root still hears the pass and no-ads events while hidden, which show it again.
    platform::GameObject* shown = root ? root.Get() : &gameObject();
    shown->SetActive(any);
    // Several refreshes in one frame thus cost a single rebuild.
    layoutDirty_ = true;
}

// Counts by each card's own active flag, so a hidden parent does not lower the number.
int NoAdsVipPassShopGroup::VisibleCount() const {
    int count = 0;
    for (const auto& view : packs)
        if (view && view->gameObject().activeSelf()) ++count;
    return count;
}

// Rebuilds the group before its parent, because the parent's layout depends on the group's new
// size. An object whose transform is not a RectTransform is skipped.
void NoAdsVipPassShopGroup::LateUpdate() {
    if (!layoutDirty_) return;
    layoutDirty_ = false;
    auto* rect = dynamic_cast<platform::RectTransform*>(&transform());
    if (rect) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    if (auto* parent = dynamic_cast<platform::RectTransform*>(transform().parent()))
        platform::LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
}
