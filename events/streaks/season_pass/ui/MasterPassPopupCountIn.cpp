// The animated parts of the season pass board: the token count-in (the bar fills stage by stage,
// the list steps down to the new stage and the rows light up), the bank count-in (bank steps of
// ten tokens, the bank fill grows) and the first-time presentation that ends in the two-step
// tutorial. While any of them runs the input blocker is up, so the board cannot be closed and
// nothing can be claimed.
//
// Every wait is bounded: a scroll or a row animation that never reports its end (another scroll
// stopped it, nothing to scroll, a template without the animation) lets the sequence go on a
// little after it was due, so the board never stays blocked.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "events/MasterPassPayload.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassItem.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "framework/util/CoroutineUtils.h"
#include "gameplay/TempData.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

// Whole steps alone earn coins: 37 bank tokens are 3 steps, worth 3 * 150 = 450 coins, and the 7
// left over show as 7/10 in the token bar.
constexpr int32_t kBankTokensPerStep = 10;
constexpr int32_t kCoinsPerBankStep = 150;

constexpr float kFirstSegmentSeconds = 0.3f;
constexpr float kStageSegmentSeconds = 0.6f;
constexpr float kLastSegmentSeconds = 0.3f;
constexpr float kHighlightSeconds = 0.175f;
constexpr float kVisitScrollSeconds = 0.5f;
constexpr float kVisitGapSeconds = 0.35f;
constexpr float kBankStartDelay = 0.5f;
constexpr float kBankStepSeconds = 0.6f;
constexpr float kCounterColourSeconds = 0.3f;

constexpr float kPresentationDelay = 0.5f;
constexpr float kBankPulseScale = 1.08f;
constexpr float kBankPulseSeconds = 0.43f;
constexpr float kBeforeTutorialScroll = 0.2f;
constexpr float kTutorialScrollSeconds = 3.f;
constexpr float kTutorialAfterScroll = 0.5f;
// The name under which StartAnimationScroll registers the tutorial step and then invokes it; both
// calls must use the same one.
constexpr const char* kShowTutorial01 = "ShowTutorial01";

// How much later than due a scroll or a row animation may report its end before the sequence
// goes on without it.
constexpr float kScrollGrace = 0.25f;
// A total bound, not a grace on top of a duration as kScrollGrace is: a row animation longer than
// 2 s would be overtaken by the next step.
constexpr float kRowAnimationBound = 2.f;

float Clamp01(float value) { return std::clamp(value, 0.f, 1.f); }

// Halves to the even neighbour (the default rounding mode).
int32_t RoundHalfEven(float value) { return static_cast<int32_t>(std::nearbyint(value)); }

// The whole tokens a share of a requirement stands for (a hair of float error does not drop one).
int32_t WholeTokens(float fill, int32_t requirement) {
    // Rounds down, so a token counts once it is fully filled: 0.5 of 15 is 7.5 and shows 7.
    return static_cast<int32_t>(std::floor(fill * static_cast<float>(requirement) + 1e-4f));
}

std::string Slash(int32_t value, int32_t of) { return std::to_string(value) + "/" + std::to_string(of); }

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.Get()) o->SetActive(active);
}
template <class T>
void SetActiveOf(const platform::Ref<T>& component, bool active) {
    // Switches the whole game object that carries the component, not the component alone.
    if (T* c = component.Get()) c->gameObject().SetActive(active);
}

// Runs next exactly once: when start's completion comes, or bound seconds later at the latest.
// Nothing runs once the host is gone.
void RunBounded(MasterPassPopup* host, float bound, const std::function<void(std::function<void()>)>& start,
                std::function<void()> next) {
    // The flag lives on the heap because the closure below is copied, once for start and once for
    // the timer, and both copies must see the same state.
    auto done = std::make_shared<bool>(false);
    platform::Ref<MasterPassPopup> self(host);
    auto once = [done, self, next = std::move(next)] {
        // The flag is set before next runs, so a completion that arrives again from inside next is
        // ignored.
        if (*done || !self.Get()) return;
        *done = true;
        if (next) next();
    };
    // start may complete within this call; the check after it then saves the timer.
    start(once);
    if (!*done) CoroutineUtils::WaitInvoke(host, bound, once);
}

