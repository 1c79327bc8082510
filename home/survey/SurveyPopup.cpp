/*
 * Builds the survey popup's template in code, fills its cells with the configured rewards and
 * handles its two buttons. The rewards are bound on the first show of an instance; each show then
 * records itself through SurveyService, which also handles the link and the tracking. _isClicked
 * is cleared on each show and lets only one button take effect per showing. Taking the survey runs
 * the link callback, closing drops it.
 */
#include "home/survey/SurveyPopup.h"

#include <string>
#include <utility>

#include "framework/util/TMPLocalizeUtils.h"
#include "home/survey/SurveyConfig.h"
#include "home/survey/SurveyService.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

// Makes one reward cell, with the icon above and the amount text below. The two transforms are
// assigned here because BindRewards() later reads the designed layout through them.
ResourcesItem* CellChild(platform::GameObject& parent, const std::string& name, platform::Vector2 position) {
    platform::GameObject* cell = UiTemplate::Child(parent, name, position, {140, 140});
    auto* item = cell->AddComponent<ResourcesItem>();
    platform::GameObject* icon = UiTemplate::Child(*cell, "Icon", {0, 10}, {100, 100});
    item->iconRectTransform = icon->GetComponent<platform::RectTransform>();
    platform::Text* amount = UiTemplate::TextChild(*cell, "TxtAmount", {0, -55}, {140, 40}, "");
    item->amountTextRectTransform = amount->gameObject().GetComponent<platform::RectTransform>();
    return item;
}

}  // namespace

void SurveyPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<SurveyPopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {680, 760});
        UiTemplate::TextChild(*panel, "TxtTitle", {0, 300}, {600, 80}, "Survey");
        // The order of these two calls is the order in which BindRewards() fills the cells.
        popup->rewardItems.emplace_back(CellChild(*panel, "RewardItem0", {-120, 120}));
        popup->rewardItems.emplace_back(CellChild(*panel, "RewardItem1", {120, 120}));
        // With three boosters the x positions are -160, 0 and 160. Looping over BoosterSetOrder
        // keeps each cell's index equal to what GetBoosterSetIndex() returns for its type.
        for (size_t i = 0; i < SurveyConfig::BoosterSetOrder.size(); ++i)
            popup->boosterSetItems.emplace_back(CellChild(
                *panel, "BoosterItem" + std::to_string(i), {-160.f + 160.f * static_cast<float>(i), -60}));
        popup->btnTakeSurvey = UiTemplate::KitButtonChild(*panel, "BtnTakeSurvey", {0, -260}, {340, 110}, "Take survey");
        popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {300, 340}, {80, 80}, "X");
    });
}

void SurveyPopup::Awake() {
    hookTake_.Bind(btnTakeSurvey.Get(), this, &SurveyPopup::OnClickTakeSurvey);
    hookClose_.Bind(btnClose.Get(), this, &SurveyPopup::OnClickClose);
}

void SurveyPopup::OnDestroy() {
    // The hooks were bound with this popup's pointer, so they are released before the popup goes
    // away.
    hookTake_.Unbind();
    hookClose_.Unbind();
}

void SurveyPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // The same instance can be shown again, and a flag left from the last showing would make both
    // buttons dead.
    _isClicked = false;
    if (!_isRewardsBound) {
        // Once per instance: a second run would record the cells' current placement, after
        // SetSingle() has worked on them, as the designed one.
        BindRewards();
        _isRewardsBound = true;
    }
    FrameBase::OnShow(std::move(onCompleted), instant);
    SurveyService::MarkShown();
    SurveyService::TrackPopupOpen();
}

