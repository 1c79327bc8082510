/*
 * Builds the pack opening screen and runs it from the pack's entrance to the flight of the
 * duplicates' stars. Init clears the last opening and must come before OnShow, which picks the
 * skin by the stored type. OnOpen takes the pack, draws the cards and starts delayed calls that
 * lead to the OpenCard coroutine; its end, or OnSkip, lays out the grid in ShowAllCardOpened.
 * OnClose then hides the cards or trades duplicates for stars, and TryFinish lets the closing step
 * through once. _listCardClaim and _listCardSet run in parallel: entry i of the second shows card
 * i of the first.
 */
#include "events/cards/ui/CardRewardPopup.h"

#include <string>
#include <utility>

#include "events/cards/ui/CardAlbumUiUtils.h"
#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/PackCardData.h"
#include "events/cards/ui/CardItem.h"
#include "events/cards/ui/PanelStarChest.h"
#include "events/cards/ui/StarExchange.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using card_album_ui::SetShown;

constexpr const char* LogTag = "[CardRewardPopup] ";


void PlaySound(EnumAudio audio) {
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(audio);
}

void SetScale(platform::GameObject* object, float scale) {
    if (object) object->transform().SetLocalScale({scale, scale, scale});
}

// The grid's scale by the number of cards drawn.
float GridScale(size_t cards) {
    // Small draws are enlarged: 2 cards give 1.4, 3 or 4 give 1.15. A single card stays at 1, like
    // 5 or more.
    if (cards == 2) return 1.4f;
    if (cards == 3 || cards == 4) return 1.15f;
    return 1.f;
}

// Serves both the registered star template and the inactive star inside the popup, so the timing
// that a card reads from the inactive one belongs to the same build as the star that flies.
void BuildStar(platform::GameObject& starObject) {
    auto* star = starObject.AddComponent<StarExchange>();
    star->model = UiTemplate::Child(starObject, "Star", {0, 0}, {80, 80});
    star->txtStarValue = UiTemplate::TextChild(starObject, "TxtStarValue", {0, 50}, {80, 40}, "");
    star->fxExchange = UiTemplate::Child(starObject, "FxExchange", {0, 0}, {120, 120});
}

// Frame, ribbon, name, marks and stars hang under the face, so switching activeObj off hides them
// together. Lock, back and effects hang under the root instead and can therefore show while the
// face is off.
CardItem* BuildCard(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                    StarExchange* starTemplate) {
    platform::GameObject* root = UiTemplate::Child(parent, name, position, {200, 280});
    auto* card = root->AddComponent<CardItem>();
    card->image = root->AddComponent<platform::Image>();
    platform::GameObject* face = UiTemplate::Child(*root, "Face", {0, 0}, {200, 280});
    card->activeObj = face;
    card->imgFrameBound = UiTemplate::Child(*face, "Frame", {0, 0}, {200, 280})->AddComponent<platform::Image>();
    card->imgRibbon = UiTemplate::Child(*face, "Ribbon", {0, -110}, {200, 50})->AddComponent<platform::Image>();
    card->txtName = UiTemplate::TextChild(*face, "TxtName", {0, -110}, {190, 40}, "");
    card->imgNew = UiTemplate::Child(*face, "ImgNew", {70, 120}, {60, 40});
    platform::GameObject* badge = UiTemplate::Child(*face, "ImgNum", {80, 120}, {60, 60});
    card->imgNum = badge->AddComponent<platform::Image>();
    card->txtNum = UiTemplate::TextChild(*badge, "TxtNum", {0, 0}, {60, 60}, "");
    platform::GameObject* stars = UiTemplate::Child(*face, "Stars", {0, 100}, {200, 40});
    platform::GameObject* special = UiTemplate::Child(*face, "StarsSecret", {0, 100}, {200, 40});
    // Six stars are spaced 40 apart from x -100 to x 100, enough for rarity values 0 to 5, since a
    // card shows one star more than its value. Both lists use the same places because only one
    // kind is shown at a time.
    for (int i = 0; i < 6; ++i) {
        const float x = -100.f + 40.f * static_cast<float>(i);
        card->listStars.emplace_back(
            UiTemplate::Child(*stars, "Star" + std::to_string(i), {x, 0}, {36, 36})->AddComponent<platform::Image>());
        card->listStarsSpecial.emplace_back(
            UiTemplate::Child(*special, "Star" + std::to_string(i), {x, 0}, {36, 36})->AddComponent<platform::Image>());
    }
    platform::GameObject* lock = UiTemplate::Child(*root, "Lock", {0, 0}, {200, 280});
    card->lockImg = lock->AddComponent<platform::Image>();
    card->txtNameDisable = UiTemplate::TextChild(*lock, "TxtNameDisable", {0, -110}, {190, 40}, "");
    card->backImg = UiTemplate::Child(*root, "Back", {0, 0}, {200, 280})->AddComponent<platform::Image>();
    card->fxShowVip = UiTemplate::Child(*root, "FxShowVip", {0, 0}, {200, 280});
    card->fxShowNormal = UiTemplate::Child(*root, "FxShowNormal", {0, 0}, {200, 280});
    card->fxShowVip->SetActive(false);
    card->fxShowNormal->SetActive(false);
    card->starExchangeTemplate = starTemplate;
    return card;
}

}  // namespace

