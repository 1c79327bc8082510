/*
 * Runs a popup that lets a player who lost a level revive for coins, revive for a rewarded
 * advertisement, or give up. Init must open a showing, because it resets the flags and advances
 * the number that advertisement results are checked against. Both revive paths end in Revive,
 * which applies the effect through ContinuePopup, hides the popup and takes back the counted loss,
 * while OnClose reports the lost level and moves on to the lose popup. _isClicked blocks taps
 * while one is handled, and resolved_ marks the showing as settled.
 */
#include "level_flow/outcome/ContinueLoseHeartPopup.h"

#include <string>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/UserScoringData.h"
#include "level_flow/lives/OutOfCoinChain.h"
#include "level_flow/outcome/LosePopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

std::string TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Skips an empty reference, so Layout still works on a template that leaves out a button.
template <class T>
void SetShown(const platform::Ref<T>& component, bool shown) {
    if (auto* c = component.Get()) c->gameObject().SetActive(shown);
}

}  // namespace

void ContinueLoseHeartPopup::Awake() {
    // Listeners are added here and not in OnEnable, which runs again when the popup is enabled
    // again and would put a second handler on the same button.
    if (auto* button = btnReviveCoin.Get())
        button->onClick.AddListener(this, &ContinueLoseHeartPopup::ReviveCoin);
    if (auto* button = btnReviveAds.Get())
        button->onClick.AddListener(this, &ContinueLoseHeartPopup::ReviveAds);
    if (auto* button = btnClose.Get()) button->onClick.AddListener(this, &ContinueLoseHeartPopup::OnClose);
}

void ContinueLoseHeartPopup::OnEnable() {
    // Paired with the Remove in OnDisable, so a disabled popup is not laid out again by coin
    // changes.
    GameConst::OnChangeCoin.Add(this, &ContinueLoseHeartPopup::OnChangeCoin);
}

void ContinueLoseHeartPopup::OnDisable() {
    GameConst::OnChangeCoin.Remove(this, &ContinueLoseHeartPopup::OnChangeCoin);
}

void ContinueLoseHeartPopup::Init(ReviveType reviveType) {
    _isClicked = false;
    resolved_ = false;
    // Makes requests of earlier showings stale: a callback that carries 3 is dropped by
    // OnRewardedResult once this has become 4.
    ++showing_;
    revivesThisShowing_ = 0;
    // A timer left from the last showing would clear _isClicked in the middle of a tap in this
    // one.
    if (clearClickRoutine_) StopCoroutine(clearClickRoutine_);
    clearClickRoutine_ = {};
    _reviveType = reviveType;
    Layout();
}

void ContinueLoseHeartPopup::Layout() {
    // The continue popup's rule, so both revive popups offer the same buttons.
    const ReviveButtonInputs in = ReviveButtonInputs::Read(false);
    // Read(false) states that there is no separate nightmare button, so on a nightmare level the
    // rule answers with the coin button.
    buttonStatus_ = ContinuePopup::EvaluateButtonStatus(in);
    // Used for the log lines below; the visibility was already settled by the call above.
    const bool enough = in.coins >= in.cost;
    if (in.canShowRwRevive && !in.isNightmare) {
        if (in.rewardRevive) {
            const bool byCount =
                in.countUseReviveAds < in.rewardReviveLimit && in.countUseReviveAdsToday < in.dailyLimit;
            platform::Debug::Log("check btn revive (lose heart): by count = " + TrueFalse(byCount) +
                                 ", enough ? = " + TrueFalse(enough) +
                                 ", can apply = " + TrueFalse(in.segmentThresholdApplies));
        } else {
            platform::Debug::Log("check btn revive (lose heart) x2: enough ? = " + TrueFalse(enough) +
                                 ", can apply = " + TrueFalse(in.segmentThresholdApplies));
        }
    }
    // Either flag shows the one coin button, as this popup has no second button for nightmare
    // levels.
    SetShown(btnReviveCoin, buttonStatus_.coin || buttonStatus_.nightmare);
    SetShown(btnReviveAds, buttonStatus_.ads);
    if (auto* text = txtReviveCost.Get()) text->SetText(std::to_string(in.cost));
}

