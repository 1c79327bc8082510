/*
 * Shows the rewards of one stamp card grant in a row of cells and hides on a tap. The template
 * builds a fixed number of hidden cells and a full-screen button; Initialize stores the grant, and
 * OnShow fills a cell per reward and binds the tap. Initialize has to come before the showing, or
 * the popup opens with its cells hidden. StampCardRewardItemView is a separate view that formats a
 * single reward's amount itself.
 */
#include "events/cards/stamp_card/ui/StampCardRewardPopup.h"

#include <utility>

#include "events/cards/stamp_card/ui/StampCardLocalization.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

void StampCardRewardPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<StampCardRewardPopup>();
        root.AddComponent<platform::Image>()->SetColor(UiPalette::Dim);
        platform::GameObject* row = UiTemplate::Child(root, "Rewards", {0, 80}, {1000, 260});
        // Cells 140 apart run from -420 to 420 for i = 0 to 6, which centres the row; a different
        // MaxCells needs a different starting offset.
        for (int32_t i = 0; i < MaxCells; ++i) {
            platform::GameObject* cellObject =
                UiTemplate::Child(*row, "Reward" + std::to_string(i), {-420.f + 140.f * i, 0}, {130, 130});
            auto* cell = cellObject->AddComponent<ResourcesItem>();
            cell->iconImage =
                UiTemplate::Child(*cellObject, "Icon", {0, 10}, {110, 110})->AddComponent<platform::Image>();
            cell->amountText = UiTemplate::TextChild(*cellObject, "TxtAmount", {0, -55}, {130, 40}, "");
            cellObject->SetActive(false);
            popup->rewardItems.emplace_back(cell);
        }
        // The whole screen continues.
        popup->continueButton = UiTemplate::KitButtonChild(root, "BtnContinue", {0, 0}, {1080, 1920}, "");
        popup->continueButton->gameObject().GetComponent<platform::Image>()->SetColor({0, 0, 0, 0});
        popup->continueText = UiTemplate::TextChild(root, "TxtContinue", {0, -300}, {700, 80}, "");
        // The text lies over the button, so it must let taps through.
        popup->continueText->SetRaycastTarget(false);
        UiLayout::Apply(root, {UiLayout::Paint("TxtContinue", UiLayout::Label(44))});
    });
}

void StampCardRewardPopup::Initialize(const StampCardRewardGrant& grant) {
    _grant = grant;
}

void StampCardRewardPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    if (platform::Text* text = continueText.Get())
        text->SetText(
            StampCardLocalization::Get(StampCardLocalization::TapToContinueTerm, "Tap to Continue"));
    // Bound anew at every showing: the hook drops the previous binding first.
    hookContinue_.Bind(continueButton.Get(), this, &StampCardRewardPopup::OnContinue);
    const std::vector<Reward>* rewards = _grant ? &_grant->Rewards : nullptr;
    for (size_t i = 0; i < rewardItems.size(); ++i) {
        ResourcesItem* cell = rewardItems[i].Get();
        if (!cell) continue;
        // With three rewards, cells 0 to 2 show and the rest are hidden, which also clears cells
        // left from an earlier showing. Rewards past the last cell are not shown.
        const bool has = rewards && i < rewards->size();
        cell->gameObject().SetActive(has);
        if (!has) continue;
        cell->SetClickable(false);
        cell->SetSingle((*rewards)[i].type, (*rewards)[i].amount, CellScale);
    }
}

void StampCardRewardPopup::OnDestroy() {
    hookContinue_.Unbind();
}

void StampCardRewardPopup::OnContinue() {
    Hide();
}

// A null reward hides the view and leaves the old icon and text as they were.
void StampCardRewardItemView::Bind(const Reward* reward, const std::string& sprite) {
    gameObject().SetActive(reward != nullptr);
    if (!reward) return;
    if (platform::Image* image = icon.Get()) {
        image->SetSprite(sprite);
        image->SetEnabled(!sprite.empty());
    }
    if (platform::Text* text = amountText.Get()) text->SetText(FormatAmount(*reward));
}

std::string StampCardRewardItemView::FormatAmount(const Reward& reward) {
    if (reward.type == Reward::Type::Coins) return std::to_string(reward.amount);
    if (reward.type == Reward::Type::HeartTime) return FormatHeartTime(reward.amount);
    return "x" + std::to_string(reward.amount);
}

std::string StampCardRewardItemView::FormatHeartTime(int32_t minutes) {
    // 120 gives "2h" and 0 gives "0h", while 90 leaves a remainder of 30 and gives "90m": hours
    // and minutes are not mixed.
    if (minutes % 60 == 0) return std::to_string(minutes / 60) + "h";
    return std::to_string(minutes) + "m";
}