// ---- the pack's drop ----

void CardPackDropController::Awake() { posStart = transform().localPosition(); }

// Puts the pack at its start position and runs the callback after dropSeconds, the time it also
// returns so that the caller can schedule its next step. A Drop called while another is pending
// replaces the earlier callback without running it.
float CardPackDropController::Drop(std::function<void()> complete) {
    _complete = std::move(complete);
    ResetPosStart();
    if (_tween.IsActive()) _tween.Kill();
    platform::Ref<CardPackDropController> self(this);
    _tween = platform::Tweens::DelayedCall(dropSeconds, [self] {
                 CardPackDropController* drop = self.Get();
                 if (!drop) return;
                 // The callback is moved out and the member cleared before the call, so code that
                 // comes back into this controller from the callback finds nothing pending and
                 // cannot run it twice.
                 auto complete = std::move(drop->_complete);
                 drop->_complete = nullptr;
                 if (complete) complete();
             }).SetTarget(this);
    return dropSeconds;
}

// Ends the wait early but still runs the pending callback, at once. With nothing pending it only
// puts the pack back at its start position.
void CardPackDropController::ForceEndAnim() {
    if (_tween.IsActive()) _tween.Kill();
    ResetPosStart();
    auto complete = std::move(_complete);
    _complete = nullptr;
    if (complete) complete();
}

void CardPackDropController::ResetPosStart() { transform().SetLocalPosition(posStart); }

// A pending callback is run here rather than dropped, so whoever waits for the drop still hears of
// its end when the pack is switched off. The position is left alone, unlike in ForceEndAnim.
void CardPackDropController::OnDisable() {
    if (_tween.IsActive()) _tween.Kill();
    auto complete = std::move(_complete);
    _complete = nullptr;
    if (complete) complete();
}

// ---- the popup ----