// A bar moved by a tween of its own value, so a missing image only skips the drawing, never the
// steps and the completion of the sequence around it.
struct BarValue {
    // Shared by the closures of a tween, so the value outlives the function that built the
    // sequence. Later segments go on from the value the earlier ones left, with or without an
    // image.
    platform::Ref<platform::Image> image;
    float value = 0.f;

    void Set(float v) {
        value = Clamp01(v);
        if (platform::Image* i = image.Get()) i->SetFillAmount(value);
    }
};

platform::Tweener BarTween(const std::shared_ptr<BarValue>& bar, float target, float duration,
                           std::function<void(float)> onValue) {
    return platform::Tweens::To([bar] { return bar->value; },
                                [bar, onValue = std::move(onValue)](float v) {
                                    // The listener hears the value after clamping, the same one
                                    // the image got, so a counter derived from it cannot leave the
                                    // range 0 to 1.
                                    bar->Set(v);
                                    if (onValue) onValue(bar->value);
                                },
                                Clamp01(target), duration);
}

// The skins' premium objects of tutorial step 2: the card-album one when stage 0's purchase
// rewards come from the card-album set, else the normal one (each only when present).
void ShowPremiumTutorialObject(const platform::Ref<platform::GameObject>& normal,
                               const platform::Ref<platform::GameObject>& cardAlbum) {
    // A skin without either object skips the record lookup.
    if (!normal && !cardAlbum) return;
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    // Needs the record, a card-album object and a stage 0 set that uses card-album rewards; if one
    // is lacking, the normal object is chosen.
    const bool useCardAlbum =
        payload && cardAlbum && MasterPassConfigManagement::ResolveStageZeroPurchaseRewards(payload).UsesCardAlbumRewards;
    SetActive(cardAlbum, useCardAlbum);
    SetActive(normal, !useCardAlbum);
}

}  // namespace

// ---------------------------------------------------------------- helpers

MasterPassItem* MasterPassPopup::CountInRow(int32_t index) const {
    // Callers use the null answer as "no such row", for example when asking for the row after the
    // last one.
    if (index < 0 || index >= static_cast<int32_t>(items.size())) return nullptr;
    return items[static_cast<size_t>(index)];
}

void MasterPassPopup::SetCountInCounter(int32_t value, int32_t requirement) {
    if (platform::Text* text = txt_keyRemain.Get()) text->SetText(Slash(value, requirement));
}

void MasterPassPopup::CountInScrollTo(int32_t index, float duration, platform::Ease ease,
                                      std::function<void()> onComplete) {
    // With nothing to continue, no timer is needed and the scroll is simply started.
    if (!onComplete) {
        ScrollToIndex(index, duration, ease);
        return;
    }
    // A 0.5 s scroll is given up at 0.75 s. A zero or negative duration, for which ScrollToIndex
    // reports no completion, goes on after the 0.25 s grace.
    RunBounded(
        this, std::max(duration, 0.f) + kScrollGrace,
        [this, index, duration, ease](std::function<void()> done) { ScrollToIndex(index, duration, ease, done); },
        std::move(onComplete));
}

