#include "level_flow/tutorials/boosters/BoosterTutorialBase.h"

#include <memory>
#include <utility>

#include "ads/RuzIRE.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/level/GameManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "gameplay/boosters/BoosterItem.h"
#include "level_flow/boosters/BoosterTextTerms.h"
#include "level_flow/boosters/BoosterToggleConfig.h"
#include "level_flow/boosters/UnlockBoosterPopup.h"
#include "level_flow/tutorials/TutorialUIManager.h"
#include "level_flow/tutorials/boosters/OlderBoosterTutorial.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/EffectUIManager.h"

using platform::GameObject;
using platform::Ref;

namespace {

std::string Localized(const std::string& term) {
    std::string text = TMPLocalizeUtils::GetLocalizedString(term);
    return text.empty() ? term : text;
}

// What a run has changed in the level and must give back however it ends: finished, or stopped
// early with its component (the level scene ended, the object was deactivated). The free boosters
// and the shown flag stay: they were granted before the guided tap on purpose.
struct RunGuard {
    Ref<GameManager> lockedLevel;  // set while the run holds GameManager.isLockByTut
    bool inputBlocked = false;
    Ref<BoosterItem> hiddenButton;  // the real button, hidden while its copy is on the overlay
    Ref<GameObject> copy;
    Ref<GameObject> pointer;
    Ref<platform::Image> flyingIcon;  // shown by the fly-in until the landing hides it

    void Unlock() {
        if (GameManager* level = lockedLevel.Get()) level->isLockByTut = false;
        lockedLevel.Reset();
    }
    void Restore() {
        if (GameObject* made = copy.Get()) platform::Object::Destroy(made);
        if (GameObject* hand = pointer.Get()) platform::Object::Destroy(hand);
        copy.Reset();
        pointer.Reset();
        if (BoosterItem* button = hiddenButton.Get()) {
            button->Setup();
            button->gameObject().SetActive(true);
        }
        hiddenButton.Reset();
        if (inputBlocked)
            if (TutorialUIManager* ui = TutorialUIManager::Instance()) ui->BlockInput(false);
        inputBlocked = false;
    }
    ~RunGuard() {
        if (platform::Image* icon = flyingIcon.Get()) icon->gameObject().SetActive(false);
        Restore();
        Unlock();
    }
};

// The copy of the booster button that the player presses on the overlay: the real button's
// rectangle, look and badge as they are now, with a button of its own. Built here rather than
// cloned: the level screen's buttons are parts of its template, not templates of their own.
GameObject* MakeButtonCopy(BoosterItem& real, platform::Transform& parent) {
    GameObject* copy = UiTemplate::Child(parent.gameObject(), real.gameObject().name() + "(Clone)");
    platform::RectTransform* to = UiTemplate::RectOf(*copy);
    const platform::Transform& from = real.transform();
    if (auto* rect = dynamic_cast<const platform::RectTransform*>(&from); rect && to) to->SetSizeDelta(rect->sizeDelta());
    copy->transform().SetLocalScale(from.localScale());
    // Over the real button wherever the container sits, so the pointer shows the player the place.
    copy->transform().SetPosition(from.position());
    auto* image = copy->AddComponent<platform::Image>();
    if (auto* own = real.GetComponent<platform::Image>()) image->SetSprite(own->sprite());
    if (platform::Image* icon = real.iconActive.Get()) {
        GameObject* iconCopy = UiTemplate::Child(*copy, "Icon");
        if (auto* rect = UiTemplate::RectOf(*iconCopy)) rect->SetSizeDelta(icon->rectTransform()->sizeDelta());
        iconCopy->AddComponent<platform::Image>()->SetSprite(icon->sprite());
    }
    if (platform::Text* count = real.countText.Get()) UiTemplate::TextChild(*copy, "Count")->SetText(count->text());
    auto* button = copy->AddComponent<platform::Button>();
    button->SetTargetGraphic(image);
    return copy;
}

}  // namespace