void CardRewardPopup::RegisterTemplate() {
    // The star has its own check ahead of the popup's early return, so it gets registered even if
    // the popup template is already there. CardItem makes its stars by this name.
    if (!platform::Templates::Has(CardItem::StarTemplateName))
        platform::Templates::Register(
            CardItem::StarTemplateName, [](platform::GameObject& root) { BuildStar(root); },
            platform::Templates::TransformOf<platform::RectTransform>());
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<CardRewardPopup>();
            // The order matters in one respect: the first entry is what GetSkinByCardPackType
            // returns for a type it cannot place. The colour table below works the same way.
            popup->skinByCardPackTypes = {
                {CardPackType::Bronze, "bronze"},   {CardPackType::Emerald, "emerald"},
                {CardPackType::Silver, "silver"},   {CardPackType::Amethyst, "amethyst"},
                {CardPackType::Ruby, "ruby"},       {CardPackType::Gold, "gold"},
                {CardPackType::Rainbow, "rainbow"},
            };
            popup->colorFxByCardPackTypes = {
                {CardPackType::Bronze, {0.80f, 0.50f, 0.20f, 1.f}}, {CardPackType::Emerald, {0.20f, 0.80f, 0.45f, 1.f}},
                {CardPackType::Silver, {0.80f, 0.85f, 0.90f, 1.f}}, {CardPackType::Amethyst, {0.60f, 0.35f, 0.85f, 1.f}},
                {CardPackType::Ruby, {0.90f, 0.15f, 0.25f, 1.f}},   {CardPackType::Gold, {1.00f, 0.80f, 0.20f, 1.f}},
                {CardPackType::Rainbow, {1.f, 1.f, 1.f, 1.f}},
            };
            // The marker sits where the pack is built. ShowAllCardOpened sends the pack away, and
            // OnShow uses the marker to bring it back for the next opening.
            platform::GameObject* chestStart = UiTemplate::Child(root, "PosChestStart", {0, -150}, {10, 10});
            popup->posChestStart = &chestStart->transform();
            platform::GameObject* pack = UiTemplate::Child(root, "Pack", {0, -150}, {400, 500});
            popup->ske = pack;
            popup->cardPackDropController = pack->AddComponent<CardPackDropController>();
            popup->fxCardPack = UiTemplate::Child(*pack, "FxCardPack", {0, 0}, {500, 600});
            popup->fxRipCard1 = UiTemplate::Child(*pack, "FxRipCard1", {0, 150}, {400, 100});
            popup->fxRipCard2 = UiTemplate::Child(*pack, "FxRipCard2", {0, 150}, {400, 100});
            for (auto* fx : {popup->fxCardPack.Get(), popup->fxRipCard1.Get(), popup->fxRipCard2.Get()})
                fx->SetActive(false);
            platform::GameObject* flyRoot = UiTemplate::Child(*pack, "RootCardFly", {0, 0}, {200, 280});
            popup->rootCardFlyInAnimPackDrop = UiTemplate::RectOf(*flyRoot);
            popup->posStartFlyCard = &UiTemplate::Child(root, "PosStartFlyCard", {0, 100}, {10, 10})->transform();
            popup->titleBase = &UiTemplate::TextChild(root, "TitleBase", {0, 500}, {600, 100}, "Card pack")->gameObject();
            popup->groupFreeFirstPack =
                &UiTemplate::TextChild(root, "GroupFreeFirstPack", {0, 500}, {600, 100}, "Free pack")->gameObject();
            popup->textClose = &UiTemplate::TextChild(root, "TextClose", {0, -520}, {600, 60}, "Tap to close")->gameObject();
            // One star template, inactive; each card makes its own copy on first use.
            platform::GameObject* starObject = UiTemplate::Child(root, "StarExchange", {0, 0}, {80, 80});
            BuildStar(*starObject);
            StarExchange* star = starObject->GetComponent<StarExchange>();
            starObject->SetActive(false);
            platform::GameObject* group = UiTemplate::Child(root, "GroupCard", {0, 50}, {720, 900});
            popup->groupCard = group;
            // Row r is placed at y 300 - 300r, so row 0 is at 300 and row 1 at 0. Each row holds
            // three cards.
            for (int r = 0; r < SlotCount / 3; ++r) {
                platform::GameObject* row =
                    UiTemplate::Child(*group, "Row" + std::to_string(r), {0, 300.f - 300.f * r}, {720, 290});
                popup->rows.emplace_back(UiTemplate::RectOf(*row));
                for (int c = 0; c < 3; ++c) {
                    // Slots count left to right, then down: row 1, column 2 is slot 5. listCard
                    // and fxHideCards are filled in this order and share the index.
                    const int slot = r * 3 + c;
                    popup->listCard.emplace_back(BuildCard(*row, "Card" + std::to_string(slot),
                                                           {-230.f + 230.f * c, 0}, star));
                    // Built at the centre of the grid, not on its card; ClaimStarDuplicate moves
                    // it to the card just before it is switched on.
                    platform::GameObject* fx = UiTemplate::Child(*group, "FxHide" + std::to_string(slot), {0, 0}, {200, 200});
                    fx->SetActive(false);
                    popup->fxHideCards.emplace_back(fx);
                }
            }
            group->SetActive(false);
            popup->cardItemWaitOpen = BuildCard(root, "CardWaitOpen", {0, -100}, star);
            popup->cardItemFly = BuildCard(root, "CardFly", {0, 100}, star);
            popup->cardItemWaitOpen->gameObject().SetActive(false);
            popup->cardItemFly->gameObject().SetActive(false);
            platform::GameObject* panel = UiTemplate::Child(root, "PanelStarChest", {460, 500}, {200, 160});
            auto* chestPanel = panel->AddComponent<PanelStarChest>();
            chestPanel->rect = UiTemplate::RectOf(*panel);
            // The chest is the panel's first child, and ClaimStarDuplicate aims the stars at child
            // 0. A child added before it would become the target instead.
            chestPanel->chest = UiTemplate::RectOf(*UiTemplate::Child(*panel, "Chest", {0, 0}, {140, 140}));
            panel->SetActive(false);
            popup->panelStarChest = chestPanel;
            popup->buttonOpen = UiTemplate::KitButtonChild(root, "ButtonOpen", {0, -450}, {300, 110}, "Open");
            popup->buttonSkip = UiTemplate::KitButtonChild(root, "ButtonSkip", {260, -560}, {200, 90}, "Skip");
            // Full screen: "tap to close".
            popup->buttonClose = UiTemplate::KitButtonChild(root, "ButtonClose", {0, 0}, {1080, 1920}, "");
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

void CardRewardPopup::Awake() {
    hookOpen_.Bind(buttonOpen.Get(), this, &CardRewardPopup::OnOpen);
    hookSkip_.Bind(buttonSkip.Get(), this, &CardRewardPopup::OnSkip);
    hookClose_.Bind(buttonClose.Get(), this, &CardRewardPopup::OnClose);
}

void CardRewardPopup::OnDestroy() {
    hookOpen_.Unbind();
    hookSkip_.Unbind();
    hookClose_.Unbind();
    KillTweens();
}

// Covers the tweens kept in members. Those started with only a target, such as the growth of the
// close button, are not in this list.
void CardRewardPopup::KillTweens() {
    for (platform::Tween* tween : {&_tweenOpen, &_tweenHide, &_tweenStart, &_tweenGrid, &_tweenNoDup})
        if (tween->IsActive()) tween->Kill();
}

void CardRewardPopup::SetButton(const platform::Ref<KitButton>& button, bool shown) { SetShown(button, shown); }

// Looks for the type itself first. Only a type without an entry is mapped through the config and
// looked up again, and if that finds nothing either, the first entry is used.
const std::string& CardRewardPopup::GetSkinByCardPackType(CardPackType type) const {
    // Static because the method returns a reference, which must stay valid after the call.
    static const std::string none;
    if (skinByCardPackTypes.empty()) return none;
    CardPackType lookup = type;
    bool listed = false;
    for (const auto& entry : skinByCardPackTypes) listed = listed || entry.type == type;
    if (!listed)
        if (const CardConfigSO* config = CardConfig::Config()) lookup = config->NormalizeCardPackVisualType(type);
    for (const auto& entry : skinByCardPackTypes)
        if (entry.type == lookup) return entry.skin;
    return skinByCardPackTypes.front().skin;
}

// Same steps as for the skin: exact type, then the mapped type, then the first entry. An empty
// table gives opaque white.
platform::Color CardRewardPopup::GetColorVFXByCardPackType(CardPackType type) const {
    if (colorFxByCardPackTypes.empty()) return {1.f, 1.f, 1.f, 1.f};
    CardPackType lookup = type;
    bool listed = false;
    for (const auto& entry : colorFxByCardPackTypes) listed = listed || entry.type == type;
    if (!listed)
        if (const CardConfigSO* config = CardConfig::Config()) lookup = config->NormalizeCardPackVisualType(type);
    for (const auto& entry : colorFxByCardPackTypes)
        if (entry.type == lookup) return entry.color;
    return colorFxByCardPackTypes.front().color;
}

void CardRewardPopup::Init(CardPackType type, std::function<void()> actionClose, bool isFreeCardStart) {
    // A cached popup may come back mid-way through its last opening: nothing of that may run on.
    KillTweens();
    // The coroutine walks _listCardClaim across its waits, so it has to be stopped before the list
    // is cleared below.
    if (_reveal) StopCoroutine(_reveal);
    _reveal = {};
    _revealRunning = false;
    _revealed = 0;
    ++_openings;
    _isFreeCardStart = isFreeCardStart;
    _queuedType = type;
    const CardConfigSO* config = CardConfig::Config();
    // The two types can differ. _queuedType names the queue the pack is taken from, while _type
    // decides the draw, the skin and the colours.
    _type = config ? config->ResolveActivePackType(type) : type;
    numberStarDoneEffect = 0;
    totalStarNeedToDoneEffect = 0;
    _isClose = isShowAllDone = _isCallHideDone = _isClickClaimDone = false;
    _closeAction = std::move(actionClose);
    _listCardClaim.clear();
    _listCardSet.clear();
    SetShown(groupCard, false);
    SetShown(groupFreeFirstPack, false);
    SetShown(titleBase, false);
    SetShown(cardItemWaitOpen, false);
    SetShown(cardItemFly, false);
    for (size_t i = 0; i < listCard.size() && i < fxHideCards.size(); ++i) SetShown(fxHideCards[i], false);
}

// The buttons start hidden; the open button and the title come only after animStartSeconds.
// Closing is possible once the grid is laid out, or when OnOpen has no cards to show.
void CardRewardPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    SetButton(buttonClose, false);
    SetButton(buttonOpen, false);
    SetButton(buttonSkip, false);
    currentSkin = GetSkinByCardPackType(_type);
    if (platform::GameObject* pack = ske.Get()) {
        if (posChestStart) pack->transform().SetPosition(posChestStart->position());
        pack->SetActive(true);
    }
    // ClaimStarDuplicate shrinks both texts to 0 at the end of an opening, so a popup that is used
    // again must restore them here.
    SetScale(titleBase.Get(), 1.f);
    SetScale(textClose.Get(), 1.f);
    PlaySound(EnumAudio::card_start_claim_pack);
    if (_tweenStart.IsActive()) _tweenStart.Kill();
    platform::Ref<CardRewardPopup> self(this);
    _tweenStart = platform::Tweens::DelayedCall(animStartSeconds, [self] {
                      CardRewardPopup* popup = self.Get();
                      if (!popup) return;
                      SetShown(popup->_isFreeCardStart ? popup->groupFreeFirstPack : popup->titleBase, true);
                      popup->SetButton(popup->buttonOpen, true);
                  }).SetTarget(this);
}

