/*
 * Builds the Drop's board and plays its spins. A spin goes from OnSpin through DrawWinningStage,
 * RunSpinAnimation and LightRun to GetReward, which grants the rewards, advances the saved
 * payload, shows the success popup and has the board pushed again. The payload is the shared state
 * and is looked up anew at each stage; its isFreeSpin marks a spin as owed until the grant.
 * _canInteract keeps spins, opening and closing from overlapping, and owedSpin_ remembers a bought
 * spin that arrives while the board is busy or hidden.
 */
#include "shop/offers/dazzling_drop/DazzlingDropPopup.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "framework/events/IapLogicId.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/store/ProductButton.h"
#include "platform/text/Format.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/dazzling_drop/DazzlingDropConfig.h"
#include "shop/offers/dazzling_drop/DazzlingDropHomeEntries.h"
#include "shop/offers/dazzling_drop/DazzlingDropService.h"
#include "shop/offers/dazzling_drop/DazzlingDropStepSO.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/AudioVolumeConstant.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using Ui = UiTemplate;

const platform::Color DISABLED_COLOR{0, 0, 0, 1};
const platform::Color SELECTED_COLOR{1, 1, 1, 1};

HomeFrame* FindHome() { return platform::FindObjectOfType<HomeFrame>(); }
bool IsActive(HomeFrame* home) { return home && home->gameObject().activeInHierarchy(); }
bool FlowRunning() {
    HomeFlowManager* flow = HomeFlowManager::Instance();
    return flow && flow->IsRunningFlow();
}

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetAlpha(platform::Graphic* graphic, float alpha) {
    if (!graphic) return;
    platform::Color c = graphic->color();
    c.a = alpha;
    graphic->SetColor(c);
}

void PlaySound(EnumAudio audio) {
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(audio);
}

}  // namespace

// ---------------------------------------------------------------- tile

void DazzlingDropItem::InitLayerMask(bool isDisabled) {
    // Sets the tile's resting look and remembers whether it is won. Running animations are not
    // stopped here; the animation methods do that themselves.
    _isDisabled = isDisabled;
    SetAlpha(glowMask.Get(), 0);
    platform::Image* mask = layerMask.Get();
    if (isDisabled) {
        if (mask) {
            mask->transform().SetAsLastSibling();
            platform::Color c = DISABLED_COLOR;
            c.a = SELECTED_ALPHA;
            mask->SetColor(c);
        }
        // Moved to the end after the mask, so the tick lies in front of the dark layer. In the
        // other order the mask would cover it.
        if (platform::Image* t = tick.Get()) {
            t->transform().SetAsLastSibling();
            SetAlpha(t, 1);
        }
    } else {
        if (mask) {
            mask->transform().SetAsFirstSibling();
            platform::Color c = SELECTED_COLOR;
            c.a = 0;
            mask->SetColor(c);
        }
        SetAlpha(tick.Get(), 0);
    }
}

// Lights the tile for one step of the running light and returns false, with no sound or count, for
// a won tile. The fade out takes three times the fade in: a step of 0.1 s leaves a trail of 0.3 s,
// so neighbouring tiles overlap.
bool DazzlingDropItem::PlaySelectedAnimation(float duration) {
    platform::Image* mask = layerMask.Get();
    if (_isDisabled || (mask && mask->color() == DISABLED_COLOR)) return false;
    ++litCount_;
    if (mask) {
        mask->transform().SetAsFirstSibling();
        mask->SetColor(SELECTED_COLOR);
    }
    PlaySound(EnumAudio::dazzling_drop_spin);
    // The fades below carry this tile as their target, so this call stops the ones left from an
    // earlier pass before new ones start.
    platform::Tweens::Kill(this);
    for (platform::Graphic* g : {static_cast<platform::Graphic*>(mask), static_cast<platform::Graphic*>(glowMask.Get())}) {
        if (!g) continue;
        platform::Tween fade = platform::DOFade(g, 1, duration).SetUpdate(true).SetTarget(this);
        // The fade out starts later, when the graphic may be gone, so it is reached through a Ref.
        platform::Ref<platform::Graphic> ref(g);
        const float back = duration * 3;
        fade.OnComplete([ref, back, this] {
            if (platform::Graphic* graphic = ref.Get()) platform::DOFade(graphic, 0, back).SetUpdate(true).SetTarget(this);
        });
    }
    return true;
}

