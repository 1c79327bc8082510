/*
 * Builds the shop's pass pack in code and runs it: a name, an offer line, two reward panels on the
 * same spot and a buy button. The builder leaves references to those children on the item, and the
 * handlers work through them. Each enabling looks up the pass record and fills one panel with the
 * stage-zero rewards. A tap looks the record up again, opens the activate popup and hooks its
 * hiding to redraw the shops. The templates must be registered before a pack can be built by name.
 */
#include "events/streaks/season_pass/ui/MasterPassShopItem.h"

#include <string>
#include <utility>

#include "events/MasterPassPayload.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassActivatePopup.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/HomeShop.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::GameObject;
using platform::Vector2;

constexpr int kCellsPerPanel = 3;
constexpr Vector2 kCellSize{200.f, 200.f};

ResourcesItem* BuildRewardCell(GameObject& panel, int index) {
    // Centres the row on the panel with 260 between cell centres: for three cells the middle index
    // is (3 - 1) / 2 = 1, so indices 0, 1 and 2 land at x -260, 0 and 260.
    const float x = (static_cast<float>(index) - (kCellsPerPanel - 1) / 2.f) * 260.f;
    GameObject* object = UiTemplate::Child(panel, "Reward" + std::to_string(index), {x, 0}, kCellSize);
    auto* cell = object->AddComponent<ResourcesItem>();
    GameObject* icon = UiTemplate::Child(*object, "Icon", {0, 20}, {140, 140});
    cell->iconRectTransform = UiTemplate::RectOf(*icon);
    cell->iconImage = icon->AddComponent<platform::Image>();
    cell->iconImage->SetRaycastTarget(false);
    platform::Text* amount = UiTemplate::TextChild(*object, "TxtAmount", {0, -80}, {220, 56}, "");
    amount->SetRaycastTarget(false);
    cell->amountText = amount;
    cell->amountTextRectTransform = UiTemplate::RectOf(amount->gameObject());
    return cell;
}

GameObject* BuildRewardPanel(GameObject& root, const char* name, std::vector<platform::Ref<ResourcesItem>>& cells) {
    GameObject* panel = UiTemplate::Child(root, name, {0, 10}, {860, 220});
    // Cells are appended left to right and ShowRewards pairs them with rewards by index, so this
    // order is the display order.
    for (int i = 0; i < kCellsPerPanel; ++i) cells.emplace_back(BuildRewardCell(*panel, i));
    return panel;
}

void BuildShopPack(GameObject& root, int32_t eventId, platform::Color look) {
    if (platform::RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta(MasterPassShopItem::Size);
    auto* item = root.AddComponent<MasterPassShopItem>();
    root.AddComponent<platform::Image>();
    UiTemplate::TextChild(root, HomeShop::NameLabel, {0, 215}, {860, 90}, MasterPassService::GetPassNameEnglish(eventId))
        ->SetRaycastTarget(false);
    UiTemplate::TextChild(root, "TxtOffer", {0, 140}, {860, 60}, "Unlock the premium rewards now")
        ->SetRaycastTarget(false);
    item->defaultRewardPanel = BuildRewardPanel(root, "DefaultRewards", item->defaultRewardCells);
    item->cardAlbumRewardPanel = BuildRewardPanel(root, "CardAlbumRewards", item->cardAlbumRewardCells);
    // Both panels sit at the same position, so one has to be hidden; the default one stays until
    // RefreshRewardPanels decides.
    item->cardAlbumRewardPanel->SetActive(false);
    item->button = UiTemplate::KitButtonChild(root, "BtnBuy", {0, -195}, {420, 120}, "Get");

    using L = UiLayout;
    using P = UiPalette;
    L::Apply(root, {
        L::Paint("", L::Colored(look)),
        L::Paint(HomeShop::NameLabel, L::Label(64)),
        L::Paint("TxtOffer", L::Label(40)),
        L::Paint("BtnBuy", L::Colored(P::Play)),
    });
}

// The rewards in the panel's cells; cells beyond them hide.
void ShowRewards(const std::vector<platform::Ref<ResourcesItem>>& cells, const std::vector<Reward>& rewards) {
    // Paired by index: two rewards fill cells 0 and 1 and hide cell 2, while a fourth reward has
    // no cell and is not drawn. A dead reference is skipped without shifting the later ones.
    for (size_t i = 0; i < cells.size(); ++i) {
        ResourcesItem* cell = cells[i].Get();
        if (!cell) continue;
        const bool shown = i < rewards.size();
        cell->gameObject().SetActive(shown);
        if (shown) cell->SetSingle(rewards[i].type, rewards[i].amount);
    }
}

}  // namespace