// Boosters go to the cell of their own type, the other rewards to the general cells in list order.
// With the current list, coins take place 0, heart minutes place 1 and the boosters indices 0 to
// 2, so no cell is left to hide.
void SurveyPopup::BindRewards() {
    // The designed layout first: the cells are re-placed from it whatever they showed before.
    for (const auto& ref : rewardItems) {
        const ResourcesItem* item = ref.Get();
        if (!item) continue;
        ItemLayout layout;
        if (auto* icon = item->IconRectTransform()) {
            layout.IconPos = icon->anchoredPosition();
            layout.IconScale = icon->localScale();
        }
        if (auto* text = item->AmountTextRectTransform()) {
            layout.TextPos = text->anchoredPosition();
            layout.HasText = true;
        }
        _designLayouts[item] = layout;
    }

    // Marks the booster cells that received a reward; a type left out of the reward list gets its
    // cell hidden at the end.
    std::vector<bool> boosterUsed(boosterSetItems.size(), false);
    size_t nextCell = 0;
    for (const Reward& reward : SurveyConfig::CreateRewards()) {
        const int boosterIndex = SurveyConfig::GetBoosterSetIndex(reward.type);
        if (boosterIndex >= 0) {
            const auto index = static_cast<size_t>(boosterIndex);
            ResourcesItem* cell = index < boosterSetItems.size() ? boosterSetItems[index].Get() : nullptr;
            // A booster without a cell is skipped and does not move into a general reward cell.
            if (!cell) continue;
            cell->gameObject().SetActive(true);
            cell->SetSingle(reward.type, reward.amount, 1.f);
            boosterUsed[index] = true;
            continue;
        }
        // A missing cell still uses up its place, so the designed order of the others holds.
        const size_t place = nextCell++;
        ResourcesItem* cell = place < rewardItems.size() ? rewardItems[place].Get() : nullptr;
        if (!cell) continue;
        // The first loop stored a layout for each non-null reward cell, so this lookup finds an
        // existing entry.
        const ItemLayout& layout = _designLayouts[cell];
        cell->gameObject().SetActive(true);
        cell->SetSingle(reward.type, reward.amount, layout.IconScale.x, false, /*setNativeSize=*/true);
        // Positions are put back after SetSingle(), so the designed placement wins over whatever
        // that call did to it.
        if (auto* icon = cell->IconRectTransform()) icon->SetAnchoredPosition(layout.IconPos);
        if (layout.HasText)
            if (auto* text = cell->AmountTextRectTransform()) text->SetAnchoredPosition(layout.TextPos);
    }
    // nextCell counts the places used, missing cells included, so hiding starts at the first place
    // no reward claimed.
    for (size_t i = nextCell; i < rewardItems.size(); ++i)
        if (ResourcesItem* cell = rewardItems[i].Get()) cell->gameObject().SetActive(false);
    for (size_t i = 0; i < boosterSetItems.size(); ++i)
        if (!boosterUsed[i])
            if (ResourcesItem* cell = boosterSetItems[i].Get()) cell->gameObject().SetActive(false);
}

void SurveyPopup::OnClickTakeSurvey() {
    if (_isClicked) return;
    if (!SurveyService::HasInternet()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString("TOOLTIP_NO_INTERNET"), NoInternetTooltipSeconds);
        // Leaves before _isClicked is set, so the player can press again once back online.
        return;
    }
    _isClicked = true;
    SurveyService::MarkLinkClicked();
    SurveyService::TrackPopupClose(/*proceeded=*/true);
    SurveyService::OpenSurveyLink();
    // The member is emptied before the call, so the callback runs once and may set a new one
    // without losing it. It follows OpenSurveyLink(), so the focus watch is already active if the
    // opener goes on to wait for the player's return.
    if (auto callback = std::exchange(_onLinkClicked, nullptr)) callback();
    Hide();
}

void SurveyPopup::OnClickClose() {
    if (_isClicked) return;
    _isClicked = true;
    SurveyService::TrackPopupClose(/*proceeded=*/false);
    // Dropped so that the opener is not told of a link click that did not happen.
    _onLinkClicked = nullptr;
    Hide();
}