// On a won tile this returns without calling onCompleted. A caller that depends on the callback
// must test IsDisabled first, as LightRun does.
void DazzlingDropItem::PlayAnimSelected(std::function<void()> onCompleted) {
    if (_isDisabled) return;
    if (platform::Image* mask = layerMask.Get()) mask->transform().SetAsFirstSibling();
    PlaySound(EnumAudio::dazzling_drop_win);
    platform::Tweens::Kill(this);
    StartCoroutine(Blink(std::move(onCompleted)));
}

// Three on-and-off blinks, then a last fade in that is held for half a second before the callback.
// Waits and fades use real time, so a paused game clock does not stall the reward that hangs on
// the callback.
platform::Routine DazzlingDropItem::Blink(std::function<void()> onCompleted) {
    auto fade = [this](float to) {
        for (platform::Graphic* g : {static_cast<platform::Graphic*>(layerMask.Get()),
                                     static_cast<platform::Graphic*>(glowMask.Get())})
            if (g) platform::DOFade(g, to, BLINK_DURATION).SetUpdate(true).SetTarget(this);
    };
    for (int i = 0; i < 3; ++i) {
        fade(1);
        co_await platform::WaitForSecondsRealtime{BLINK_DURATION + BLINK_WAIT_DURATION};
        fade(0);
        co_await platform::WaitForSecondsRealtime{BLINK_DURATION + BLINK_WAIT_DURATION};
    }
    fade(1);
    co_await platform::WaitForSecondsRealtime{BLINK_DURATION + 0.5f};
    if (onCompleted) onCompleted();
}

// ---------------------------------------------------------------- board rules

int32_t DazzlingDropPopup::EngineRandom(int32_t minInclusive, int32_t maxInclusive) {
    // The engine's integer range leaves out its upper end, hence the + 1: a draw from 0 to 100
    // asks for Range(0, 101).
    return platform::Random::Range(minInclusive, maxInclusive + 1);
}

// Picks the stage to win from the current group. A group of one tile needs no draw. In a larger
// group the first win is drawn by percentage and the next is the tile still left. The result is -1
// when no tile can be named, which OnSpin treats as a failed spin.
int32_t DazzlingDropPopup::DrawWinningStage(const DazzlingDropPayload& payload, const RandomInt& random) {
    using S = DazzlingDropService;
    const auto ids = S::GetStageIdsByGroup(payload.currentGroupStage);
    if (!ids || ids->empty()) return -1;
    if (ids->size() == 1) return ids->front();
    if (payload.currentRewardStage == -1) {
        const int32_t lower = S::GetLowerPercentageStageIdByGroup(payload.currentGroupStage);
        const int32_t higher = S::GetHigherPercentageStageIdByGroup(payload.currentGroupStage);
        const DazzlingDropConfig* config = DazzlingDropConfig::Instance();
        const int32_t p = std::clamp(config ? config->GetPercentage(lower) : 0, 0, 100);
        // The lower tile wins when the roll falls in a window of width p placed at random within 0
        // to 100. With p = 30 the start is 0 to 70 and 31 of the 101 rolls hit. With p = 100 the
        // start can only be 0 and the lower tile wins on every roll.
        const int32_t start = random(0, 100 - p);
        const int32_t roll = random(0, 100);
        return start <= roll && roll <= start + p ? lower : higher;
    }
    // One tile of the group is already won, so the first id that differs from it is taken without
    // chance.
    for (int32_t id : *ids)
        if (id != payload.currentRewardStage) return id;
    return -1;
}

// Steps forward round the ring from current to target, plus whole turns. From 6 to 2 on a ring of
// 8 with 2 rounds: 2 - 6 = -4, plus 8 is 4, plus 16 is 20.
int32_t DazzlingDropPopup::CountSteps(int32_t target, int32_t current, int32_t ringSize, int32_t rounds) {
    int32_t steps = target - current;
    if (steps < 0) steps += ringSize;
    return steps + rounds * ringSize;
}

// Despite their names, the two speeds are waits in seconds: a curve value of 0 gives the long
// MAX_SPIN_SPEED wait and 1 the short MIN_SPIN_SPEED wait. With 5 of 20 steps remaining the curve
// is read at 0.75. An initial count of 0 reads it at 1 and avoids the division.
float DazzlingDropPopup::StepDelay(const platform::AnimationCurve& curve, int32_t remaining, int32_t initial) {
    const float progress = initial > 0 ? 1.f - static_cast<float>(remaining) / static_cast<float>(initial) : 1.f;
    const float c = std::clamp(curve.Evaluate(progress), 0.f, 1.f);
    return MAX_SPIN_SPEED - (MAX_SPIN_SPEED - MIN_SPIN_SPEED) * c;
}

// ---------------------------------------------------------------- template

