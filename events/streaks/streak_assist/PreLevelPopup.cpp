/*
 * Runs the popup shown before a level. OnShow refreshes it in a fixed order: title, level mode,
 * lock, streak progress, then the introduction if it is due, which relies on the tag SetMode has
 * chosen. SetMode borrows talk-box items from PreLevelManager after handing back those of the last
 * showing. RunIntroduction is a coroutine that spans many frames; it saves the canvases' sorting
 * in members so that DropSortingLifts can restore it midway or on an early stop.
 * BuildPreLevelPopup creates the children and fills the fields that all of this works on.
 */
#include "events/streaks/streak_assist/PreLevelPopup.h"

#include <vector>

#include "analytics/Metricove.h"
#include "events/streaks/streak_assist/PreLevelManager.h"
#include "events/streaks/streak_assist/PreLevelTalkBoxItem.h"
#include "events/streaks/streak_assist/StreakAssistManager.h"
#include "framework/bases/SceneChanger.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "events/streaks/streak_assist/StreakAssistInfoPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/localization/LocalizedText.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/LockCommingSoonBtn.h"
#include "ui_kit/widgets/LockShake.h"
#include "ui_kit/widgets/UIColorOverride.h"

namespace {

using TagTint = Scripts::Veyla::Common::UIColorOverride;
using TagTintTweens = Scripts::Veyla::Common::UIColorOverrideExtensionMethods;

// Null while no manager exists. Callers handle that themselves: the popup then shows as locked
// with 0/3 progress, and Play still changes the scene.
StreakAssistManager* AssistManager() {
    return StreakAssistManager::HasInstance() ? StreakAssistManager::Instance() : nullptr;
}

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

// Switches the component's whole object, so its children go with it: hiding tutorialBtn also hides
// the hand that sits under it.
template <class T>
void SetShown(const platform::Ref<T>& component, bool shown) {
    if (auto* c = component.Get()) c->gameObject().SetActive(shown);
}

// Reads the colour back and replaces the alpha alone, so the graphic keeps the tint it got from
// the layout.
void SetOpacity(platform::Graphic* graphic, float alpha) {
    if (!graphic) return;
    platform::Color color = graphic->color();
    color.a = alpha;
    graphic->SetColor(color);
}

TagTint* TintOf(const platform::Ref<platform::Button>& button) {
    return button ? button->GetComponent<TagTint>() : nullptr;
}

}  // namespace

PreLevelPopup::PreLevelPopup() = default;
PreLevelPopup::~PreLevelPopup() = default;

// Listeners are added here and not in OnShow because the popup can be shown again; adding them per
// showing would make one tap run its handler several times.
void PreLevelPopup::Awake() {
    if (btnPlay) btnPlay->onClick.AddListener(this, &PreLevelPopup::Play);
    if (btnClose) btnClose->onClick.AddListener(this, &PreLevelPopup::Close);
    if (btnBoosterStreakInfo) btnBoosterStreakInfo->onClick.AddListener(this, &PreLevelPopup::OpenBoosterStreakInfo);
    if (boosterStreakInfoLargeBtn)
        boosterStreakInfoLargeBtn->onClick.AddListener(this, &PreLevelPopup::OpenBoosterStreakInfo);
    if (btnLockedBoosterStreak)
        btnLockedBoosterStreak->onClick.AddListener(this, &PreLevelPopup::OpenLockedBoosterStreakInfo);
    if (btnCloseTalkBox) btnCloseTalkBox->onClick.AddListener(this, &PreLevelPopup::CloseTalkBoxInfo);
    // The buttons are kept so SetMode can point btnRewardsInfo at the tag of the current mode.
    // Both tags open the same talk box.
    if (hardModeTag) _hardTagButton = hardModeTag->GetComponent<platform::Button>();
    if (superHardModeTag) _superHardTagButton = superHardModeTag->GetComponent<platform::Button>();
    for (auto* tag : {_hardTagButton.Get(), _superHardTagButton.Get()})
        if (tag) tag->onClick.AddListener(this, &PreLevelPopup::OpenTalkBoxInfo);
    if (auto* text = talkBoxText.Get()) {
        // The callback holds a Ref and not the raw pointer, so a translation that arrives after
        // the text is destroyed finds null and does nothing.
        platform::Ref<platform::Text> target(text);
        talkBoxLocalized_ = std::make_unique<platform::LocalizedText>([target](const std::string& shown) {
            if (target) target->SetText(shown);
        });
        talkBoxLocalized_->AddParams();
        talkBoxLocalized_->SetTerm(TalkBoxTerm);
    }
}

