/*
 * Confirms leaving a level by showing what it would cost, one loss panel at a time, before the
 * loss is carried out. Showing the popup resets its state, evaluates the losses and puts up the
 * first panel that applies. Each accepted Quit tap then evaluates again and either flips to a loss
 * not yet shown or runs the lose hooks and hides. Closing hides the popup too, but tries to bring
 * the settings popup back instead. The shown-flags record which panels this showing has used, and
 * one click flag blocks both buttons while a flip or a hide is under way.
 */
#include "level_flow/outcome/LoseHeartPopup.h"

#include <string>

#include "ads/RuzIRE.h"
#include "gameplay/level/StreakAssistHook.h"
#include "framework/events/CommonHook.h"
#include "framework/util/CoroutineUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/outcome/OutcomeHooks.h"
#include "level_flow/outcome/ResourceLostPanel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

constexpr float kVibrationFrequency = 220.f;

// Restores the scale along with the active state, so a panel left scaled by an earlier showing
// comes back at full size. A null object is skipped.
void ShowAtFullScale(platform::GameObject* object, bool active) {
    if (!object) return;
    object->transform().SetLocalScale({1, 1, 1});
    object->SetActive(active);
}

// Whether the manager can show the popup of that name: it made one already, holds its template,
// or the resource folder has it.
bool CanMakeFrame(const FrameManager& frames, const std::string& name) {
    // List entries can be empty references, so each is tested before its name is read.
    auto named = [&name](const platform::Ref<FrameBase>& frame) {
        return frame && frame->gameObject().name() == name;
    };
    for (const auto& frame : frames.lstFrameReleases)
        if (named(frame)) return true;
    for (const auto& frame : frames.lstFrameCollectes)
        if (named(frame)) return true;
    return platform::Templates::Has(name);
}

}  // namespace

// A button missing from the template is skipped, leaving that action without a listener.
void LoseHeartPopup::Awake() {
    if (auto* button = btnQuit.Get()) button->onClick.AddListener(this, &LoseHeartPopup::OnQuit);
    if (auto* button = btnClose.Get()) button->onClick.AddListener(this, &LoseHeartPopup::OnClose);
}

void LoseHeartPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    Prepare();
}

// Brings a reused instance back to its opening state. The flags are cleared before the first panel
// is chosen, because choosing it sets one of them again.
void LoseHeartPopup::Prepare() {
    if (!_resourcesLostPanel && panelLossRT)
        _resourcesLostPanel = panelLossRT->gameObject().GetComponent<ResourceLostPanel>();
    // A hide still waiting from the previous showing would otherwise close this one a frame after
    // it opened.
    if (pendingHide_) StopCoroutine(pendingHide_);
    pendingHide_ = {};
    // A flip left over from the previous showing is finished before the panels' scale and
    // visibility are reset below.
    if (auto* panel = _resourcesLostPanel.Get()) panel->CompleteFlip();
    SettingManager::Vibrate(VibrationConstant::_mediumAmplitude, kVibrationFrequency,
                            VibrationConstant::_quitDuration);
    _isClicked = false;
    _lostResourcesShown = false;
    _hasShownStreakBonus = false;
    _hasShownHeart = false;
    _hasShownChestDropWinStreak = false;
    _loss = LevelLossPreview::Evaluate();

    ShowAtFullScale(panelMain.Get(), true);
    ShowAtFullScale(panelLossRT ? &panelLossRT->gameObject() : nullptr, false);
    if (auto* panel = _resourcesLostPanel.Get()) panel->ResetUI();

    if (ShowFirstPanel()) return;
    if (_loss.HasAny()) return;  // no loss panel on the template: the main panel stays
    // Nothing at stake: out of the way, so the settings popup's continuation runs at once.
    if (auto* main = panelMain.Get()) main->SetActive(false);
    // The hide waits a frame so that it does not run inside the show call that led here. The
    // reference is checked again then, as the popup may be gone by that time.
    platform::Ref<LoseHeartPopup> self(this);
    pendingHide_ = CoroutineUtils::WaitNextFrame(this, [self] {
        if (self) self->Hide();
    });
}