void ContinueLoseHeartPopup::OnChangeCoin(ChangeCoinArgs) {
    if (gameObject().activeInHierarchy()) Layout();
}

void ContinueLoseHeartPopup::ReviveCoin() {
    GameData* data = GameData::Instance();
    if (!data) return;
    const int32_t cost = Configs::REVIVE_COST();
    // A short balance is handled before the tap guard and without setting it, so the player can
    // tap again after buying coins. With a cost of 500, a balance of 499 opens the shop and spends
    // nothing, while exactly 500 goes on to the spend.
    if (data->Coin() < cost) {
        Metricove::Data().IAPPlacement = IAPPlacement::trigger_screen;
        if (!OutOfCoinChain::Offers().PushShop())
            platform::Debug::LogWarning("[ContinueLoseHeartPopup] the shop could not be shown");
        return;
    }
    // The guard is tested and set before the spend, so a second tap cannot pay twice in one
    // showing.
    if (_isClicked || resolved_) return;
    _isClicked = true;
    RuzIRE::AddTrackingEventFirebase(CoinReviveEvent);
    // The balance was checked above; a refused spend still must not revive.
    if (!data->ConsumeCoin(cost, "use", "revive_level")) {
        _isClicked = false;
        return;
    }
    Revive();
}

void ContinueLoseHeartPopup::ReviveAds() {
    if (_isClicked || resolved_ || TempData::IsNightmareLevel) return;
    _isClicked = true;
    if (!Configs::CanShowRwRevive()) {
        // Released by hand, since the timer that would clear it has not been started yet.
        _isClicked = false;
        return;
    }
    // Armed before the request: a spent ticket answers inside the call.
    clearClickRoutine_ = StartCoroutine(ClearClickedAfter(AdsGuardSeconds));
    // The answer can come after the popup is gone or shown anew, so the callback holds a checked
    // reference and the number of the showing that asked.
    platform::Ref<ContinueLoseHeartPopup> self(this);
    const uint64_t showing = showing_;
    RuzIRE::OpenAdReward(ContinuePopup::RevivePlacement, [self, showing](bool completed) {
        if (self) self->OnRewardedResult(showing, completed);
    });
}

platform::Routine ContinueLoseHeartPopup::ClearClickedAfter(float seconds) {
    // The wait runs from the request and not from the end of the advertisement, so another tap may
    // be accepted while an answer is still due. resolved_ then keeps a second success from
    // reviving again, and it also keeps the guard shut here once the showing is settled.
    co_await platform::WaitForSeconds{seconds};
    if (!resolved_) _isClicked = false;
}

void ContinueLoseHeartPopup::OnRewardedResult(uint64_t showing, bool completed) {
    // One reward per showing: a late success (another showing) or a repeated one grants nothing.
    if (!completed || showing != showing_ || resolved_) return;
    // Without player data the counters are skipped, but the earned revive is still granted.
    if (GameData* data = GameData::Instance()) {
        data->IncreaseCountUseReviveAds();
        data->IncreaseCountUseReviveAdsCurrentDay();
        // Kept at once: the daily limit must hold across a restart.
        GameData::Save(data, false);
    }
    RuzIRE::AddTrackingEventFirebase(AdsReviveEvent);
    Revive();
}

void ContinueLoseHeartPopup::Revive() {
    // Callers must have checked resolved_, as there is no check here. Both flags are set before
    // the level is touched, so a tap or an advertisement result that arrives from now on finds the
    // showing settled.
    resolved_ = true;
    _isClicked = true;
    ++revivesThisShowing_;
    ++TempData::TotalRevive;
    ContinuePopup::ApplyReviveToLevel(_reviveType);
    Hide();
    // The loss counted at the first tap is undone: the level goes on (normal levels only count one).
    if (!TempData::IsNightmareLevel)
        if (auto* scoring = UserScoringData::Instance()) scoring->AddLoseCount(-1);
}