// Null when the popup has no talk-box text, since Awake then makes no localizer; SetMode checks
// for it.
platform::LocalizationParams* PreLevelPopup::TalkBoxTextParam() const {
    return talkBoxLocalized_ ? talkBoxLocalized_->Params() : nullptr;
}

void PreLevelPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    const GameData* record = GameData::Instance();
    const int32_t level = record ? record->Level() : 1;

    // 1. The title.
    if (auto* title = titleText.Get()) {
        // The localized title may come back empty, for instance at level 12; the popup then shows
        // the plain "Level 12". A missing player record counts as level 1.
        std::string text = TMPLocalizeUtils::GetLocalizedString(TitleTerm, std::to_string(level));
        title->SetText(text.empty() ? "Level " + std::to_string(level) : text);
    }

    // 2. The mode of the next level. The catalogue's value is outside data: a value the popup
    // does not know is logged and shown as a normal level, so the way into the level stays open.
    PreLevelManager* preLevel = PreLevelManager::Instance();
    const auto mode = static_cast<int32_t>(preLevel ? preLevel->GetLevelModeType() : LevelModeType::Normal);
    try {
        // SetMode checks the range before it touches anything, so after a throw the popup is still
        // unchanged and the second call, with Normal, does the full set-up.
        SetMode(mode);
    } catch (const platform::ArgumentOutOfRangeException& error) {
        platform::Debug::LogError(std::string("[PreLevelPopup] level mode out of range, shown as normal: ") +
                                  error.what());
        SetMode(static_cast<int32_t>(LevelModeType::Normal));
    }

    // 3. The lock; 4. the streak progress.
    StreakAssistManager* assist = AssistManager();
    // A missing manager counts as unavailable, which both locks the area and holds back the
    // introduction.
    const bool available = assist && assist->IsStreakAssistAvailable();
    SetLockState(!available);
    SetStreakProgress();

    // 5. The introduction, once: the player record remembers it was seen.
    if (available && record && !record->HasSeenStreakAssistIntro() && !tutorialRoutine_.IsRunning())
        tutorialRoutine_ = StartCoroutine(RunIntroduction());
}

void PreLevelPopup::SetMode(int32_t levelMode) {
    // The range check also protects the titleSprites index further down, which uses the same
    // number.
    if (levelMode < 0 || levelMode > 2)
        throw platform::ArgumentOutOfRangeException("levelMode: " + std::to_string(levelMode));
    const auto mode = static_cast<LevelModeType>(levelMode);
    PreLevelManager* manager = PreLevelManager::Instance();

    // a. Whether the talk box has anything for this mode.
    _anyThingInRewards = manager && manager->AnyThingToShowInTalkBox(mode);
    // b. Icons by mode; a tag only with something to show.
    SetShown(hardModeIcon, mode == LevelModeType::Hard);
    SetShown(superHardModeIcon, mode == LevelModeType::VeryHard);
    // A Hard level with no running reward shows its icon but not its tag, since a tap on the tag
    // would have nothing to open.
    SetShown(hardModeTag, mode == LevelModeType::Hard && _anyThingInRewards);
    SetShown(superHardModeTag, mode == LevelModeType::VeryHard && _anyThingInRewards);
    // c. The title banner of the mode.
    if (auto* image = titleImage.Get()) {
        image->SetSprite(titleSprites[static_cast<size_t>(levelMode)]);
        // Follows the sprite change because the size is taken from the sprite now set.
        image->SetNativeSize();
    }
    // d. The tag the introduction highlights.
    if (mode == LevelModeType::Hard) btnRewardsInfo = _hardTagButton;
    // Any other mode leaves btnRewardsInfo as it was: the last tag chosen, or the hard tag the
    // template put there.
    if (mode == LevelModeType::VeryHard) btnRewardsInfo = _superHardTagButton;

    // e. The talk box: last showing's items back to the pool, this mode's rewards in.
    ReturnTalkBoxItems();
    // The text counts modes from 1, so levelMode 1 is written as "2".
    if (auto* params = TalkBoxTextParam()) params->SetParameterValue(talkBoxTextParamKey, std::to_string(levelMode + 1));
    if (manager) {
        // One item per reward. If the season pass is the one provider with a count, a Hard level
        // gives a single pair with 2, so one item is borrowed and shows that icon with 2.
        for (const PreLevelTalkBoxReward& reward : manager->GetTalkBoxRewards(mode)) {
            PreLevelTalkBoxItem* item = manager->GetPreLevelTalkBoxItem();
            // A null item means the template could not be instantiated; the next rewards would ask
            // for the same template, so the loop stops. The popup still works, with fewer rewards
            // in the box.
            if (!item) break;
            // Items come from the pool parked under the manager, so they have to be moved into the
            // box to show there.
            if (auto* container = talkBoxItemContainer.Get()) item->transform().SetParent(&container->transform(), false);
            item->SetData(reward.first, reward.second);
            _talkBoxItems.emplace_back(item);
        }
    }
    // A killed closing sequence does not reach its callback, which is what clears the flag.
    // Without the reset here, CloseTalkBoxInfo would take the box for still closing and ignore
    // taps.
    _talkBoxSequence.Kill();
    _isTalkBoxAnimating = false;
    SetShown(talkBox, false);
}

