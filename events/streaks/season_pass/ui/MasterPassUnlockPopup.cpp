/*
 * Builds the four skins' popup templates from one shared layout and runs the popup's life from
 * show to Play. Showing it localizes the description, records the card-season flag in the pass
 * payload and starts the banner. Play pauses the home flow, marks the pass as started, sends the
 * analytics, hides this popup and pushes the board with a second popup over it. The pause taken at
 * the start of Play is paired with a resume that runs when the board, or failing that its
 * substitute, hides. The latch isClicked is shared by Play and close, so one showing accepts only
 * one of them.
 */
#include "events/streaks/season_pass/ui/MasterPassUnlockPopup.h"

#include <utility>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/MasterPassStartStepSO.h"
#include "events/streaks/season_pass/ui/MasterPassActivatePopup.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "events/streaks/season_pass/ui/MasterPassTutorialPopup.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// The banner's two animations: it rises once, then idles.
std::shared_ptr<platform::SkeletonDataAsset> BannerSkeleton() {
    // Built on the first call and shared from then on, so the four templates point at one asset.
    // The animation names are the same constants PlaySkeleton asks for; a rename has to reach
    // both.
    static const std::shared_ptr<platform::SkeletonDataAsset> asset = [] {
        platform::SkeletonDescription description;
        description.name = "master_pass_unlock";
        description.width = 700;
        description.height = 420;
        description.animations = {{MasterPassUnlockPopup::BornAnimation, 0.6f},
                                  {MasterPassUnlockPopup::IdleAnimation, 1.5f}};
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

// Popup can be any component with the public fields skeletonAnimation, txtDesc and btnStartPlay,
// which is how the Halloween and Summer subclasses reuse this layout. Awake reads txtDesc and
// btnStartPlay, so both must be assigned before it runs.
template <class Popup>
void BuildUnlockPopup(platform::GameObject& root, const char* title, platform::Color panel) {
    auto* popup = root.AddComponent<Popup>();
    platform::GameObject* body = UiTemplate::Child(root, "Panel", {0, 0}, {900, 1100});
    UiTemplate::TextChild(*body, "Title", {0, 440}, {800, 140}, title);
    platform::GameObject* art = UiTemplate::Child(*body, "Banner", {0, 160}, {700, 420});
    auto* graphic = art->AddComponent<platform::SkeletonGraphic>();
    graphic->SetSkeletonDataAsset(BannerSkeleton());
    popup->skeletonAnimation = graphic;
    popup->txtDesc = UiTemplate::TextChild(*body, "TxtDesc", {0, -170}, {800, 220}, "");
    popup->btnStartPlay = UiTemplate::KitButtonChild(*body, "BtnStartPlay", {0, -400}, {480, 150}, "Play");

    using L = UiLayout;
    using P = UiPalette;
    // Paths are built from the child names given above, and the empty path is the root itself.
    // Renaming a child means changing its path here too.
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Panel", L::Colored(panel)),
        L::Paint("Panel/Title", L::Label(84)),
        L::Paint("Panel/TxtDesc", L::Label(54)),
        L::Paint("Panel/BtnStartPlay", L::Colored(P::Play)),
        L::Paint("Panel/BtnStartPlay/TxtBtnStartPlay", L::Label(64)),
    });
    root.SetActive(false);
}

}  // namespace

void MasterPassUnlockPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        BuildUnlockPopup<MasterPassUnlockPopup>(root, "RUVI PASS", UiPalette::Backdrop);
    });
    UiTemplate::RegisterOnce(FestiveTemplateName, [](platform::GameObject& root) {
        BuildUnlockPopup<MasterPassUnlockPopup>(root, "FESTIVE PASS", UiPalette::Heart);
    });
    UiTemplate::RegisterOnce(HalloweenTemplateName, [](platform::GameObject& root) {
        BuildUnlockPopup<HalloweenPassUnlockPopup>(root, "HALLOWEEN PASS", UiPalette::PlayHard);
    });
    UiTemplate::RegisterOnce(SummerTemplateName, [](platform::GameObject& root) {
        BuildUnlockPopup<SummerPassUnlockPopup>(root, "SUMMER PASS", UiPalette::Primary);
    });
}

