// The play screen of a level: filling the HUD for a level, counters, titles, warnings, booster
// pulses, placing the model, the box row and the waiting area on screen, and the end of a level
// (the win popup flow and the continue popup).
#include "gameplay/level/GameUIController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "gameplay/level/BarInfoController.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/LeaderboardLevels.h"
#include "gameplay/level/LevelPopups.h"
#include "gameplay/tutorials/LevelTutorials.h"
#include "gameplay/level/RuviCountVFXController.h"
#include "gameplay/level_data/GeneralConfig.h"
#include "gameplay/play_area/BoxManager.h"
#include "gameplay/play_area/Slot.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "remote_config/Configs.h"
#include "gameplay/boosters/LevelBoosters.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizedText.h"
#include "platform/render/Camera.h"
#include "platform/render/Geometry.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "shop/NoAdsPopup.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/ScaleOut.h"
#include "ui_kit/widgets/ScaleSliderSync.h"

namespace {

using platform::Vector2;
using platform::Vector3;

// Relies on the enum order: the values 0, 1 and 2 count as classic. Only these are considered for
// the random hint pulse, so inserting a type among them changes who gets it.
bool IsClassicBooster(BoosterType type) {
    return static_cast<int32_t>(type) < 3;
}

// The camera a canvas draws through; none for an overlay canvas (its world space is the screen).
const platform::ScreenProjector* CameraOf(const platform::Canvas* canvas) {
    if (!canvas || canvas->renderMode() == platform::RenderMode::ScreenSpaceOverlay) return nullptr;
    return canvas->worldCamera();
}

void SetGroupAlpha(platform::CanvasGroup* group, float alpha) {
    if (group) group->SetAlpha(alpha);
}

std::string VectorText(Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

GameUIController::GameUIController() = default;
GameUIController::~GameUIController() = default;

// Registers the screen, connects its buttons and remembers the template's values before anything
// moves them. The later shift of the remove-ads button is measured from the position stored here.
void GameUIController::Awake() {
    instance_ = this;
    if (auto* button = btnSetting.Get()) button->OnClicked.Add(this, &GameUIController::OnSettingClicked);
    if (auto* button = btnRemoveAds.Get()) {
        button->OnClicked.Add(this, &GameUIController::OnRemoveAdsClicked);
        // If the cast fails the reference stays empty, and the two methods that move the button
        // then do nothing.
        btnRemoveAdsRectTransform = dynamic_cast<platform::RectTransform*>(&button->transform());
        if (auto* rect = btnRemoveAdsRectTransform.Get()) btnRemoveAdsOriginalPos = rect->anchoredPosition();
    }
    // This canvas decides which camera the anchor projections use when the level and the box row
    // are placed.
    if (auto* group = canvasGroupBase.Get()) uiCanvas = group->gameObject().GetComponentInParent<platform::Canvas>(true);
    // The buttons as the screen template placed them, for every later layout of the bar.
    BoosterButtonBar::RememberOriginalLayouts(BoosterItemPointers());
    // The order must match the LevelModeType values and levelTitleTerms, because InitUI compares
    // the mode with this index.
    const std::array<platform::Text*, 3> titles{txtLevel.Get(), txtLevelHard.Get(), txtLevelVeryHard.Get()};
    for (size_t i = 0; i < titles.size(); ++i) {
        if (!titles[i]) continue;
        // The text may be destroyed before its localisation object, so the callback tests a
        // reference each time.
        platform::Ref<platform::Text> target(titles[i]);
        titleLocalized_[i] = std::make_unique<platform::LocalizedText>([target](const std::string& text) {
            if (auto* t = target.Get()) t->SetText(text);
        });
        titleLocalized_[i]->AddParams();
        titleLocalized_[i]->SetTerm(levelTitleTerms[i]);
    }
}

// listening_ records that both handlers are registered, so OnDisable can run twice without harm.
void GameUIController::OnEnable() {
    GameConst::OnRemoveAds.Add(this, &GameUIController::HandleRemoveAds);
    GameConst::OnReloadBanner.Add(this, &GameUIController::HandleReloadBanner);
    listening_ = true;
}

void GameUIController::OnDisable() {
    if (!listening_) return;
    GameConst::OnRemoveAds.Remove(this, &GameUIController::HandleRemoveAds);
    GameConst::OnReloadBanner.Remove(this, &GameUIController::HandleReloadBanner);
    listening_ = false;
}

void GameUIController::OnDestroy() {
    // Covers destruction while still enabled; after a normal disable the call returns at once.
    OnDisable();
    if (auto* button = btnSetting.Get()) button->OnClicked.Remove(this, &GameUIController::OnSettingClicked);
    if (auto* button = btnRemoveAds.Get()) button->OnClicked.Remove(this, &GameUIController::OnRemoveAdsClicked);
    // Clears the global entry only when it still points here, so an old screen does not unregister
    // the one that has replaced it.
    if (instance_.Get() == this) instance_.Reset();
}

// Reads the current no-ads state instead of the event's arguments, then lets the layout hooks fit
// the bars and the bottom anchor to the changed banner space.
void GameUIController::HandleRemoveAds(RemoveAdsArgs /*args*/) {
    if (auto* button = btnRemoveAds.Get()) button->gameObject().SetActive(!RuzIRE::IsNoAds());
    if (seams.fitBoosterBarsAboveBanner) seams.fitBoosterBarsAboveBanner();
    if (seams.fitLevelBotAnchorAboveBanner) seams.fitLevelBotAnchorAboveBanner();
}

void GameUIController::HandleReloadBanner(ReloadBanner /*args*/) {
    if (seams.fitBoosterBarsAboveBanner) seams.fitBoosterBarsAboveBanner();
}

// The lock is tested here and not in OnClickSetting, so a direct call to that method opens the
// popup even while clicks are locked.
void GameUIController::OnSettingClicked() {
    if (!isLockClick) OnClickSetting();
}

void GameUIController::OnRemoveAdsClicked() {
    if (isLockClick) return;
    // Set before the popup opens, so that what happens in it is attributed to the in-game icon.
    Metricove::Data().IAPPlacement = IAPPlacement::ingame_icon;
    if (auto* frames = FrameManager::Instance()) frames->Push<NoAdsPopup>();
}

void GameUIController::OnClickSetting() {
    if (auto* frames = FrameManager::Instance()) frames->Push<FrameBase>("SettingInGamePopup");
}

// ---- filling the HUD ----

void GameUIController::InitUI(int32_t orderLevel, int32_t pieces, bool canCollectKey) {
    // Runs first to take away banners and dimming left from an earlier warning, before the new
    // values are filled in.
    ResetData();

    if (auto* slider = scaleSlider.Get()) {
        GameManager* gm = GameManager::Instance();
        slider->SetTargetScale(gm ? gm->GetTargetLevel() : nullptr);
        platform::Ref<GameManager> gate(gm);
        // Asked when the player uses the slider. With the manager missing or destroyed the answer
        // is false, so the slider stays inert.
        slider->canInteract = [gate] { return gate && gate->CanInteractNotCheckAnimStartLevel(); };
    }

    // Remaining equals total, so the bar starts at zero cleared.
    UpdatePartCounter(pieces, pieces);
    if (auto* keys = keyCollectContainer.Get()) keys->SetActive(canCollectKey);
    // True sets the number without playing the pop.
    UpdateKeyCounter(0, true);

    const bool nightmare = TempData::IsNightmareLevel;
    // Normal is the fallback when no configuration is loaded. Otherwise the order number is first
    // turned into the real level, which the configuration is keyed by.
    LevelModeType mode = LevelModeType::Normal;
    if (const GeneralConfig* config = GeneralConfig::Current())
        mode = static_cast<LevelModeType>(config->GetLevelModeType(TempData::GetRealLevelByOrder(orderLevel, true)));
    if (auto* title = objNightmareTitle.Get()) title->SetActive(nightmare);
    const std::array<platform::Text*, 3> titles{txtLevel.Get(), txtLevelHard.Get(), txtLevelVeryHard.Get()};
    for (size_t i = 0; i < titles.size(); ++i) {
        // At most one title shows: the one whose index equals the mode. A nightmare level hides
        // all three in favour of its own title.
        if (titles[i]) titles[i]->gameObject().SetActive(!nightmare && static_cast<size_t>(mode) == i);
        // Each title gets the number, shown or not, so none keeps the number of an earlier level.
        TMPLocalizeUtils::SetParamLocalize(titleLocalized_[i].get(), std::to_string(orderLevel));
    }
    ApplyRuviIcon(nightmare);
    if (auto* intro = ruviCountVFX.Get()) intro->SetRuviIconSprite(nightmare ? sprRuviIconNightmare : std::string());

    // Lifts the lock that the end of a level sets.
    isLockClick = false;
    // Setup first: the layout hides buttons, and a hidden one no longer follows count changes.
    const std::vector<BoosterItem*> items = BoosterItemPointers();
    for (BoosterItem* item : items) item->Setup();
    BoosterButtonBar::ApplyVisibilityAndLayout(items, boosterRowLayouts);

    // Both conditions must hold. If the configured value were 5, the button would be hidden on
    // level 4 and appear from level 5 for players who still see advertisements.
    if (auto* button = btnRemoveAds.Get())
        button->gameObject().SetActive(!RuzIRE::IsNoAds() && orderLevel >= CV_Data::GetIntData("lv_no_ads_eligible"));

    // Comes after the layout, so the bars are fitted with the buttons that remain visible.
    if (seams.fitBoosterBarsAboveBanner) seams.fitBoosterBarsAboveBanner();
}

// Returns the warning elements to their resting state. The warnings move their banners up to the
// title, so without this a second warning would start from there.
void GameUIController::ResetData() {
    if (auto* black = imgBlack.Get()) {
        black->SetColor(platform::Color(0, 0, 0, 0));
        black->gameObject().SetActive(false);
    }
    for (platform::Transform* banner : {transWarningHard.Get(), transWarningVeryHard.Get()}) {
        if (!banner) continue;
        banner->SetLocalPosition({0, 0, 0});
        banner->gameObject().SetActive(false);
    }
    if (auto* banner = transWarningNightmare.Get()) {
        // The nightmare banner has its own starting height, unlike the two above.
        banner->SetLocalPosition({0, nightmareWarningStartY, 0});
        banner->gameObject().SetActive(false);
    }
    if (auto* fx = fxWarningNightmare.Get()) {
        // Stopping and clearing both matter: particles still alive would otherwise reappear when
        // the object is activated again.
        fx->Stop(true);
        fx->Clear(true);
        fx->gameObject().SetActive(false);
    }
}

// The caller passes the pieces left but the bar shows the pieces cleared: 30 left of 120 becomes
// 90 of 120.
void GameUIController::UpdatePartCounter(int32_t remaining, int32_t total) {
    if (auto* bar = txtRuviRemain.Get()) bar->UpdateInfo(total - remaining, total);
}

void GameUIController::UpdateKeyCounter(int32_t value, bool forInit) {
    auto* icon = keyIconRT.Get();
    // The scale is stored once, before the first pop can change it. Reading it later might catch
    // an enlarged icon and make that its normal size.
    if (icon && !keyIconScaleKnown_) {
        _keyIconOriginalScale = icon->localScale();
        keyIconScaleKnown_ = true;
    }
    // At level setup only the number changes; the particles and the pop belong to a key actually
    // collected.
    if (!forInit && icon) {
        // Finishes a pop still running and then sets the stored scale, so keys collected in quick
        // succession do not make the icon grow step by step.
        platform::Tweens::Complete(platform::TweenKey(icon));
        icon->SetLocalScale(_keyIconOriginalScale);
        if (auto* fx = fxGetKeyInGame.Get()) {
            fx->Stop(true);
            fx->Clear(true);
            fx->Play(true);
        }
        platform::Sequence pop = platform::Tweens::Sequence(icon);
        // Ties the sequence to the icon's object, so it does not go on after that object is
        // destroyed.
        pop.SetLink(&icon->gameObject());
        pop.Append(platform::DOScale(icon, _keyIconOriginalScale * up, durUp).SetEase(platform::Ease::OutBack));
        // The pause at full size is optional; with a hold of zero the icon shrinks back right
        // after growing.
        if (hold > 0) pop.AppendInterval(hold);
        pop.Append(platform::DOScale(icon, _keyIconOriginalScale, durDn).SetEase(platform::Ease::InOutSine));
    }
    if (auto* bar = txtKeyCollected.Get()) bar->UpdateInfo(value);
}

void GameUIController::ApplyRuviIcon(bool isNightmare) {
    auto* icon = imgRuviIcon.Get();
    if (!icon) return;
    // The normal sprite is remembered before the first swap, because afterwards the image may
    // already carry the nightmare one.
    if (!ruviIconDefaultKnown_) {
        _sprRuviIconDefault = icon->sprite();
        ruviIconDefaultKnown_ = true;
    }
    // A nightmare level without a sprite of its own keeps the normal icon.
    icon->SetSprite(isNightmare && !sprRuviIconNightmare.empty() ? sprRuviIconNightmare : _sprRuviIconDefault);
}

platform::LocalizedText* GameUIController::TitleLocalization(LevelModeType mode) const {
    const auto i = static_cast<size_t>(mode);
    // A mode beyond the three titles yields null instead of reading past the array.
    return i < titleLocalized_.size() ? titleLocalized_[i].get() : nullptr;
}

// ---- placing the level, the box row and the waiting area ----

void GameUIController::PositionLevelContainer(platform::GameObject* level) {
    const platform::ScreenProjector* uiCamera = CameraOf(uiCanvas.Get());
    const GameData* record = GameData::Instance();
    // Has to happen before the anchors are read below, or the level would be centred on the old
    // bottom position. Level 1, and a missing record, keep the template's position.
    if (record && record->level != 1 && RuzIRE::IsNoAds() && seams.moveLevelBotAnchorDown)
        seams.moveLevelBotAnchorDown();
    auto* top = levelTopAnchor.Get();
    auto* bot = levelBotAnchor.Get();
    auto* container = levelContainer.Get();
    auto* cam = mainCam.Get();
    if (top && bot && container && cam) {
        // The anchors live on the interface canvas and the container in the 3D scene, so the
        // midpoint is formed in screen space, which both share.
        const Vector2 topScreen = platform::RectTransformUtility::WorldToScreenPoint(uiCamera, top->position());
        const Vector2 botScreen = platform::RectTransformUtility::WorldToScreenPoint(uiCamera, bot->position());
        platform::Debug::Log("Top Screen = " + VectorText(Vector3(topScreen, 0)));
        platform::Debug::Log("Bot Screen = " + VectorText(Vector3(botScreen, 0)));
        // Distance of the container's plane from the camera. ScreenToWorldPoint needs it to return
        // a point at the depth the container has now.
        const float depth = cam->WorldToScreenPoint(Vector3(0, 0, container->position().z)).z;
        // With the top anchor at screen height 1600 and the bottom one at 400, the container goes
        // to 1000.
        const Vector3 mid((topScreen.x + botScreen.x) / 2.f, (topScreen.y + botScreen.y) / 2.f, depth);
        platform::Debug::Log("Mid Screen = " + VectorText(mid));
        const Vector3 world = cam->ScreenToWorldPoint(mid);
        platform::Debug::Log("Mid World = " + VectorText(world));
        container->SetPosition(world);
    }
    // False keeps the level's local placement, so it follows the container to its new position. A
    // missing camera or anchor only skips the move; the level is still attached.
    if (level && container) level->transform().SetParent(container, false);
}

void GameUIController::SetGamePlayObjectPosition() {
    float boxOffset = boxOffsetPercent;
    float waitingOffset = waitingOffsetPercent;
    if (seams.removePreviewOffsets) {
        // The hook works on copies, so values it wrote before answering false do not reach the
        // layout.
        float testBox = boxOffset, testWaiting = waitingOffset;
        if (seams.removePreviewOffsets(testBox, testWaiting)) {
            boxOffset = testBox;
            waitingOffset = testWaiting;
        }
    }
    FollowAnchor(boxContainerTransform.Get(), boxOffset);
    FollowAnchor(waitingAreaTransform.Get(), waitingOffset);
    LevelBoosters* boosters = LevelBoosters::Instance();
    // Needs the final height of the waiting area, so it must stay after the FollowAnchor call that
    // sets it.
    if (boosters)
        if (auto* waiting = waitingAreaTransform.Get()) boosters->InitPositionBroomSweep(waiting->position().y);
    MatchOverlayAnchor(tempBoxAnchor.Get(), tempBoxRectTransform.Get(), orthoCamCanvas.Get());
    // Called once the temporary box's rectangle has been matched to its anchor, so that it finds
    // the box in place.
    if (boosters) boosters->SetTempBoxOriginalPosition();
}

// Puts a scene object on the line between the two interface anchors without changing its distance
// in z. If any piece is missing the target stays where it is.
void GameUIController::FollowAnchor(platform::Transform* target, float offsetPercent) {
    auto* top = topAnchor.Get();
    auto* bot = botAnchor.Get();
    auto* cam = orthoCam.Get();
    if (!target || !top || !bot || !cam) return;
    const platform::ScreenProjector* uiCamera = CameraOf(uiCanvas.Get());
    const Vector2 a = platform::RectTransformUtility::WorldToScreenPoint(uiCamera, top->position());
    const Vector2 b = platform::RectTransformUtility::WorldToScreenPoint(uiCamera, bot->position());
    // Keeps the point between the anchors: 0 is the top one and 1 the bottom one.
    const float t = std::clamp(offsetPercent, 0.f, 1.f);
    // With the anchors at screen heights 1800 and 200, an offset of 0.25 gives 1800 - 0.25 * 1600
    // = 1400.
    const Vector2 p = a + t * (b - a);
    const platform::Ray ray = cam->ScreenPointToRay(p);
    // The plane faces along z and passes through the target, so the hit point changes x and y and
    // keeps the depth.
    const platform::Plane plane(Vector3(0, 0, 1), target->position());
    float enter = 0;
    // A ray parallel to the plane (or meeting it behind the camera) leaves the target where it is.
    if (plane.Raycast(ray, enter) && enter > 0) target->SetPosition(ray.GetPoint(enter));
}

// Carries a position from one canvas to another by way of the screen: first to pixels, then into
// the destination canvas's local coordinates.
void GameUIController::MatchOverlayAnchor(platform::RectTransform* source, platform::RectTransform* destination,
                                          platform::Canvas* canvas) {
    if (!source || !destination || !canvas) return;
    auto* canvasRect = canvas->rectTransform();
    if (!canvasRect) return;
    // No camera is given because the source is read as lying on an overlay canvas, where positions
    // are already screen pixels.
    const Vector2 screen = platform::RectTransformUtility::WorldToScreenPoint(nullptr, source->position());
    Vector2 local{0, 0};
    // The destination moves only when the conversion succeeds; otherwise it keeps its earlier
    // place.
    if (platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, screen, CameraOf(canvas),
                                                                           local))
        destination->SetAnchoredPosition(local);
}

// ---- visibility ----

void GameUIController::SetAllUIVisible(bool visible, bool includeInfoBar) {
    // Changes the opacity only. The objects stay active, and a group at zero can still take
    // touches unless SetAllUIInteractable is used too.
    SetGroupAlpha(canvasGroupBase.Get(), visible ? 1.f : 0.f);
    if (includeInfoBar) SetGroupAlpha(canvasGroupInfoBar.Get(), visible ? 1.f : 0.f);
}

void GameUIController::SetAllUIInteractable(bool value) {
    if (auto* group = canvasGroupBase.Get()) {
        group->SetInteractable(value);
        // Set together with the line above: without it a disabled interface would still catch the
        // touches meant for what lies beneath.
        group->SetBlocksRaycasts(value);
    }
}

void GameUIController::SetInfoBarVisible(bool visible) {
    SetGroupAlpha(canvasGroupInfoBar.Get(), visible ? 1.f : 0.f);
}

// Takes back SetupUIForFirstTut: the counters return to their usual canvas and the flag goes down.
void GameUIController::ResetUILevelInfo() {
    if (auto* counters = ruviRemainContainer.Get())
        if (auto* parent = levelInfoCanvasContainer.Get()) counters->transform().SetParent(parent, false);
    hasMoveLevelInfoContainer = false;
}

void GameUIController::SetupUIForFirstTut() {
    if (auto* counters = ruviRemainContainer.Get())
        if (auto* parent = tempCanvasContainer.Get()) {
            counters->transform().SetParent(parent, false);
            // Raised only when the counters really moved to the temporary canvas.
            hasMoveLevelInfoContainer = true;
        }
}

// The caller can wait for the intro; without one the routine ends at once.
platform::Routine GameUIController::DoRuviCount(int32_t total) {
    if (auto* intro = ruviCountVFX.Get()) co_await intro->RunVFX(total);
}

platform::Routine GameUIController::FadeInAllUI(float duration) {
    // Only the base group is faded in, whereas FadeOutAllUI takes three groups down, so the others
    // need to be shown separately.
    auto* group = canvasGroupBase.Get();
    if (!group) co_return;
    platform::Tweener fade = platform::DOFade(group, 1.f, duration).SetEase(platform::Ease::InOutSine);
    platform::WaitUntil faded = fade.WaitForCompletion();
    co_await faded;
}

platform::Routine GameUIController::FadeOutAllUI(float duration) {
    platform::Sequence fade = platform::Tweens::Sequence();
    // Linked to this screen, so the fade does not outlive it.
    fade.SetLink(&gameObject());
    bool first = true;
    auto add = [&](const platform::Tween& tween) {
        // The first tween opens the sequence and the others join it, so they run side by side. Two
        // groups at 0.25 seconds still take 0.25 seconds, not 0.5.
        if (first)
            fade.Append(tween);
        else
            fade.Join(tween);
        first = false;
    };
    for (platform::CanvasGroup* group : {canvasGroupBase.Get(), canvasGroupInfoBar.Get(), canvasGroupTemp.Get()})
        if (group) add(platform::DOFade(group, 0.f, duration).SetEase(platform::Ease::InOutSine));
    if (auto* shrink = scaleOutObject.Get()) add(shrink->DoScaleOut());
    // Nothing to fade still keeps the flow's pacing.
    if (first) fade.AppendInterval(duration);
    platform::WaitUntil faded = fade.WaitForCompletion();
    co_await faded;
}

void GameUIController::EnableSliderInteract(bool value) {
    // Remembered even when no slider is attached, so SliderInteractable answers with the last
    // value requested.
    sliderInteractable_ = value;
    if (auto* sync = scaleSlider.Get())
        if (auto* slider = sync->scaleSlider.Get()) slider->SetInteractable(value);
}

bool GameUIController::SliderInteractable() const {
    return sliderInteractable_;
}

// ---- warnings ----

platform::Transform* GameUIController::TitleOf(LevelModeType mode) const {
    // Modes other than Hard and VeryHard fall back to the normal title.
    platform::Text* text = mode == LevelModeType::Hard       ? txtLevelHard.Get()
                           : mode == LevelModeType::VeryHard ? txtLevelVeryHard.Get()
                                                             : txtLevel.Get();
    return text ? &text->transform() : nullptr;
}

void GameUIController::PlayWarningVFX(LevelModeType mode) {
    if (mode != LevelModeType::Hard && mode != LevelModeType::VeryHard) return;
    if (auto* audio = SettingManager::Find()) audio->PlaySound(EnumAudio::warning);
    platform::Transform* banner = mode == LevelModeType::Hard ? transWarningHard.Get() : transWarningVeryHard.Get();
    auto* black = imgBlack.Get();
    if (banner) banner->gameObject().SetActive(true);
    if (black) {
        black->gameObject().SetActive(true);
        // The fade starts from the current colour, so the image is made transparent first.
        black->SetColor(platform::Color(0, 0, 0, 0));
        platform::DOFade(black, 0.98f, 0.3f);
    }
    if (banner)
        if (platform::Transform* title = TitleOf(mode))
            platform::DOMove(banner, title->position() + Vector3(0, 20, 0), 0.5f).SetDelay(2.f);
    if (black) {
        platform::Ref<platform::Image> dimmer(black);
        // The delay starts this fade well after the first one has ended at 0.3 seconds, so the two
        // do not overlap on the same image.
        platform::DOFade(black, 0.f, 0.3f).SetDelay(1.5f).OnComplete([dimmer] {
            // Switches the dimmer off once it is clear, so no invisible full image stays active
            // over the level.
            if (auto* d = dimmer.Get()) d->gameObject().SetActive(false);
        });
    }
}

// Amplitudes and durations are passed as two parallel lists, so the constants of one mode have to
// be changed in pairs. Other modes do not vibrate.
void GameUIController::PlayWarningVibration(LevelModeType mode) {
    auto* audio = SettingManager::Find();
    if (!audio) return;
    if (mode == LevelModeType::Hard)
        audio->VibratePatternAndroid({VibrationConstant::_levelHardPatternAmplitude_adr.begin(),
                                      VibrationConstant::_levelHardPatternAmplitude_adr.end()},
                                     {VibrationConstant::_levelHardPatternDuration_adr.begin(),
                                      VibrationConstant::_levelHardPatternDuration_adr.end()});
    else if (mode == LevelModeType::VeryHard)
        audio->VibratePatternAndroid({VibrationConstant::_levelSuperHardPatternAmplitude_adr.begin(),
                                      VibrationConstant::_levelSuperHardPatternAmplitude_adr.end()},
                                     {VibrationConstant::_levelSuperHardPatternDuration_adr.begin(),
                                      VibrationConstant::_levelSuperHardPatternDuration_adr.end()});
}

platform::Routine GameUIController::PlayNightmareWarningVFX() {
    if (auto* audio = SettingManager::Find()) audio->PlaySound(EnumAudio::warning);
    // Without a banner of its own the nightmare warning borrows the very hard one. Banner, target
    // and dimmer are held as local references because the scene can change during the waits below.
    platform::Ref<platform::Transform> banner =
        transWarningNightmare ? transWarningNightmare : transWarningVeryHard;
    platform::Ref<platform::Transform> target =
        objNightmareTitle ? platform::Ref<platform::Transform>(&objNightmareTitle->transform())
                          : platform::Ref<platform::Transform>(TitleOf(LevelModeType::VeryHard));
    if (banner) banner->gameObject().SetActive(true);

    std::shared_ptr<platform::TrackEntry> entry;
    // The skeleton is played only together with its own banner; with the borrowed one the fixed
    // wait further down applies.
    if (transWarningNightmare && skeletonWarningNightmare) {
        auto* skeleton = skeletonWarningNightmare.Get();
        // The animation state may not exist yet, so the skeleton is initialised on demand before
        // it is asked to play.
        if (!skeleton->animationState()) skeleton->Initialize(false);
        if (auto* state = skeleton->animationState()) entry = state->SetAnimation(0, NightmareWarningAnim, false);
    }
    if (auto* fx = fxWarningNightmare.Get()) {
        fx->gameObject().SetActive(true);
        fx->Stop(true);
        fx->Clear(true);
        fx->Play(true);
    }

    platform::Ref<platform::Image> dimmer = imgBlack;
    if (auto* black = dimmer.Get()) {
        black->gameObject().SetActive(true);
        black->SetColor(platform::Color(0, 0, 0, 0));
        platform::DOFade(black, 0.98f, 0.3f);
    }

    if (entry) {
        // Bounded: an animation that never reports completion is given up after its length.
        const float deadline = platform::Time::time() + (entry->animationEnd() - entry->animationStart()) +
                               NightmareWarningAnimTimeoutPadding;
        // Ends on completion or at the deadline, whichever comes first. An animation of 2 seconds
        // therefore holds the flow for at most 2 seconds plus the padding, to the next check.
        platform::WaitUntil done{[entry, deadline] { return entry->IsComplete() || platform::Time::time() >= deadline; }};
        co_await done;
    } else {
        // With no animation to follow, the warning stands for a fixed time.
        co_await platform::WaitForSeconds{1.5f};
    }

    // The references are tested again because objects may have been destroyed during the wait.
    if (banner && target) platform::DOMove(banner.Get(), target->position() + Vector3(0, 20, 0), 0.5f);
    if (auto* black = dimmer.Get())
        platform::DOFade(black, 0.f, 0.3f).OnComplete([dimmer] {
            if (auto* d = dimmer.Get()) d->gameObject().SetActive(false);
        });
    // As long as the banner's move, so the caller continues when the banner has arrived.
    co_await platform::WaitForSeconds{0.5f};
}

void GameUIController::PlayWarningLose(bool on) {
    isWarningLose = on;
    // A hide timer from an earlier warning would otherwise switch the new warning off too soon.
    if (warningLoseCoroutine.IsRunning()) StopCoroutine(warningLoseCoroutine);
    warningLoseCoroutine = {};
    auto* warning = warningLose.Get();
    if (on) {
        if (warning) {
            warning->gameObject().SetActive(true);
            warning->Play("Warning_slot");
        }
        if (auto* audio = SettingManager::Find())
            audio->VibratePattern(VibrationConstant::_lightAmplitude, 220.f, 80, 2, 920, 500, true);
        // The timer needs an active component to run on. Without one the warning stays until it is
        // switched off by a call with false.
        if (isActiveAndEnabled()) warningLoseCoroutine = StartCoroutine(HideWarningLoseLater());
        return;
    }
    // Switching off also ends the booster hint that followed the warning, since the danger it
    // answered is over.
    if (warning) warning->gameObject().SetActive(false);
    if (auto* chosen = chosenTweenBooster.Get()) ReleaseBoosterPulse(chosen);
    chosenTweenBooster.Reset();
}

platform::Routine GameUIController::HideWarningLoseLater() {
    co_await platform::WaitForSeconds{2.f};
    if (auto* warning = warningLose.Get()) warning->gameObject().SetActive(false);
    // Cleared before the hint begins, so a later PlayWarningLose does not try to stop this
    // routine, which is about to end.
    warningLoseCoroutine = {};
    // The hint follows the warning instead of running with it, two seconds after it began.
    PulseRandomUnlockedBooster();
}

// ---- booster pulses ----

void GameUIController::AcquireBoosterPulse(platform::Transform* target) {
    // Several hints may want the same button to pulse, so the owners are counted. The normal scale
    // is stored with the first owner only; a later one would read a scale the pulse has already
    // changed.
    if (!target) return;
    auto it = _boosterPulses.find(target);
    if (it == _boosterPulses.end() || !it->second.first) {
        // A destroyed target whose address came back is a new button.
        BoosterPulse pulse;
        pulse.BaseScale = target->localScale();
        it = _boosterPulses.insert_or_assign(target, std::make_pair(platform::Ref<platform::Transform>(target), pulse))
                 .first;
    }
    ++it->second.second.Owners;
}

// Each acquire needs one release. With two owners the first release goes from 2 to 1 and the pulse
// goes on; the second reaches 0, restores the stored scale and drops the entry. A target that is
// not pulsing is ignored.
void GameUIController::ReleaseBoosterPulse(platform::Transform* target) {
    if (!target) return;
    auto it = _boosterPulses.find(target);
    if (it == _boosterPulses.end()) return;
    BoosterPulse& pulse = it->second.second;
    if (--pulse.Owners > 0) return;
    // A destroyed button has nothing to restore, but its entry is still removed below.
    if (auto* live = it->second.first.Get()) live->SetLocalScale(pulse.BaseScale);
    _boosterPulses.erase(it);
}

const GameUIController::BoosterPulse* GameUIController::FindBoosterPulse(const platform::Transform* target) const {
    // The cast only matches the key type of the map; the transform is not changed.
    auto it = _boosterPulses.find(const_cast<platform::Transform*>(target));
    return it == _boosterPulses.end() ? nullptr : &it->second.second;
}

void GameUIController::Update() {
    if (_boosterPulses.empty()) return;
    // A triangle wave of the engine time: 0 at whole seconds, 1 at the half seconds.
    const double t = platform::Time::timeAsDouble();
    // Runs from 0 to 2 over a full period, and the next line folds the second half back, so the
    // value climbs to 1 and returns without a jump.
    const double phase = std::fmod(t, 2.0 * BoosterPulseHalfPeriod) / BoosterPulseHalfPeriod;
    const double p = phase <= 1.0 ? phase : 2.0 - phase;
    // Rounds the triangle into a cosine curve that slows down at both ends. At p = 0.5 it gives
    // 0.5, so with a pulse scale of 1.1 the factor would be 1.05.
    const float u = static_cast<float>((1.0 - std::cos(std::numbers::pi * p)) / 2.0);
    const float factor = 1.f + (BoosterPulseScale - 1.f) * u;
    _boosterPulseCleanup.clear();
    for (auto& [key, entry] : _boosterPulses) {
        // The scale is computed from the stored base each frame and not from the current one, so
        // errors do not build up and all pulsing buttons keep the same rhythm.
        if (auto* target = entry.first.Get())
            target->SetLocalScale(entry.second.BaseScale * factor);
        else
            _boosterPulseCleanup.push_back(key);
    }
    // Erased after the loop, because removing entries inside it would invalidate the iteration.
    // The collected pointers serve only as keys and are not followed.
    for (platform::Transform* gone : _boosterPulseCleanup) _boosterPulses.erase(gone);
    _boosterPulseCleanup.clear();
}

void GameUIController::PulseRandomUnlockedBooster() {
    // The earlier choice gives up its ownership first, so at most one button pulses for the random
    // hint.
    if (auto* chosen = chosenTweenBooster.Get()) ReleaseBoosterPulse(chosen);
    chosenTweenBooster.Reset();
    std::vector<platform::Transform*> candidates;
    // Without a booster manager no booster can run: none is worth a hint.
    LevelBoosters* boosters = LevelBoosters::Instance();
    for (const auto& ref : boosterItems) {
        BoosterItem* item = ref.Get();
        // A hint is only useful on a button the player can see and has unlocked.
        if (!item || !IsClassicBooster(item->type) || !item->gameObject().activeInHierarchy() || !item->IsUnlocked())
            continue;
        if (!boosters || !boosters->CanUsePlayerBooster(item->type, false)) continue;
        candidates.push_back(&item->transform());
    }
    platform::Debug::Log("unlock length = " + std::to_string(candidates.size()));
    if (candidates.empty()) return;
    // While the broom tutorial runs no hint is added, so it does not compete for attention. The
    // earlier pulse has already been released by then.
    if (LevelTutorials::IsBroomTutorialRunning()) return;
    // The list is not empty here, and the range takes the list size as its excluded upper end, so
    // the index fits.
    platform::Transform* chosen = candidates[static_cast<size_t>(
        hintPulseRandom_.Range(0, static_cast<int32_t>(candidates.size())))];
    chosenTweenBooster = chosen;
    AcquireBoosterPulse(chosen);
}

void GameUIController::SetBoosterHintPulse(BoosterType type, bool on) {
    // Any pulse held for this type is released first, also when switching on. Two calls with true
    // therefore leave one owner, and a single call with false ends it.
    auto held = _hintPulseTargets.find(type);
    if (held != _hintPulseTargets.end()) {
        if (auto* target = held->second.Get()) ReleaseBoosterPulse(target);
        _hintPulseTargets.erase(held);
    }
    if (!on) return;
    BoosterItem* item = FindBoosterItem(type);
    // A hidden or locked button gets no pulse and no entry, so the later call with false has
    // nothing to release.
    if (item && item->gameObject().activeInHierarchy() && item->IsUnlocked()) {
        AcquireBoosterPulse(&item->transform());
        // Remembers the transform that was acquired, so the release goes to that one even if the
        // button list changes in between.
        _hintPulseTargets[type] = &item->transform();
    }
}

BoosterItem* GameUIController::FindBoosterItem(BoosterType type) const {
    // The first item of the type wins; null when there is none or it has been destroyed.
    for (const auto& ref : boosterItems)
        if (BoosterItem* item = ref.Get(); item && item->type == type) return item;
    return nullptr;
}

// Leaves out destroyed items, so the result may be shorter than boosterItems and its indexes need
// not match.
std::vector<BoosterItem*> GameUIController::BoosterItemPointers() const {
    std::vector<BoosterItem*> items;
    items.reserve(boosterItems.size());
    for (const auto& ref : boosterItems)
        if (BoosterItem* item = ref.Get()) items.push_back(item);
    return items;
}

// Ends only the random hint. Pulses started by SetBoosterHintPulse keep their own ownership and go
// on.
void GameUIController::ResetAllBoosters() {
    if (auto* chosen = chosenTweenBooster.Get()) ReleaseBoosterPulse(chosen);
    chosenTweenBooster.Reset();
}

// ---- the remove-ads button ----

void GameUIController::ShiftNoAdsForTempBox(float margin, float duration) {
    // Measured from the remembered position, so repeated calls do not add up: from -100 with a
    // margin of 50 the button goes to -150 each time.
    if (auto* rect = btnRemoveAdsRectTransform.Get())
        platform::DOAnchorPosY(rect, btnRemoveAdsOriginalPos.y - margin, duration).SetEase(platform::Ease::OutSine);
}

void GameUIController::ResetNoAdsButtonPosition(float duration) {
    // Restores x and y together, while the shift touches only y.
    if (auto* rect = btnRemoveAdsRectTransform.Get())
        platform::DOAnchorPos(rect, btnRemoveAdsOriginalPos, duration).SetEase(platform::Ease::InSine);
}

// ---- end of a level ----

namespace {

// The running level's box row, else the one registered globally.
BoxManager* LevelBoxes() {
    const GameManager* gm = GameManager::Instance();
    // When a manager exists its answer counts even if it is null; the global row is used only
    // without a manager.
    return gm ? gm->ActiveBoxManager() : BoxManager::Instance();
}

// Pushes the win popup, initialised with the won level, and waits until it has hidden (it then
// loads the next level or leaves for "Home" itself).
platform::Routine PushWinPopup(LevelModeType mode) {
    const GameManager* gm = GameManager::Instance();
    // Taken before the popup is shown, because the popup itself may move on to another level.
    // Without a manager 0 is passed.
    const int32_t realLevel = gm ? gm->realCurrentLevel : 0;
    if (!LevelPopups::pushWinPopup) co_return;
    co_await LevelPopups::pushWinPopup(mode, realLevel);
}

// The continue popup: a box to open when the row has one left, else the clean-up.
void PushContinuePopup() {
    if (LevelPopups::pushContinuePopup) LevelPopups::pushContinuePopup(LevelBoxes());
}

}  // namespace

// A controller added here has not been set up from a screen template, so its references can be
// empty. That is why the methods of this class test each one before use.
GameUIController& GameUIController::Ensure(platform::GameObject& fallbackHost) {
    if (auto* ui = Instance()) return *ui;
    return *fallbackHost.AddComponent<GameUIController>();
}

LevelModeType GameUIController::GetWinLevelModeType() {
    // A nightmare win is treated as Normal, so the hard-level rewards and hooks stay out of it.
    if (TempData::IsNightmareLevel) return LevelModeType::Normal;
    const GameManager* gm = GameManager::Instance();
    const GeneralConfig* config = GeneralConfig::Current();
    if (!gm || !config) return LevelModeType::Normal;
    return static_cast<LevelModeType>(config->GetLevelModeType(gm->realCurrentLevel));
}

void GameUIController::CheckThanksGivingFirstTryWin() {
    // Read after the win has compensated the loss counted at the first tap.
    if (TempData::IsNightmareLevel) return;
    if (const GameManager* gm = GameManager::Instance()) {
        // A first try: no loss left once the win has compensated the one counted at the first tap.
        firstTryWin = Metricove::Data().GetLevelDataCountResult(gm->currentLevel, PlayResult::lose) < 1;
        if (firstTryWin && LevelPopups::onFirstTryWin) LevelPopups::onFirstTryWin();
    }
}

namespace {

// The level-end analytics of a won level.
void TrackWinEnd() {
    // Without a manager there are no counts to report. A win carries LoseType::other only because
    // the call requires a value.
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (TempData::IsNightmareLevel) {
        if (auto* leaderboard = LeaderboardLevels::Current())
            leaderboard->TrackLevelEnd(gm->initialRuviCount, gm->countRuviRemain, ResultType::win, LoseType::other);
    } else {
        Metricove::PushEventLevelEnd(gm->initialRuviCount, gm->countRuviRemain, ResultType::win, LoseType::other);
    }
}

void CloseAllPopups() {
    if (auto* frames = FrameManager::Instance()) frames->TurnOffAllFrames();
}

bool IsHardMode(LevelModeType mode) {
    return mode == LevelModeType::Hard || mode == LevelModeType::VeryHard;
}

}  // namespace

// Does its bookkeeping at once but holds the popup back until the boxes have closed. Then follow
// the interstitial, the fade and the popup, each started by the end of the one before.
void GameUIController::HandleWinDelayed() {
    TrackWinEnd();
    // Stays up through the whole ending; InitUI lowers it for the next level.
    isLockClick = true;
    CloseAllPopups();
    const LevelModeType mode = GetWinLevelModeType();
    if (IsHardMode(mode)) {
        platform::Debug::Log("Winnnnn Hard level, call ThanksGivingService");
        if (LevelPopups::onHardLevelWon) LevelPopups::onHardLevelWon();
    }
    // Works only because the manager has already taken back the loss counted at the first tap.
    CheckThanksGivingFirstTryWin();

    BoxManager* boxes = LevelBoxes();
    platform::Ref<GameUIController> self(this);
    // The screen is tested at each stage, since it may be gone when the boxes close or when the
    // advertisement ends.
    auto startFlow = [self, mode] {
        if (self)
            self->OpenWinLevelInterstitial([self, mode] {
                if (self) self->StartCoroutine(self->ShowWinPopupFlow(mode));
            });
    };
    // With no box row there is nothing to wait for, so the flow starts immediately.
    if (!boxes) {
        startFlow();
        if (!TempData::IsNightmareLevel) GameConst::InvokeWinLevel(mode);
        return;
    }
    // One shot: the handler takes itself out when every box has closed. It is kept here, not in a
    // shared pointer it captures (that cycle never freed a handler whose boxes never closed).
    platform::Ref<BoxManager> boxRef(boxes);
    // A handler left from an earlier win would start the flow a second time, so it is taken out
    // before the new one is stored.
    if (pendingWinHandler_) boxes->OnAllBoxesClosed.Remove(pendingWinHandler_);
    pendingWinHandler_ = platform::Event<>::Callback([self, boxRef, startFlow] {
        if (self && boxRef) boxRef->OnAllBoxesClosed.Remove(self->pendingWinHandler_);
        startFlow();
    });
    boxes->OnAllBoxesClosed.Add(pendingWinHandler_);
    // The win is announced now and not after the popup, so listeners may run while boxes are still
    // closing.
    if (!TempData::IsNightmareLevel) GameConst::InvokeWinLevel(mode);
}

// The short way for a win without play: no waiting for boxes, no fade and no closing of popups,
// but the same tracking, hooks and interstitial.
void GameUIController::HandleWinForCheat() {
    TrackWinEnd();
    isLockClick = true;
    const LevelModeType mode = GetWinLevelModeType();
    if (IsHardMode(mode) && LevelPopups::onHardLevelWon) LevelPopups::onHardLevelWon();
    CheckThanksGivingFirstTryWin();
    platform::Ref<GameUIController> self(this);
    OpenWinLevelInterstitial([self, mode] {
        // The nightmare popup belongs to the leaderboard and does not need this screen, so it is
        // opened before self is tested.
        if (TempData::IsNightmareLevel) {
            if (auto* leaderboard = LeaderboardLevels::Current()) leaderboard->PushWinPopup();
            return;
        }
        if (self) self->StartCoroutine(PushWinPopup(mode));
    });
    if (!TempData::IsNightmareLevel) GameConst::InvokeWinLevel(mode);
}

void GameUIController::OpenWinLevelInterstitial(std::function<void()> onFinish) {
    // The ads facade calls onFinish whether or not an advertisement shows.
    if (Configs::CanShowInterPlacement("win_level")) {
        // On a normal win the record has already advanced, so the level passed on is the next one;
        // without a record it is 0.
        const GameData* data = GameData::Instance();
        RuzIRE::OpenAdInterstitial("level_end", std::move(onFinish), data ? data->level : 0);
        return;
    }
    // With the placement switched off the flow continues directly, in the same call.
    if (onFinish) onFinish();
}

platform::Routine GameUIController::ShowWinPopupFlow(LevelModeType mode) {
    // The popup waits for the fade, so it does not appear over the visible HUD.
    co_await FadeOutAllUI(0.25f);
    if (TempData::IsNightmareLevel) {
        if (auto* leaderboard = LeaderboardLevels::Current()) co_await leaderboard->PushWinPopupAndWait();
        co_return;
    }
    co_await PushWinPopup(mode);
}

void GameUIController::HandleLoseDelayed(Slot* slot) {
    isLockClick = true;
    CloseAllPopups();
    // Two cases need no waiting: no slot caused the loss, or its piece has already landed.
    if (!slot || slot->IsAnimationFilled) {
        // An arrival already over raises no more events: the wait would never end.
        ShowPopupRevive(slot ? 0.18f : 0.25f);
        return;
    }
    // One shot, kept here rather than in a shared pointer it captures (no reference cycle).
    platform::Ref<Slot> slotRef(slot);
    platform::Ref<GameUIController> self(this);
    pendingLoseHandler_ = platform::Event<>::Callback([slotRef, self] {
        // Removes itself before showing the popup, so a later animation on the same slot does not
        // open it again.
        if (slotRef && self) slotRef->OnAnimationFilled.Remove(self->pendingLoseHandler_);
        if (self) self->ShowPopupRevive(0.18f);
    });
    // Lets the last piece visibly arrive in its slot before the popup covers the level.
    slot->OnAnimationFilled.Add(pendingLoseHandler_);
}

void GameUIController::ShowPopupRevive(float waitTime) {
    // Closes popups a second time, because one may have opened while the last piece was still on
    // its way.
    CloseAllPopups();
    // The lambda captures nothing and takes the time as a parameter on purpose: parameters are
    // copied into the coroutine, while captures would die with the temporary lambda before the
    // wait is over.
    StartCoroutine([](float wait) -> platform::Routine {
        co_await platform::WaitForSeconds{wait};
        PushContinuePopup();
    }(waitTime));
}

// The direct way to the continue popup, with neither a delay nor the closing of other popups.
void GameUIController::HandleLose() {
    isLockClick = true;
    PushContinuePopup();
}
