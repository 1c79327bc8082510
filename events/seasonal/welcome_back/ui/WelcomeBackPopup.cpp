// The welcome-back gift popups' flows: binding to a showing, the columns' texts and states from
// the ticket's record, the no-ads cell and the short popup's cell moves, fitting to the screen, the
// claim with its pulse and self-hide, and the close after a refused claim. The rules and the
// grant are the service's; the templates are in WelcomeBackPopupTemplates.cpp.
#include "events/seasonal/welcome_back/ui/WelcomeBackPopup.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "events/seasonal/welcome_back/WelcomeBackConfigSO.h"
#include "events/seasonal/welcome_back/WelcomeBackGift.h"
#include "events/seasonal/welcome_back/WelcomeBackPresentation.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "ui_kit/widgets/AnimatedResourceItem.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

constexpr int32_t kTooltipColumns = 5;
constexpr int32_t kTooltipSpacing = -1;
constexpr float kScreenHeightShare = 0.9f;

// The term's text in the current language, or the built-in text when it has no translation.
std::string Term(std::string_view key, const char* fallback) {
    std::string text = TMPLocalizeUtils::GetLocalizedString(std::string(WelcomeBackPopup::TermPrefix) + std::string(key));
    return text.empty() ? std::string(fallback) : text;
}

// The one parameter, written "{[PARAM_0]}" in the tables and "{0}" in the built-in texts.
std::string WithParam(const std::string& text, const std::string& value) {
    std::string out = platform::LocalizationManager::ReplaceParameter(text, "PARAM_0", value);
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

void SetText(const platform::Ref<platform::Text>& ref, const std::string& text) {
    if (platform::Text* label = ref.Get()) label->SetText(text);
}

void SetActive(const platform::Ref<platform::GameObject>& ref, bool active) {
    if (platform::GameObject* object = ref.Get()) object->SetActive(active);
}

platform::Image* IconAt(const WelcomeBackColumnView& column, size_t index) {
    return index < column.icons.size() ? column.icons[index].Get() : nullptr;
}

void SetIcon(const WelcomeBackColumnView& column, size_t index, const std::string& sprite) {
    if (platform::Image* image = IconAt(column, index)) image->SetSprite(sprite);
}

// The ancestor of object (itself included) sitting directly under row, when it is a rectangle.
platform::RectTransform* CellUnder(platform::Transform* row, platform::Transform* object) {
    for (platform::Transform* at = object; at; at = at->parent())
        if (at->parent() == row) return dynamic_cast<platform::RectTransform*>(at);
    return nullptr;
}

}  // namespace

// ---- lifecycle ----

void WelcomeBackPopup::Awake() {
    FrameBase::Awake();
    hookClose_.Bind(closeButton.Get(), this, &WelcomeBackPopup::OnCloseClicked);
}

void WelcomeBackPopup::OnDestroy() {
    hookClose_.Unbind();
    FrameBase::OnDestroy();
}

void WelcomeBackPopup::OnEnable() {
    FrameBase::OnEnable();
    languageSource_ = &platform::LocalizationManager::Instance();
    languageSource_->LanguageChanged().Add(this, &WelcomeBackPopup::OnLanguageChanged);
    resizeSource_ = dynamic_cast<platform::RectTransform*>(&transform());
    if (platform::RectTransform* rect = resizeSource_.Get())
        rect->dimensionsChanged.Add(this, &WelcomeBackPopup::FitToScreen);
}

void WelcomeBackPopup::OnDisable() {
    if (languageSource_ && languageSource_ == &platform::LocalizationManager::Instance())
        languageSource_->LanguageChanged().Remove(this, &WelcomeBackPopup::OnLanguageChanged);
    languageSource_ = nullptr;
    if (platform::RectTransform* rect = resizeSource_.Get())
        rect->dimensionsChanged.Remove(this, &WelcomeBackPopup::FitToScreen);
    resizeSource_.Reset();
    StopPulse();
    if (TooltipContainer* tooltip = TooltipContainer::Instance();
        tooltip && tooltip->Showing() && tooltip->IsShowingInObject(&gameObject())) {
        tooltip->Hide();
        tooltip->ResetObjectShow();
    }
    // However the popup went away (its own hide, a cancel, every popup turned off at a scene
    // change), the showing ends here, once; the run-time's wait then goes on. The service is
    // forgotten with it: nothing of a hidden popup calls it again before the next binding.
    if (IsBound()) {
        WelcomeBackService* service = std::exchange(service_, nullptr);
        service->EndPresentation(ticket_);
    }
    FrameBase::OnDisable();
}

// ---- binding and drawing ----

