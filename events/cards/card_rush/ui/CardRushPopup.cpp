/*
 * Builds and runs the announcement for both variants. Each registered template adds its own popup
 * class, and BuildLayout fills that popup's references; Awake then binds the buttons and localizes
 * the texts. OnShow arms two tracking flags, and Continue, the cross and outside closes all end in
 * Hide, which uses those flags to report a close once per showing.
 */
#include "events/cards/card_rush/ui/CardRushPopup.h"

#include <string>
#include <utility>

#include "events/cards/MoreCardPackManager.h"
#include "events/cards/MoreCardPackStaticCardPackIcon.h"
#include "events/cards/card_rush/CardRushService.h"
#include "events/cards/card_rush/CardRushTrackingService.h"
#include "events/cards/card_rush/ui/CardRushTimer.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// Returns null for a missing text, so callers may pass an unset reference. The callback keeps its
// own copy of the reference and checks it at each call, because the text object can be gone by the
// time a new value arrives.
std::unique_ptr<platform::LocalizedText> Localize(const platform::Ref<platform::Text>& text, const char* term) {
    if (!text) return nullptr;
    platform::Ref<platform::Text> target = text;
    auto localized = std::make_unique<platform::LocalizedText>([target](const std::string& value) {
        if (auto* t = target.Get()) t->SetText(value);
    });
    localized->SetTerm(term);
    return localized;
}

}  // namespace

// Title, body and Continue are created with empty strings because Awake fills them from
// localization terms. The popup must already be on the root, since its references are written
// here.
void CardRushPopup::BuildLayout(platform::GameObject& root, CardRushPopup& popup, const char* eventId,
                                const char* artSprite) {
    platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {900, 1100});
    auto* art = UiTemplate::Child(*panel, "Art", {0, 200}, {600, 420})->AddComponent<platform::Image>();
    art->SetSprite(artSprite);
    art->SetRaycastTarget(false);
    popup.txtTitle = UiTemplate::TextChild(*panel, "TxtTitle", {0, 470}, {700, 100}, "");
    popup.btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {390, 490}, {90, 90}, "X");
    popup.txtBody = UiTemplate::TextChild(*panel, "TxtBody", {0, -60}, {760, 120}, "");
    // The packs the session enriches: their More artwork once More packs are on (a showing on a
    // later entry to home the same day).
    platform::GameObject* packs = UiTemplate::Child(*panel, "Packs", {0, -170}, {600, 110});
    const struct {
        const char* name;
        CardPackType type;
        const char* sprite;
        float x;
    } shown[] = {{"Bronze", CardPackType::Bronze, "ic_card_pack_bronze", -180},
                 {"Emerald", CardPackType::Emerald, "ic_card_pack_emerald", 0},
                 {"Silver", CardPackType::Silver, "ic_card_pack_silver", 180}};
    for (const auto& pack : shown) {
        platform::GameObject* object = UiTemplate::Child(*packs, pack.name, {pack.x, 0}, {110, 110});
        auto* image = object->AddComponent<platform::Image>();
        image->SetSprite(pack.sprite);
        image->SetRaycastTarget(false);
        auto* more = object->AddComponent<MoreCardPackStaticCardPackIcon>();
        more->icon = image;
        more->cardPackType = pack.type;
    }
    popup.timer = CardRushTimer::Build(*panel, eventId, {0, -260}, {360, 70});
    popup.continueBtn = UiTemplate::KitButtonChild(*panel, "BtnContinue", {0, -420}, {420, 130}, "");
}

void CardRushPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<CardRushPopup>();
        BuildLayout(root, *popup, "card_rush", "card_rush_banner");
    });
}

void CardRushBirthdayPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<CardRushBirthdayPopup>();
        // The id must equal CardRushTimer::BirthdayEventId exactly; with another string the
        // countdown would follow the normal manager.
        BuildLayout(root, *popup, "card_rush_bd", "card_rush_bd_banner");
    });
}

// Constructor and destructor are defined here because the header only forward-declares
// LocalizedText, and the unique_ptr members need the complete type to destroy it.
CardRushPopup::CardRushPopup() = default;
CardRushPopup::~CardRushPopup() = default;

void CardRushPopup::Awake() {
    hookContinue_.Bind(continueBtn.Get(), this, &CardRushPopup::OnContinue);
    hookClose_.Bind(btnClose.Get(), this, &CardRushPopup::OnClose);
    // Title and Body are virtual, so the birthday popup runs this same code with its own terms.
    title_ = Localize(txtTitle, Title());
    body_ = Localize(txtBody, Body());
    if (KitButton* button = continueBtn.Get())
        continue_ = Localize(platform::Ref<platform::Text>(button->GetComponentInChildren<platform::Text>(true)),
                             ContinueTerm);
}

void CardRushPopup::OnDestroy() {
    hookContinue_.Unbind();
    hookClose_.Unbind();
}

void CardRushPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // The instance is reused, so both flags are set again here; a leftover _hasTrackedClose would
    // suppress this showing's close report.
    _isShownForTracking = true;
    _hasTrackedClose = false;
    CardRushTrackingService::TrackPopupOpen();
}

void CardRushPopup::OnContinue() {
    // A second tap while the hide plays: the close was reported and the flag set already.
    if (!_isShownForTracking) return;
    // Reported before Hide, which would otherwise record the close as not proceeded. With
    // _hasTrackedClose set, Hide skips its own report.
    CardRushTrackingService::TrackClose(true);
    _hasTrackedClose = true;
    // Evaluated at the tap and not at opening, so a session that ended while the popup was up does
    // not turn the flag on.
    MoreCardPackManager::SetFlag(CardRushService::ShouldEnableMoreCardPack());
    Hide();
}

void CardRushPopup::OnClose() {
    if (!_isShownForTracking) return;
    Hide();
}

// Catches closes that bypass the buttons. A close without Continue reports false here; after
// Continue nothing more is sent. Clearing _isShownForTracking makes a repeated Hide silent and
// turns later taps into no-ops, while the base hide still runs each time so its callback is passed
// on.
void CardRushPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    if (_isShownForTracking && !_hasTrackedClose) {
        CardRushTrackingService::TrackClose(false);
        _hasTrackedClose = true;
    }
    _isShownForTracking = false;
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}
