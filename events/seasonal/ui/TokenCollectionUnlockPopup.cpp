#include "events/seasonal/ui/TokenCollectionUnlockPopup.h"

#include <functional>
#include <string>

#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/seasonal/TokenCollectionStepSO.h"
#include "events/seasonal/ui/TokenCollectionPopup.h"
#include "home/flow/HomeFlowManager.h"
#include "home/widgets/ButtonPlayHome.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace {

constexpr const char* kEventId = "token_collection";

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* target = object.Get()) target->SetActive(shown);
}

void SetShown(const platform::Ref<KitButton>& button, bool shown) {
    if (KitButton* target = button.Get()) target->gameObject().SetActive(shown);
}

// The home flow holds at the start step while the main popup shows; nothing happens when another
// step (or none) is current, as when the home screen opened this popup by itself.
void PauseFlowAtStartStep() {
    if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->PauseFlow<TokenCollectionStepSO>("");
}

void ResumeFlowAtStartStep() {
    if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->ResumeFlow<TokenCollectionStepSO>("");
}

}  // namespace

// ---------------------------------------------------------------- set-up

void TokenCollectionUnlockPopup::Init(bool isFirstStart) {
    _isClicked = false;
    _isFirstStart = isFirstStart;
    SetMode(isFirstStart ? PopupMode::Start : PopupMode::Resume);
}

void TokenCollectionUnlockPopup::InitEnd(bool completed) {
    _isClicked = false;
    _isFirstStart = false;
    SetMode(completed ? PopupMode::EndedComplete : PopupMode::EndedIncomplete);
}

void TokenCollectionUnlockPopup::SetMode(PopupMode mode) {
    _mode = mode;
    Redraw();
}

void TokenCollectionUnlockPopup::Redraw() {
    bool start = false;
    switch (_mode) {
        case PopupMode::Start:
        case PopupMode::Resume:
            start = true;
            break;
        case PopupMode::EndedIncomplete:
        case PopupMode::EndedComplete:
            break;
        default:
            throw platform::ArgumentException("TokenCollectionUnlockPopup: unknown popup mode " +
                                              std::to_string(static_cast<int32_t>(_mode)));
    }
    SetShown(bgStart, start);
    SetShown(textStart, start);
    SetShown(bgEnd, !start);
    SetShown(textEnd, !start);
    SetShown(btnStartPlay, start);
    SetShown(btnContinue, !start);
    // A first start has no way out but Play.
    SetShown(btnClose, _mode != PopupMode::Start);
}

// ---------------------------------------------------------------- lifecycle

void TokenCollectionUnlockPopup::Awake() {
    FrameBase::Awake();
    hookClose_.Bind(btnClose.Get(), this, &TokenCollectionUnlockPopup::OnClose);
    hookStartPlay_.Bind(btnStartPlay.Get(), this, &TokenCollectionUnlockPopup::OnStartPlay);
    hookContinue_.Bind(btnContinue.Get(), this, &TokenCollectionUnlockPopup::OnContinue);
}

void TokenCollectionUnlockPopup::OnDestroy() {
    hookClose_.Unbind();
    hookStartPlay_.Unbind();
    hookContinue_.Unbind();
}

void TokenCollectionUnlockPopup::OnEnable() {
    platform::Bus::Subscribe<EventExpiredEvent>(&listeners_);
    platform::Bus::Subscribe<TokenCollectionGraceDisplayFinishedEvent>(&listeners_);
}

void TokenCollectionUnlockPopup::OnDisable() {
    platform::Bus::Unsubscribe<EventExpiredEvent>(&listeners_);
    platform::Bus::Unsubscribe<TokenCollectionGraceDisplayFinishedEvent>(&listeners_);
}

void TokenCollectionUnlockPopup::Listeners::React(const EventExpiredEvent& message) {
    if (message.eventId == kEventId) platform::Debug::Log(std::string(ExpiredLog) + message.eventId);
}

// The home screen handles the next cycle's start itself; the popup keeps what it shows.
void TokenCollectionUnlockPopup::Listeners::React(const TokenCollectionGraceDisplayFinishedEvent&) {}

// ---------------------------------------------------------------- buttons

void TokenCollectionUnlockPopup::OnClose() {
    if (_isClicked) return;
    _isClicked = true;
    Hide();
}

void TokenCollectionUnlockPopup::OnContinue() {
    if (_isClicked) return;
    _isClicked = true;
    Hide();
}

void TokenCollectionUnlockPopup::OnStartPlay() {
    if (_isClicked) return;
    _isClicked = true;
    OnBtnPlayClick();
}

void TokenCollectionUnlockPopup::OnBtnPlayClick() {
    if (!_isFirstStart) {
        // The next level starts once this popup is gone.
        SetActionHide([](FrameBase*) {
            if (ButtonPlayHome* play = platform::FindObjectOfType<ButtonPlayHome>())
                play->OnBtnPlayClick(PlayType::token_collection);
        });
        Hide();
        return;
    }
    // The first start leads into the main popup; the flow waits at the start step until it hides.
    PauseFlowAtStartStep();
    Hide();
    if (Metricove::Exists())
        if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::key_collection))
            feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    // A build without the main popup's template opens nothing: a flow held for it would stay
    // paused for good.
    FrameManager* frames = FrameManager::Instance();
    TokenCollectionPopup* main = frames && platform::Templates::Has(TokenCollectionPopup::TemplateName)
                                     ? frames->Push<TokenCollectionPopup>()
                                     : nullptr;
    if (main) {
        main->SetActionHide([](FrameBase*) { ResumeFlowAtStartStep(); });
    } else {
        platform::Debug::Log("TokenCollectionUnlockPopup: no TokenCollectionPopup to open; the home flow goes on");
        ResumeFlowAtStartStep();
    }
    RuzIRE::AddTrackingEventFirebase("key_collection_popup_open");
}