// Ignored once cards have been drawn or closing has begun, so a second tap cannot take another
// pack.
void CardRewardPopup::OnOpen() {
    if (!_listCardClaim.empty() || _isClickClaimDone) return;
    CardConfigSO* config = CardConfig::Config();
    SetButton(buttonOpen, false);
    // The queue the pack came from loses it, whatever type the season opens it as; with none
    // waiting there, opening would hand out a pack the player does not have (logged by the take).
    if (!config || !config->TryTakeCardPackWaitOpen(_queuedType)) {
        // Without a pack nothing is drawn, and the close button is the way out. The same holds for
        // an empty draw further down.
        isShowAllDone = true;
        SetButton(buttonClose, true);
        return;
    }
    const GameData* data = GameData::Instance();
    _listCardClaim = config->ClaimPackCardData(_type, data ? data->PlaceClaimCardPack() : std::string(),
                                               !_isFreeCardStart);
    if (_listCardClaim.empty()) {
        platform::Debug::LogError(std::string(LogTag) + "the " + CardPackTypeName(_type) + " pack drew no card");
        isShowAllDone = true;
        SetButton(buttonClose, true);
        return;
    }
    // Offered only now, because OnSkip does nothing while _listCardClaim is empty.
    SetButton(buttonSkip, true);
    const platform::Color color = GetColorVFXByCardPackType(_type);
    for (auto* fx : {fxRipCard1.Get(), fxRipCard2.Get()}) {
        if (!fx) continue;
        if (auto* image = fx->GetComponent<platform::Image>()) image->SetColor(color);
        fx->SetActive(true);
    }
    PlaySound(EnumAudio::card_pack_rip);
    SettingManager::Vibrate(80, 220.f, 40);
    CardCollectionAlbum& album = config->cardCollectionAlbum;
    if (CardItem* fly = cardItemFly.Get()) {
        fly->ResetCardBeforeShow();
        // Init sets the scale to 1 and may turn the face up, so the flying scale and the face-down
        // state are applied after it, and the object is switched on last.
        fly->Init(album.GetCardAlbumDataByCardUnit(_listCardClaim.front()), _listCardClaim.front(), nullptr, true, false);
        SetScale(&fly->gameObject(), scaleCardItemFly);
        fly->ResetCardBeforeShow();
        fly->gameObject().SetActive(true);
    }
    platform::Ref<CardRewardPopup> self(this);
    // The wait runs first, then the drop, then the reveal. _tweenOpen holds whichever step is
    // pending, so one Kill in OnSkip stops the chain at either stage. Without a drop controller
    // the second delay is 0.
    _tweenOpen = platform::Tweens::DelayedCall(timeWaitDropDownChest, [self] {
                     CardRewardPopup* popup = self.Get();
                     if (!popup) return;
                     float duration = 0.f;
                     if (CardPackDropController* drop = popup->cardPackDropController.Get()) {
                         drop->SetEnabled(true);
                         duration = drop->Drop([self] {
                             if (CardRewardPopup* shown = self.Get()) shown->PlaceFlyingAtStart();
                         });
                     }
                     popup->_tweenOpen = platform::Tweens::DelayedCall(duration, [self] {
                                             CardRewardPopup* shown = self.Get();
                                             if (!shown) return;
                                             // A single card has nothing waiting behind it.
                                             SetShown(shown->cardItemWaitOpen, shown->_listCardClaim.size() > 1);
                                             shown->_revealRunning = true;
                                             shown->_reveal = shown->StartCoroutine(shown->OpenCard());
                                             if (platform::GameObject* fx = shown->fxCardPack.Get()) {
                                                 if (auto* image = fx->GetComponent<platform::Image>()) {
                                                     platform::Color glow = shown->GetColorVFXByCardPackType(shown->_type);
                                                     // The glow is half transparent, whereas the rip
                                                     // effects use the pack's colour with the alpha from
                                                     // the table.
                                                     glow.a = 0.5f;
                                                     image->SetColor(glow);
                                                 }
                                                 fx->SetActive(true);
                                             }
                                         }).SetTarget(popup);
                 }).SetTarget(this);
}