// Picks the opening panel in the order heart, collectibles, streak bonus, chest-drop streak, the
// same order the flips follow. Setting the matching flag keeps Quit from showing that panel again.
// Returns false, with both panels untouched, when there is no loss panel or nothing is at stake.
bool LoseHeartPopup::ShowFirstPanel() {
    ResourceLostPanel* panel = _resourcesLostPanel.Get();
    if (!panel) return false;
    if (_loss.Heart) {
        _hasShownHeart = true;
        panel->SetHeart();
    } else if (_loss.HasCollectibles()) {
        _lostResourcesShown = true;
        FillCollectibles();
    } else if (_loss.StreakBonus) {
        _hasShownStreakBonus = true;
        panel->SetStreakBonus();
    } else if (_loss.HasChestDropStreak()) {
        _hasShownChestDropWinStreak = true;
        panel->SetChestDropWinStreak((OutcomeHooks::chestDropReviveIcon ? OutcomeHooks::chestDropReviveIcon() : std::string()), _loss.ChestDropWinStreak);
    } else {
        return false;
    }
    if (auto* main = panelMain.Get()) main->SetActive(false);
    panel->gameObject().SetActive(true);
    return true;
}

// Hands over all three values even when only one is at stake: 2 keys alone gives 2, 0 and false.
void LoseHeartPopup::FillCollectibles() {
    ResourceLostPanel* panel = _resourcesLostPanel.Get();
    if (!panel) return;
    panel->SetCollectible(_loss.Keys);
    panel->SetPickaxes(_loss.Pickaxes);
    panel->SetLostWinStreak(_loss.WinStreak);
}

// Starts a flip to the next loss not yet shown and returns true, or returns false when none is
// left or the template has no loss panel. With a heart, 3 keys and a streak bonus at stake, the
// heart shows on opening, the first Quit tap flips to the keys, the second to the bonus, and the
// third gets false and leaves the level.
bool LoseHeartPopup::FlipToNextPanel() {
    ResourceLostPanel* panel = _resourcesLostPanel.Get();
    if (!panel) return false;
    std::function<void()> fill;
    platform::Ref<LoseHeartPopup> self(this);
    if (_loss.Heart && !_hasShownHeart) {
        _hasShownHeart = true;
        // The fill is handed to the flip rather than run here, so the old content stays until the
        // flip calls it.
        fill = [self] {
            if (self && self->_resourcesLostPanel) self->_resourcesLostPanel->SetHeart();
        };
    } else if (_loss.HasCollectibles() && !_lostResourcesShown) {
        _lostResourcesShown = true;
        fill = [self] {
            if (self) self->FillCollectibles();
        };
    } else if (_loss.StreakBonus && !_hasShownStreakBonus) {
        _hasShownStreakBonus = true;
        fill = [self] {
            if (self && self->_resourcesLostPanel) self->_resourcesLostPanel->SetStreakBonus();
        };
    } else if (_loss.HasChestDropStreak() && !_hasShownChestDropWinStreak) {
        _hasShownChestDropWinStreak = true;
        // Copied at the tap, so the panel shows this value even if the losses are evaluated again
        // before the fill runs.
        const int32_t streak = _loss.ChestDropWinStreak;
        fill = [self, streak] {
            if (self && self->_resourcesLostPanel)
                self->_resourcesLostPanel->SetChestDropWinStreak((OutcomeHooks::chestDropReviveIcon ? OutcomeHooks::chestDropReviveIcon() : std::string()),
                                                                 streak);
        };
    } else {
        return false;
    }
    SettingManager::Vibrate(VibrationConstant::_heavyAmplitude, kVibrationFrequency,
                            VibrationConstant::_reviveDuration);
    // Taps stay blocked until the flip reports completion; without this callback Quit and Close
    // would remain dead.
    panel->PlayFlip(panelMain.Get(), std::move(fill), [self] {
        if (self) self->_isClicked = false;
    });
    return true;
}