void MasterPassShopItem::RegisterTemplates() {
    // The id only picks the English name put in the template; the running skin is not consulted
    // here.
    UiTemplate::RegisterOnce(MasterTemplate, [](GameObject& root) { BuildShopPack(root, 0, UiPalette::Backdrop); });
    UiTemplate::RegisterOnce(FestiveTemplate, [](GameObject& root) { BuildShopPack(root, 1, UiPalette::Close); });
    UiTemplate::RegisterOnce(SummerTemplate, [](GameObject& root) { BuildShopPack(root, 2, UiPalette::Primary); });
    UiTemplate::RegisterOnce(HalloweenTemplate,
                             [](GameObject& root) { BuildShopPack(root, 3, UiPalette::PlayHard); });
}

// Bound on waking rather than on enabling, so hiding and showing the pack does not bind the button
// again.
void MasterPassShopItem::Awake() { hookBuy_.Bind(button.Get(), this, &MasterPassShopItem::OnClickBuy); }

void MasterPassShopItem::OnDestroy() { hookBuy_.Unbind(); }

void MasterPassShopItem::OnEnable() { RefreshRewardPanels(); }

void MasterPassShopItem::RefreshRewardPanels() {
    GameObject* normal = defaultRewardPanel.Get();
    GameObject* album = cardAlbumRewardPanel.Get();
    if (!normal && !album) return;
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    const StageZeroPurchaseRewardResolution stageZero =
        payload ? MasterPassConfigManagement::ResolveStageZeroPurchaseRewards(payload)
                : StageZeroPurchaseRewardResolution::Empty();
    // If the album panel is missing, the album rewards still appear, in the default panel's cells.
    // Without a record the album panel stays hidden whatever Empty() answers.
    const bool showAlbum = payload && stageZero.UsesCardAlbumRewards && album;
    if (album) album->SetActive(showAlbum);
    if (normal) normal->SetActive(!showAlbum);
    ShowRewards(showAlbum ? cardAlbumRewardCells : defaultRewardCells, stageZero.Rewards);
}

void MasterPassShopItem::OnClickBuy() {
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!payload) return;
    if (MasterPassService::IsBlockedByTimeCheat()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString("EVENT_MISMATCH_DATE_TIME"), 3.f);
        return;
    }
    MasterPassActivatePopup* popup = MasterPassConfigManagement::PushMasterPassActivatePopup(payload);
    if (!popup) return;
    // Must come before the hook below: an Init that assigned onHidden later would drop the shop
    // redraw.
    popup->Init(Metricove::Data().IAPPlacement == IAPPlacement::more_offer ? IAPPlacement::more_offer : placement);
    // The popup's own hide callback (if its Init set one) still runs, then the shown shops redraw.
    auto previous = std::move(popup->onHidden);
    // Captures the earlier callback but not the item, because a purchase made in the popup can
    // remove this pack before the popup hides.
    popup->onHidden = [previous = std::move(previous)](FrameBase* hidden) {
        if (previous) previous(hidden);
        for (HomeShop* shop : platform::FindObjectsOfType<HomeShop>())
            if (shop->gameObject().activeInHierarchy()) shop->RefreshUI();
    };
}