// Runs when the drop ends, and also from OnSkip if the drop is still pending, because ForceEndAnim
// runs the same callback.
void CardRewardPopup::PlaceFlyingAtStart() {
    if (platform::RectTransform* root = rootCardFlyInAnimPackDrop.Get()) root->SetAnchoredPosition({0, 0});
    if (CardItem* fly = cardItemFly.Get(); fly && posStartFlyCard)
        fly->transform().SetPosition(posStartFlyCard->position());
}

platform::Routine CardRewardPopup::CallCardOpen(CardItem* card) {
    // With no flip time or no card the coroutine ends here: no sound, no turn, and _revealed is
    // not raised.
    if (flipSeconds <= 0.f || !card) co_return;
    // The face is switched 0.05 seconds before the flip time is over: a flip of 0.3 waits 0.25.
    // For 0.05 or less the wait is 0, never negative.
    co_await platform::WaitForSeconds{flipSeconds > 0.05f ? flipSeconds - 0.05f : 0.f};
    const CardUnitData* data = card->CardData();
    // Duplicates are tested first, so a repeated Secret card gets the duplicate sound and not the
    // special one.
    if (data && data->Quantity() >= 2)
        PlaySound(EnumAudio::card_duplicate);
    else if (card->IsSpecialCard())
        PlaySound(EnumAudio::gold_card_reward);
    else
        PlaySound(EnumAudio::new_card_reward);
    card->CallShowCardOpen();
    ++_revealed;
    co_await platform::WaitForSeconds{0.1f};
}