void DazzlingDropPopup::RegisterTemplate() {
    // GetReward pushes this popup, so its template is registered along with the board's.
    PurchaseSuccessPopup::RegisterTemplate();
    Ui::RegisterOnce(TemplateName, [](GameObject& root) {
        auto* popup = root.AddComponent<DazzlingDropPopup>();
        GameObject* disco = Ui::Child(root, "Disco", {0, 100}, {900, 900});
        popup->discoObj = disco;
        // The ring: eight tiles around the board, stage id = ring position in this layout.
        for (int32_t i = 0; i < 8; ++i) {
            const float col = static_cast<float>(i < 3 ? i : i < 5 ? 2 : i < 8 ? 7 - i : 0);
            const float row = static_cast<float>(i < 3 ? 0 : i == 3 ? 1 : i < 7 ? 2 : 1);
            GameObject* tile = Ui::Child(*disco, "Tile" + std::to_string(i), {-280 + 280 * col, 280 - 280 * row}, {240, 240});
            auto* item = tile->AddComponent<DazzlingDropItem>();
            item->layerMask = Ui::Child(*tile, "LayerMask", {0, 0}, {240, 240})->AddComponent<platform::Image>();
            item->glowMask = Ui::Child(*tile, "Glow", {0, 0}, {260, 260})->AddComponent<platform::Image>();
            item->tick = Ui::Child(*tile, "Tick", {60, -60}, {80, 80})->AddComponent<platform::Image>();
            // The same tiles go into both lists in the same order, so here a tile's spin id equals
            // its stage id. The code still translates through GetSpinId, which lets the light's
            // path differ from the reward order.
            popup->newYearSpinOrder.emplace_back(item);
            popup->newYearRewardOrder.emplace_back(item);
        }
        GameObject* buttons = Ui::Child(root, "ButtonContainer", {0, -520}, {600, 160});
        popup->buttonContainer = buttons;
        popup->btnSpin = Ui::KitButtonChild(*buttons, "BtnSpin", {0, 0}, {400, 140}, "");
        popup->spinButtons.emplace_back(&popup->btnSpin->gameObject());
        popup->spinTMPs.emplace_back(Ui::TextChild(popup->btnSpin->gameObject(), "TxtSpin", {0, 0}, {400, 140}, ""));
        // The free button has no price. The null entry keeps btnTexts in step with spinButtons, so
        // index k means the same purchase in both.
        popup->btnTexts.emplace_back(nullptr);
        IAPRewardCatalogService* catalog = IAPRewardCatalogService::Instance();
        for (int32_t k = 1; k <= 7; ++k) {
            platform::Button* button = Ui::ButtonChild(*buttons, "BtnIap" + std::to_string(k), {0, 0}, {400, 140});
            platform::Text* price = Ui::TextChild(button->gameObject(), "TxtPrice", {0, 0}, {400, 140}, "");
            auto* product = button->gameObject().AddComponent<platform::ProductButton>();
            IAPRewardCatalogService::Entry entry;
            // Relies on the seven logic ids having consecutive values: k = 1 gives DazzlingDrop1
            // and k = 7 the id six above it. If the catalog has no entry, the product id is left
            // untouched.
            const auto logic = static_cast<IapLogicId>(static_cast<int32_t>(IapLogicId::DazzlingDrop1) + k - 1);
            if (catalog && catalog->TryGetByLogicId(logic, entry)) product->productId = entry.productId;
            // The store button only starts the purchase; the spin comes from the purchase
            // manager's verified completion (OnVerifiedSpinPurchase), once per transaction.
            button->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
            popup->spinButtons.emplace_back(&button->gameObject());
            popup->btnTexts.emplace_back(price);
        }
        GameObject* spinCover = Ui::Child(*buttons, "BtnSpinDisabled", {0, 0}, {400, 140});
        popup->btnSpinDisabled = spinCover->AddComponent<platform::CanvasGroup>();
        GameObject* iapCover = Ui::Child(*buttons, "BtnSpinIAPDisabled", {0, 0}, {400, 140});
        popup->btnSpinIAPDisabled = iapCover->AddComponent<platform::CanvasGroup>();
        popup->textDisabledIAP = Ui::TextChild(*iapCover, "TxtDisabledIap", {0, 0}, {400, 140}, "");
        popup->tutorialPanel = Ui::Child(root, "Tutorial", {0, -360}, {700, 120});
        popup->btnClose = Ui::KitButtonChild(root, "BtnClose", {420, 760}, {90, 90}, "X");
    });
}

// Each handler added here is removed in OnDestroy with the same object and method.
void DazzlingDropPopup::Awake() {
    if (KitButton* b = btnClose.Get()) b->OnClicked.Add(this, &DazzlingDropPopup::OnClose);
    if (KitButton* b = btnSpin.Get()) b->OnClicked.Add(this, &DazzlingDropPopup::OnSpin);
}

