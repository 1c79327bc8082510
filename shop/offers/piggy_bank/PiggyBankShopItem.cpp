/*
 * Decides which single button the piggy bank card shows and what its labels say. Each pass starts
 * from the stored payload: ShowSaleOff hides all the buttons and opens the fitting buy button,
 * then CheckEndSession swaps it for an end button if the joined cycle is over by time. That order
 * matters, because the second step only corrects what the first has shown. The choice rests on the
 * device's purchase counter and on the segment, which falls back to the classic buttons when the
 * template has none for it.
 */
#include "shop/offers/piggy_bank/PiggyBankShopItem.h"

#include <string>

#include "events/UserEventCycleSnapshot.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/ui/Text.h"
#include "shop/offers/piggy_bank/PiggyBankConfig.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

void SetShown(platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void SetShown(KitButton* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void PiggyBankShopItem::Awake() {
    for (KitButton* button : {buttonEndPurchase_1.Get(), buttonEndPurchase_2.Get()})
        if (button) endHooks_.emplace_back().Bind(button, this, &PiggyBankShopItem::OnClickEndSession);
    // Segment end buttons get the same tap handler as the classic ones. The hooks sit in a
    // std::list, whose elements keep their address while more are added.
    for (const auto* list : {&segmentButtonEndPurchase_1, &segmentButtonEndPurchase_2})
        for (const auto& button : *list)
            if (button) endHooks_.emplace_back().Bind(button.Get(), this, &PiggyBankShopItem::OnClickEndSession);
    ShowSaleOff();
    CheckEndSession();
}

void PiggyBankShopItem::OnDestroy() {
    endHooks_.clear();
}

void PiggyBankShopItem::Refresh() {
    ShowSaleOff();
    CheckEndSession();
}

int PiggyBankShopItem::Segment() const {
    const int id = PiggyBankService::GetCurrentSegmentPackId();
    // Only the first-purchase list is tested. With pack id 1 and an empty list the result is -1,
    // so both the classic button and the classic label are used.
    return id >= 0 && IsWired(segmentButtonPurchase_1, id) ? id : -1;
}

void PiggyBankShopItem::ShowSaleOff() {
    const auto payload = PiggyBankService::FindPayload();
    // Leaves before anything is hidden, so a card without a payload keeps the look it had.
    if (!payload) return;
    SetShown(buttonPurchase_1.Get(), false);
    SetShown(buttonPurchase_2.Get(), false);
    SetShown(buttonEndPurchase_1.Get(), false);
    SetShown(buttonEndPurchase_2.Get(), false);
    for (const auto* list : {&segmentButtonPurchase_1, &segmentButtonPurchase_2})
        for (const auto& button : *list) SetShown(button.Get(), false);
    for (const auto* list : {&segmentButtonEndPurchase_1, &segmentButtonEndPurchase_2})
        for (const auto& button : *list) SetShown(button.Get(), false);

    const int segment = Segment();
    const bool boughtBefore = PiggyBankService::IsPiggyBankPurchased();
    // The two counts differ: iAPBoughtCount belongs to this session's payload, while boughtBefore
    // covers any earlier purchase on the device. Once this bank is bought, no buy button is shown.
    if (payload->iAPBoughtCount < 1) {
        if (boughtBefore)
            SetShown(Pick(segmentButtonPurchase_2, segment, buttonPurchase_2.Get()), true);
        else
            SetShown(Pick(segmentButtonPurchase_1, segment, buttonPurchase_1.Get()), true);
    }
    ApplySaleOffLabel(segment, boughtBefore);
    if (platform::Text* total = totalCoinsTxt.Get())
        if (const PiggyBankConfig* config = PiggyBankConfig::Instance())
            total->SetText(std::to_string(config->GetTotalCoinReward()));
}

void PiggyBankShopItem::ApplySaleOffLabel(int segment, bool boughtBefore) {
    platform::Text* label = saleOffLabel.Get();
    if (!label) return;
    std::string text = boughtBefore ? saleOffLabel_2 : saleOffLabel_1;
    const auto& bySegment = boughtBefore ? segmentSaleOffLabel_2 : segmentSaleOffLabel_1;
    // With the default texts, segment 0 and no earlier purchase give "6.5x", and segment -1 gives
    // "5x". An empty segment text also leaves the classic one in force.
    if (IsWired(bySegment, segment) && !bySegment[static_cast<size_t>(segment)].empty())
        text = bySegment[static_cast<size_t>(segment)];
    if (!text.empty()) label->SetText(text);
}

void PiggyBankShopItem::CheckEndSession() {
    UserEventCycleSnapshot snapshot;
    if (!HomeLiveOps::Current().TryGetJoinedSnapshot("piggy_bank", snapshot) || !snapshot.isFinishedByTime) return;
    if (!PiggyBankService::FindPayload()) return;
    const int segment = Segment();
    // Both buy buttons are hidden through the same Pick as in ShowSaleOff, so the one it opened is
    // among them whichever history applies.
    SetShown(Pick(segmentButtonPurchase_1, segment, buttonPurchase_1.Get()), false);
    SetShown(Pick(segmentButtonPurchase_2, segment, buttonPurchase_2.Get()), false);
    const bool boughtBefore = PiggyBankService::IsPiggyBankPurchased();
    SetShown(Pick(segmentButtonEndPurchase_1, segment, buttonEndPurchase_1.Get()), !boughtBefore);
    SetShown(Pick(segmentButtonEndPurchase_2, segment, buttonEndPurchase_2.Get()), boughtBefore);
}

void PiggyBankShopItem::OnClickEndSession() {
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(EndTooltipTerm), EndTooltipSeconds);
}