// Reveals the drawn cards one after another. While card i is turned by the flying item, the
// waiting item already carries card i + 1 face down behind it.
platform::Routine CardRewardPopup::OpenCard() {
    co_await platform::WaitForSeconds{timeStartShowCard};
    CardConfigSO* config = CardConfig::Config();
    for (size_t i = 0; i < _listCardClaim.size(); ++i) {
        CardItem* fly = cardItemFly.Get();
        CardAlbumData* set = config ? config->cardCollectionAlbum.GetCardAlbumDataByCardUnit(_listCardClaim[i]) : nullptr;
        if (fly) {
            fly->Init(set, _listCardClaim[i], nullptr, true, false);
            SetScale(&fly->gameObject(), scaleCardItemFly);
            fly->ResetCardBeforeShow();
            fly->gameObject().SetActive(true);
        }
        if (CardItem* waiting = cardItemWaitOpen.Get()) {
            // The last card has no successor. With three cards the waiting item shows card 1, then
            // card 2, and is then switched off.
            if (i + 1 == _listCardClaim.size()) {
                waiting->gameObject().SetActive(false);
            } else {
                CardAlbumData* next =
                    config ? config->cardCollectionAlbum.GetCardAlbumDataByCardUnit(_listCardClaim[i + 1]) : nullptr;
                waiting->Init(next, _listCardClaim[i + 1], nullptr, true, false);
                SetScale(&waiting->gameObject(), scaleCardItemFly);
                waiting->ResetCardBeforeShow();
                if (platform::RectTransform* rect = UiTemplate::RectOf(waiting->gameObject()))
                    platform::DOShakeAnchorPos(rect, 0.5f, cardWaitOpenShakeStrength, 10, 90.f, false, true)
                        .SetTarget(waiting);
            }
        }
        co_await CallCardOpen(fly);
        co_await platform::WaitForSeconds{timeWaitPerFly};
        // Hidden between cards; the next pass fills the same item with a new record and switches
        // it on again.
        SetShown(cardItemFly, false);
    }
    SetShown(fxCardPack, false);
    _revealRunning = false;
    ShowAllCardOpened(false);
}