void DazzlingDropPopup::OnDestroy() {
    if (KitButton* b = btnClose.Get()) b->OnClicked.Remove(this, &DazzlingDropPopup::OnClose);
    if (KitButton* b = btnSpin.Get()) b->OnClicked.Remove(this, &DazzlingDropPopup::OnSpin);
}

void DazzlingDropPopup::OnEnable() {
    // Followed only while enabled. A language change missed in between is made good by the
    // UpdateLocalize call in OnShow.
    platform::LocalizationManager::Instance().LanguageChanged().Add(
        platform::Delegate<>(this, &DazzlingDropPopup::UpdateLocalize));
}

void DazzlingDropPopup::OnDisable() {
    platform::LocalizationManager::Instance().LanguageChanged().Remove(
        platform::Delegate<>(this, &DazzlingDropPopup::UpdateLocalize));
}

// ---------------------------------------------------------------- showing

void DazzlingDropPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Init comes first because it hides the free cover and gives the tiles their spin ids.
    // DisableButton then puts the fitting cover over the button for the length of the opening, and
    // the callback below lifts it.
    Init();
    UpdateLocalize();
    const auto payload = DazzlingDropService::FindPayload();
    if (payload) {
        RefreshRewardItem(*payload);
        RefreshSpinButton(*payload);
        DisableButton(*payload);
    }
    StartCoroutine(PlayOpenSequence([this] {
        // Looked up again because the opening takes time. The tutorial is for a player who has not
        // yet completed a spin.
        const auto now = DazzlingDropService::FindPayload();
        SetShown(tutorialPanel.Get(), now && now->currentIapStage == 0);
        EnableButton();
    }));
}

void DazzlingDropPopup::Init() {
    SetShown(tutorialPanel.Get(), false);
    // The board's music starts from the callback of the stop, so the two tracks follow each other.
    // This happens even when there is no payload.
    if (SettingManager* sound = SettingManager::Find()) {
        sound->StopMusic(0.2f, [] {
            if (SettingManager* s = SettingManager::Find())
                s->PlayMusic(EnumAudio::dazzling_drop_bgm, AudioVolumeConstant::GetVolumeScale(EnumAudio::dazzling_drop_bgm), 0.2f);
        });
    }
    const auto payload = DazzlingDropService::FindPayload();
    if (!payload || DazzlingDropService::IsFinished(*payload)) return;
    // Any showing of an unfinished session counts as both its first and today's opening, and is
    // saved at once.
    payload->firstOpenPopup = true;
    payload->dailyOpenPopup = true;
    DazzlingDropService::SavePayload(payload);
    if (platform::CanvasGroup* cover = btnSpinDisabled.Get()) cover->gameObject().SetActive(false);
    // Spin ids are given when the first tile still has -1, so a board shown again keeps its ids.
    if (!newYearSpinOrder.empty() && newYearSpinOrder.front() && newYearSpinOrder.front()->GetSpinId() == -1)
        for (size_t i = 0; i < newYearSpinOrder.size(); ++i)
            if (DazzlingDropItem* item = newYearSpinOrder[i].Get()) item->SetSpinId(static_cast<int32_t>(i));
}

void DazzlingDropPopup::RefreshUI() {
    const auto payload = DazzlingDropService::FindPayload();
    if (!payload) return;
    RefreshRewardItem(*payload);
    RefreshSpinButton(*payload);
}

// Marks the won tiles from the payload alone. Tiles of earlier groups are all won, those of later
// groups are open, and in the current group only currentRewardStage, if set, is won. Ids outside
// the tile list are skipped.
void DazzlingDropPopup::RefreshRewardItem(const DazzlingDropPayload& payload) {
    for (int32_t group = 0; group < DazzlingDropService::GroupCount; ++group) {
        const auto ids = DazzlingDropService::GetStageIdsByGroup(group);
        if (!ids) continue;
        for (int32_t stage : *ids) {
            if (stage < 0 || stage >= static_cast<int32_t>(newYearRewardOrder.size())) continue;
            DazzlingDropItem* item = newYearRewardOrder[static_cast<size_t>(stage)].Get();
            if (!item) continue;
            const bool disabled = group == payload.currentGroupStage
                                      ? payload.currentRewardStage >= 0 && stage == payload.currentRewardStage
                                      : group < payload.currentGroupStage;
            item->InitLayerMask(disabled);
        }
    }
}