void ContinueLoseHeartPopup::OnClose() {
    if (_isClicked || resolved_) return;
    // Both flags are set before the report and Hide, so one showing reports the lost level once
    // and a late advertisement reward is ignored.
    _isClicked = true;
    resolved_ = true;
    if (const GameManager* gm = GameManager::Instance())
        Metricove::PushEventLevelEnd(gm->InitialRuviCount(), gm->CountRuviRemain(), ResultType::lose,
                                     LoseType::out_of_hole);
    Hide();
    LosePopup::ShowAfterLoseInterstitial();
}

// ------------------------------------------------------------------ template

namespace {

using platform::GameObject;
using Ui = UiTemplate;

void BuildContinueLoseHeartPopup(GameObject& root) {
    auto* popup = root.AddComponent<ContinueLoseHeartPopup>();
    // A panel under the title, the words and the buttons: over the bare level they were lost in
    // the model and the box row.
    GameObject* panel = Ui::Child(root, "Panel");
    Ui::TextChild(*panel, "Title", {0, 0}, {600, 120}, "CONTINUE?");
    Ui::TextChild(*panel, "TxtContent", {0, 0}, {760, 160}, "Keep playing, or give up and lose a life.");
    popup->btnReviveCoin = Ui::ButtonChild(*panel, "BtnReviveCoin", {0, 0}, {420, 140});
    // The price's coin: the price sits right of it.
    Ui::Child(popup->btnReviveCoin->gameObject(), "CoinIcon");
    popup->txtReviveCost =
        Ui::TextChild(popup->btnReviveCoin->gameObject(), "TxtReviveCost", {40, 0}, {240, 100}, "0");
    popup->btnReviveAds = Ui::ButtonChild(*panel, "BtnReviveAds", {0, 0}, {420, 140});
    Ui::TextChild(popup->btnReviveAds->gameObject(), "Label", {0, 0}, {360, 100}, "Free");
    popup->btnClose = Ui::ButtonChild(*panel, "BtnClose", {0, 0}, {100, 100});
    // A close button without a mark reads as a plain red square.
    Ui::TextChild(popup->btnClose->gameObject(), "Label", {0, 0}, {100, 100}, "X");
    using L = UiLayout;
    using P = UiPalette;
    // Entries find their objects by path, so renaming or moving a child above needs the same
    // change in this list.
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::At("Panel", L::Center, {0, 40}, {900, 900}, L::Colored(P::Panel)),
        L::At("Panel/Title", L::Top, {0, -50}, {600, 120}, L::Label(90, P::Dark)),
        L::At("Panel/TxtContent", L::Top, {0, -200}, {760, 160}, L::Label(52, P::Dark)),
        L::At("Panel/BtnReviveCoin", L::Center, {0, -60}, {420, 140}, L::Colored(P::Play)),
        L::At("Panel/BtnReviveCoin/CoinIcon", L::Center, {-120, 0}, {80, 80}, L::Colored(P::Coin)),
        L::Paint("Panel/BtnReviveCoin/TxtReviveCost", L::Label(60)),
        L::At("Panel/BtnReviveAds", L::Center, {0, -240}, {420, 140}, L::Colored(P::Primary)),
        L::Paint("Panel/BtnReviveAds/Label", L::Label(60)),
        // In the panel's corner, clear of the title's line.
        L::At("Panel/BtnClose", L::TopRight, {-20, -20}, {100, 100}, L::Colored(P::Close)),
        L::Paint("Panel/BtnClose/Label", L::Label(64)),
    });
    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void ContinueLoseHeartPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, BuildContinueLoseHeartPopup);
}