// Lays the drawn cards out in the grid. It is reached from the end of the reveal and from OnSkip;
// isSkip decides whether the pack jumps to PackAwayHeight or slides 2000 units down while the grid
// grows.
void CardRewardPopup::ShowAllCardOpened(bool isSkip) {
    PlaySound(EnumAudio::big_reward);
    if (platform::GameObject* pack = ske.Get()) {
        platform::Transform& place = pack->transform();
        if (isSkip) {
            const platform::Vector3 at = place.position();
            place.SetPosition({at.x, PackAwayHeight, 0.f});
        } else {
            if (_tweenHide.IsActive()) _tweenHide.Kill();
            _tweenHide = platform::DOMoveY(&place, place.position().y - 2000.f, timeScaleGroupCard).SetTarget(this);
        }
    }
    _listCardSet.clear();
    // Every slot is hidden first, since a popup used again may still show cards and effects of its
    // last opening.
    for (size_t i = 0; i < listCard.size(); ++i) {
        SetShown(listCard[i], false);
        if (i < fxHideCards.size()) SetShown(fxHideCards[i], false);
    }
    CardConfigSO* config = CardConfig::Config();
    const bool four = _listCardClaim.size() == 4;
    for (size_t i = 0; i < listCard.size() && _listCardSet.size() < _listCardClaim.size(); ++i) {
        // Four cards make two rows of two: leaving out slot 2 gives slots 0, 1, 3 and 4, the first
        // two columns of rows 0 and 1. Other counts fill the slots in order, so five cards take 0
        // to 4.
        if (four && i == 2) continue;
        if (CardItem* slot = listCard[i].Get()) _listCardSet.push_back(slot);
    }
    // Cards without a slot stay in _listCardClaim and are still counted as duplicates later; they
    // just have no face in the grid.
    if (_listCardSet.size() < _listCardClaim.size())
        platform::Debug::LogError(std::string(LogTag) + std::to_string(_listCardClaim.size()) +
                                  " cards drawn, but the grid has " + std::to_string(_listCardSet.size()) + " slots");
    for (size_t j = 0; j < _listCardSet.size(); ++j) {
        CardAlbumData* set = config ? config->cardCollectionAlbum.GetCardAlbumDataByCardUnit(_listCardClaim[j]) : nullptr;
        _listCardSet[j]->Init(set, _listCardClaim[j], nullptr, true, false);
        _listCardSet[j]->gameObject().SetActive(true);
    }
    if (platform::GameObject* group = groupCard.Get()) {
        // The scale goes to 0 before the group is switched on, so the grid does not flash at its
        // old size.
        SetScale(group, 0.f);
        group->SetActive(true);
        if (_tweenGrid.IsActive()) _tweenGrid.Kill();
        _tweenGrid = platform::DOScale(&group->transform(), GridScale(_listCardClaim.size()), timeScaleGroupCard)
                         .SetTarget(this);
    }
    for (const auto& row : rows) {
        platform::RectTransform* rect = row.Get();
        if (!rect) continue;
        platform::Transform* first = rect->childCount() > 0 ? rect->GetChild(0) : nullptr;
        // Rows fill from the left, so the first child tells whether a row is in use; with four
        // cards slots 0 and 3 keep rows 0 and 1 on. activeSelf ignores the parent, so the test
        // also works for a row that is still off from the last opening.
        rect->gameObject().SetActive(first && first->gameObject().activeSelf());
    }
    if (KitButton* close = buttonClose.Get()) {
        SetScale(&close->gameObject(), 0.f);
        close->gameObject().SetActive(true);
        platform::DOScale(&close->transform(), 1.f, timeScaleGroupCard).SetTarget(this);
    }
}

// Jumps straight to the grid. The pending drop is ended, then the coroutine and the delayed calls
// are stopped before the layout, otherwise the reveal would go on over the finished grid.
void CardRewardPopup::OnSkip() {
    if (_listCardClaim.empty()) return;
    if (CardPackDropController* drop = cardPackDropController.Get()) drop->ForceEndAnim();
    isShowAllDone = true;
    SetShown(fxCardPack, false);
    if (_reveal) StopCoroutine(_reveal);
    _reveal = {};
    _revealRunning = false;
    // Killed tweens never run their completions: the reveal cannot start after this.
    if (_tweenOpen.IsActive()) _tweenOpen.Kill();
    // A slide still running would pull the pack away from the height that ShowAllCardOpened sets
    // for a skip.
    if (_tweenHide.IsActive()) _tweenHide.Kill();
    ShowAllCardOpened(true);
    SetButton(buttonSkip, false);
    if (KitButton* close = buttonClose.Get()) {
        SetScale(&close->gameObject(), 1.f);
        close->gameObject().SetActive(true);
    }
    // The grid now shows the drawn cards, so the two single items used by the reveal have to go.
    SetShown(cardItemFly, false);
    SetShown(cardItemWaitOpen, false);
    if (CardItem* fly = cardItemFly.Get()) fly->ResetCardBeforeShow();
    if (platform::GameObject* pack = ske.Get()) {
        const platform::Vector3 at = pack->transform().position();
        pack->transform().SetPosition({at.x, PackAwayHeight, 0.f});
    }
}

void CardRewardPopup::OnClose() {
    // Closing counts up totalStarNeedToDoneEffect, so a second tap must not get through: it would
    // add the same duplicates again. The flag is cleared in Init.
    if (_isClickClaimDone) return;
    _isClickClaimDone = true;
    platform::Ref<CardRewardPopup> self(this);
    ClaimStarDuplicate([self] {
        if (CardRewardPopup* popup = self.Get()) popup->HideAndCallActionClose();
    });
}