// Shows one button at most. An owed spin shows button 0 whatever the stage; otherwise the index is
// the stage, so stage 3 shows the third purchase button. Once the stage equals the number of
// buttons, none matches and all are hidden.
void DazzlingDropPopup::RefreshSpinButton(const DazzlingDropPayload& payload) {
    const int32_t count = static_cast<int32_t>(spinButtons.size());
    for (int32_t i = 0; i < count; ++i)
        SetShown(spinButtons[static_cast<size_t>(i)].Get(),
                 payload.isFreeSpin ? i == 0 : i == payload.currentIapStage);
    if (payload.isFreeSpin) return;
    UpdateBtnDisabledIapText(payload.currentIapStage);
    // Reports an offer as seen for the purchase stages only, since stage 0 costs nothing.
    if (payload.currentIapStage > 0 && payload.currentIapStage < count)
        Metricove::PushEventIAPShow(IAPShowType::pack,
                                    platform::Format("dazzling_drop_{0}", payload.currentIapStage));
}

void DazzlingDropPopup::UpdateBtnDisabledIapText(int32_t index) {
    platform::Debug::Log(platform::Format("dazzling_drop: disabled iap text index {0}", index));
    // Index 0 is the free button, which has no price text to copy. For the others the price is
    // repeated on the cover, so it stays readable while the button is covered.
    if (index <= 0 || index >= static_cast<int32_t>(btnTexts.size())) return;
    platform::Text* from = btnTexts[static_cast<size_t>(index)].Get();
    if (platform::Text* to = textDisabledIAP.Get(); to && from) to->SetText(from->text());
}

void DazzlingDropPopup::DisableButton(const DazzlingDropPayload& payload) {
    // The same choice as in RefreshSpinButton: stage 0 and owed spins use the free button and so
    // the free cover.
    const bool freeCover = payload.currentIapStage == 0 || payload.isFreeSpin;
    platform::CanvasGroup* shown = (freeCover ? btnSpinDisabled : btnSpinIAPDisabled).Get();
    platform::CanvasGroup* other = (freeCover ? btnSpinIAPDisabled : btnSpinDisabled).Get();
    if (other) other->gameObject().SetActive(false);
    if (shown) {
        shown->gameObject().SetActive(true);
        platform::DOFade(shown, 1, 0.2f);
    }
}

void DazzlingDropPopup::EnableButton() {
    for (platform::CanvasGroup* cover : {btnSpinDisabled.Get(), btnSpinIAPDisabled.Get()}) {
        if (!cover) continue;
        platform::Ref<platform::CanvasGroup> ref(cover);
        // The cover is deactivated only after it has faded out. Both covers are treated, so the
        // caller need not know which one was up.
        platform::DOFade(cover, 0, 0.2f).OnComplete([ref] {
            if (platform::CanvasGroup* c = ref.Get()) c->gameObject().SetActive(false);
        });
    }
}

void DazzlingDropPopup::UpdateLocalize() {
    const std::string text = TMPLocalizeUtils::GetLocalizedString(SpinTerm);
    for (const auto& ref : spinTMPs)
        if (platform::Text* t = ref.Get()) t->SetText(text);
}

// ---------------------------------------------------------------- spin

void DazzlingDropPopup::OnSpinPurchased(int32_t spinIndex) {
    // Records the purchase as an owed spin, then runs it at once if the board is visible and idle.
    // Otherwise owedSpin_ holds it until RestoreInteract is reached.
    const auto payload = DazzlingDropService::FindPayload();
    if (!payload) {
        platform::Debug::LogError(platform::Format("dazzling_drop: spin {0} bought without a session", spinIndex));
        return;
    }
    // A mismatch is only logged. The purchase is still honoured, as the spin now on offer.
    if (spinIndex != payload->currentIapStage)
        platform::Debug::LogWarning(platform::Format("dazzling_drop: spin {0} bought while spin {1} is on offer",
                                                     spinIndex, payload->currentIapStage));
    // Owed before anything can drop it: a restart or a busy board offers it again as a free spin.
    payload->isFreeSpin = true;
    DazzlingDropService::SavePayload(payload);
    if (_canInteract && gameObject().activeInHierarchy()) {
        OnSpin();
    } else {
        owedSpin_ = true;
        platform::Debug::Log("dazzling_drop: bought spin waits for the board");
    }
}

