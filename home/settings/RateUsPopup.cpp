/*
 * Builds the popup's template in code, then wires two buttons and four localized texts when an
 * instance awakes. Both click handlers pass the same _isClicked latch, store the answer in the
 * player record and hide the popup; the yes path also requests the store review before hiding.
 * OnShow opens the latch again for the next showing.
 */
#include "home/settings/RateUsPopup.h"

#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "home/support/InAppReview.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/I2FixNewLine.h"
#include "ui_kit/widgets/I2TextFormatOverride.h"

namespace {

// The setter captures a Ref and not a raw pointer, so a value that arrives after the text is gone
// is dropped. The caller has to keep the returned object; a missing text gives nullptr, which the
// popup's members simply hold.
std::unique_ptr<platform::LocalizedText> Localize(const platform::Ref<platform::Text>& text,
                                                  const char* term) {
    if (!text) return nullptr;
    platform::Ref<platform::Text> target = text;
    auto localized = std::make_unique<platform::LocalizedText>([target](const std::string& value) {
        if (auto* t = target.Get()) t->SetText(value);
    });
    localized->SetTerm(term);
    return localized;
}

void MarkAnswered() {
    if (GameData* record = GameData::Instance()) {
        record->SetIsDoneRateUs(true);
    } else {
        platform::Debug::LogError("[RateUs] no player record: the answer is not kept");
    }
}

}  // namespace

// Defined here and not in the header, where LocalizedText is only forward-declared: destroying the
// unique_ptr members needs the complete type.
RateUsPopup::RateUsPopup() = default;
RateUsPopup::~RateUsPopup() = default;

void RateUsPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<RateUsPopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {680, 560});
        // The four texts start empty; their content comes from the terms that Awake binds.
        popup->txtTitle = UiTemplate::TextChild(*panel, "TxtTitle", {0, 200}, {600, 80}, "");
        popup->txtMessage = UiTemplate::TextChild(*panel, "TxtMessage", {0, 40}, {600, 180}, "");
        popup->txtMessage->SetFontSize(RateUsPopup::MessageSize);
        // The message's translations break their line where they write "\\n". The French one runs a
        // line longer than the others and would fill its box to the edge: it takes a smaller size.
        platform::GameObject& message = popup->txtMessage->gameObject();
        message.AddComponent<I2FixNewLine>();
        I2TextFormatOverride::Rule longer;
        longer.languages = {"fr"};
        longer.overrideFontSize = true;
        longer.fontSize = RateUsPopup::FrenchMessageSize;
        message.AddComponent<I2TextFormatOverride>()->rules.push_back(std::move(longer));
        // The buttons stand 300 apart and are 240 wide, which leaves a gap of 60 between them.
        platform::Button* yes = UiTemplate::ButtonChild(*panel, "BtnYes", {150, -190}, {240, 110});
        popup->txtYes = UiTemplate::TextChild(yes->gameObject(), "TxtYes", {0, 0}, {240, 110}, "");
        platform::Button* no = UiTemplate::ButtonChild(*panel, "BtnNo", {-150, -190}, {240, 110});
        popup->txtNo = UiTemplate::TextChild(no->gameObject(), "TxtNo", {0, 0}, {240, 110}, "");
        popup->btnYes = yes;
        popup->btnNo = no;
    });
}

void RateUsPopup::Awake() {
    if (btnYes) btnYes->onClick.AddListener([this] { OnClickYes(); });
    if (btnNo) btnNo->onClick.AddListener([this] { OnClickNo(); });
    title_ = Localize(txtTitle, TitleTerm);
    message_ = Localize(txtMessage, MessageTerm);
    yes_ = Localize(txtYes, YesTerm);
    no_ = Localize(txtNo, NoTerm);
}

void RateUsPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // Reset before the base shows the popup, since a latch left from an earlier showing would make
    // both buttons dead.
    _isClicked = false;
    FrameBase::OnShow(std::move(onCompleted), instant);
}

void RateUsPopup::OnClickYes() {
    if (_isClicked) return;
    _isClicked = true;
    MarkAnswered();
    // The player leaves for the store's dialog on purpose: no app-open advertisement on return.
    MediationManager::IsSkipResumeAds = true;
    // The answer is recorded before this point, so without the service the popup still closes and
    // the question still counts as answered.
    if (InAppReview* review = InAppReview::Instance()) {
        review->RequestReviewFlow();
    } else {
        platform::Debug::LogWarning("[RateUs] the review service is gone (shutting down): no review started");
    }
    Hide();
}

void RateUsPopup::OnClickNo() {
    // The latch is shared with OnClickYes, so when both buttons are tapped only the first one
    // counts.
    if (_isClicked) return;
    _isClicked = true;
    MarkAnswered();
    Hide();
}