void WelcomeBackPopup::Bind(WelcomeBackService* service, std::shared_ptr<WelcomeBackPresentation> ticket) {
    StopPulse();
    service_ = service;
    ticket_ = std::move(ticket);
    claimed_ = false;
    claimFailed_ = false;
    SetCloseShown(false);
    if (!IsBound()) return;
    const WelcomeBackConfigSO* config = service_->Config();
    platform::Ref<WelcomeBackPopup> self(this);
    for (size_t i = 0; i < columns.size(); ++i) {
        const WelcomeBackColumnView& column = columns[i];
        const auto step = static_cast<int32_t>(i) + 1;
        if (KitButton* claim = column.claimButton.Get()) {
            claim->OnClicked.Clear();
            claim->OnClicked.Add(platform::Delegate<>([self, step] {
                if (WelcomeBackPopup* popup = self.Get()) popup->Claim(step);
            }));
        }
        AnimatedResourceItem* chest = column.chestItem.Get();
        if (!chest) continue;
        const WelcomeBackGift* gift = config ? config->Gift(ticket_->tier, step) : nullptr;
        RewardPreview preview;
        preview.chestType = ChestType::Custom;
        preview.rewards = gift ? gift->ChestRewards() : std::vector<Reward>{};
        chest->Set(preview, ChestPreviewId, false, false, 1.f);
        chest->SetClickable(true);
        chest->SetClickAction([self, step] {
            if (WelcomeBackPopup* popup = self.Get()) popup->ShowChestTooltip(step);
        });
    }
    Render();
    UpdateRewardLayout();
    FitToScreen();
}

void WelcomeBackPopup::Render() {
    if (!IsBound()) return;
    const WelcomeBackPresentation& ticket = *ticket_;
    const bool isLong = ticket.tier == WelcomeBackTier::Long;
    SetText(titleLabel, Term("TITLE", "Welcome Back!"));
    SetText(descriptionLabel,
            isLong ? Term("LONG_DESC", "Come back tomorrow for <color=#FFD817>ONE MORE GIFT!</color>")
                   : Term("SHORT_DESC", "We missed you! Grab your bonus boost and jump right in."));
    // The claims as the ticket's record holds them now. A replaced record (a cloud restore) is
    // never read: the showing is void and about to be cancelled, so the steps before the ticket's
    // stand as claimed.
    const GameData* data = GameData::Instance();
    const int32_t claimedSteps =
        data && data == ticket.data ? data->welcomeBack.claimedSteps : ticket.step - 1;
    const WelcomeBackConfigSO* config = service_->Config();
    const std::string minutesFormat = Term("MINUTES", "{0}m");
    const std::string dayFormat = Term("DAY", "Day {0}");
    for (size_t i = 0; i < columns.size(); ++i) {
        const WelcomeBackColumnView& column = columns[i];
        const auto index = static_cast<int32_t>(i);
        const int32_t step = index + 1;
        SetText(column.dayLabel, isLong ? WithParam(dayFormat, std::to_string(step)) : Term("GIFT", "A gift for you"));
        const WelcomeBackGift* gift = config ? config->Gift(ticket.tier, step) : nullptr;
        if (config) {
            SetIcon(column, 0, config->heartIcon);
            SetIcon(column, 1, config->noAdsIcon);
            SetIcon(column, 2, config->addBoxIcon);
        }
        if (gift) SetIcon(column, 3, gift->chestIcon);
        for (size_t a = 0; a < column.amounts.size(); ++a) {
            platform::Text* amount = column.amounts[a].Get();
            if (!amount) continue;
            if (a >= 3) {
                amount->gameObject().SetActive(false);
                continue;
            }
            if (gift) amount->SetText(WithParam(minutesFormat, std::to_string(gift->minutes)));
        }
        const bool claimable = !claimed_ && step == ticket.step && index >= claimedSteps;
        SetActive(column.claimState, claimable);
        SetActive(column.claimedState, index < claimedSteps);
        SetActive(column.lockedState, index >= claimedSteps && !claimable);
    }
}

void WelcomeBackPopup::UpdateRewardLayout() {
    if (!IsBound()) return;
    const bool noAds = WelcomeBackService::PermanentNoAds();
    for (const WelcomeBackColumnView& column : columns) SetActive(column.noAdsRoot, !noAds);
}