// Entry point for a completed purchase, whether or not a board exists. The template is registered
// before the frame is asked for. With a board the spin may start now; without one only the payload
// is marked.
void DazzlingDropPopup::OnVerifiedSpinPurchase(int32_t spinIndex) {
    FrameManager* frames = FrameManager::Instance();
    RegisterTemplate();
    DazzlingDropPopup* popup = frames ? frames->GetFrame<DazzlingDropPopup>() : nullptr;
    if (popup) {
        popup->OnSpinPurchased(spinIndex);
        return;
    }
    // No board to run it: owed, so the next showing offers it as the free spin.
    if (const auto payload = DazzlingDropService::FindPayload()) {
        payload->isFreeSpin = true;
        DazzlingDropService::SavePayload(payload);
    }
}

// Gives input back and starts a waiting bought spin, if the board is visible. On a hidden board
// owedSpin_ stays set for the next opening.
void DazzlingDropPopup::RestoreInteract() {
    _canInteract = true;
    if (!owedSpin_ || !gameObject().activeInHierarchy()) return;
    // Cleared before OnSpin, because OnSpin calls back into this method when it fails. Left set, a
    // spin that cannot run would be retried without end.
    owedSpin_ = false;
    OnSpin();
}

// Starts one spin for the button and for purchases alike. Input is locked first, so a second tap
// returns at the top, and each path that gives up unlocks it again.
void DazzlingDropPopup::OnSpin() {
    if (!_canInteract) return;
    _canInteract = false;
    SetShown(tutorialPanel.Get(), false);
    const auto payload = DazzlingDropService::FindPayload();
    if (!payload || DazzlingDropService::IsFinished(*payload)) {
        RestoreInteract();
        return;
    }
    // A bought spin arrives with isFreeSpin set; only spin 0 is free of a purchase.
    if (payload->currentIapStage > 0 && !payload->isFreeSpin) {
        platform::Debug::LogWarning("dazzling_drop: a paid spin without its purchase is refused");
        _canInteract = true;
        return;
    }
    DisableButton(*payload);
    const int32_t stage = DrawWinningStage(*payload, &EngineRandom);
    // Covers a draw of -1, a stage beyond the tile list and a tile that is gone.
    const bool known = stage >= 0 && stage < static_cast<int32_t>(newYearRewardOrder.size()) &&
                       newYearRewardOrder[static_cast<size_t>(stage)];
    if (!known) {
        platform::Debug::LogError(platform::Format("dazzling_drop: no tile for stage {0} of group {1}", stage,
                                                   payload->currentGroupStage));
        EnableButton();
        RestoreInteract();
        return;
    }
    RunSpinAnimation(newYearRewardOrder[static_cast<size_t>(stage)]->GetSpinId(), stage);
}

// The winner is already chosen when this runs; the light only presents it. target is the tile's
// place on the ring, while stage is the id whose rewards are granted.
void DazzlingDropPopup::RunSpinAnimation(int32_t target, int32_t stage) {
    const auto payload = DazzlingDropService::FindPayload();
    if (!payload) {
        RestoreInteract();
        return;
    }
    // Saved before the animation, so a spin cut short, for instance by the app closing, is offered
    // again as a free one. GetReward settles the flag after the grant.
    payload->isFreeSpin = true;
    DazzlingDropService::SavePayload(payload);
    lastDelays_.clear();
    const int32_t n = static_cast<int32_t>(newYearSpinOrder.size());
    // The last spin skips the light and grants directly: with 8 buttons that is stage 7, as 7 + 1
    // = 8. An empty ring also goes this way, which keeps LightRun from taking a remainder by 0.
    if (payload->currentIapStage + 1 == static_cast<int32_t>(spinButtons.size()) || n == 0) {
        GetReward(stage);
        return;
    }
    const int32_t rounds = EngineRandom(MIN_ROUNDS, MAX_ROUNDS);
    StartCoroutine(LightRun(target, stage, CountSteps(target, _currentSpinIndex, n, rounds)));
}