platform::Routine BoosterTutorialRun(TutorialBase& host, BoosterTutorialFields& fields,
                                     BoosterTutorialBase* currentSet, BoosterTutorialVariant variant) {
    // 1. Once per booster and player.
    Ref<BoosterItem> item = fields.realBoosterItem;
    if (!item) {
        platform::Debug::LogWarning("[Booster] " + host.gameObject().name() + " has no booster button to introduce");
        host.Finish();
        co_return;
    }
    const BoosterType type = item->type;
    {
        const GameData* record = GameData::Instance();
        if (!record || record->IsBoosterTutShown(type)) {
            host.Finish();
            co_return;
        }
    }

    // 2. The level refuses ruvi input and the booster buttons ignore taps until the guided tap.
    RunGuard guard;
    if (GameManager* level = GameManager::Instance()) {
        level->isLockByTut = true;
        guard.lockedLevel = level;
    }
    if (currentSet) {
        if (TutorialUIManager* ui = TutorialUIManager::Instance()) ui->HideTextBox();
        co_await currentSet->BeforeUnlockPopup();
    }

    // 3. The unlock popup; the run goes on once it is claimed.
    UnlockBoosterPopup::RegisterTemplates();
    auto claimed = std::make_shared<bool>(false);
    FrameManager* frames = FrameManager::Instance();
    Ref<UnlockBoosterPopup> popup(frames ? frames->Push<UnlockBoosterPopup>() : nullptr);
    if (popup) {
        popup->Init(variant.popupType, [claimed] { *claimed = true; });
        // A popup hidden or gone without a claim (a template that binds its close button, every
        // popup turned off at once) would hold the level locked for ever: the run goes on.
        platform::WaitUntil claim{[claimed, popup] {
            return *claimed || !popup || !popup->gameObject().activeInHierarchy();
        }};
        co_await claim;
        if (!*claimed) platform::Debug::LogWarning("[Booster] the unlock popup closed without a claim");
    } else {
        platform::Debug::LogError("[Booster] no unlock popup to show; the introduction goes on without it");
    }

    // 4-5. The icon flies onto the button.
    co_await platform::WaitForSeconds{BoosterTutorialBase::AfterClaimSeconds};
    Ref<platform::Image> icon = fields.boosterUnlockIcon;
    guard.flyingIcon = icon;
    if (TutorialUIManager* ui = TutorialUIManager::Instance(); ui && icon && item)
        co_await ui->DoAnimFlyIcon(icon.Get(), item.Get());
    guard.flyingIcon.Reset();

    // 6. The landing.
    if (variant.currentSet)
        SettingManager::Vibrate(BoosterTutorialBase::VibrationAmplitude, BoosterTutorialBase::VibrationFrequency,
                                BoosterTutorialBase::VibrationMilliseconds);
    if (platform::Image* shown = icon.Get()) shown->gameObject().SetActive(false);
    if (EffectUIManager* effects = EffectUIManager::Find()) {
        const platform::Vector3 at = item ? item->transform().position() : platform::Vector3(0, 0, 0);
        if (variant.currentSet)
            effects->ShowPopEffect(at);
        else
            effects->ShowGetCoinEffect(at);
    }

    // 7. The grant and the shown flag, before the guided tap.
    if (GameData* record = GameData::Instance()) {
        if (record->AddCount(type, variant.grantCount, BoosterTutorialBase::GrantReason,
                             BoosterTutorialBase::GrantPlacement))
            BoosterTutorialBase::OnGranted.Invoke(type, variant.grantCount);
        record->MarkBoosterTutShown(type);
    }
    if (item) item->Setup();

    // 8. The explanation, and the interface below the overlay blocked.
    TutorialUIManager* ui = TutorialUIManager::Instance();
    if (ui) {
        ui->ShowTextBox(Localized(variant.explanationTerm), true, true);
        ui->BlockInput(true);
        guard.inputBlocked = true;
    }

    // 9. The copy on the overlay is the only thing to press; the hand points at it.
    auto clicked = std::make_shared<bool>(false);
    Ref<platform::Button> copyButton;
    if (item) {
        platform::Transform* container = ui && ui->boosterTutContainer ? ui->boosterTutContainer.Get()
                                                                       : item->transform().parent();
        if (container) {
            GameObject* copy = MakeButtonCopy(*item, *container);
            copy->transform().SetAsFirstSibling();
            guard.copy = copy;
            item->gameObject().SetActive(false);
            guard.hiddenButton = item;
            if (ui)
                guard.pointer = ui->SpawnPointerUI(host.pointerPrefab.Get(), copy->transform().position(),
                                                   host.uiPointerOffset, true);
            copyButton = copy->GetComponentInChildren<platform::Button>(true);
        }
    }

    // 10. The guided tap: the level opens, then the real button spends one and runs it (its own
    // checks may refuse with their tooltip, which still ends the tutorial).
    if (platform::Button* button = copyButton.Get()) {
        button->onClick.RemoveAllListeners();
        Ref<GameManager> level = guard.lockedLevel;
        button->onClick.AddListener([clicked, level, item] {
            // A second tap before the run resumes must not spend a second booster.
            if (*clicked) return;
            if (GameManager* gm = level.Get()) gm->isLockByTut = false;
            if (BoosterItem* real = item.Get()) real->OnClick();
            *clicked = true;
        });
        BoosterTutorialBase::SetPointedCopy(button);
        // Cleared however the wait ends (the routine stopped early included).
        struct PointedCopyMark {
            ~PointedCopyMark() { BoosterTutorialBase::SetPointedCopy(nullptr); }
        } pointed;
        platform::WaitUntil tapped{[clicked, copyButton] { return *clicked || !copyButton; }};
        co_await tapped;
        if (platform::Button* still = copyButton.Get()) still->onClick.RemoveAllListeners();
    }
    guard.lockedLevel.Reset();  // released by the tap (or there was no copy to tap)
    if (GameManager* level = GameManager::Instance()) level->isLockByTut = false;

    // 11. Back to the real button.
    guard.Restore();
    RuzIRE::AddTrackingEventFirebase(variant.trackingEvent);
    host.Finish();
}

