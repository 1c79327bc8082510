/*
 * Introduces one booster at a time and passes control back to the caller through a single claim.
 * Init stores the type and callback, then SetUpView fills in the texts and demonstration and
 * starts a countdown that ends by setting _canClaim. OnClickClaim needs _canClaim set and
 * _isClicked clear, so a tap that comes too early or after the claim is dropped. The builders in
 * the second half assemble the two templates in code, and the list order they set must match the
 * BoosterType values that SetUpView uses as indexes.
 */
#include "level_flow/boosters/UnlockBoosterPopup.h"

#include <utility>

#include "framework/util/TMPLocalizeUtils.h"
#include "level_flow/boosters/BoosterTextTerms.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "remote_config/GameplayOptionUtils.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// An empty lookup falls back to the term itself, so a missing translation shows its key, such as
// "TITLE_BOOSTER_BROOM", instead of a blank label.
std::string Localized(const std::string& term) {
    std::string text = TMPLocalizeUtils::GetLocalizedString(term);
    return text.empty() ? term : text;
}

// An unset reference is skipped, so a template may leave the object out.
void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (auto* go = object.Get()) go->SetActive(shown);
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}


}  // namespace

// ------------------------------------------------------------------ panel

void UnlockBoosterTutPanel::ShowTut(BoosterType boosterType) {
    // The same panel serves every set-up, so all demonstrations are cleared first; otherwise a
    // second booster would show its demonstration on top of the first one's.
    for (auto* demo : {&tutBroom, &tutHammer, &tutScissors, &tutKnit, &tutPaint}) SetShown(*demo, false);
    // The objects are named after the tool drawn, not after the enum value: AddSlot is the hammer,
    // Clean the broom and MagicBox the scissors.
    switch (boosterType) {
        case BoosterType::AddSlot: SetShown(tutHammer, true); break;
        case BoosterType::Clean: SetShown(tutBroom, true); break;
        case BoosterType::MagicBox: SetShown(tutScissors, true); break;
        case BoosterType::KnitPicker: SetShown(tutKnit, true); break;
        case BoosterType::PaintBrush: SetShown(tutPaint, true); break;
    }
}

UnlockBoosterTutPanel* LoadUnlockBoosterTutPanel::Init() {
    platform::Transform* where = parent ? parent.Get() : &transform();
    platform::GameObject* panel = GameplayOptionUtils::LoadUnlockBoosterPopup(where);
    return panel ? panel->GetComponent<UnlockBoosterTutPanel>() : nullptr;
}

// ------------------------------------------------------------------ popup

void UnlockBoosterPopup::Awake() {
    if (auto* button = btnClaim.Get()) button->onClick.AddListener(this, &UnlockBoosterPopup::OnClickClaim);
    if (auto* loader = loadUnlockBoosterTutPanel.Get()) _tutPanel = loader->Init();
    // A missing panel is only logged. SetUpView tests _tutPanel before using it, so the texts and
    // the claim still work without a demonstration.
    if (!_tutPanel) platform::Debug::LogError(MissingPanelLog);
}

void UnlockBoosterPopup::OnDestroy() {
    // The countdown's completion handler captures a plain pointer to this popup, so it must not
    // outlive it.
    claimUnlock_.Kill();
}

void UnlockBoosterPopup::Init(BoosterType boosterType, std::function<void()> callback) {
    OnClaim = std::move(callback);
    // Close leaves this flag set, so without the reset a popup shown a second time would refuse
    // the claim.
    _isClicked = false;
    _currentBoosterType = boosterType;
    SetUpView();
}

void UnlockBoosterPopup::SetUpView() {
    // Counterpart of Close, which hides this object separately from the popup itself.
    SetShown(animPanel, true);

    // The enum value indexes both term lists. A value past the end of the title list shows the
    // type's name, unlocalized.
    const auto index = static_cast<size_t>(_currentBoosterType);
    SetText(txtTitle, index < listStrTitle.size() ? Localized(listStrTitle[index])
                                                  : std::string(BoosterTextTerms::TypeName(_currentBoosterType)));
    // The list's term, or "" past its end, goes through BoosterTextTerms::Desc, and its answer is
    // what gets localized. An empty answer blanks the text, so the previous booster's description
    // does not linger.
    const std::string descTerm =
        BoosterTextTerms::Desc(_currentBoosterType, index < listStrContent.size() ? listStrContent[index] : "");
    SetText(txtContent, descTerm.empty() ? std::string() : Localized(descTerm));

    if (auto* panel = _tutPanel.Get()) panel->ShowTut(_currentBoosterType);

    // Scale and active state are set outright, so nothing done to the button during an earlier
    // showing carries over.
    if (auto* button = btnClaim.Get()) {
        button->transform().SetLocalScale(platform::Vector3(1.f, 1.f, 1.f));
        button->gameObject().SetActive(true);
    }
    _canClaim = false;
    if (auto* group = cgClaimDisabled.Get()) group->SetAlpha(1.f);

    // A set-up while the previous one still counts down starts the block again: its fade must
    // not make the new booster claimable early.
    claimUnlock_.Kill();
    claimUnlock_ = platform::Tweens::Sequence(this);
    claimUnlock_.AppendInterval(ClaimBlockedSeconds);
    // Without a cover, a plain interval of the same length stands in for the fade, so the claim
    // opens after 1 + 0.5 = 1.5 s either way.
    if (auto* group = cgClaimDisabled.Get())
        claimUnlock_.Append(platform::DOFade(group, 0.f, ClaimFadeSeconds));
    else
        claimUnlock_.AppendInterval(ClaimFadeSeconds);
    claimUnlock_.OnComplete([this] { _canClaim = true; });
}