// Constructor and destructor are defined here because the header only forward-declares
// LocalizedText, and the unique_ptr member needs the complete type to delete it.
MasterPassUnlockPopup::MasterPassUnlockPopup() = default;
MasterPassUnlockPopup::~MasterPassUnlockPopup() = default;

void MasterPassUnlockPopup::Awake() {
    hookPlay_.Bind(btnStartPlay.Get(), this, &MasterPassUnlockPopup::OnClickPlay);
    if (txtDesc) {
        // The setter holds a Ref instead of a raw pointer and checks it on each call, so a
        // localization update that comes after the text is gone does nothing.
        platform::Ref<platform::Text> target = txtDesc;
        descLocalized_ = std::make_unique<platform::LocalizedText>([target](const std::string& value) {
            if (platform::Text* text = target.Get()) text->SetText(value);
        });
        descLocalized_->AddParams();
        descLocalized_->SetTerm(DescTerm);
    }
}

void MasterPassUnlockPopup::OnDestroy() { hookPlay_.Unbind(); }

void MasterPassUnlockPopup::Init(std::function<void()> action) {
    onCloseAction = std::move(action);
    isClicked = false;
}

void MasterPassUnlockPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // Cleared on each show, so an instance shown again accepts a click even if Init was not
    // called.
    isClicked = false;
    MasterPassService::LocalizePass(descLocalized_.get());
    if (MasterPassPayload* payload = MasterPassService::FindPayload()) {
        const GameData* record = GameData::Instance();
        // The flag is rewritten and saved on each show that finds a payload; without a game record
        // it becomes false.
        payload->isChangeByCardSeason = record && record->IsClaimFreeStartSeason();
        MasterPassService::SavePayload(payload);
        platform::Debug::Log(std::string("here: ") + (payload->isChangeByCardSeason ? "True" : "False"));
    }
    // The banner rises once the popup has shown.
    platform::Ref<MasterPassUnlockPopup> self = this;
    FrameBase::OnShow(
        [self, onCompleted = std::move(onCompleted)] {
            // The popup may be gone by the time the show completes, so the banner depends on the
            // Ref, while the caller's onCompleted runs either way.
            if (MasterPassUnlockPopup* popup = self.Get()) popup->PlaySkeleton();
            if (onCompleted) onCompleted();
        },
        instant);
}

void MasterPassUnlockPopup::PlaySkeleton() {
    platform::SkeletonGraphic* graphic = skeletonAnimation.Get();
    if (!graphic) return;
    // Initialized on demand, because the animation state is needed below and the graphic may not
    // have been set up yet.
    if (!graphic->IsValid()) graphic->Initialize(false);
    platform::AnimationState* state = graphic->animationState();
    if (!state) return;
    // Born plays once and Idle is queued behind it on the same track 0, looping. Setting Born
    // again on a later show restarts the sequence.
    state->SetAnimation(0, BornAnimation, false);
    state->AddAnimation(0, IdleAnimation, true, 0.f);
}