// Moves the light from where the last run left it to the target. Every pass lights a tile, then
// advances, so a count of 20 lights the start and the 20 places after it when nothing is skipped.
// _currentSpinIndex ends just past the target and is the start of the next run.
platform::Routine DazzlingDropPopup::LightRun(int32_t target, int32_t stage, int32_t steps) {
    lightRunning_ = true;
    const int32_t n = static_cast<int32_t>(newYearSpinOrder.size());
    const int32_t initial = steps;
    int32_t remaining = steps;
    auto at = [this](int32_t index) { return newYearSpinOrder[static_cast<size_t>(index)].Get(); };
    while (true) {
        const float delay = StepDelay(speedCurve, remaining, initial);
        lastDelays_.push_back(delay);
        if (DazzlingDropItem* tile = at(_currentSpinIndex)) tile->PlaySelectedAnimation(delay);
        _currentSpinIndex = (_currentSpinIndex + 1) % n;
        --remaining;
        // Won tiles are passed over but count as steps; at most one turn, should every tile be won.
        for (int32_t skipped = 0; skipped < n; ++skipped) {
            DazzlingDropItem* tile = at(_currentSpinIndex);
            if (!tile || !tile->IsDisabled()) break;
            _currentSpinIndex = (_currentSpinIndex + 1) % n;
            --remaining;
        }
        // Below zero means the target itself was lit in this pass. The extra 0.2 s lets that last
        // light be seen before the win animation takes over the tile.
        if (remaining < 0) {
            co_await platform::WaitForSecondsRealtime{delay + 0.2f};
            break;
        }
        co_await platform::WaitForSecondsRealtime{delay};
    }
    lightRunning_ = false;
    // The win animation calls back only for an open tile. In the other cases the reward is given
    // directly, so the spin cannot end without one.
    DazzlingDropItem* won = target >= 0 && target < n ? at(target) : nullptr;
    if (won && !won->IsDisabled()) {
        // The blinking outlasts this routine, so the popup is held by a Ref and may be gone when
        // the callback comes.
        platform::Ref<DazzlingDropPopup> self(this);
        won->PlayAnimSelected([self, stage] {
            if (DazzlingDropPopup* popup = self.Get()) popup->GetReward(stage);
        });
    } else {
        GetReward(stage);
    }
}

// Brings the board back after a reward. The placement is set to the home popup only when no home
// flow is running, which leaves a flow's own placement in force.
void DazzlingDropPopup::PushAgain() {
    if (!FlowRunning()) Metricove::Data().IAPPlacement = IAPPlacement::home_popup;
    if (FrameManager* frames = FrameManager::Instance()) frames->Push<DazzlingDropPopup>();
}

void DazzlingDropPopup::GetReward(int32_t stage) {
    const auto payload = DazzlingDropService::FindPayload();
    const DazzlingDropConfig* config = DazzlingDropConfig::Instance();
    std::optional<std::vector<Reward>> found = config ? config->GetRewardsByStageId(stage) : std::nullopt;
    if (!payload || !found) {
        // Nothing to grant: the spin stays owed and the board takes input again.
        EnableButton();
        RestoreInteract();
        return;
    }
    std::vector<Reward> rewards = std::move(*found);
    // The tag uses the stage before it is raised, so the first spin is recorded as
    // dazzling_drop_0.
    RewardUtils::GrantRewards(rewards, "reward", platform::Format("dazzling_drop_{0}", payload->currentIapStage), true,
                              false, true);
    // Holds the coin bar still until the rewards have been presented. The branch below without a
    // success popup has to release it itself.
    TempData::IsPauseUpdateCoinBar = true;
    payload->currentIapStage += 1;
    // A spin bought while this one ran stays owed.
    payload->isFreeSpin = owedSpin_;
    const auto ids = DazzlingDropService::GetStageIdsByGroup(payload->currentGroupStage);
    // The group is complete if it has one tile or if one of its tiles was won before. In a group
    // of tiles 3 and 4, winning 4 first stores 4; the next win finds it there, resets it to -1 and
    // moves to the next group.
    const bool secondWin =
        !ids || ids->size() == 1 ||
        std::find(ids->begin(), ids->end(), payload->currentRewardStage) != ids->end();
    if (secondWin) {
        payload->currentRewardStage = -1;
        payload->currentGroupStage += 1;
    } else {
        payload->currentRewardStage = stage;
    }
    DazzlingDropService::SavePayload(payload);
    // Set directly and not through RestoreInteract, because the board is about to hide. A waiting
    // bought spin is left for the opening that follows.
    _canInteract = true;

    const bool hasCoins = std::any_of(rewards.begin(), rewards.end(),
                                      [](const Reward& r) { return r.type == Reward::Type::Coins && r.amount > 0; });
    // The callbacks below run later, when the home screen may have gone, so they hold a Ref and
    // test it on each use.
    platform::Ref<HomeFrame> home(FindHome());
    bool pushed = false;
    if (FrameManager* frames = FrameManager::Instance()) {
        if (PurchaseSuccessPopup* success = frames->Push<PurchaseSuccessPopup>()) {
            pushed = true;
            // With coins and an active home, the first callback only blocks input, and the second
            // unblocks it and brings the board back. Without either, the first callback brings the
            // board back itself.
            success->Init(
                rewards, BigRewardType::Iap,
                [home, hasCoins](FrameBase*) {
                    if (hasCoins && IsActive(home.Get())) {
                        home->BlockInput();
                    } else {
                        PushAgain();
                    }
                },
                true,
                [home] {
                    if (!IsActive(home.Get())) return;
                    home->UnblockInput();
                    PushAgain();
                },
                "", false, false);
        }
    }
    Hide(nullptr);
    if (!pushed) {
        // Granted and saved already; with no presentation the coin bar is freed and the board returns.
        TempData::IsPauseUpdateCoinBar = false;
        PushAgain();
    }
}