// Empties the list whatever happens: an item that was destroyed reads as null and is skipped, and
// with no manager the references are simply dropped. Each entry is taken off the list before it is
// handed back, so the popup does not keep an item that may be lent to someone else.
void PreLevelPopup::ReturnTalkBoxItems() {
    PreLevelManager* manager = PreLevelManager::Instance();
    while (!_talkBoxItems.empty()) {
        PreLevelTalkBoxItem* item = _talkBoxItems.front().Get();
        _talkBoxItems.pop_front();
        if (item && manager) manager->ReturnPreLevelTalkBoxItem(item);
    }
}

// Works in both directions, because a popup first shown locked may be unlocked at a later showing:
// sprite, opacity, overlay and info button are set on each call.
void PreLevelPopup::SetLockState(bool locked) {
    StreakAssistManager* assist = AssistManager();
    if (auto* image = boosterStreakImage.Get()) {
        // Both sprites belong to the manager; without one the image keeps the sprite it has and is
        // just faded by the alpha below.
        if (assist) image->SetSprite(locked ? assist->LockedBoosterStreakSprite() : assist->BoosterStreakSprite());
        image->SetNativeSize();
    }
    const float alpha = locked ? lockedAlpha : 1.f;
    SetOpacity(boosterStreakImage.Get(), alpha);
    SetOpacity(boosterStreakProgressBar.Get(), alpha);
    SetOpacity(boosterStreakProgressFill.Get(), alpha);
    SetOpacity(boosterStreakText.Get(), alpha);
    SetShown(lockedOverlay, locked);
    // The large info button stays active; in the locked state the overlay, a later child that
    // fills the same area, lies over it and takes the taps.
    SetShown(btnBoosterStreakInfo, !locked);
}

void PreLevelPopup::SetStreakProgress() {
    auto* fill = boosterStreakProgressFill.Get();
    auto* text = boosterStreakText.Get();
    // Starting values for when there is no manager, so a new showing does not keep the bar and
    // text of the one before.
    if (fill) fill->SetFillAmount(0.f);
    if (text) text->SetText("0/3");
    StreakAssistManager* assist = AssistManager();
    if (!assist) return;
    const std::string threshold = std::to_string(assist->StreakThreshold());
    if (text) text->SetText("0/" + threshold);
    // The bar and the text come from separate getters: Progression is used directly as the fill,
    // while a StreakLevel of 2 with a threshold of 5 reads "2/5".
    if (fill) fill->SetFillAmount(assist->Progression());
    if (text) text->SetText(std::to_string(assist->StreakLevel()) + "/" + threshold);
}

// ---- buttons ----

void PreLevelPopup::Play() {
    // The scene change is asked for first and does not depend on the streak feature; what follows
    // just records a start time for its metrics.
    if (auto* entry = SceneChanger::Instance())
        entry->ChangeScene(SceneChanger::GameplayScene, true);
    else
        platform::Debug::LogWarning("[PreLevelPopup] no entry component to change to the level");
    StreakAssistManager* assist = AssistManager();
    if (!assist) return;
    if (FeatureData* data = Metricove::Data().GetFeatureData(assist->GetFeatureType())) {
        data->SetStartOpenPopup();
        platform::Debug::Log("Set Start Time for Streak Assist Feature Data to " + data->StartOpenPopup.ToString());
    }
}

void PreLevelPopup::Close() { Hide(); }