// Builds one linked sequence of bar segments and returns at once; the work happens in the
// callbacks. From stage 2 to 4 it fills for stage 3 in 0.3 s, for stage 4 in 0.6 s, then moves to
// the closing share in 0.3 s, 1.2 s in all. The caller must pass prevStage below currentStage, as
// the first segment is appended unconditionally.
void MasterPassPopup::AnimationUpdateProgressFill(platform::Image* fill, std::function<float(float)> clamp,
                                                  std::function<void(int32_t)> onNewStage,
                                                  std::function<void(int32_t, float)> onProgress, int32_t prevStage,
                                                  int32_t currentStage, int32_t maxStage, int32_t remainToken,
                                                  int32_t tokenRequired, std::function<void()> onComplete) {
    if (!clamp) clamp = Clamp01;
    auto bar = std::make_shared<BarValue>();
    bar->image = fill;
    // The first segment starts from what the image shows now, so the caller has to set the opening
    // fill before calling.
    bar->value = fill ? fill->fillAmount() : 0.f;
    auto segment = [bar, clamp, onProgress](int32_t stage, float target, float duration) {
        return BarTween(bar, clamp(target), duration, [onProgress, stage](float value) {
            if (onProgress) onProgress(stage, value);
        });
    };
    // The callback comes before the reset, so the stage number and requirement have already moved
    // on when the bar drops to 0. The reset itself does not reach onProgress; the new counter text
    // is up to onNewStage.
    auto reached = [bar, onNewStage](int32_t stage) {
        return [bar, onNewStage, stage] {
            if (onNewStage) onNewStage(stage);
            bar->Set(0.f);
        };
    };
    // Linked to the board's object, because the callbacks hold the board's raw pointer.
    platform::Sequence sequence = platform::Tweens::Sequence().SetLink(&gameObject());
    sequence.Append(segment(prevStage + 1, 1.f, kFirstSegmentSeconds)).AppendCallback(reached(prevStage + 1));
    for (int32_t stage = prevStage + 2; stage <= currentStage; ++stage)
        sequence.Append(segment(stage, 1.f, kStageSegmentSeconds)).AppendCallback(reached(stage));
    // With 7 of 20 tokens inside the new stage the bar closes at 0.35. A requirement of zero or
    // less gives 0 instead of a division by it.
    const float closing = currentStage >= maxStage ? 1.f
                          : tokenRequired > 0
                              ? static_cast<float>(remainToken) / static_cast<float>(tokenRequired)
                              : 0.f;
    // Labelled currentStage + 1 because the bar now fills toward that stage; no stage callback
    // follows, since it has not been reached.
    sequence.Append(segment(currentStage + 1, closing, kLastSegmentSeconds));
    sequence.OnComplete([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

// ---------------------------------------------------------------- token count-in

void MasterPassPopup::AnimationCollectTokenMasterPass(const MasterPassPayload* payload, int32_t prevStage,
                                                      int32_t currentStage, int32_t maxStage) {
    // The early returns below come before the blocker goes up and before the TempData values are
    // cleared, so a refused count-in leaves both as they were.
    if (!payload) {
        platform::Debug::LogError("pass board: no pass record to count tokens in");
        return;
    }
    // Both stages are brought into 0 to last, so every later index and threshold lookup starts
    // from a stage the pass has.
    const int32_t last = std::max(maxStage, 0);
    const int32_t p = std::clamp(prevStage, 0, last);
    const int32_t c = std::clamp(currentStage, 0, last);
    if (p >= c) {
        platform::Debug::LogWarning("pass board: no stage crossed, nothing to count in");
        return;
    }

    // Read what the sequence needs now: the record pointer does not outlive the next lookup.
    const int32_t tokens = payload->tokens;
    // The total before this visit's tokens. With thresholds 0, 10, 25, 45, a total of 32 and 20
    // just collected, it is 12: stage 1 with 2 of 15 tokens, counting up to stage 2 with 7 of 20.
    const int32_t before = tokens - TempData::PreMasterPassTokenCollectedForPopup;
    // Holds the record pointer, so it is used in this function body only; the callbacks that run
    // later get the computed numbers instead.
    auto threshold = [payload](int32_t stage) { return MasterPassService::ThresholdAt(payload, stage); };
    auto needs = std::make_shared<std::vector<int32_t>>();
    // Entry i is what it takes to get from stage i to i + 1: thresholds 0, 10, 25, 45 give 10, 15,
    // 20. The list has c + 1 entries, so the index c read below is valid.
    for (int32_t stage = 0; stage <= c; ++stage) needs->push_back(threshold(stage + 1) - threshold(stage));
    const int32_t openingRequirement = (*needs)[static_cast<size_t>(p)];
    // Clamped because the collected amount and prevStage come from different sources and need not
    // agree exactly.
    const int32_t openingValue = std::clamp(before - threshold(p), 0, std::max(openingRequirement, 0));
    // The last segment lands where the header then puts the bar: the progress inside stage c.
    const int32_t remain = tokens - threshold(c);
    const int32_t required = (*needs)[static_cast<size_t>(c)];

    // The list is put on the old stage without animation, so that the steps down start from there.
    CountInScrollTo(p, 0.f, platform::Ease::InOutSine, nullptr);
    SetBlockInput(true);
    // Takes the rows back to the old stage; with the ticket flag set they are left as they are.
    if (!TempData::PurchasedMasterPassTicket) RefreshItems(p, false);
    RefreshHeader(p, last);

    // These two members are the state the bar callbacks share: onNewStage replaces them at each
    // stage and onProgress compares against them. They must match the opening text before the bar
    // starts.
    countInRequirement_ = openingRequirement;
    countInShownValue_ = openingValue;
    SetCountInCounter(openingValue, openingRequirement);
    // AnimationUpdateProgressFill reads its starting value from this image, so this has to come
    // before that call. In the example above it is 2 / 15.
    if (platform::Image* fill = imgKeyFill.Get())
        fill->SetFillAmount(openingRequirement > 0
                                ? Clamp01(static_cast<float>(openingValue) / static_cast<float>(openingRequirement))
                                : 0.f);

    // The list of needs is shared, not referenced, since this runs long after the function has
    // returned.
    auto onNewStage = [this, needs](int32_t stage) {
        if (platform::Text* text = txt_stage.Get()) text->SetText(std::to_string(stage));
        countInRequirement_ = stage < static_cast<int32_t>(needs->size()) ? (*needs)[static_cast<size_t>(stage)] : 0;
        countInShownValue_ = 0;
        // At the last stage nothing is required any more: the header takes over at the end.
        if (countInRequirement_ > 0) SetCountInCounter(0, countInRequirement_);
        if (platform::ParticleSystem* vfx = vfxLevelUp.Get()) vfx->Play();
    };
    // Runs at each step of the bar but rewrites the text only when the whole token count changes.
    // A requirement of zero or less keeps the text as it is.
    auto onProgress = [this](int32_t, float fill) {
        if (countInRequirement_ <= 0) return;
        const int32_t shown = WholeTokens(fill, countInRequirement_);
        if (shown == countInShownValue_) return;
        countInShownValue_ = shown;
        SetCountInCounter(shown, countInRequirement_);
    };
    // Runs once the bar is done, in strict order: row p + 1 plays its background out, is
    // highlighted, the list visits rows p + 1 to c, row c + 1 plays its background in, then the
    // board is settled. Each stage of this starts from the completion of the one before.
    auto onFilled = [this, p, c, last] {
        RefreshHeader(c, last);
        MasterPassItem* next = CountInRow(p + 1);
        auto visits = [this, p, c, last] {
            if (MasterPassItem* row = CountInRow(p + 1)) row->ForceActiveHighlightOfIndex(kHighlightSeconds);
            // Waits out the highlight before the list starts to move.
            CoroutineUtils::WaitInvoke(this, kHighlightSeconds, [this, p, c, last] {
                CountInVisitRow(p + 1, c, [this, c, last] {
                    MasterPassItem* after = CountInRow(c + 1);
                    // No row follows the last one, so the closing animation is left out and the
                    // count-in ends directly.
                    if (!after) {
                        EndTokenCountIn(c, last);
                        return;
                    }
                    RunBounded(
                        this, kRowAnimationBound,
                        [after](std::function<void()> done) { after->PlayAnimationBackgroundIn(std::move(done)); },
                        [this, c, last] { EndTokenCountIn(c, last); });
                });
            });
        };
        // Without the row there is nothing to fade out, but the visits still have to run, because
        // only their end takes the blocker down.
        if (!next) {
            visits();
            return;
        }
        RunBounded(
            this, kRowAnimationBound,
            [next](std::function<void()> done) { next->PlayAnimationBackgroundOut(std::move(done)); }, visits);
    };

    // Cleared only now, after the opening values were computed from the collected amount, and
    // before the animation, so that a later show does not count the same tokens again.
    TempData::PreMasterPassTokenCollectedForPopup = 0;
    TempData::UseUpdateMasterPassTokenCollectPopup = false;
    AnimationUpdateProgressFill(imgKeyFill.Get(), Clamp01, onNewStage, onProgress, p, c, last, remain, required,
                                onFilled);
}

// Calls itself once per row. On arrival at a row it highlights the following one, waits 0.35 s and
// scrolls there. For rows 2 to 4, row 2 was highlighted by the caller, row 3 lights up on arrival
// at row 2, and row 4 on arrival at row 3.
void MasterPassPopup::CountInVisitRow(int32_t row, int32_t currentStage, std::function<void()> onVisited) {
    CountInScrollTo(row, kVisitScrollSeconds, platform::Ease::OutQuad,
                    [this, row, currentStage, onVisited = std::move(onVisited)]() mutable {
                        if (row + 1 <= currentStage)
                            if (MasterPassItem* next = CountInRow(row + 1))
                                next->ForceActiveHighlightOfIndex(kHighlightSeconds);
                        // The target row has no gap after it: onVisited runs on arrival. A start
                        // row already past the target also ends here instead of going on without
                        // end.
                        if (row >= currentStage) {
                            if (onVisited) onVisited();
                            return;
                        }
                        // Moving the callback out is fine because CountInScrollTo runs this
                        // completion once.
                        CoroutineUtils::WaitInvoke(this, kVisitGapSeconds,
                                                   [this, row, currentStage, onVisited = std::move(onVisited)] {
                                                       CountInVisitRow(row + 1, currentStage, onVisited);
                                                   });
                    });
}

void MasterPassPopup::EndTokenCountIn(int32_t currentStage, int32_t maxStage) {
    // Redraws everything from the final stage, so rows or header steps that were skipped on the
    // way still end up right.
    RefreshItems(currentStage, true);
    RefreshHeader(currentStage, maxStage);
    RefreshActivateButton();
    RefreshBank();
    EndAnimatedPart();
    // Unblocked first: a bank count-in due at the last stage starts from this show and puts up
    // its own blocker, which must stay until it ends.
    if (currentStage >= maxStage) OnShow(nullptr, false);
}

// ---------------------------------------------------------------- bank count-in

void MasterPassPopup::AnimationCollectBankTokenMasterPass(const MasterPassPayload* payload, int32_t bankTokenCollect,
                                                          int32_t currentStage) {
    if (!payload) {
        platform::Debug::LogError("pass board: no pass record to count bank tokens in");
        return;
    }
    // A negative count is taken as 0, which keeps the divisions and remainders below from going
    // negative.
    const int32_t bankTokens = std::max(payload->bankTokens, 0);
    const bool premium = payload->purchasePremiumPass;
    MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
    // Without a config the bank size is 0. The fills below then stay at 0 and CountInBankFill ends
    // without a tween.
    const int32_t maxCoin = config ? std::max(config->MaxBankCoin(payload), 0) : 0;
    const int32_t bankCoin = std::clamp(payload->BankCoin(), 0, maxCoin);
    // The amount to count in was passed by value, so clearing the pending values here loses
    // nothing and keeps a later show from repeating it.
    TempData::PreMasterPassBankTokenCollectedForPopup = 0;
    TempData::UseUpdateMasterPassBankTokenCollectPopup = false;

    SetBlockInput(true);
    RefreshItems(currentStage, true);
    SetActive(objectLevelProgress, false);
    // The coin beside the bar is shown only to holders of the premium pass.
    SetActiveOf(coinProgressResourcesItem, premium);
    JumpToCurrentIndex(0.f);

    // With 47 bank tokens of which 25 are new, this is 22: two full steps and 2 tokens in the bar.
    // The clamp covers a collected amount larger than the total.
    const int32_t before = std::clamp(bankTokens - bankTokenCollect, 0, bankTokens);
    // The division has to come first, as it drops the unfinished step: 22 / 10 * 150 is 300 coins,
    // not 330. The bank size caps the result.
    const int32_t coinsBefore = std::min(before / kBankTokensPerStep * kCoinsPerBankStep, maxCoin);
    const float fillBefore = static_cast<float>(before % kBankTokensPerStep) / kBankTokensPerStep;

    SetActiveOf(imgKeyFillFull, false);
    // The bar counts bank tokens from here on, so no stage number belongs to it.
    if (platform::Text* text = txt_stage.Get()) text->SetText("");
    if (platform::Text* text = txt_keyRemain.Get()) {
        text->SetText(Slash(before % kBankTokensPerStep, kBankTokensPerStep));
        platform::DOColor(text, platform::Color::white(), kCounterColourSeconds).SetLink(&gameObject());
    }
    if (platform::Image* fill = imgKeyFill.Get()) fill->SetFillAmount(fillBefore);
    if (platform::Text* text = textBankCoin.Get()) text->SetText(Slash(coinsBefore, maxCoin));
    if (platform::Image* fill = imgBankFill.Get())
        fill->SetFillAmount(maxCoin > 0 ? Clamp01(static_cast<float>(coinsBefore) / static_cast<float>(maxCoin)) : 0.f);

    const int32_t stepBefore = before / kBankTokensPerStep;
    const int32_t stepAfter = bankTokens / kBankTokensPerStep;
    // The number of the step that fills the bank: a size of 3000 coins gives 20.
    const int32_t stepLast = maxCoin / kCoinsPerBankStep;
    const float endFill = static_cast<float>(bankTokens % kBankTokensPerStep) / kBankTokensPerStep;

    // Captures plain numbers, not the record, which may no longer be valid after the delay.
    CoroutineUtils::WaitInvoke(this, kBankStartDelay, [this, fillBefore, stepBefore, stepAfter, stepLast, endFill,
                                                       bankCoin, maxCoin, currentStage] {
        auto bar = std::make_shared<BarValue>();
        bar->image = imgKeyFill;
        bar->value = fillBefore;
        // Rounds to the nearest token, unlike the stage bar, which rounds down: a fill of 0.68
        // shows 7/10 here.
        auto counter = [this](float fill) {
            SetCountInCounter(RoundHalfEven(fill * kBankTokensPerStep), kBankTokensPerStep);
        };
        auto bankStep = [this, bar, stepLast](int32_t step) {
            return [this, bar, stepLast, step] {
                if (platform::ParticleSystem* vfx = vfxLevelUp.Get()) vfx->Play();
                if (ResourcesItem* coin = coinProgressResourcesItem.Get())
                    RewardUtils::FlyPreview(coin, 1.f, 0.2f, 0.2f, 0.5f, 100.f, 0.36f, true, true, nullptr, false);
                // The step that fills the bank leaves the bar full.
                if (step < stepLast) bar->Set(0.f);
            };
        };
        // Repeats the reset of bankStep, and matters after the step that fills the bank, which
        // leaves the bar full.
        auto fromZero = [bar] { bar->Set(0.f); };

        platform::Sequence sequence = platform::Tweens::Sequence().SetLink(&gameObject());
        // Going from 22 to 47 tokens crosses steps 3 and 4: the bar fills from 0.2 in 0.48 s, from
        // 0 to full in 0.6 s, then to 0.7 in 0.42 s. The durations follow the distance, so the bar
        // keeps one speed of 0.06 s per token.
        if (stepBefore < stepAfter) {
            sequence.Append(BarTween(bar, 1.f, (1.f - fillBefore) * kBankStepSeconds, counter))
                .AppendCallback(bankStep(stepBefore + 1));
            for (int32_t step = stepBefore + 2; step <= stepAfter; ++step)
                sequence.AppendCallback(fromZero)
                    .Append(BarTween(bar, 1.f, kBankStepSeconds, counter))
                    .AppendCallback(bankStep(step));
            // With no tokens left over the bar stays as the last step left it; a reset here would
            // empty the bar that shows a full bank.
            if (endFill > 0.f)
                sequence.AppendCallback(fromZero).Append(BarTween(bar, endFill, endFill * kBankStepSeconds, counter));
        } else {
            // No step is crossed, so the bar moves straight to its end, 0.2 to 0.7 for 22 to 27
            // tokens, and takes the full 0.6 s whatever the distance.
            sequence.Append(BarTween(bar, endFill, kBankStepSeconds, counter));
        }
        sequence.OnComplete([this, bankCoin, maxCoin, currentStage] { CountInBankFill(bankCoin, maxCoin, currentStage); });
    });
}

// The shared exit of the token count-in, the bank count-in and the tutorial. Each of them puts the
// blocker up at its start, so every path through them has to arrive here.
void MasterPassPopup::EndAnimatedPart() {
    ResetData();
    SetBlockInput(false);
    ShowCloseButton(true);
}

void MasterPassPopup::CountInBankFill(int32_t bankCoin, int32_t maxCoin, int32_t currentStage) {
    auto end = [this, currentStage] {
        // The current stage is passed as the last one too, which puts the header in its last-stage
        // state.
        RefreshHeader(currentStage, currentStage);
        RefreshBank();
        EndAnimatedPart();
    };
    // Ends at once, which also avoids dividing by zero below.
    if (maxCoin <= 0) {
        end();
        return;
    }
    const float target = Clamp01(static_cast<float>(bankCoin) / static_cast<float>(maxCoin));
    auto bar = std::make_shared<BarValue>();
    bar->image = imgBankFill;
    // Continues from the fill that AnimationCollectBankTokenMasterPass set for the coins before
    // this visit.
    bar->value = imgBankFill ? imgBankFill->fillAmount() : 0.f;
    // The time follows the final fill, not the growth: a bank at 600 of 3000 coins takes 0.4 s, a
    // full one 2 s.
    BarTween(bar, target, target * 2.f,
             [this, maxCoin](float fill) {
                 if (platform::Text* text = textBankCoin.Get())
                     text->SetText(Slash(RoundHalfEven(fill * static_cast<float>(maxCoin)), maxCoin));
             })
        .SetLink(&gameObject())
        .OnComplete(end);
}

// ---------------------------------------------------------------- first-time presentation and tutorial

void MasterPassPopup::StartAnimationScroll() {
    SetActive(objectTutorial, false);
    SetBlockInput(true);
    HideCloseButton();
    CoroutineUtils::WaitInvoke(this, kPresentationDelay, [this] {
        // Kept as a closure because it is reached in two ways: after the pulse of the bank, or
        // directly when the template has no bank button.
        auto scroll = [this] {
            CoroutineUtils::WaitInvoke(this, kBeforeTutorialScroll, [this] {
                // No completion is asked for: the tutorial is timed from the start of the scroll,
                // 3 + 0.5 = 3.5 s later, whether or not the list moved.
                CountInScrollTo(0, kTutorialScrollSeconds, platform::Ease::InOutSine, nullptr);
                // Has to be registered before the Invoke that names it. The call inside is
                // virtual, so a skin's own first step is the one that runs.
                RegisterInvokable(kShowTutorial01, [this] { ShowTutorial01(); });
                Invoke(kShowTutorial01, kTutorialScrollSeconds + kTutorialAfterScroll);
            });
        };
        KitButton* bank = btnBankContainer.Get();
        if (!bank) {
            scroll();
            return;
        }
        const float scale = kBankPulseScale;
        // Two yoyo loops go up to 1.08 and back again, 0.86 s in all, and the scroll starts after
        // that.
        platform::DOScale(&bank->transform(), platform::Vector3{scale, scale, scale}, kBankPulseSeconds)
            .SetEase(platform::Ease::OutQuart)
            .SetLoops(2, platform::LoopType::Yoyo)
            .SetLink(&gameObject())
            .OnComplete(scroll);
    });
}

void MasterPassPopup::ShowTutorial01() {
    // The layout is brought up to date first, because the button position read from row 0 below
    // depends on it.
    if (platform::RectTransform* list = scrollViewContainer.Get()) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    if (MasterPassItem* row = CountInRow(0)) {
        const platform::Vector3 at = row->FreeClaimButtonPosition();
        // The tutorial button is laid over the row's own claim button, and the hand points to the
        // same place.
        if (KitButton* button = btnTutorial01.Get()) button->transform().SetPosition(at);
        if (platform::GameObject* hand = handTutorial.Get()) hand->transform().SetPosition(at);
    }
    SetActive(objectTutorial, true);
    SetActiveOf(btnTutorial01, true);
    SetActiveOf(btnTutorial02, false);
    // Both premium panels belong to the second step and stay hidden during the first.
    SetTutorialStageZeroPanelsActive(false, false);
    if (ResourcesItem* reward = freeTut1Reward.Get()) {
        const MasterPassPayload* payload = MasterPassService::FindPayload();
        MasterPassConfigManagement* config = MasterPassConfigManagement::Instance();
        if (payload && config) {
            const RewardPreview preview = config->GetStage(payload, 0, PassProgressType::Free).rewardPreview.Preview();
            // An empty preview leaves the reward view as it is instead of drawing nothing into it.
            if (preview.IsChest() || preview.Primary()) {
                reward->Set(preview, "master_pass", true, false, 1.f);
                MasterPassItemHelper::SetResourceItemPosition(*reward, preview, true);
            }
        }
    }
}

void MasterPassPopup::ShowTutorial02() {
    // The first button goes before the second appears, so that the two steps cannot both be
    // tapped.
    SetActiveOf(btnTutorial01, false);
    if (MasterPassItem* row = CountInRow(0)) {
        const platform::Vector3 at = row->PremiumClaimButtonPosition();
        if (KitButton* button = btnTutorial02.Get()) button->transform().SetPosition(at);
        if (platform::GameObject* hand = handTutorial.Get()) hand->transform().SetPosition(at);
    }
    SetActiveOf(btnTutorial02, true);
    RefreshTutorialStageZeroPanels();
}

// Without a tutorial object in the template the check below lets the tap through, so the tutorial
// can still go on.
void MasterPassPopup::OnClickTutorial01() {
    // Only while the tutorial shows (its overlay holds the buttons).
    if (objectTutorial && !objectTutorial->activeSelf()) return;
    // Claims only when stage 0's free reward can be claimed; the tutorial goes on either way.
    if (MasterPassItem* row = CountInRow(0)) row->ClickFreeItem();
    // A virtual call, so the seasonal skins also show their own premium object here.
    ShowTutorial02();
}

void MasterPassPopup::OnClickTutorial02() {
    // A second tap after the tutorial ended opens nothing more.
    if (objectTutorial && !objectTutorial->activeSelf()) return;
    // Hiding the overlay is what makes the check above refuse a second tap. The blocker goes down
    // before the purchase popup opens, so the board is usable again when that popup closes.
    SetActive(objectTutorial, false);
    EndAnimatedPart();
    MasterPassService::OpenMasterPassActivePopup(IAPPlacement::home_popup);
}

void MasterPassPopup::RefreshTutorialStageZeroPanels() {
    ShowPremiumTutorialObject(tutStageZeroPremiumPanel, tutStageZeroPremiumPanelCA);
}

void MasterPassPopup::SetTutorialStageZeroPanelsActive(bool defaultShown, bool cardAlbumShown) {
    SetActive(tutStageZeroPremiumPanel, defaultShown);
    SetActive(tutStageZeroPremiumPanelCA, cardAlbumShown);
}

// Both skin objects are hidden before the base step turns the overlay on, so neither flashes up
// during the first step.
void SeasonalPassPopup::ShowTutorial01() {
    SetActive(tutPremiumObject, false);
    SetActive(tutPremiumObjectCA, false);
    MasterPassPopup::ShowTutorial01();
}

// The base step moves the button and chooses between its own two panels; the skin's pair is then
// chosen by the same rule, so both show the same reward set.
void SeasonalPassPopup::ShowTutorial02() {
    MasterPassPopup::ShowTutorial02();
    ShowPremiumTutorialObject(tutPremiumObject, tutPremiumObjectCA);
}