void WelcomeBackShortPopup::UpdateRewardLayout() {
    WelcomeBackPopup::UpdateRewardLayout();
    if (!IsBound()) return;
    if (!rewardLayoutCached_) {
        // The cells are found from the first column's icons under its reward row (the no-ads
        // cell's parent); a template still missing a part moves nothing and is looked at again.
        const auto first = std::find_if(columns.begin(), columns.end(),
                                        [](const WelcomeBackColumnView& column) { return column.noAdsRoot.Get(); });
        if (first == columns.end() || first->icons.size() < 4) return;
        platform::Image* heart = IconAt(*first, 0);
        platform::Image* addBox = IconAt(*first, 2);
        platform::Image* chest = IconAt(*first, 3);
        platform::Transform* row = first->noAdsRoot->transform().parent();
        if (!heart || !addBox || !chest || !row) return;
        platform::RectTransform* heartCell = CellUnder(row, &heart->transform());
        platform::RectTransform* addBoxCell = CellUnder(row, &addBox->transform());
        platform::RectTransform* chestCell = CellUnder(row, &chest->transform());
        if (!heartCell || !addBoxCell || !chestCell) return;
        heartRoot = heartCell;
        addBoxRoot = addBoxCell;
        chestRoot = chestCell;
        heartFourItemPosition = heartCell->anchoredPosition();
        addBoxFourItemPosition = addBoxCell->anchoredPosition();
        chestFourItemPosition = chestCell->anchoredPosition();
        rewardLayoutCached_ = true;
    }
    const bool noAds = WelcomeBackService::PermanentNoAds();
    const platform::Vector2 remembered[3] = {heartFourItemPosition, addBoxFourItemPosition, chestFourItemPosition};
    platform::RectTransform* cells[3] = {heartRoot.Get(), addBoxRoot.Get(), chestRoot.Get()};
    for (int c = 0; c < 3; ++c) {
        if (!cells[c]) continue;
        cells[c]->SetAnchoredPosition(noAds ? platform::Vector2{NoAdsCellX[c], remembered[c].y} : remembered[c]);
    }
}

void WelcomeBackPopup::FitToScreen() {
    platform::RectTransform* root = layoutRoot.Get();
    platform::RectTransform* own = dynamic_cast<platform::RectTransform*>(&transform());
    if (!root || !own) return;
    const platform::Rect area = own->rect();
    const platform::Vector2 size = root->sizeDelta();
    if (area.width <= 0.f || area.height <= 0.f || size.x <= 0.f || size.y <= 0.f) return;
    const float scale = std::min({1.f, area.width / size.x, kScreenHeightShare * area.height / size.y});
    root->SetLocalScale({scale, scale, scale});
}

void WelcomeBackPopup::OnLanguageChanged() {
    Render();
    if (!claimed_) UpdateRewardLayout();
}

void WelcomeBackPopup::ShowChestTooltip(int32_t step) {
    if (!IsBound()) return;
    const WelcomeBackConfigSO* config = service_->Config();
    const WelcomeBackGift* gift = config ? config->Gift(ticket_->tier, step) : nullptr;
    if (!gift) return;
    const size_t index = static_cast<size_t>(step - 1);
    KitButton* button = index < columns.size() ? columns[index].chestButton.Get() : nullptr;
    platform::GameObject* pivot = nullptr;
    if (button) {
        platform::Image* image = button->gameObject().GetComponent<platform::Image>();
        if (!image) image = button->buttonImage.Get();
        pivot = image ? &image->gameObject() : &button->gameObject();
    }
    if (!pivot) pivot = &gameObject();
    if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate()) {
        tooltip->SetContent(gift->ChestRewards(), pivot, false, kTooltipColumns, 0.f, kTooltipSpacing);
        tooltip->SetObjectShow(&gameObject());
    }
    service_->MarkInspected(ticket_);
}

// ---- claim and closing ----

void WelcomeBackPopup::Claim(int32_t step) {
    if (claimed_ || !IsBound() || step != ticket_->step) return;
    if (!service_->Claim(ticket_)) {
        // A refusal that lasts (the gift gone from the configuration, a changed cycle) would keep
        // the popup over the home screen for good: the player may now close it, which ends the
        // showing. A later tap may still claim.
        claimFailed_ = true;
        SetCloseShown(true);
        return;
    }
    claimed_ = true;
    SetCloseShown(false);
    Render();
    StopPulse();
    platform::Ref<WelcomeBackPopup> self(this);
    platform::RectTransform* pulsed = panel.Get();
    if (!pulsed) {
        Hide();
        return;
    }
    claimTween_ = platform::DOPunchScale(pulsed, {PunchScale, PunchScale, PunchScale}, PunchSeconds, 2, 1.f)
                      .SetUpdate(true)
                      .OnComplete([self] {
                          if (WelcomeBackPopup* popup = self.Get()) popup->Hide();
                      });
}

void WelcomeBackPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // The gift is the way out: before a claim (or a refused one) a hide asked from outside, such
    // as the back action, leaves the popup open.
    if (!claimed_ && !claimFailed_ && !cancelling_) return;
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

void WelcomeBackPopup::OnCloseClicked() {
    if (claimed_ || !claimFailed_) return;
    Hide();
}

void WelcomeBackPopup::CancelPresentation() {
    StopPulse();
    cancelling_ = true;
    FrameBase::Hide(nullptr, true, false);
    cancelling_ = false;
}

void WelcomeBackPopup::StopPulse() {
    if (!claimTween_.IsActive()) return;
    claimTween_.Kill();
    // A pulse stopped half-way would leave the panel out of shape for the next showing.
    if (platform::RectTransform* pulsed = panel.Get()) pulsed->SetLocalScale({1.f, 1.f, 1.f});
}

void WelcomeBackPopup::SetCloseShown(bool shown) {
    if (KitButton* close = closeButton.Get()) close->gameObject().SetActive(shown);
}