void PreLevelPopup::OpenBoosterStreakInfo() {
    // The template is registered ahead of the push, which builds the popup from it.
    StreakAssistInfoPopup::RegisterTemplates();
    if (auto* frames = FrameManager::Instance()) frames->Push<StreakAssistInfoPopup>();
}

void PreLevelPopup::OpenLockedBoosterStreakInfo() {
    StreakAssistManager* assist = AssistManager();
    // The tooltip names the level at which the feature opens; the constant stands in when there is
    // no manager to ask.
    const int32_t start = assist ? assist->LevelStartEnableStreakAssist() : StreakAssistManager::DefaultLevelStartEnableStreakAssist;
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(LockTerm, std::to_string(start)), LockTooltipSeconds);
    if (auto* shake = lockedIcon ? lockedIcon->GetComponent<LockShake>() : nullptr) shake->Shake();
}

void PreLevelPopup::OpenTalkBoxInfo() {
    // Uses the answer SetMode stored for this showing, so the providers are not asked again on a
    // tap.
    if (!_anyThingInRewards) return;
    // The box may be tapped open while it is still shrinking. The old sequence has to go, or its
    // callback would hide the box just opened; the flag it would have cleared is reset by hand.
    _talkBoxSequence.Kill();
    _isTalkBoxAnimating = false;
    SetShown(talkBox, true);
    auto* group = talkBoxGroup.Get();
    if (!group) return;
    // Starts from zero even if a close was cut off halfway, so the box grows in full. OutBack goes
    // a little past 1 before it settles.
    group->transform().SetLocalScale(platform::Vector3(0.f, 0.f, 0.f));
    _talkBoxSequence = platform::Tweens::Sequence();
    _talkBoxSequence.Append(platform::DOScale(&group->transform(), 1.f, talkBoxAnimationDuration).SetEase(platform::Ease::OutBack));
}

void PreLevelPopup::CloseTalkBoxInfo() {
    // The flag is set while closing but not while opening: a tap during the opening closes the box
    // at once, and a second tap during the closing does not restart it.
    if (_isTalkBoxAnimating) return;
    // Stops an opening that is still running, so two tweens do not drive the same scale.
    _talkBoxSequence.Kill();
    auto* group = talkBoxGroup.Get();
    // With no group there is nothing to shrink, so the box is hidden directly.
    if (!group) {
        SetShown(talkBox, false);
        return;
    }
    _isTalkBoxAnimating = true;
    // The sequence can outlive the popup, so the callback goes through a Ref and checks it before
    // touching members.
    platform::Ref<PreLevelPopup> self(this);
    _talkBoxSequence = platform::Tweens::Sequence();
    _talkBoxSequence.Append(platform::DOScale(&group->transform(), 0.f, talkBoxAnimationDuration).SetEase(platform::Ease::InCubic));
    // The box is hidden after the shrink has ended; hiding it earlier would cut the animation off.
    _talkBoxSequence.AppendCallback([self] {
        if (!self) return;
        self->_isTalkBoxAnimating = false;
        SetShown(self->talkBox, false);
    });
}

// ---- the introduction ----

void PreLevelPopup::DropSortingLifts() {
    if (auto* canvas = streakAssistCanvas.Get()) {
        canvas->SetOverrideSorting(streakCanvasOverride_);
        canvas->SetSortingOrder(streakCanvasOrder_);
    }
    if (auto* canvas = liftedTagCanvas_.Get()) {
        canvas->SetOverrideSorting(tagCanvasOverride_);
        canvas->SetSortingOrder(tagCanvasOrder_);
    }
    liftedTagCanvas_.Reset();
}

void PreLevelPopup::ReportFeatureFirstShow() {
    StreakAssistManager* assist = AssistManager();
    // With the feature switched off nothing is marked, so a later introduction can still report.
    // Once marked, this popup object does not report again.
    if (_isClicked || !assist || !assist->IsSystemEnabled()) return;
    _isClicked = true;
    platform::Debug::Log("Logging Feature First Show to Metricove.");
    if (FeatureData* data = Metricove::Data().GetFeatureData(assist->GetFeatureType()))
        data->SetFirstAction(FeatureAction::close);
    Metricove::PushFeatureFirstShow(assist->GetFeatureType());
}

