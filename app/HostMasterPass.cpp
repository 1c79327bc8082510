/*
 * Reports progress on the season pass and answers its popups for the host. Token gain is measured
 * between a snapshot taken at level start and the count read at level end, while a separate poll
 * watches for the moment the pass session starts. Popup answers go through one tap helper, which
 * presses a button only when it is pressable and remembers the last popup tapped so that repeated
 * taps print one line. Buying is a separate path: it picks a visible product button, scripts the
 * store's answer, then clicks.
 */
#include "HostMasterPass.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "HostSupport.h"
#include "events/EventService.h"
#include "events/MasterPassPayload.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassActivatePopup.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "events/streaks/season_pass/ui/MasterPassTutorialPopup.h"
#include "events/streaks/season_pass/ui/MasterPassUnlockPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {
namespace {

// Zero without a payload, so a missing pass and an empty one read alike to the level lines.
int32_t Tokens() {
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    return payload ? payload->tokens : 0;
}

bool Started() {
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    return payload && payload->startedSession;
}

// The popup's template name: a copy's object carries the engine's copy suffix.
std::string TemplateName(const FrameBase& popup) {
    std::string name = popup.gameObject().name();
    static constexpr std::string_view copySuffix = "(Clone)";
    // The strict comparison keeps a name that is nothing but the suffix, so the result is never
    // cut to an empty string.
    if (name.size() > copySuffix.size() && name.ends_with(copySuffix)) name.resize(name.size() - copySuffix.size());
    return name;
}

}  // namespace

void MasterPassLines::LevelStarted() { before_ = Tokens(); }

// Prints only for a won level that raised the count while the pass is started: 40 tokens before
// and 55 after give "+15 tokens (55)".
void MasterPassLines::LevelEnded(bool won) {
    const int32_t after = Tokens();
    if (won && after > before_ && Started()) {
        const MasterPassPayload* payload = MasterPassService::FindPayload();
        // Both counts are converted against the same payload, so the two stages differ only
        // through the tokens.
        const int32_t stageBefore = MasterPassService::ConvertToStage(payload, before_);
        const int32_t stageAfter = MasterPassService::ConvertToStage(payload, after);
        Print(fmt::format("pass: +{} tokens ({}), stage {} → {}", after - before_, after, stageBefore, stageAfter));
    }
    // The baseline moves on even when nothing was printed, so tokens gained in a lost level are
    // not credited to a later win.
    before_ = after;
}

void MasterPassStartWatch::Poll() {
    const std::shared_ptr<MasterPassPayload> payload =
        EventService::FindPayload<MasterPassPayload>(MasterPassService::EventId, memo_);
    const bool started = payload && payload->startedSession;
    // The first poll only records the state, so a pass already running then prints nothing; only a
    // change from false to true does. A missing payload counts as not started, which also means
    // the payload is non-null here.
    if (started_ && !*started_ && started) Print("pass: started " + MasterPassService::GetPassNameEnglish(payload.get()));
    started_ = started;
}

namespace {

bool IsSmallPassPopup(const FrameBase& popup) {
    return platform::detail::IsA<MasterPassUnlockPopup>(popup) ||
           platform::detail::IsA<MasterPassActivatePopup>(popup) ||
           platform::detail::IsA<MasterPassTutorialPopup>(popup);
}

// The pass popup shown over the board, when the popup is the board.
FrameBase* ShownOverBoard(const FrameBase& popup) {
    if (!platform::detail::IsA<MasterPassPopup>(popup)) return nullptr;
    FrameManager* frames = FrameManager::Instance();
    // The tutorial is looked for first, so it is the one answered when both popups show.
    if (FrameBase* tutorial = frames->CheckShowingFrame<MasterPassTutorialPopup>()) return tutorial;
    return frames->CheckShowingFrame<MasterPassActivatePopup>();
}

// The last popup tapped: its line is printed at the first of its taps only.
platform::Ref<FrameBase>& LastAnswered() {
    static platform::Ref<FrameBase> last;
    return last;
}

void Tap(FrameBase& popup, platform::Button* button, const std::string& line) {
    if (!Pressable(button)) return;
    // Only the latest popup is remembered: tapping A, A, B, A prints for the first, third and
    // fourth taps.
    if (LastAnswered().Get() != &popup) Print(line);
    // Stored before the click, so the popup is not touched after the button's handlers have run.
    LastAnswered() = &popup;
    platform::UIPointer::Click(&button->gameObject());
}

}  // namespace

