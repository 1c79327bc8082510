/*
 * Decides at trusted time whether the pack's popup should open by itself, then opens it and waits
 * until it is done. The can-execute test and the execution each build their own evaluation from
 * live state, so the second checks again what the first one found. The inputs that led to the
 * reason stay in the evaluation and are handed on unchanged when the popup is recorded as shown.
 */
#include "shop/deals/pick_your_poison/NightmareIapStepSO.h"

#include "events/nightmare/DizivUdedaruveService.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/NightmareIapTrackingService.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapPopup.h"

NightmareIapAutoPopupReason NightmareIapStepSO::EvaluateReason(platform::DateTime trustedUtc,
                                                               Evaluation& evaluation) {
    evaluation.nextIsNightmare = DizivUdedaruveService::IsNextLevelNightmare();
    const auto nightmare = DizivUdedaruveService::FindPayload();
    evaluation.upcomingNightmareKey = nightmare ? nightmare->nightmaresPlayed : -1;
    evaluation.todayLocalDate = trustedUtc.ToLocalTime().ToString("yyyy-MM-dd");
    const auto payload = NightmareIapService::FindOrCreatePayload();
    // The record is the cached shared object, so a cycle reset made by IsAvailableNow is already
    // visible through payload when the reason is worked out.
    return NightmareIapService::GetAutoPopupReason(payload.get(), NightmareIapService::IsAvailableNow(),
                                                   evaluation.nextIsNightmare, evaluation.upcomingNightmareKey,
                                                   evaluation.todayLocalDate);
}

bool NightmareIapStepSO::OnCanExecute() {
    platform::DateTime trusted;
    if (!DizivUdedaruveService::TryGetServerUtc(trusted)) return false;
    // IsAvailableNow, reached through EvaluateReason, goes by the Nightmare event's clock, so the
    // window is tested here against trusted time as well.
    if (!NightmareIapService::IsInSaleWindow(trusted)) return false;
    Evaluation evaluation;
    const NightmareIapAutoPopupReason reason = EvaluateReason(trusted, evaluation);
    if (reason == NightmareIapAutoPopupReason::None) return false;
    return SetResultOk(static_cast<int32_t>(reason));
}

platform::Routine NightmareIapStepSO::OnExecute() {
    platform::DateTime trusted;
    if (!DizivUdedaruveService::TryGetServerUtc(trusted)) co_return;
    Evaluation evaluation;
    const NightmareIapAutoPopupReason reason = EvaluateReason(trusted, evaluation);
    if (reason == NightmareIapAutoPopupReason::None) co_return;
    if (!NightmareIapPopup::CanStayOpen()) co_return;
    FrameManager* frames = FrameManager::Instance();
    if (!frames) co_return;
    NightmareIapPopup::RegisterTemplate();
    NightmareIapPopup* popup = frames->GetFrame<NightmareIapPopup>();
    // Without the template nothing is marked and the flow is not paused: the next visit tries again.
    if (!popup) co_return;
    popup->Init(NightmareIapTrackingService::GetAutoPopupPlacement(reason), true);

    // Shown from here on, whatever the player does in it.
    NightmareIapService::MarkAutoPopupShown(*NightmareIapService::FindOrCreatePayload(), reason,
                                            evaluation.nextIsNightmare, evaluation.upcomingNightmareKey,
                                            evaluation.todayLocalDate);
    // Written before the wait below, so the mark survives the app being closed while the popup is
    // open.
    NightmareIapService::Save();

    // The pause comes before the push, as nothing after the co_await runs until the popup is done.
    if (HomeFlowManager::HasInstance())
        if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<NightmareIapStepSO>("");
    co_await frames->PushAndWait<NightmareIapPopup>();
}