platform::Routine PreLevelPopup::RunIntroduction() {
    // Also when the routine is stopped early (the popup hidden mid-way): no dimmer, hand or lift is
    // left behind and the tag can be tapped again. The seen flag is set only at the very end, so
    // an interrupted introduction runs again on the next show.
    struct Cleanup {
        // A plain pointer, so the coroutine has to be destroyed while the popup still exists. The
        // struct is a local of the coroutine: its destructor runs at the normal end and also when
        // a suspended coroutine is destroyed.
        PreLevelPopup* popup;
        ~Cleanup() {
            popup->_tutorialActive = false;
            SetShown(popup->tutorialBtn, false);
            SetShown(popup->tutorialHandIcon, false);
            SetShown(popup->tutorialBg, false);
            popup->DropSortingLifts();
            if (auto* tag = popup->btnRewardsInfo.Get()) tag->SetInteractable(true);
            // The tween is stopped before the colour is applied; otherwise its next step would
            // overwrite the restored colour.
            popup->tagTint_.Kill();
            if (TagTint* tint = TintOf(popup->btnRewardsInfo)) tint->ApplyColor(popup->tagRestColor_);
            if (auto* bg = popup->tutorialBg.Get()) platform::DOKill(bg);
        }
    } cleanup{this};

    // These raw pointers are held across the waits, so steps 4 and 5 check the btnRewardsInfo
    // reference before using them.
    platform::Button* tag = btnRewardsInfo.Get();
    // Null when the tag has no override component; the colour steps are then left out.
    TagTint* tint = TintOf(btnRewardsInfo);
    // 1. Dim the screen, tint the tag, lift the streak-assist area and the tag above the dimmer.
    if (tag) tag->SetInteractable(false);
    // Made transparent before it is shown, so the dimmer does not appear for a moment at the alpha
    // the layout gave it.
    SetOpacity(tutorialBg.Get(), 0.f);
    SetShown(tutorialBg, true);
    // Shown from the start, before it has a step to complete, so it already catches taps meant for
    // the popup while the dimmer fades in.
    SetShown(tutorialBtn, true);
    platform::Tweener fade;
    // Fades to an alpha of 0.5 in 0.5 seconds.
    if (auto* bg = tutorialBg.Get()) fade = platform::DOFade(bg, 0.5f, 0.5f);
    tagTint_.Kill();
    if (tint) {
        // Read before the tween starts, since this is the colour that step 4 and Cleanup go back
        // to.
        tagRestColor_ = tint->Color();
        tagTint_ = TagTintTweens::DOColor(tint, colorOverride, 0.5f);
    }
    if (auto* canvas = streakAssistCanvas.Get()) {
        // The old values are saved before they are overwritten, and before the first co_await, so
        // a Cleanup that runs during a wait finds them filled in.
        streakCanvasOverride_ = canvas->overrideSorting();
        streakCanvasOrder_ = canvas->sortingOrder();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(StreakAssistSortingOrder);
    }
    if (platform::Canvas* canvas = tag ? tag->GetComponent<platform::Canvas>() : nullptr) {
        // Remembers the very canvas that was lifted, because SetMode may point btnRewardsInfo at
        // the other tag before the lift is undone.
        liftedTagCanvas_ = canvas;
        tagCanvasOverride_ = canvas->overrideSorting();
        tagCanvasOrder_ = canvas->sortingOrder();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(TagSortingOrder);
    }
    {
        platform::WaitUntil faded = fade.WaitForCompletion();
        co_await faded;
    }

    // 2. The hand; the tap target's only action marks the step completed.
    SetShown(tutorialHandIcon, true);
    _tutorialActive = true;
    // Cleared just before the wait: a value left from an interrupted run would end the step
    // without a tap.
    _tutorialCompleted = false;
    if (auto* target = tutorialBtn.Get()) {
        // An interrupted run leaves its listener on the button; clearing the list keeps one tap to
        // one call.
        target->onClick.RemoveAllListeners();
        target->onClick.AddListener(this, &PreLevelPopup::CompleteTutorialStep);
    }
    {
        platform::WaitUntil tapped{[this] { return _tutorialCompleted; }};
        co_await tapped;
    }

    // 3. Back to the plain popup, then the explanation until it closes.
    _tutorialActive = false;
    SetShown(tutorialBtn, false);
    SetShown(tutorialHandIcon, false);
    // Undone before the info popup opens, so the streak area and the tag do not keep their raised
    // order while it is up.
    DropSortingLifts();
    StreakAssistInfoPopup::RegisterTemplates();
    // Resumes when the info popup has closed. Without a frame manager the introduction goes
    // straight on to its end.
    if (FrameManager* frames = FrameManager::Instance()) co_await frames->PushAndWait<StreakAssistInfoPopup>();

    // 4. The feature's first show, once; the dimmer and the tint go away.
    ReportFeatureFirstShow();
    platform::Tweener unfade;
    if (auto* bg = tutorialBg.Get()) unfade = platform::DOFade(bg, 0.f, 0.5f);
    // The tint goes back to the tag's own colour.
    if (tint && btnRewardsInfo) tagTint_ = TagTintTweens::DOColor(tint, tagRestColor_, 0.5f);
    {
        platform::WaitUntil faded = unfade.WaitForCompletion();
        co_await faded;
    }

    // 5. Done: the player record remembers it (saved).
    SetShown(tutorialBg, false);
    if (tag && btnRewardsInfo) tag->SetInteractable(true);
    // Comes after the last wait, so a popup hidden at any earlier step leaves the flag unset.
    if (GameData* record = GameData::Instance()) record->SetHasSeenStreakAssistIntro(true);
}