void UnlockBoosterPopup::OnClickClaim() {
    if (!_canClaim || _isClicked) return;
    // Closing comes before the callback. If the callback calls Init for another booster, the fresh
    // _isClicked and the reshown panel must stand; closing afterwards would undo both.
    Close();
    // Taken out before it runs: the tutorial waits for exactly one claim, and a callback that
    // pushes the popup again must not be cleared by this one.
    std::function<void()> callback = std::move(OnClaim);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly, and
    // before the call, because the callback may store a new one through Init.
    OnClaim = nullptr;
    if (callback) callback();
}

void UnlockBoosterPopup::Close() {
    _isClicked = true;
    SetShown(animPanel, false);
    Hide();
}

// ------------------------------------------------------------------ templates

namespace {

using platform::GameObject;
using Ui = UiTemplate;

void BuildUnlockBoosterPopup(GameObject& root) {
    auto* popup = root.AddComponent<UnlockBoosterPopup>();
    // Position is meaning here: SetUpView reads entry n for the BoosterType with value n, so a new
    // booster needs its title and its description at the same position in both lists.
    popup->listStrTitle = {"TITLE_BOOSTER_HAMMER", "TITLE_BOOSTER_BROOM", "TITLE_BOOSTER_SCISSORS",
                           "TITLE_BOOSTER_KNIT_PICKER", "TITLE_BOOSTER_PAINT_BRUSH"};
    popup->listStrContent = {"DESC_BOOSTER_HAMMER", "DESC_BOOSTER_BROOM", "DESC_BOOSTER_SCISSORS",
                             "DESC_BOOSTER_KNIT_PICKER", "DESC_BOOSTER_PAINT_BRUSH"};

    GameObject* anim = Ui::Child(root, "AnimPanel", {0, 0}, {900, 1100});
    popup->animPanel = anim;
    popup->txtTitle = Ui::TextChild(*anim, "TxtTitle", {0, 470}, {700, 120}, "");
    GameObject* demo = Ui::Child(*anim, "TutPanelRoot", {0, 120}, {700, 520});
    auto* loader = anim->AddComponent<LoadUnlockBoosterTutPanel>();
    // Sends the panel to its own area; without a parent the loader would put it directly under
    // AnimPanel, the object it sits on.
    loader->parent = &demo->transform();
    popup->loadUnlockBoosterTutPanel = loader;
    popup->txtContent = Ui::TextChild(*anim, "TxtContent", {0, -230}, {760, 160}, "");
    popup->btnClaim = Ui::ButtonChild(*anim, "BtnClaim", {0, -400}, {400, 140});
    Ui::TextChild(popup->btnClaim->gameObject(), "TxtClaim", {0, 0}, {360, 100}, "CLAIM");
    GameObject* disabled = Ui::Child(popup->btnClaim->gameObject(), "ClaimDisabled", {0, 0}, {400, 140});
    popup->cgClaimDisabled = disabled->AddComponent<platform::CanvasGroup>();
    // The grey cover only looks disabled: the tap goes to the button, which refuses it itself.
    popup->cgClaimDisabled->SetBlocksRaycasts(false);
    popup->btnClose = Ui::ButtonChild(*anim, "BtnClose", {390, 490}, {100, 100});
    // Popups start hidden; the booster tutorials push this one.
    root.SetActive(false);
}

void BuildUnlockBoosterTutPanel(GameObject& root) {
    auto* panel = root.AddComponent<UnlockBoosterTutPanel>();
    panel->tutHammer = Ui::Child(root, "TutHammer");
    panel->tutBroom = Ui::Child(root, "TutBroom");
    panel->tutScissors = Ui::Child(root, "TutScissors");
    panel->tutKnit = Ui::Child(root, "TutKnit");
    panel->tutPaint = Ui::Child(root, "TutPaint");
    // All start hidden, so a panel loaded in Awake shows nothing until the first Init reaches
    // ShowTut.
    for (auto* demo : {&panel->tutHammer, &panel->tutBroom, &panel->tutScissors, &panel->tutKnit, &panel->tutPaint})
        (*demo)->SetActive(false);
}

}  // namespace

void UnlockBoosterPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(GameplayOptionUtils::UNLOCK_BOOSTER_POPUP_NEW, BuildUnlockBoosterTutPanel);
    UiTemplate::RegisterOnce(TemplateName, BuildUnlockBoosterPopup);
}