// Plays the end of the opening and calls TryFinish when its parts are done. With duplicates and a
// chest panel, the stars fly first; otherwise the cards shrink together.
void CardRewardPopup::ClaimStarDuplicate(std::function<void()> finalAction) {
    for (auto* part : {titleBase.Get(), textClose.Get()})
        if (part) platform::DOScale(&part->transform(), 0.f, timeHideTitle).SetTarget(this);
    // Quantities of 1, 3 and 2 give a total of 2, the number of arrivals TryFinish waits for.
    // Adding up relies on Init having set the total to 0.
    for (const CardUnitData* card : _listCardClaim)
        if (card && card->Quantity() > 1) ++totalStarNeedToDoneEffect;
    platform::Ref<CardRewardPopup> self(this);
    if (totalStarNeedToDoneEffect > 0 && panelStarChest) {
        panelStarChest->CallShow([self, finalAction] {
            CardRewardPopup* popup = self.Get();
            if (!popup) return;
            PanelStarChest* panel = popup->panelStarChest.Get();
            platform::Vector3 target{};
            // Without a panel child the target stays at the zero vector.
            if (panel && panel->transform().childCount() > 0) target = panel->transform().GetChild(0)->position();
            int k = 0;
            for (size_t i = 0; i < popup->_listCardClaim.size() && i < popup->_listCardSet.size(); ++i) {
                // Only duplicates take part, so ExChangeStar gets cards that turn into a star. k
                // numbers them without gaps: with quantities 1, 3 and 2, the second and third card
                // get 0 and 1.
                if (popup->_listCardClaim[i]->Quantity() <= 1) continue;
                popup->_listCardSet[i]->ExChangeStar(target, k++, [self, finalAction] {
                    CardRewardPopup* shown = self.Get();
                    if (!shown) return;
                    if (PanelStarChest* chest = shown->panelStarChest.Get()) chest->ShowVFX();
                    // Each arrival is counted before the check, so the last star is the one that
                    // lets TryFinish pass.
                    ++shown->numberStarDoneEffect;
                    shown->TryFinish(finalAction);
                }, &popup->transform());
            }
            // Duplicates beyond the grid's slots have no card to fly from.
            popup->numberStarDoneEffect += popup->totalStarNeedToDoneEffect - k;
            // If 5 cards are duplicates and 3 of them have a slot, 2 count as done at once. While
            // stars are still flying this call returns without effect; when none could start, it
            // is the call that finishes.
            popup->TryFinish(finalAction);
        });
        return;
    }
    // Duplicates may have been counted although there is no panel. No star will arrive in that
    // case, so the total goes back to 0 or TryFinish would wait for good.
    totalStarNeedToDoneEffect = 0;
    // With no card in the grid there is no HideCard whose end could finish the popup, so that is
    // done directly.
    if (_listCardSet.empty()) {
        TryFinish(finalAction);
        return;
    }
    // Waits until the title texts have shrunk, plus 0.2 seconds, before the cards go.
    _tweenNoDup = platform::Tweens::DelayedCall(timeHideTitle + 0.2f, [self, finalAction] {
                      CardRewardPopup* popup = self.Get();
                      if (!popup) return;
                      for (size_t i = 0; i < popup->_listCardSet.size(); ++i) {
                          CardItem* card = popup->_listCardSet[i];
                          if (i < popup->fxHideCards.size())
                              if (platform::GameObject* fx = popup->fxHideCards[i].Get()) {
                                  fx->transform().SetPosition(card->transform().position());
                                  fx->SetActive(true);
                              }
                          // Each card reports its end. With a total of 0 the first report passes
                          // TryFinish, and _isCallHideDone turns the others away.
                          card->HideCard([self, finalAction] {
                              if (CardRewardPopup* shown = self.Get()) shown->TryFinish(finalAction);
                          });
                      }
                  }, true).SetTarget(this);
}

// Passes once, and only when enough stars have landed: with 1 of 2 done it returns, with 2 of 2 it
// goes on. The final action is handed to the panel's CallHide if there is a panel, and is called
// directly if not.
void CardRewardPopup::TryFinish(const std::function<void()>& finalAction) {
    if (_isCallHideDone || numberStarDoneEffect < totalStarNeedToDoneEffect) return;
    _isCallHideDone = true;
    if (PanelStarChest* panel = panelStarChest.Get())
        panel->CallHide(finalAction);
    else if (finalAction)
        finalAction();
}

// The action is taken out of the member and held by the callback given to Hide, so it is called at
// most once per Init and does not depend on _closeAction, which the next Init overwrites.
void CardRewardPopup::HideAndCallActionClose() {
    if (_isClose) return;
    _isClose = true;
    auto action = std::move(_closeAction);
    _closeAction = nullptr;
    Hide([action = std::move(action)] {
        if (action) action();
    });
}