bool AnswerMasterPassPopup(FrameBase& shown) {
    FrameBase* over = IsSmallPassPopup(shown) ? &shown : ShownOverBoard(shown);
    if (!over) return false;
    FrameBase& popup = *over;
    if (platform::detail::IsA<MasterPassUnlockPopup>(popup)) {
        // A new pass season: the player starts it with Play, its only control.
        Tap(popup, InnerButton(platform::detail::AsKnown<MasterPassUnlockPopup>(&popup)->btnStartPlay),
            "master pass: play");
        // True even if the button could not be pressed yet: the popup is recognised, and a later
        // call can try the tap again.
        return true;
    }
    // The offer is declined (the host buys no pass unasked); the explanation is closed once its
    // animation has played and its close button shows.
    platform::Button* close = platform::detail::IsA<MasterPassActivatePopup>(popup)
                                  ? InnerButton(platform::detail::AsKnown<MasterPassActivatePopup>(&popup)->btnClose)
                                  : InnerButton(platform::detail::AsKnown<MasterPassTutorialPopup>(&popup)->btnClose);
    Tap(popup, close, "home flow: closed " + TemplateName(popup));
    return true;
}

bool BuyMasterPass(FrameBase& popup, PlaySpending::PassTrack track, StoreAnswer answer, const ProductFilter& buys) {
    if (track == PlaySpending::PassTrack::None || !platform::detail::IsA<MasterPassActivatePopup>(popup)) return false;
    // The buy buttons that show, told apart by the skin's two products: the premium one always,
    // the ultimate one while the skip moves the player.
    const MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
    const MasterPassConfigManagement::Data* skin = nullptr;
    // Supplies the product ids that the buttons are matched against; without them nothing is
    // bought.
    if (!config || !config->TryGetData(MasterPassService::FindPayload(), skin)) return false;
    platform::ProductButton* premium = nullptr;
    platform::ProductButton* ultimate = nullptr;
    for (platform::ProductButton* product : popup.gameObject().GetComponentsInChildren<platform::ProductButton>()) {
        if (!product->gameObject().activeInHierarchy()) continue;
        // The first visible match wins for each product. The two tests are independent, so a
        // button matching both ids would fill both slots.
        if (product->productId == skin->ultimatePassIAP && !ultimate) ultimate = product;
        if (product->productId == skin->premiumPassIAP && !premium) premium = product;
    }
    // An ultimate track falls back to premium when no ultimate button shows; a premium track never
    // takes the ultimate one.
    platform::ProductButton* product =
        track == PlaySpending::PassTrack::Ultimate && ultimate ? ultimate : premium;
    if (!product || !Pressable(product->GetComponent<platform::Button>())) return false;
    // An empty filter lets each product through.
    if (buys && !buys(product->productId)) return false;
    // Scripted after the other checks, so a refused purchase leaves no answer waiting, and before
    // the click, which is what sets off the purchase.
    if (std::string error; !ScriptNextStoreAnswer(answer, &error)) {
        Print("tanglory: the store cannot be scripted: " + error);
        return false;
    }
    Print(fmt::format("pass: buy {} ({})", product->productId, product == ultimate ? "ultimate" : "premium"));
    return platform::UIPointer::Click(&product->gameObject());
}

}  // namespace tanglory