// ---- template ----

namespace {

using platform::GameObject;
using Ui = UiTemplate;

platform::Image* ImageChild(GameObject& parent, const char* name) {
    return Ui::Child(parent, name)->AddComponent<platform::Image>();
}

// The tag's colour goes through an override of its own image, so the introduction's highlight
// tints it and gives it back its colour.
void AddTagTint(platform::Button& tag, platform::Color color) {
    auto* tint = tag.gameObject().AddComponent<TagTint>();
    tint->settings.overrideType = TagTint::OverrideType::Color;
    tint->settings.colorApplyMode = TagTint::ColorApplyMode::Override;
    // The override drives the tag's own image. Its colour is the palette colour the layout also
    // gives that tag, so the tag looks the same before and after the highlight.
    tint->graphics.emplace_back(tag.GetComponent<platform::Image>());
    tint->color = color;
}

// Children are drawn in the order they are made, so moving a line here can change what covers
// what. Their names have to match the paths in the layout table below, such as
// "TalkBox/Group/Items".
void BuildPreLevelPopup(GameObject& root) {
    // Pushed popups start hidden; hidden before the popup is added, so its set-up (Awake) runs
    // on the first showing with every field below in place.
    root.SetActive(false);
    auto* popup = root.AddComponent<PreLevelPopup>();
    Ui::Child(root, "Panel");
    popup->titleImage = ImageChild(root, "TitleImage");
    popup->titleText = Ui::TextChild(root, "TxtTitle");
    popup->hardModeIcon = Ui::Child(root, "HardModeIcon");
    popup->superHardModeIcon = Ui::Child(root, "SuperHardModeIcon");
    // The tags carry a canvas of their own, so the introduction can lift one above its dimmer.
    auto* hardTag = Ui::ButtonChild(root, "HardModeTag");
    hardTag->gameObject().AddComponent<platform::Canvas>();
    AddTagTint(*hardTag, UiPalette::PlayHard);
    Ui::TextChild(hardTag->gameObject(), "Label", {0, 0}, {200, 60}, "Rewards");
    popup->hardModeTag = &hardTag->gameObject();
    auto* superHardTag = Ui::ButtonChild(root, "SuperHardModeTag");
    superHardTag->gameObject().AddComponent<platform::Canvas>();
    AddTagTint(*superHardTag, UiPalette::PlayVeryHard);
    Ui::TextChild(superHardTag->gameObject(), "Label", {0, 0}, {200, 60}, "Rewards");
    popup->superHardModeTag = &superHardTag->gameObject();
    // A starting value, so the field is set even if the first level shown is a normal one.
    popup->btnRewardsInfo = hardTag;

    // The streak-assist area, on a canvas the introduction lifts.
    GameObject* streak = Ui::Child(root, "BoosterStreak");
    popup->boosterStreak = streak;
    popup->streakAssistCanvas = streak->AddComponent<platform::Canvas>();
    popup->boosterStreakImage = ImageChild(*streak, "BoosterStreakImage");
    popup->boosterStreakProgressBar = ImageChild(*streak, "ProgressBar");
    popup->boosterStreakProgressFill = ImageChild(*streak, "ProgressFill");
    // The fill amount that SetStreakProgress sets has an effect on a filled image; with another
    // type the bar would look full.
    popup->boosterStreakProgressFill->SetType(platform::Image::Type::Filled);
    popup->boosterStreakText = Ui::TextChild(*streak, "TxtStreak");
    // Made before the small info button and the locked overlay, so both lie over it; otherwise it
    // would cover them, as it spans the whole area.
    popup->boosterStreakInfoLargeBtn = Ui::ButtonChild(*streak, "BtnStreakInfoLarge");
    popup->btnBoosterStreakInfo = Ui::ButtonChild(*streak, "BtnStreakInfo");
    Ui::TextChild(popup->btnBoosterStreakInfo->gameObject(), "Label", {0, 0}, {60, 60}, "i");
    GameObject* locked = Ui::Child(*streak, "LockedOverlay");
    popup->lockedOverlay = locked;
    popup->btnLockedBoosterStreak = Ui::ButtonChild(*locked, "BtnLocked");
    popup->lockedIcon = Ui::Child(*locked, "LockIcon");
    // The lock takes no touches: a tap on it is the locked area's.
    auto* lockImage = popup->lockedIcon->AddComponent<platform::Image>();
    lockImage->SetSprite("icon_lock");
    lockImage->SetRaycastTarget(false);
    popup->lockedIcon->AddComponent<LockShake>();

    // Beside the streak-assist booster, the place of the boosters still to come: locked, a tap says
    // they are coming soon and shakes its lock.
    auto* soon = Ui::ButtonChild(root, "BtnComingSoon");
    // Neither the label nor the lock takes touches, so the tap lands on the button's own image.
    Ui::TextChild(soon->gameObject(), "Label", {0, 0}, {0, 0}, "?")->SetRaycastTarget(false);
    GameObject* soonLock = Ui::Child(soon->gameObject(), "LockIcon");
    auto* soonLockImage = soonLock->AddComponent<platform::Image>();
    soonLockImage->SetSprite("icon_lock");
    soonLockImage->SetRaycastTarget(false);
    auto* comingSoon = soon->gameObject().AddComponent<LockCommingSoonBtn>();
    comingSoon->root = soon->GetComponent<platform::Image>();
    comingSoon->lockShake = soonLock->AddComponent<LockShake>();

    // The talk box over the tags, hidden until a tag is tapped.
    GameObject* talk = Ui::Child(root, "TalkBox");
    popup->talkBox = talk;
    popup->btnCloseTalkBox = Ui::ButtonChild(*talk, "BtnCloseTalkBox");
    GameObject* group = Ui::Child(*talk, "Group");
    popup->talkBoxGroup = group;
    popup->talkBoxText = Ui::TextChild(*group, "TxtTalkBox");
    popup->talkBoxItemContainer = Ui::Child(*group, "Items");
    talk->SetActive(false);

    popup->btnPlay = Ui::ButtonChild(root, "BtnPlay");
    Ui::TextChild(popup->btnPlay->gameObject(), "Label", {0, 0}, {300, 100}, "Play");
    popup->btnClose = Ui::ButtonChild(root, "BtnClose");
    Ui::TextChild(popup->btnClose->gameObject(), "Label", {0, 0}, {100, 100}, "X");

    // The introduction's dimmer and tap target cover the whole popup; the hand points at the
    // streak-assist area.
    popup->tutorialBg = ImageChild(root, "TutorialBg");
    popup->tutorialBg->gameObject().SetActive(false);
    // The tap target sits on a canvas of its own above the lifted streak area, so a tap anywhere,
    // the streak area too, only ends the step; the hand rides on it.
    popup->tutorialBtn = Ui::ButtonChild(root, "TutorialBtn");
    auto* tapCanvas = popup->tutorialBtn->gameObject().AddComponent<platform::Canvas>();
    tapCanvas->SetOverrideSorting(true);
    // One above the lifted tag, whatever value TagSortingOrder has.
    tapCanvas->SetSortingOrder(PreLevelPopup::TagSortingOrder + 1);
    popup->tutorialHandIcon = Ui::Child(popup->tutorialBtn->gameObject(), "TutorialHand");
    // Hidden separately from the button, because the introduction shows the button at once and the
    // hand after the fade.
    popup->tutorialHandIcon->SetActive(false);
    popup->tutorialBtn->gameObject().SetActive(false);

    using L = UiLayout;
    using P = UiPalette;
    // Touch areas that draw nothing.
    constexpr platform::Color kClear{0.f, 0.f, 0.f, 0.f};
    // The two mode icons share one position, and so do the two tags, because SetMode shows at most
    // one of each pair. The progress fill has the same place and size as its bar, so it lies
    // exactly on it.
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::At("Panel", L::Center, {0, 100}, {860, 1000}, L::Colored(P::Panel)),
        L::At("TitleImage", L::Center, {0, 560}, {700, 160}, L::Colored(P::Primary)),
        L::At("TxtTitle", L::Center, {0, 560}, {600, 110}, L::Label(80)),
        L::At("HardModeIcon", L::Center, {-330, 560}, {100, 100}, L::Colored(P::PlayHard)),
        L::At("SuperHardModeIcon", L::Center, {-330, 560}, {100, 100}, L::Colored(P::PlayVeryHard)),
        L::At("HardModeTag", L::Center, {0, 420}, {260, 80}, L::Colored(P::PlayHard)),
        L::Fill("HardModeTag/Label", {0, 0}, L::Label(40)),
        L::At("SuperHardModeTag", L::Center, {0, 420}, {260, 80}, L::Colored(P::PlayVeryHard)),
        L::Fill("SuperHardModeTag/Label", {0, 0}, L::Label(40)),
        L::At("BoosterStreak", L::Center, {0, 120}, {700, 300}),
        L::At("BoosterStreak/BoosterStreakImage", L::Center, {0, 60}, {160, 160}, L::Colored(P::Icon)),
        L::At("BoosterStreak/ProgressBar", L::Center, {0, -70}, {500, 50}, L::Colored(P::Bar)),
        L::At("BoosterStreak/ProgressFill", L::Center, {0, -70}, {500, 50}, L::Colored(P::Play)),
        L::At("BoosterStreak/TxtStreak", L::Center, {0, -70}, {300, 50}, L::Label(40)),
        L::At("BoosterStreak/BtnStreakInfoLarge", L::Center, {0, 0}, {700, 300}, L::Colored(kClear)),
        L::At("BoosterStreak/BtnStreakInfo", L::Center, {300, 110}, {70, 70}, L::Colored(P::Primary)),
        L::Fill("BoosterStreak/BtnStreakInfo/Label", {0, 0}, L::Label(44)),
        L::Fill("BoosterStreak/LockedOverlay", {0, 0}, L::Colored(P::Lock)),
        L::Fill("BoosterStreak/LockedOverlay/BtnLocked", {0, 0}, L::Colored(kClear)),
        L::At("BoosterStreak/LockedOverlay/LockIcon", L::Center, {0, 60}, {100, 120}, L::Colored(P::Dark)),
        L::At("BtnComingSoon", L::Center, {0, -120}, {300, 110}, L::Colored(P::Lock)),
        L::Fill("BtnComingSoon/Label", {0, 0}, L::Label(60)),
        L::At("BtnComingSoon/LockIcon", L::TopRight, {-12, -10}, {50, 50}, L::Colored(P::Secondary)),
        L::At("TalkBox", L::Center, {0, 300}, {600, 300}),
        L::Fill("TalkBox/BtnCloseTalkBox", {0, 0}, L::Colored(kClear)),
        L::At("TalkBox/Group", L::Center, {0, 0}, {600, 300}, L::Colored(P::Light)),
        L::At("TalkBox/Group/TxtTalkBox", L::Center, {0, 90}, {560, 80}, L::Label(36, P::Dark)),
        L::At("TalkBox/Group/Items", L::Center, {0, -40}, {560, 160}),
        L::At("BtnPlay", L::Center, {0, -280}, {420, 140}, L::Colored(P::Play)),
        L::Fill("BtnPlay/Label", {0, 0}, L::Label(64)),
        L::At("BtnClose", L::Center, {365, 560}, {100, 100}, L::Colored(P::Close)),
        L::Fill("BtnClose/Label", {0, 0}, L::Label(64)),
        L::Fill("TutorialBg", {0, 0}, L::Colored(P::Dim)),
        L::Fill("TutorialBtn", {0, 0}, L::Colored(kClear)),
        L::At("TutorialBtn/TutorialHand", L::Center, {120, 120}, {120, 120}, L::Colored(P::Light)),
    });
}

}  // namespace

void PreLevelPopup::RegisterTemplates() {
    // SetMode borrows items during the first showing, so their template is registered together
    // with the popup's.
    PreLevelTalkBoxItem::RegisterTemplates();
    UiTemplate::RegisterOnce(TemplateName, BuildPreLevelPopup);
}
