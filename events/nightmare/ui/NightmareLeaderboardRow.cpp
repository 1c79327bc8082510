/*
 * Shows one leaderboard entry as a row, builds the row's shipped template, and holds the geometry
 * helpers that the scrolling board uses. Bind fills a row and ends in SetRank, which the rank
 * animation also calls on its own to renumber rows without rebinding them. Player rows can swap in
 * separate "You" elements, chosen from the flag that Bind stores before anything else.
 * SetRankMoving, SetLift and PlayRankFinishFx add temporary effects, and Bind clears these so that
 * a reused row starts at rest. The helpers at the end turn row positions into normalized scroll
 * positions, where 1 is the top.
 */
#include "events/nightmare/ui/NightmareLeaderboardRow.h"

#include <algorithm>
#include <string>

#include "events/nightmare/DizivUdedaruveRewards.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "home/profile/ProfileConfig.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/TooltipContainer.h"

using platform::GameObject;
using platform::Image;
using platform::RectTransform;
using platform::Text;
using platform::Vector2;
using platform::Vector3;

namespace {

platform::RectTransform* RectOf(platform::Component* component) {
    return component ? dynamic_cast<RectTransform*>(&component->transform()) : nullptr;
}

// Writes only on a change of the object's own flag, so repeated binding does not toggle anything.
// activeSelf is compared rather than activeInHierarchy, so the result is right even under a hidden
// parent.
void SetActive(platform::Component* component, bool active) {
    if (component && component->gameObject().activeSelf() != active) component->gameObject().SetActive(active);
}

void SetActive(GameObject* object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}

// Names come from the leaderboard service, an outside source: shown literally, never as markup.
void SetPlainText(Text* text, const std::string& value) {
    if (!text) return;
    text->SetRichText(false);
    text->SetText(value);
}

void SetText(Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// A picture from the catalogue, or none: the image is enabled exactly when it has one.
void ShowPicture(Image* image, const std::string* sprite) {
    if (!image) return;
    const bool has = sprite && !sprite->empty();
    // The sprite is cleared as well, so a reused row does not keep the previous entry's picture.
    image->SetSprite(has ? *sprite : std::string());
    image->SetEnabled(has);
}

// The longest a particle effect can show: start delay + duration + start lifetime, at their
// largest, over every particle system inside it.
float EffectLength(GameObject& effect) {
    float length = 0.f;
    // Inactive children are included, since parts of an effect may be switched off when it is
    // measured. A system lasting 1.2 s with a 0.4 s lifetime and no delay gives 1.6 s, as its last
    // particle may be born at the very end.
    for (platform::ParticleSystem* system : effect.GetComponentsInChildren<platform::ParticleSystem>(true)) {
        const platform::ParticleMainModule& main = system->main();
        length = std::max(length, main.startDelay.Max() + main.duration + main.startLifetime.Max());
    }
    return length;
}

// Holds a reference rather than a pointer, because the effect can be destroyed during the wait.
// Real time keeps the delay independent of the game's time scale.
platform::Routine HideAfter(platform::Ref<GameObject> effect, float seconds) {
    co_await platform::WaitForSecondsRealtime{seconds};
    if (GameObject* go = effect.Get()) go->SetActive(false);
}

}  // namespace

// ---------------------------------------------------------------- row

void NightmareLeaderboardRow::Awake() {
    if (KitButton* chest = btnChest.Get()) chest->OnClicked.Add(this, &NightmareLeaderboardRow::OnChestClicked);
}

// The argument is only tested for presence. A row without a given "You" element therefore keeps
// showing the common one, even for the player.
bool NightmareLeaderboardRow::UsesPlayerVariant(const void* variant) const { return _isPlayer && variant != nullptr; }

// Can be called again on a used row. The player flag comes first because the variant choices below
// and in SetRank read it.
void NightmareLeaderboardRow::Bind(const DizivUdedaruveLeaderboardEntry& entry) {
    _isPlayer = entry.IsPlayer;
    _userId = entry.UserId;
    SetActive(objPlayerHighlight.Get(), _isPlayer);

    // The row may have been rebound in the middle of an animation. This drops the lift and the
    // moving highlight; the second argument has no effect when moving is false. On the first bind
    // it also captures the highlight's default look before anything replaces it.
    SetRankMoving(false, true);
    StopRankFinishFx();

    const std::string name = DizivUdedaruveLeaderboardView::FormatDisplayName(entry.Name);
    const std::string tokens = std::to_string(entry.Tokens);
    const bool nameYou = UsesPlayerVariant(txtNameYou.Get());
    // Both name texts are filled and only one is shown, so the hidden one never holds an earlier
    // entry's name.
    SetPlainText(txtName.Get(), name);
    SetPlainText(txtNameYou.Get(), name);
    SetActive(txtName.Get(), !nameYou);
    SetActive(txtNameYou.Get(), nameYou);

    const bool tokensYou = UsesPlayerVariant(txtTokensYou.Get());
    SetText(txtTokens.Get(), tokens);
    SetText(txtTokensYou.Get(), tokens);
    SetActive(txtTokens.Get(), !tokensYou);
    SetActive(txtTokensYou.Get(), tokensYou);

    const bool badgeYou = UsesPlayerVariant(frameTokenYou.Get());
    SetActive(frameToken.Get(), !badgeYou);
    SetActive(frameTokenYou.Get(), badgeYou);

    // The entry's avatar and frame only select a catalogue picture: an unknown name shows none.
    const std::string* avatar = nullptr;
    const std::string* frame = nullptr;
    // The config is looked up only when there is something to find. Avatar and frame are resolved
    // separately, so one missing picture does not hide the other.
    if (!entry.Avatar.empty() || !entry.Frame.empty()) {
        if (const ProfileConfig* config = ProfileConfig::Instance()) {
            if (!entry.Avatar.empty())
                if (const AvatarReward* found = config->GetAvatarRewardByString(entry.Avatar))
                    avatar = &found->avatarSprite;
            if (!entry.Frame.empty())
                if (const FrameReward* found = config->GetFrameRewardByString(entry.Frame)) frame = &found->frameSprite;
        }
    }
    ShowPicture(imgAvatar.Get(), avatar);
    ShowPicture(imgFrame.Get(), frame);

    SetRank(entry.Rank);
}

// Updates what depends on the rank: medal, number and chest. It relies on the player flag from the
// last Bind and touches neither name nor tokens, so the glide can call it repeatedly.
void NightmareLeaderboardRow::SetRank(int32_t rank) {
    _rank = rank;

    // Rank 1 uses sprite 0, rank 2 sprite 1, and so on. A top rank beyond the list, or one with an
    // empty sprite name, gets no medal and falls back to the number.
    const std::string* medal = nullptr;
    if (IsTopRank(rank) && static_cast<size_t>(rank) <= topRankSprites.size() &&
        !topRankSprites[static_cast<size_t>(rank - 1)].empty())
        medal = &topRankSprites[static_cast<size_t>(rank - 1)];
    Image* medalImage = imgRankTop.Get();
    const bool showMedal = medalImage && medal;
    if (medalImage) {
        SetActive(medalImage, showMedal);
        if (showMedal) medalImage->SetSprite(*medal);
    }

    const std::string text = DizivUdedaruveLeaderboardView::GetRankText(rank);
    const bool rankYou = UsesPlayerVariant(txtRankYou.Get());
    SetText(txtRank.Get(), text);
    SetText(txtRankYou.Get(), text);
    // A medal replaces the number, so both rank texts are hidden while it shows.
    SetActive(txtRank.Get(), !showMedal && !rankYou);
    SetActive(txtRankYou.Get(), !showMedal && rankYou);

    // Ranks below 1 have no chest, and neither do those from HideChestFromRank to HideChestToRank,
    // both ends included.
    const bool chest = rank >= 1 && !(rank >= HideChestFromRank && rank <= HideChestToRank);
    SetActive(btnChest.Get(), chest);
    if (Image* chestImage = imgChest.Get(); chestImage && !chestSprites.empty()) {
        // A tier without a usable sprite leaves the picture as it was.
        const int32_t tier = DizivUdedaruveRewards::GetRankTier(rank);
        if (tier >= 0 && static_cast<size_t>(tier) < chestSprites.size() &&
            !chestSprites[static_cast<size_t>(tier)].empty())
            chestImage->SetSprite(chestSprites[static_cast<size_t>(tier)]);
    }
}

void NightmareLeaderboardRow::OnChestClicked() {
    if (_rank < 1) return;
    TooltipContainer* tooltip = TooltipContainer::Instance();
    if (!tooltip) return;
    // Taps are ignored while the popup animates, since the row and its rank may be changing under
    // the finger.
    if (const auto* popup = gameObject().GetComponentInParent<NightmareLeaderboardPopupBase>(true);
        popup && popup->IsAnimating())
        return;
    // Tracked before the anchor and rewards are checked, so a tap counts even if no tooltip
    // follows.
    DizivUdedaruveTrackingService::TrackLeaderboardInspect();
    // The tooltip points at the visible chest picture if there is one, then at the button's target
    // graphic, and last at the button object itself.
    GameObject* anchor = nullptr;
    if (Image* image = imgChest.Get()) {
        anchor = &image->gameObject();
    } else if (KitButton* chest = btnChest.Get()) {
        platform::Button* button = chest->UiButton();
        platform::Graphic* graphic = button ? button->targetGraphic() : nullptr;
        anchor = graphic ? &graphic->gameObject() : &chest->gameObject();
    }
    const std::vector<Reward> rewards = DizivUdedaruveRewards::Merge(DizivUdedaruveRewards::GetRankRewards(_rank));
    if (!anchor || rewards.empty()) return;
    tooltip->SetContent(rewards, anchor, false, 3, 0.f, -1, {0, 0}, {0, 0});
}

// Switches the row between its resting look and the look of a row on the move. The rising effect
// shows only for a move upwards. The highlight part is optional and is skipped when no moving
// sprite or highlight object is set.
void NightmareLeaderboardRow::SetRankMoving(bool moving, bool rankUp) {
    // Has to come before the early returns below, or a row without a moving highlight would stay
    // scaled.
    if (!moving) ResetLift();
    SetActive(objRankUpFx.Get(), moving && rankUp);

    GameObject* highlight = objPlayerHighlight.Get();
    if (sprHighlightMoving.empty() || !highlight) return;
    // The default sprite and rectangle are read once, before the first swap; reading them later
    // could save the moving look as the default. The flag is set even when no Image is found, so
    // the lookup is not repeated.
    if (!_highlightLookedUp) {
        _highlightLookedUp = true;
        if (Image* image = highlight->GetComponent<Image>()) {
            _imgPlayerHighlight = image;
            _sprHighlightDefault = image->sprite();
            if (RectTransform* rect = RectOf(image)) {
                _highlightDefaultAnchorMin = rect->anchorMin();
                _highlightDefaultAnchorMax = rect->anchorMax();
                _highlightDefaultPosition = rect->anchoredPosition();
                _highlightDefaultSize = rect->sizeDelta();
            }
        }
    }
    Image* image = _imgPlayerHighlight.Get();
    if (!image) return;
    const std::string& wanted = moving ? sprHighlightMoving : _sprHighlightDefault;
    // The sprite tells which look is active, so repeated calls with the same state leave the
    // rectangle alone.
    if (image->sprite() == wanted) return;
    image->SetSprite(wanted);
    RectTransform* rect = RectOf(image);
    if (!rect) return;
    if (moving) {
        // The anchors are gathered at the centre because the moving picture is shown at its native
        // size, independent of the row's own size.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetAnchoredPosition({0, 0});
        image->SetNativeSize();
    } else {
        // Anchors go back first, as the saved position and size are relative to them.
        rect->SetAnchors(_highlightDefaultAnchorMin, _highlightDefaultAnchorMax);
        rect->SetAnchoredPosition(_highlightDefaultPosition);
        rect->SetSizeDelta(_highlightDefaultSize);
    }
}

// Scales the row between its own size at lift 0 and liftScale times that at lift 1. With liftScale
// 1.1, lift 0.5 gives a factor of 1.05.
void NightmareLeaderboardRow::SetLift(float lift, float liftScale) {
    // The base scale is taken once per lift. Taking it on each call would multiply the enlargement
    // frame after frame. Lift 0 does not end the lift; ResetLift does.
    if (!_isLifted) {
        _liftBaseScale = transform().localScale();
        _isLifted = true;
    }
    transform().SetLocalScale(_liftBaseScale * (1.f + (liftScale - 1.f) * lift));
}

void NightmareLeaderboardRow::ResetLift() {
    if (!_isLifted) return;
    transform().SetLocalScale(_liftBaseScale);
    _isLifted = false;
}

// Moves ready-made effect objects under this row, centred and switched off until they are played.
// A null argument leaves the effect already in that slot.
void NightmareLeaderboardRow::AttachRankFx(GameObject* rankUpFx, GameObject* rankFinishFx) {
    const auto take = [this](GameObject* fx, platform::Ref<GameObject>& slot) {
        if (!fx) return;
        fx->transform().SetParent(&transform(), false);
        fx->transform().SetLocalPosition({0, 0, 0});
        fx->SetActive(false);
        slot = fx;
    };
    take(rankUpFx, objRankUpFx);
    take(rankFinishFx, objRankFinishFx);
}

void NightmareLeaderboardRow::PlayRankFinishFx() {
    GameObject* fx = objRankFinishFx.Get();
    if (!fx) return;
    // A hide timer from an earlier play must go, or it would switch off the new one halfway.
    if (_rankFinishFxRoutine) StopCoroutine(_rankFinishFxRoutine);
    _rankFinishFxRoutine = {};
    fx->SetActive(true);
    // The timer is started only while the row is active in the hierarchy. Otherwise the effect
    // stays switched on until StopRankFinishFx, which Bind also calls, hides it.
    if (!gameObject().activeInHierarchy()) return;
    float length = EffectLength(*fx);
    // Written as a negated comparison so that a NaN length takes the default too, as does an
    // effect without particle systems.
    if (!(length > 0.f)) length = DefaultRankFinishFxDuration;
    _rankFinishFxRoutine = StartCoroutine(HideAfter(platform::Ref<GameObject>(fx), length));
}

void NightmareLeaderboardRow::StopRankFinishFx() {
    if (_rankFinishFxRoutine) StopCoroutine(_rankFinishFxRoutine);
    _rankFinishFxRoutine = {};
    SetActive(objRankFinishFx.Get(), false);
}

// ---------------------------------------------------------------- shipped row

namespace {

constexpr float RowWidth = 600.f;
constexpr float RowHeight = 98.f;

Image* ImageChild(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                  const std::string& sprite) {
    GameObject* go = UiTemplate::Child(parent, name, position, size);
    auto* image = go->AddComponent<Image>();
    image->SetSprite(sprite);
    // Pictures let touches through by default, so that the plate and the chest button receive
    // them. BuildRow turns this back on for the plate.
    image->SetRaycastTarget(false);
    return image;
}

Text* RowText(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, float fontSize,
              platform::TextAlignment alignment) {
    Text* text = UiTemplate::TextChild(parent, name, position, size, "");
    text->SetFontSize(fontSize);
    text->SetAlignment(alignment);
    text->SetRaycastTarget(false);
    return text;
}

// The effect plays once and is created inactive; SetRankMoving or PlayRankFinishFx switches it on.
GameObject* EffectChild(GameObject& parent, const std::string& name, float duration) {
    GameObject* go = UiTemplate::Child(parent, name, {0, 0}, {RowWidth, RowHeight});
    auto* particles = go->AddComponent<platform::ParticleSystem>();
    particles->main().loop = false;
    particles->main().duration = duration;
    particles->main().startLifetime = 0.4f;
    go->SetActive(false);
    return go;
}

// Builds the object tree and fills the row's references and sprite lists. Children are added from
// back to front, so the plate comes first and the highlight lies beneath the texts and pictures.
void BuildRow(GameObject& root) {
    if (RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({RowWidth, RowHeight});
    auto* row = root.AddComponent<NightmareLeaderboardRow>();
    // The plate every row shows; the highlight lies over it on the player's row.
    // It also takes the touches, so a drag that starts on the row scrolls the list.
    ImageChild(root, "Plate", {0, 0}, {RowWidth, RowHeight}, "nm_lb_row")->SetRaycastTarget(true);
    // Eight units larger than the row each way, 608 by 106, so it shows 4 units past every edge.
    Image* highlight = ImageChild(root, "PlayerHighlight", {0, 0}, {RowWidth + 8, RowHeight + 8}, "nm_lb_row_player");
    highlight->gameObject().SetActive(false);
    row->objPlayerHighlight = &highlight->gameObject();
    row->sprHighlightMoving = "nm_lb_row_player_moving";

    // Medal, rank text and player rank text share one spot, because SetRank shows just one of them
    // at a time.
    row->imgRankTop = ImageChild(root, "ImgRankTop", {-250, 0}, {72, 72}, "");
    row->imgRankTop->gameObject().SetActive(false);
    row->topRankSprites = {"nm_lb_medal_1", "nm_lb_medal_2", "nm_lb_medal_3"};
    row->txtRank = RowText(root, "TxtRank", {-250, 0}, {80, 60}, 34, platform::TextAlignment::Center);
    row->txtRankYou = RowText(root, "TxtRankYou", {-250, 0}, {80, 60}, 36, platform::TextAlignment::Center);
    row->txtRankYou->gameObject().SetActive(false);

    row->imgAvatar = ImageChild(root, "ImgAvatar", {-160, 0}, {76, 76}, "");
    row->imgFrame = ImageChild(root, "ImgFrame", {-160, 0}, {86, 86}, "");

    row->txtName = RowText(root, "TxtName", {-10, 0}, {200, 60}, 30, platform::TextAlignment::Left);
    row->txtNameYou = RowText(root, "TxtNameYou", {-10, 0}, {200, 60}, 30, platform::TextAlignment::Left);
    row->txtNameYou->gameObject().SetActive(false);

    GameObject* badge = UiTemplate::Child(root, "FrameToken", {150, 0}, {130, 56});
    badge->AddComponent<Image>()->SetSprite("nm_lb_token_badge");
    ImageChild(*badge, "IconToken", {-45, 0}, {44, 44}, "nm_lb_token");
    row->txtTokens = RowText(*badge, "TxtTokens", {15, 0}, {80, 50}, 28, platform::TextAlignment::Center);
    row->frameToken = badge;
    // The player's badge is a full copy with its own token text, as Bind swaps the whole badge
    // rather than only its picture.
    GameObject* badgeYou = UiTemplate::Child(root, "FrameTokenYou", {150, 0}, {130, 56});
    badgeYou->AddComponent<Image>()->SetSprite("nm_lb_token_badge_player");
    ImageChild(*badgeYou, "IconToken", {-45, 0}, {44, 44}, "nm_lb_token");
    row->txtTokensYou = RowText(*badgeYou, "TxtTokensYou", {15, 0}, {80, 50}, 28, platform::TextAlignment::Center);
    badgeYou->SetActive(false);
    row->frameTokenYou = badgeYou;

    platform::Button* chest = UiTemplate::ButtonChild(root, "BtnChest", {255, 0}, {76, 76});
    // The button's own image turns invisible but remains its touch area. The chest itself is drawn
    // by the child below, whose sprite SetRank can change without affecting that area.
    if (auto* hit = chest->gameObject().GetComponent<Image>()) {
        hit->SetColor(platform::Color::clear());
        chest->SetTargetGraphic(hit);
    }
    row->btnChest = chest->gameObject().AddComponent<KitButton>();
    row->imgChest = ImageChild(chest->gameObject(), "ImgChest", {0, 0}, {76, 76}, "nm_lb_chest_1");
    // The list index is the reward tier, while the sprite names count from 1: tier 0 uses
    // nm_lb_chest_1 and tier 6 uses nm_lb_chest_7.
    row->chestSprites.assign(7, std::string());
    for (size_t i = 0; i < row->chestSprites.size(); ++i)
        row->chestSprites[i] = "nm_lb_chest_" + std::to_string(i + 1);

    row->objRankUpFx = EffectChild(root, "RankUpFx", 0.6f);
    row->objRankFinishFx = EffectChild(root, "RankFinishFx", 1.2f);
}

}  // namespace

NightmareLeaderboardRow* NightmareLeaderboardRow::BuildTemplateRow(GameObject& parent, const std::string& name) {
    // Its own template, so the lists can copy it row by row.
    UiTemplate::RegisterOnce(TemplateName, BuildRow);
    // Returns null if the template cannot be built. The caller gets the row under its own name,
    // not yet bound to an entry.
    GameObject* root = platform::Templates::Build(TemplateName, &parent.transform());
    if (!root) return nullptr;
    root->SetName(name);
    return root->GetComponent<NightmareLeaderboardRow>();
}

// ---------------------------------------------------------------- drag forwarding

void NightmareLeaderboardDragForwarder::OnInitializePotentialDrag(platform::PointerEventData& eventData) {
    // The five handlers pass the events of an object lying outside the list on to the scroll view,
    // so a drag that starts there moves the list too. The whole sequence is forwarded, because the
    // scroll view needs the begin and end events as well as the moves. Without a live target the
    // event is dropped.
    if (platform::ScrollRect* target = Target.Get()) target->OnInitializePotentialDrag(eventData);
}
void NightmareLeaderboardDragForwarder::OnBeginDrag(platform::PointerEventData& eventData) {
    if (platform::ScrollRect* target = Target.Get()) target->OnBeginDrag(eventData);
}
void NightmareLeaderboardDragForwarder::OnDrag(platform::PointerEventData& eventData) {
    if (platform::ScrollRect* target = Target.Get()) target->OnDrag(eventData);
}
void NightmareLeaderboardDragForwarder::OnEndDrag(platform::PointerEventData& eventData) {
    if (platform::ScrollRect* target = Target.Get()) target->OnEndDrag(eventData);
}
void NightmareLeaderboardDragForwarder::OnScroll(platform::PointerEventData& eventData) {
    if (platform::ScrollRect* target = Target.Get()) target->OnScroll(eventData);
}

// ---------------------------------------------------------------- geometry

namespace NightmareLeaderboardUi {

namespace {
// Scratch corners shared by the geometry helpers (main thread only).
Vector3 Corners[4];
}  // namespace

// A scroll view with no viewport assigned uses its own rectangle as the visible window.
RectTransform* GetViewport(platform::ScrollRect* scrollRect) {
    if (!scrollRect) return nullptr;
    if (RectTransform* viewport = scrollRect->viewport()) return viewport;
    return RectOf(scrollRect);
}

// Finds the scroll position that puts the row's centre in the middle of the viewport. A positive
// focusShiftUp aims at a point that far above the centre, so the row appears lower. Missing parts
// give 1, the top.
float GetCenteredNormalizedPosition(RectTransform* row, platform::ScrollRect* scrollRect, float focusShiftUp) {
    if (!row || !scrollRect) return 1.f;
    RectTransform* content = scrollRect->content();
    RectTransform* viewport = GetViewport(scrollRect);
    if (!content || !viewport) return 1.f;
    const float viewportHeight = viewport->rect().height;
    const float range = content->rect().height - viewportHeight;
    // When the content fits into the viewport there is nothing to scroll, and dividing by the
    // range would fail.
    if (!(range > 0.f)) return 1.f;
    const Vector2 centre = row->rect().center();
    const Vector3 inContent = content->InverseTransformPoint(row->TransformPoint({centre.x, centre.y, 0}));
    // This is the distance scrolled from the top. With content 1000 high, viewport 400 and the
    // row's centre 500 down, it is 500 - 200 = 300 of 600, so the result is 0.5; a shift of 60
    // gives 240 and 0.6. Near either end the clamp stops the view at the edge, so the row is then
    // off centre.
    const float offset =
        std::clamp((content->rect().yMax() - inContent.y) - focusShiftUp - viewportHeight / 2.f, 0.f, range);
    return 1.f - offset / range;
}

// Sizes the rows so that exactly visibleRowCount of them fill the viewport, and returns that
// height. A result of 0 means that no row was touched.
float ApplyVisibleRowHeight(const std::vector<NightmareLeaderboardRow*>& rows, platform::Transform* rowContainer,
                            platform::ScrollRect* scrollRect, int32_t visibleRowCount, float viewportHeight) {
    if (!scrollRect || !rowContainer || visibleRowCount < 1) return 0.f;
    float spacing = 0.f, padding = 0.f;
    if (auto* group = rowContainer->gameObject().GetComponent<platform::HorizontalOrVerticalLayoutGroup>()) {
        spacing = group->spacing();
        padding = static_cast<float>(group->padding().vertical());
    }
    float height = viewportHeight;
    // A viewportHeight of zero or less asks for the height to be measured here.
    if (!(height > 0.f)) {
        RectTransform* viewport = GetViewport(scrollRect);
        height = viewport ? viewport->rect().height : 0.f;
    }
    // There is one gap fewer than there are rows. A height of 670 with padding 20, spacing 10 and
    // 6 rows gives (670 - 20 - 50) / 6 = 100.
    const float rowHeight =
        (height - padding - spacing * static_cast<float>(visibleRowCount - 1)) / static_cast<float>(visibleRowCount);
    if (!(rowHeight > 0.f)) return 0.f;
    for (NightmareLeaderboardRow* row : rows) {
        if (!row || !row->IsAlive()) continue;
        auto* element = row->gameObject().GetComponent<platform::LayoutElement>();
        if (!element) element = row->gameObject().AddComponent<platform::LayoutElement>();
        // Minimum and preferred height are set alike, so a layout group cannot squeeze the row
        // below the computed size. The rectangle is also resized directly, so the new height holds
        // before the next layout pass.
        element->SetMinHeight(rowHeight);
        element->SetPreferredHeight(rowHeight);
        if (RectTransform* rect = RectOf(row))
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rowHeight);
    }
    return rowHeight;
}

// A row that is inactive itself or through a parent counts as not visible, whatever its position.
bool IsFullyVisible(RectTransform* row, platform::ScrollRect* scrollRect) {
    if (!row || !scrollRect || !row->gameObject().activeInHierarchy()) return false;
    RectTransform* viewport = GetViewport(scrollRect);
    if (!viewport) return false;
    // Edges count as inside on every side (within rounding): a row exactly as wide as the
    // viewport, or flush with its top, is fully in view.
    constexpr float Tolerance = 0.01f;
    const platform::Rect bounds = viewport->rect();
    row->GetWorldCorners(Corners);
    // Corners are compared in the viewport's own space, so canvas scale and scroll offset are
    // already accounted for. One corner outside is enough to fail: with a top edge at 200, a
    // corner at 200.005 passes and one at 200.02 does not.
    for (const Vector3& corner : Corners) {
        const Vector3 local = viewport->InverseTransformPoint(corner);
        if (local.x < bounds.xMin() - Tolerance || local.x > bounds.xMax() + Tolerance ||
            local.y < bounds.yMin() - Tolerance || local.y > bounds.yMax() + Tolerance)
            return false;
    }
    return true;
}

}  // namespace NightmareLeaderboardUi