// ---------------------------------------------------------------- close and animations

void DazzlingDropPopup::OnClose() {
    // Refused during a spin or an animation, so the board cannot be closed before its reward is
    // granted.
    if (!_canInteract) return;
    _canInteract = false;
    if (SettingManager* sound = SettingManager::Find())
        sound->PlayMusic(EnumAudio::home_bgm, AudioVolumeConstant::GetVolumeScale(EnumAudio::home_bgm), 0.1f);
    SetShown(tutorialPanel.Get(), false);
    platform::Ref<DazzlingDropPopup> self(this);
    StartCoroutine(PlayCloseSequence([self] {
        // Runs after the closing animation: the waiting home flow goes on, the home button is
        // refreshed to match the saved state, and the popup is hidden last.
        if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<DazzlingDropStepSO>("");
        if (HomeFrame* home = FindHome(); IsActive(home)) CheckShowButtonDazzlingDrop(*home);
        if (DazzlingDropPopup* popup = self.Get()) popup->Hide(nullptr);
    }));
}

platform::Routine DazzlingDropPopup::PlayOpenSequence(std::function<void()> onCompleted) {
    // Locked for the whole opening. A purchase that completes meanwhile finds the lock and is kept
    // in owedSpin_.
    _canInteract = false;
    std::vector<platform::Transform*> scaled;
    if (GameObject* c = buttonContainer.Get()) scaled.push_back(&c->transform());
    for (const auto& ref : newYearSpinOrder)
        if (DazzlingDropItem* tile = ref.Get()) scaled.push_back(&tile->transform());
    for (platform::Transform* t : scaled) {
        t->SetLocalScale({0, 0, 0});
        platform::DOScale(t, 1.f, POP_ANIM_DURATION).SetDelay(0.1f).SetEase(platform::Ease::OutBack).SetUpdate(true);
    }
    if (GameObject* board = discoObj.Get())
        if (platform::RectTransform* rect = Ui::RectOf(*board)) {
            // The resting place is read before the board is moved up by 1000, and it is the goal
            // of the drop.
            const platform::Vector2 place = rect->anchoredPosition();
            rect->SetAnchoredPosition({place.x, place.y + 1000});
            platform::DOAnchorPos(rect, place, 0.5f).SetDelay(0.2f).SetEase(platform::Ease::OutBack).SetUpdate(true);
        }
    // Covers the longest tween, the board's 0.2 s delay plus its 0.5 s drop. Changing either means
    // changing this wait as well.
    co_await platform::WaitForSecondsRealtime{0.7f};
    _canInteract = true;
    if (onCompleted) onCompleted();
    // A spin bought during the animation starts once the board is fully up.
    RestoreInteract();
}

platform::Routine DazzlingDropPopup::PlayCloseSequence(std::function<void()> onCompleted) {
    _canInteract = false;
    if (GameObject* c = buttonContainer.Get())
        platform::DOScale(&c->transform(), 0.f, POP_ANIM_DURATION).SetDelay(0.1f).SetEase(platform::Ease::InBack).SetUpdate(true);
    for (auto it = newYearSpinOrder.rbegin(); it != newYearSpinOrder.rend(); ++it)
        if (DazzlingDropItem* tile = it->Get())
            platform::DOScale(&tile->transform(), 0.f, POP_ANIM_DURATION).SetDelay(0.1f).SetEase(platform::Ease::InBack).SetUpdate(true);
    platform::RectTransform* rect = discoObj.Get() ? Ui::RectOf(*discoObj.Get()) : nullptr;
    platform::Vector2 place{};
    if (rect) {
        // Remembered so that the board can be put back after it has flown out.
        place = rect->anchoredPosition();
        platform::DOAnchorPos(rect, {place.x, place.y + 1000}, 0.5f).SetDelay(0.2f).SetEase(platform::Ease::InBack).SetUpdate(true);
    }
    co_await platform::WaitForSecondsRealtime{0.7f};
    // The next showing drops the board in from its own place again.
    if (rect) {
        // The tween is stopped before the place is restored, so it cannot move the board again.
        // Without the restoring, PlayOpenSequence would take the raised position for the resting
        // place and each showing would sit 1000 higher.
        platform::Tweens::Kill(rect);
        rect->SetAnchoredPosition(place);
    }
    _canInteract = true;
    if (onCompleted) onCompleted();
}