// Once the flow is paused there is no early return: even without a payload, control reaches
// HoldFlowUntilHidden, which arranges the resume. An early exit added between the two would leave
// the home flow paused.
void MasterPassUnlockPopup::OnClickPlay() {
    if (isClicked) return;
    isClicked = true;
    HomeFlowManager* flow = HomeFlowManager::HasInstance() ? HomeFlowManager::Instance() : nullptr;
    if (flow) flow->PauseFlow<MasterPassStartStepSO>("");

    MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!payload) platform::Debug::LogError("[MasterPassUnlockPopup] Play without a pass record");
    if (payload) {
        payload->startedSession = true;
        MasterPassService::SavePayload(payload);
    }
    RuzIRE::AddTrackingEventFirebase("master_pass_start");
    // The leading :: is needed because inside the class the plain name FeatureType means the
    // virtual method, which hides the enum. The call picks the skin's own feature.
    const ::FeatureType feature = FeatureType();
    if (FeatureData* data = Metricove::Data().GetFeatureData(feature)) {
        // First action and open type are set before the first-show push, and Stage before the
        // stage push, so that the feature data is up to date when each is sent.
        data->SetFirstAction(FeatureAction::proceed);
        data->SetOpenType(FeatureData::OpenTypeEnum::Auto);
        Metricove::PushFeatureFirstShow(feature);
        data->Stage = 0;
        Metricove::PushFeatureStage(feature, std::nullopt);
    }
    // Only Play runs this action; OnClickClose hides without it.
    if (onCloseAction) onCloseAction();
    // The home shop takes the pass pack into its limited-offer slot through its own pack manager
    // at its next refresh; it has no operation to force it here.
    Hide();

    // Looked up again, because the close action and the hide have run since the first lookup. With
    // no payload, neither the board nor a second popup is pushed, and the flow is released at once
    // below.
    payload = MasterPassService::FindPayload();
    MasterPassPopup* board = payload ? MasterPassConfigManagement::PushMasterPassPopup(payload) : nullptr;
    FrameBase* onTop = nullptr;
    if (payload && MasterPassService::IsFirstTimeEvent()) {
        MasterPassTutorialPopup* tutorial = MasterPassConfigManagement::PushMasterPassTutorialPopup(payload);
        if (tutorial && board) {
            // The board scrolls to its last row behind the explanation, and presents the bank,
            // scrolls back to stage 0 and starts its tutorial once the explanation closes.
            platform::Ref<MasterPassPopup> boardRef = board;
            // Both callbacks hold the board through a Ref, since it may be gone before the
            // explanation has finished showing or hiding.
            tutorial->Show([boardRef] {
                if (MasterPassPopup* shown = boardRef.Get()) shown->JumpToLast();
            });
            tutorial->SetActionHide([boardRef](FrameBase*) {
                if (MasterPassPopup* shown = boardRef.Get()) shown->StartAnimationScroll();
            });
        }
        onTop = tutorial;
    } else if (payload) {
        MasterPassActivatePopup* activate = MasterPassConfigManagement::PushMasterPassActivatePopup(payload);
        if (activate) activate->Init(IAPPlacement::home_popup);
        onTop = activate;
    }
    HoldFlowUntilHidden(board, onTop);
}

void MasterPassUnlockPopup::HoldFlowUntilHidden(MasterPassPopup* board, FrameBase* onTop) {
    // Captures nothing, so it can run long after this popup is gone. The home button and claim
    // count are refreshed before the flow resumes, and each target is looked up at that moment and
    // skipped if absent.
    auto release = [] {
        if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) {
            home->CheckShowButtonMasterPass();
            home->UpdateMasterPassStageCanClaim();
        }
        if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->ResumeFlow<MasterPassStartStepSO>("");
    };
    // With a board, onTop is left alone: closing the explanation or activate popup does not resume
    // the flow, closing the board does.
    if (board) {
        board->SetActionHide([release](FrameBase*) { release(); });
        return;
    }
    // No board (the push has logged why): the flow must not wait for a board that never shows.
    // It goes on once the popup shown in its place closes, or at once.
    platform::Debug::Log("[MasterPassUnlockPopup] no pass board opened; the home flow goes on without it");
    if (onTop) {
        // The hide action already on the popup is kept and run first, so taking over the slot does
        // not lose it.
        std::function<void(FrameBase*)> previous = onTop->GetActionHide();
        onTop->SetActionHide([previous, release](FrameBase* frame) {
            if (previous) previous(frame);
            release();
        });
        return;
    }
    release();
}

// Leaves startedSession untouched and neither pauses nor resumes the home flow, unlike Play.
void MasterPassUnlockPopup::OnClickClose() {
    if (isClicked) return;
    isClicked = true;
    const ::FeatureType feature = FeatureType();
    if (FeatureData* data = Metricove::Data().GetFeatureData(feature)) data->SetFirstAction(FeatureAction::close);
    Metricove::PushFeatureFirstShow(feature);
    Hide();
}