void LoseHeartPopup::OnQuit() {
    if (_isClicked) return;
    _isClicked = true;
    // Evaluated anew because the values may have changed since opening: a loss that has gone is
    // skipped, and one that has appeared still gets its panel.
    _loss = LevelLossPreview::Evaluate();
    if (FlipToNextPanel()) return;

    // Reached once no panel is left to show. The click flag stays set from here until the next
    // showing, so a second tap cannot run the lose hooks twice. The hooks come before the hide
    // because hiding starts the continuation that leaves the level.
    RuzIRE::AddTrackingEventFirebase(QuitEvent);
    if (OutcomeHooks::streakAssistFailed) OutcomeHooks::streakAssistFailed();
    CommonHook::InvokeOnLose();
    // Fires onHidden: the settings popup goes home or restarts the level.
    Hide();
}

void LoseHeartPopup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    // Held: the settings popup's continuation neither runs nor is dropped.
    Hide(
        [] {
            // Uses nothing of this popup, so it does not depend on the popup still existing when
            // it runs.
            FrameManager* frames = FrameManager::Instance();
            if (!frames || !CanMakeFrame(*frames, SettingsPopupName)) {
                // The in-level settings screen is not in the game yet; the level simply goes on.
                platform::Debug::LogWarning(std::string("[LoseHeartPopup] no ") + SettingsPopupName +
                                            " to reopen");
                return;
            }
            frames->Push<FrameBase>(SettingsPopupName);
        },
        false, true);
}

// ------------------------------------------------------------------ template

namespace {

using platform::GameObject;
using Ui = UiTemplate;

void BuildLoseHeartPopup(GameObject& root) {
    auto* popup = root.AddComponent<LoseHeartPopup>();
    Ui::TextChild(root, "Title", {0, 520}, {800, 120}, "LEAVE LEVEL?");

    GameObject* main = Ui::Child(root, "PanelMain", {0, 100}, {860, 600});
    popup->panelMain = main;
    Ui::TextChild(*main, "TxtContent", {0, 0}, {760, 300}, "You will lose your progress.");

    // Same position and size as the main panel, so a flip swaps the two in place.
    GameObject* loss = Ui::Child(root, "PanelLoss", {0, 100}, {860, 600});
    popup->panelLossRT = Ui::RectOf(*loss);
    Ui::TextChild(*loss, "TxtLose", {0, 220}, {560, 100}, "You will lose:");
    ResourceLostPanel::BuildOn(*loss);
    loss->SetActive(false);

    popup->btnQuit = Ui::ButtonChild(root, "BtnQuit", {0, -420}, {420, 140});
    Ui::TextChild(popup->btnQuit->gameObject(), "Label", {0, 0}, {360, 100}, "Quit");
    // In the panels' top right corner: beside the title it covered the title's end.
    popup->btnClose = Ui::ButtonChild(root, "BtnClose", {365, 335}, {100, 100});
    // A close button without a mark reads as a plain red square.
    Ui::TextChild(popup->btnClose->gameObject(), "Label", {0, 0}, {100, 100}, "X");

    using L = UiLayout;
    using P = UiPalette;
    // The paths refer to the names given to the children above, so renaming a child means changing
    // its path here too.
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Title", L::Label(90)),
        L::Paint("PanelMain", L::Colored(P::Panel)),
        L::Paint("PanelMain/TxtContent", L::Label(52, P::Dark)),
        L::Paint("PanelLoss", L::Colored(P::Panel)),
        L::Paint("PanelLoss/TxtLose", L::Label(52, P::Dark)),
        L::Paint("BtnQuit", L::Colored(P::Close)),
        L::Paint("BtnQuit/Label", L::Label(64)),
        L::Paint("BtnClose", L::Colored(P::Close)),
        L::Paint("BtnClose/Label", L::Label(64)),
    });

    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void LoseHeartPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, BuildLoseHeartPopup);
}