// ---------------------------------------------------------------- the current set

int32_t BoosterTutorialBase::GrantCount() const {
    return Configs::TUT_BOOSTER_GRANT_COUNT();
}

namespace {
platform::Ref<platform::Button>& PointedCopyRef() {
    static platform::Ref<platform::Button> copy;
    return copy;
}
}  // namespace

platform::Button* BoosterTutorialBase::PointedCopy() { return PointedCopyRef().Get(); }
void BoosterTutorialBase::SetPointedCopy(platform::Button* copy) { PointedCopyRef() = copy; }

platform::Routine BoosterTutorialBase::BeforeUnlockPopup() {
    co_return;
}

platform::Routine BoosterTutorialBase::RunTutorial() {
    BoosterTutorialVariant variant;
    variant.popupType = Type();
    variant.explanationTerm = ExplanationTerm();
    variant.trackingEvent = TrackingEvent();
    variant.grantCount = GrantCount();
    variant.currentSet = true;
    co_await BoosterTutorialRun(*this, *this, this, std::move(variant));
}

std::string BoosterScissorsTutorial::ExplanationTerm() const {
    return BoosterTextTerms::ScissorsTutorial("TUT_BOOSTER_MAGIC_BOX", BoosterToggleConfig::IsScissorsNewActive());
}

bool WatchedBoosterTutorial::ShouldStart(int32_t level, int32_t unlockLevel, bool alreadyShown, bool boosterEnabled,
                                         bool otherTutorialRunning, bool hintSituation) {
    return boosterEnabled && level >= unlockLevel && !otherTutorialRunning && !alreadyShown && hintSituation;
}

bool WatchedBoosterTutorial::ShouldStartNow(int32_t level, bool situation) {
    const GameData* record = GameData::Instance();
    // Without a player record there is nobody to introduce the booster to.
    const bool shown = !record || record->IsBoosterTutShown(Type());
    const BoosterToggleConfig::SwitchMap switches = BoosterToggleConfig::Current();
    auto found = switches.find(SwitchKey());
    const bool enabled = found != switches.end() && found->second && realBoosterItem;
    return ShouldStart(level, BoosterItem::UnlockLevelOf(Type()), shown, enabled, CurrentTutorial() != nullptr,
                       situation);
}

const char* BoosterKnitPickerTutorial::SwitchKey() const {
    return BoosterToggleConfig::KnitPicker;
}

const char* BoosterPaintBrushTutorial::SwitchKey() const {
    return BoosterToggleConfig::PaintBrush;
}

// ---------------------------------------------------------------- the older set

platform::Routine OlderBoosterTutorial::RunTutorial() {
    BoosterTutorialVariant variant;
    variant.popupType = PopupType();
    variant.explanationTerm = TextTerm();
    variant.trackingEvent = TrackingEventName();
    variant.grantCount = Configs::TUT_BOOSTER_GRANT_COUNT();
    variant.currentSet = false;
    co_await BoosterTutorialRun(*this, *this, nullptr, std::move(variant));
}
