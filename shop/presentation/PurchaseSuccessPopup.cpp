// The purchase-success popup: its template, what the two Init forms show, custom items, the chest,
// the background and the title.
#include "shop/presentation/PurchaseSuccessPopup.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

#include "ui_kit/frames/PresentationHolds.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Templates.h"
#include "platform/text/Format.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/PurchaseCustomItem.h"
#include "shop/presentation/PurchaseSuccessItem.h"
#include "shop/presentation/PurchaseSuccessPopupSources.h"
#include "shop/presentation/PurchaseSuccessScreenHooks.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/TitleAnimation.h"

namespace {

// Shared by RegisterTemplate and BuildPopup; the two must agree on the name, or the popup is built
// without a custom slot.
constexpr const char* CustomItemTemplate = "PurchaseSuccessPopup/CustomItem";
constexpr platform::Vector2 ItemSize{250, 250};
constexpr float RowSpacing = 40.f;

// 32-bit slots: a sum past the range shows the largest amount rather than wrapping.
int32_t Clamp32(int64_t value) {
    // Clamps while the value is still 64 bits wide, then narrows. Two rewards of 1,500,000,000 sum
    // to 3,000,000,000 and come out as 2,147,483,647; the cast alone would give a negative amount.
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Lines children up around the centre and leaves their sizes alone: control and forced expansion
// are both off. Three items of 250 with a spacing of 40 take 830 of a 1000-wide row.
platform::HorizontalLayoutGroup* AddRowLayout(platform::GameObject& row, float spacing) {
    auto* layout = row.AddComponent<platform::HorizontalLayoutGroup>();
    layout->SetSpacing(spacing);
    layout->SetChildAlignment(platform::TextAnchor::MiddleCenter);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    return layout;
}

// One reward item: a visual root that pops, its picture and its amount text under it.
PurchaseSuccessItem* BuildRewardItem(platform::GameObject& row, const std::string& name, const std::string& sprite,
                                     const std::string& cardFallback = "") {
    // The row's layout places this outer object, while the pop tweens scale the inner visual, so a
    // growing or shrinking item does not shift its neighbours.
    auto* object = UiTemplate::Child(row, name, {0, 0}, ItemSize);
    auto* visual = UiTemplate::Child(*object, "Visual", {0, 0}, ItemSize);
    auto* iconObject = UiTemplate::Child(*visual, "Icon", {0, 25}, {180, 180});
    auto* icon = iconObject->AddComponent<platform::Image>();
    // Becomes the template picture that RememberDefaults stores, so it has to be set before the
    // item is first used.
    icon->SetSprite(sprite);
    icon->SetRaycastTarget(false);
    auto* text = UiTemplate::TextChild(*visual, "Quantity", {0, PurchaseSuccessItem::RewardItemTextY}, {250, 60}, "");
    // As the icon: a tap on an item reaches the mask behind it, which closes the popup.
    text->SetRaycastTarget(false);
    auto* item = object->AddComponent<PurchaseSuccessItem>();
    item->visualRoot = UiTemplate::RectOf(*visual);
    item->imgIcon = icon;
    item->txtQuantity = text;
    item->cardPackFallbackSprite = cardFallback;
    // Only the card slots pass a fallback sprite, so a non-empty name also marks the item as one
    // that the hook may decorate.
    if (!cardFallback.empty() && PurchaseSuccessScreenHooks::decorateCardPackItem)
        PurchaseSuccessScreenHooks::decorateCardPackItem(*visual);
    return item;
}

void BuildCustomItem(platform::GameObject& root) {
    auto* visual = UiTemplate::Child(root, "Visual", {0, 0}, ItemSize);
    auto* iconObject = UiTemplate::Child(*visual, "Icon", {0, 0}, {230, 230});
    auto* icon = iconObject->AddComponent<platform::Image>();
    icon->SetRaycastTarget(false);
    auto* text = UiTemplate::TextChild(*visual, "Text", {0, -140}, {300, 60}, "");
    if (auto* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta(ItemSize);
    auto* item = root.AddComponent<PurchaseCustomItem>();
    item->visualRoot = UiTemplate::RectOf(*visual);
    item->imgIcon = icon;
    item->tmp = text;
}

// Builds the whole popup: background, tap mask, title, chest, then the four rows and their items,
// wiring each part into the popup's fields. Names and nesting matter, since the layout paths at
// the end repeat them, and the order of children decides what draws on top.
void BuildPopup(platform::GameObject& root) {
    auto* bg = root.AddComponent<platform::Image>();
    bg->SetColor(UiPalette::Dim);
    auto* popup = root.AddComponent<PurchaseSuccessPopup>();

    // The mask sits under the content so the items stay above it; the whole screen closes.
    auto* mask = UiTemplate::ButtonChild(root, "BtnMask");
    if (auto* maskImage = mask->gameObject().GetComponent<platform::Image>())
        maskImage->SetColor({0, 0, 0, 0});
    popup->btnMask = mask->gameObject().AddComponent<KitButton>();

    auto* safe = UiTemplate::Child(root, "SafeArea");
    popup->safeArea = safe;
    auto* title = UiTemplate::Child(*safe, "Title", {0, 640}, {900, 160});
    auto* titleAnimation = title->AddComponent<TitleAnimation>();
    titleAnimation->texts.push_back(UiTemplate::TextChild(*title, "Text"));
    popup->titleAnimation = titleAnimation;
    // The nightmare event's rewards: the milestones reached, and the final rank's (the rank is the
    // title's argument).
    popup->titleConfigs.push_back({BigRewardType::DizivUdedaruve, "NIGHTMARE REWARDS"});
    // FormatTitle fills the placeholder: with "3" as the only argument the title reads RANK #3
    // REWARDS.
    popup->titleConfigs.push_back({BigRewardType::DizivUdedaruveTop, "RANK #{0} REWARDS"});
    auto* chest = UiTemplate::Child(*safe, "Chest", {0, 380}, {400, 400});
    popup->chestAnimator = chest->AddComponent<platform::Animator>();
    auto* chestImage = UiTemplate::Child(*chest, "ChestImage", {0, 0}, {400, 400})->AddComponent<platform::Image>();
    chestImage->SetRaycastTarget(false);
    popup->chestImage = chestImage;
    chest->SetActive(false);

    auto* rowsRoot = UiTemplate::Child(*safe, "RowsRoot", {0, -60}, {1000, 1100});
    auto* rowsLayout = rowsRoot->AddComponent<platform::VerticalLayoutGroup>();
    rowsLayout->SetSpacing(30);
    rowsLayout->SetChildAlignment(platform::TextAnchor::MiddleCenter);
    rowsLayout->SetChildControlWidth(false);
    rowsLayout->SetChildControlHeight(false);
    rowsLayout->SetChildForceExpandWidth(false);
    rowsLayout->SetChildForceExpandHeight(false);
    popup->rowsRoot = UiTemplate::RectOf(*rowsRoot);
    auto makeRow = [&](const char* name, float spacing) {
        auto* row = UiTemplate::Child(*rowsRoot, name, {0, 0}, {1000, 260});
        AddRowLayout(*row, spacing);
        return row;
    };
    auto* rowCard = makeRow("RowCard", PurchaseSuccessPopup::CardRowDefaultSpacing);
    auto* rowTop = makeRow("RowTop", RowSpacing);
    auto* rowMiddle = makeRow("RowMiddle", RowSpacing);
    auto* rowBottom = makeRow("RowBottom", RowSpacing);
    popup->rowCard = UiTemplate::RectOf(*rowCard);
    popup->rowTop = UiTemplate::RectOf(*rowTop);
    popup->rowMiddle = UiTemplate::RectOf(*rowMiddle);
    popup->rowBottom = UiTemplate::RectOf(*rowBottom);
    popup->rows = {popup->rowCard, popup->rowTop, popup->rowMiddle, popup->rowBottom};

    // The card packs wait in their own row; the other rewards start in the bottom row and the
    // legacy layout moves the first six of them up (the priority list), the boosters stay below.
    popup->caBronzeItem = BuildRewardItem(*rowCard, "CaBronze", "ic_card_pack_bronze", "ic_card_pack_bronze");
    // The sprite name is given twice: first as the template picture, then as the fallback that
    // TrySetCardPackVisual uses when no card config supplies one.
    popup->caEmeraldItem = BuildRewardItem(*rowCard, "CaEmerald", "ic_card_pack_emerald", "ic_card_pack_emerald");
    popup->caSilverItem = BuildRewardItem(*rowCard, "CaSilver", "ic_card_pack_silver", "ic_card_pack_silver");
    popup->caAmethystItem =
        BuildRewardItem(*rowCard, "CaAmethyst", "ic_card_pack_amethyst", "ic_card_pack_amethyst");
    popup->caRubyItem = BuildRewardItem(*rowCard, "CaRuby", "ic_card_pack_ruby", "ic_card_pack_ruby");
    popup->caGoldItem = BuildRewardItem(*rowCard, "CaGold", "ic_card_pack_gold", "ic_card_pack_gold");
    popup->caRainbowItem = BuildRewardItem(*rowCard, "CaRainbow", "ic_card_pack_rainbow", "ic_card_pack_rainbow");

    popup->itemCoin = BuildRewardItem(*rowBottom, "ItemCoin", "ic_coin");
    popup->itemInfiHeart = BuildRewardItem(*rowBottom, "ItemInfiHeart", "ic_heart_infinite");
    popup->itemHeartBonus = BuildRewardItem(*rowBottom, "ItemHeartBonus", "ic_heart_bonus");
    popup->itemAddBoxBonus = BuildRewardItem(*rowBottom, "ItemAddBoxBonus", "ic_add_box_time");
    popup->itemNoAds = BuildRewardItem(*rowBottom, "ItemNoAds", "ic_no_ads");
    popup->itemRvTicket = BuildRewardItem(*rowBottom, "ItemRvTicket", "ic_rv_ticket");
    popup->itemToken = BuildRewardItem(*rowBottom, "ItemToken", "ic_token");
    popup->itemKeyCollection = BuildRewardItem(*rowBottom, "ItemKeyCollection", "ic_key_collection");
    popup->itemHalloween = BuildRewardItem(*rowBottom, "ItemHalloween", "ic_token_halloween");
    popup->itemWinterTrinket = BuildRewardItem(*rowBottom, "ItemWinterTrinket", "ic_token_winter");
    popup->itemHole = BuildRewardItem(*rowBottom, "ItemHole", "ic_booster_hole");
    popup->itemClean = BuildRewardItem(*rowBottom, "ItemClean", "ic_booster_clean");
    popup->itemBasket = BuildRewardItem(*rowBottom, "ItemBasket", "ic_booster_basket");
    // All ten were built just above, so they are dereferenced unchecked; an item added to this
    // list has to be built first. The hole, clean and basket items are left out, which keeps them
    // out of the priority layout.
    for (auto* item : {popup->itemCoin.Get(), popup->itemInfiHeart.Get(), popup->itemHeartBonus.Get(),
                       popup->itemAddBoxBonus.Get(), popup->itemNoAds.Get(), popup->itemRvTicket.Get(),
                       popup->itemToken.Get(), popup->itemKeyCollection.Get(), popup->itemHalloween.Get(),
                       popup->itemWinterTrinket.Get()})
        popup->priorityGOLayout.emplace_back(&item->gameObject());

    // The first custom slot is a template of its own, so that more can be copied from it.
    if (auto* first = platform::Instantiate(CustomItemTemplate, &rowTop->transform())) {
        // Without the registered template firstCustomItem stays empty: AddCustomItem then returns
        // at once and AddCustomItemList makes no copies.
        first->SetName("FirstCustomItem");
        popup->firstCustomItem = first->GetComponent<PurchaseCustomItem>();
    }

    UiLayout::Apply(root, {
        UiLayout::Fill(""),
        UiLayout::Fill("BtnMask"),
        UiLayout::Fill("SafeArea"),
        UiLayout::Fill("SafeArea/Title/Text", {0, 0}, UiLayout::Label(96, UiPalette::Light)),
    });
}

}  // namespace

// Registers the custom item first, because BuildPopup instantiates it while the popup is being
// built. Each name is checked on its own, so calling this again registers nothing twice.
void PurchaseSuccessPopup::RegisterTemplate() {
    if (!platform::Templates::Has(CustomItemTemplate))
        platform::Templates::Register(CustomItemTemplate, &BuildCustomItem,
                                      platform::Templates::TransformOf<platform::RectTransform>());
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(TemplateName, &BuildPopup, platform::Templates::TransformOf<platform::RectTransform>());
}

// ---- creation ----

void PurchaseSuccessPopup::Awake() {
    if (firstCustomItem) firstCustomItem->gameObject().SetActive(false);
    if (auto* own = gameObject().GetComponent<platform::Image>()) bgImage = own;
    // ShowTap switches the whole button object, so a tap on the mask reaches TryClose only while
    // that object is active.
    if (btnMask) btnMask->OnClicked.Add(this, &PurchaseSuccessPopup::TryClose);
}

void PurchaseSuccessPopup::OnDisable() {
    // ShowBg(false) lasts for one showing.
    if (bgImage) bgImage->SetEnabled(true);
}

// ---- Init ----

void PurchaseSuccessPopup::BeginShowing() {
    // A showing whose close never came (the popup was put away without a tap, or its coin flight
    // was cut off by a scene load) must not leave the double-key display paused.
    ResetDelayedRewardFlags();
    // Nor may its finish callback wait here for this showing's close: it belongs to a
    // presentation that is over.
    _actionOnFinishSplash = nullptr;
    if (!_isChestReward && chestAnimator) chestAnimator->gameObject().SetActive(false);
    // The mask takes no taps from here on until something calls ShowTap(true), so the new showing
    // is not closed by a tap at its start.
    ShowTap(false);
    ++initCount_;
}

// List form. It clears what an earlier showing left, adds the rewards up per type, hands every
// slot its total (zero hides it), and only then starts the sequence and stores the callbacks.
// BeginShowing must come before the parts that set the double-key pause or the finish callback,
// because it resets them.
void PurchaseSuccessPopup::Init(std::vector<Reward> rewards, BigRewardType index,
                                std::function<void(FrameBase*)> actionHide, bool overrideCoin,
                                std::function<void()> actionOnFinishSplash,
                                std::string placementClaimCardPack, bool useOrderedRows, bool useSingleRow) {
    // A single row is a form of ordered rows: useSingleRow alone sets both flags.
    _useOrderedRows = useOrderedRows || useSingleRow;
    _useSingleRow = useSingleRow;
    currentSpineIndex = index;
    _titleArgs.reset();
    _coin = 0;
    BeginShowing();
    // The two forms leave opposite records: this one keeps rewards_ and empties counts_, the other
    // fills counts_ and clears rewards_.
    counts_.reset();
    overrideCoin_ = overrideCoin;
    placementClaimCardPack_ = placementClaimCardPack;

    _hasDoubleKeyReward = std::any_of(rewards.begin(), rewards.end(),
                                      [](const Reward& r) { return r.type == Reward::Type::DoubleToken; });
    // Comes after BeginShowing, whose reset would otherwise lift this pause again.
    if (_hasDoubleKeyReward) PresentationHolds::IsPauseUpdateDoubleKeyUi = true;

    // Summed in 64 bits, so several large amounts of one type cannot wrap before Clamp32 narrows
    // the total.
    int64_t coin = 0, heart = 0, hole = 0, clean = 0, basket = 0, heartBonus = 0, addBox = 0, noAd = 0,
            noAdTime = 0, rvTicket = 0, key = 0, winter = 0, halloween = 0, token = 0;
    int64_t bronze = 0, emerald = 0, silver = 0, amethyst = 0, ruby = 0, gold = 0, rainbow = 0;
    // Points into rewards, so it is used before that list is moved into rewards_.
    const Reward* birthday = nullptr;
    PurchaseSuccessPopupSources& features = PurchaseSuccessPopupSources::Current();
    // Entries of the same type add up: coins of 100 and 50 become one coin item given 150.
    for (const Reward& reward : rewards) {
        switch (reward.type) {
            case Reward::Type::Coins: coin += reward.amount; break;
            case Reward::Type::HeartTime: heart += reward.amount; break;
            case Reward::Type::AddSlot: hole += reward.amount; break;
            case Reward::Type::Clean: clean += reward.amount; break;
            case Reward::Type::MagicBox: basket += reward.amount; break;
            case Reward::Type::HeartBonus: heartBonus += reward.amount; break;
            case Reward::Type::AddBoxTime: addBox += reward.amount; break;
            case Reward::Type::NoAd: noAd += reward.amount; break;
            case Reward::Type::NoAdTime: noAdTime += reward.amount; break;
            case Reward::Type::RvTicket: rvTicket += reward.amount; break;
            case Reward::Type::CABronze: bronze += reward.amount; break;
            case Reward::Type::CAEmerald: emerald += reward.amount; break;
            case Reward::Type::CASilver: silver += reward.amount; break;
            case Reward::Type::CAAmethyst: amethyst += reward.amount; break;
            case Reward::Type::CARuby: ruby += reward.amount; break;
            case Reward::Type::CAGold: gold += reward.amount; break;
            case Reward::Type::CARainbow: rainbow += reward.amount; break;
            case Reward::Type::Event:
                // Event tokens show only while their feature runs; other ids are not shown.
                if (reward.eventId == "token_collection") {
                    // While the feature is off the amount stays out of the sum, so the item hides
                    // and tokenKeyCollectionReward becomes 0 as well.
                    if (features.IsTokenCollectionAvailable()) key += reward.amount;
                } else if (reward.eventId == "christmas_minigame") {
                    if (features.CanShowChristmasMinigame()) winter += reward.amount;
                } else if (reward.eventId == "hallo_ween") {
                    if (features.IsHalloweenUnlocked()) halloween += reward.amount;
                } else if (reward.eventId == "birthday_box") {
                    // Counted without asking a feature source. With several such entries the
                    // pointer ends on the last one; their ids are equal.
                    token += reward.amount;
                    birthday = &reward;
                }
                break;
            default:
                // Avatars and frames come as custom items; double tokens, stars, badges and
                // unknown rewards have no slot.
                break;
        }
    }

    isRewardHasCardPack = bronze + emerald + silver + amethyst + ruby + gold + rainbow > 0;
    // An empty placement names nothing: it would erase the one the purchase route has just set
    // (the purchase manager's list form passes none), so the packs would be reported without any.
    if (isRewardHasCardPack && !placementClaimCardPack.empty()) {
        if (GameData* record = GameData::Instance()) record->SetPlaceClaimCardPack(placementClaimCardPack);
    }
    // Stays 0 without overrideCoin, even when the list holds coins; the coin item still shows
    // them.
    if (overrideCoin) _coin = Clamp32(coin);
    tokenKeyCollectionReward = Clamp32(key);

    if (itemToken) {
        const int32_t amount = Clamp32(token);
        // An amount of 0 passes an empty id. That causes no missing-icon warning, because Init
        // returns once SetVisual has hidden the item.
        itemToken->Init(Reward::Type::Event, amount, amount > 0 && birthday ? birthday->eventId : std::string());
    }
    if (itemHalloween) itemHalloween->Init(Reward::Type::Event, Clamp32(halloween), "hallo_ween");
    if (itemKeyCollection) itemKeyCollection->Init(Reward::Type::Event, Clamp32(key), "token_collection");
    if (itemWinterTrinket) itemWinterTrinket->Init(Reward::Type::Event, Clamp32(winter), "christmas_minigame");
    if (itemNoAds) {
        // Both ad rewards share one slot, and NoAd wins: with NoAd 1 and NoAdTime 30 in the list
        // only NoAd is shown.
        if (noAd > 0)
            itemNoAds->SetVisual(Reward::Type::NoAd, Clamp32(noAd), true);
        else
            itemNoAds->SetVisual(Reward::Type::NoAdTime, Clamp32(noAdTime), true);
    }
    if (itemRvTicket) itemRvTicket->SetVisual(Reward::Type::RvTicket, Clamp32(rvTicket), true);
    const std::pair<PurchaseSuccessItem*, std::pair<Reward::Type, int64_t>> slots[] = {
        {itemCoin.Get(), {Reward::Type::Coins, coin}},
        {itemInfiHeart.Get(), {Reward::Type::HeartTime, heart}},
        {itemHole.Get(), {Reward::Type::AddSlot, hole}},
        {itemClean.Get(), {Reward::Type::Clean, clean}},
        {itemBasket.Get(), {Reward::Type::MagicBox, basket}},
        {itemHeartBonus.Get(), {Reward::Type::HeartBonus, heartBonus}},
        {itemAddBoxBonus.Get(), {Reward::Type::AddBoxTime, addBox}},
        {caBronzeItem.Get(), {Reward::Type::CABronze, bronze}},
        {caEmeraldItem.Get(), {Reward::Type::CAEmerald, emerald}},
        {caSilverItem.Get(), {Reward::Type::CASilver, silver}},
        {caAmethystItem.Get(), {Reward::Type::CAAmethyst, amethyst}},
        {caRubyItem.Get(), {Reward::Type::CARuby, ruby}},
        {caGoldItem.Get(), {Reward::Type::CAGold, gold}},
        {caRainbowItem.Get(), {Reward::Type::CARainbow, rainbow}},
    };
    // Zero totals are passed on too; skipping them would leave items of an earlier showing
    // visible.
    for (const auto& [item, shown] : slots)
        if (item) item->SetVisual(shown.first, Clamp32(shown.second), true);

    // Moved only now, after the sums and the birthday pointer are done with it.
    rewards_ = std::move(rewards);
    StartPlaySequence();
    // Empty callbacks are not stored: an empty actionHide leaves the frame's own one as it was,
    // while _actionOnFinishSplash was already cleared by BeginShowing.
    if (actionHide) SetActionHide(std::move(actionHide));
    if (actionOnFinishSplash) _actionOnFinishSplash = std::move(actionOnFinishSplash);
}

// Count form, with one number per reward and no event tokens or add-box time. Slots for those are
// still visited with 0, so a reused popup does not show them again. Unlike the list form it sets
// _coin without a flag, writes no placement into the record, and stores actionHide as the finish
// callback instead of the hide action.
void PurchaseSuccessPopup::Init(int32_t noAds, int32_t coin, int32_t infiHeart, int32_t hole, int32_t clean,
                                int32_t basket, int32_t heartBonus, BigRewardType index,
                                std::function<void()> actionHide, int32_t caBronze, int32_t caEmerald,
                                int32_t caSilver, int32_t caAmethyst, int32_t caRuby, int32_t caGold,
                                int32_t caRainbow, int32_t noAdMinutes, int32_t rvTicket) {
    _useOrderedRows = false;
    _useSingleRow = false;
    currentSpineIndex = index;
    _titleArgs.reset();
    _coin = coin;
    BeginShowing();
    _hasDoubleKeyReward = false;
    rewards_.clear();
    // Filled by position, so these sixteen values must keep the order that Counts expects. The
    // pack amounts go in as passed, before the season check below.
    counts_ = Counts{noAds,     coin,     infiHeart,  hole,   clean,  basket,    heartBonus,  caBronze,
                     caEmerald, caSilver, caAmethyst, caRuby, caGold, caRainbow, noAdMinutes, rvTicket};
    overrideCoin_ = false;
    placementClaimCardPack_.clear();
    // This form shows no key tokens: an amount left by an earlier showing would start a key
    // flight after an unrelated purchase.
    tokenKeyCollectionReward = 0;

    const bool season = IsAlbumSeason();
    // Outside an album season every pack amount turns to 0: a caGold of 2 hides the gold item and
    // leaves isRewardHasCardPack false.
    auto inSeason = [season](int32_t amount) { return season ? amount : 0; };
    const int32_t packs[] = {inSeason(caBronze), inSeason(caEmerald), inSeason(caSilver), inSeason(caAmethyst),
                             inSeason(caRuby),   inSeason(caGold),    inSeason(caRainbow)};
    int64_t packSum = 0;
    for (int32_t amount : packs) packSum += amount;
    isRewardHasCardPack = packSum > 0;

    if (itemHalloween) itemHalloween->Init(Reward::Type::Event, 0, "hallo_ween");
    if (itemKeyCollection) itemKeyCollection->Init(Reward::Type::Event, 0, "token_collection");
    if (itemWinterTrinket) itemWinterTrinket->Init(Reward::Type::Event, 0, "christmas_minigame");
    if (itemToken) itemToken->SetVisual(Reward::Type::Event, 0, true);
    if (itemAddBoxBonus) itemAddBoxBonus->SetVisual(Reward::Type::AddBoxTime, 0, true);
    if (itemNoAds) {
        if (noAds > 0)
            itemNoAds->SetVisual(Reward::Type::NoAd, noAds, true);
        else
            itemNoAds->SetVisual(Reward::Type::NoAdTime, noAdMinutes, true);
    }
    if (itemRvTicket) itemRvTicket->SetVisual(Reward::Type::RvTicket, rvTicket, true);
    // packs is read by index, so the rows here follow the order in which that array was filled:
    // bronze, emerald, silver, amethyst, ruby, gold, rainbow.
    const std::pair<PurchaseSuccessItem*, std::pair<Reward::Type, int32_t>> slots[] = {
        {itemCoin.Get(), {Reward::Type::Coins, coin}},
        {itemInfiHeart.Get(), {Reward::Type::HeartTime, infiHeart}},
        {itemHole.Get(), {Reward::Type::AddSlot, hole}},
        {itemClean.Get(), {Reward::Type::Clean, clean}},
        {itemBasket.Get(), {Reward::Type::MagicBox, basket}},
        {itemHeartBonus.Get(), {Reward::Type::HeartBonus, heartBonus}},
        {caBronzeItem.Get(), {Reward::Type::CABronze, packs[0]}},
        {caEmeraldItem.Get(), {Reward::Type::CAEmerald, packs[1]}},
        {caSilverItem.Get(), {Reward::Type::CASilver, packs[2]}},
        {caAmethystItem.Get(), {Reward::Type::CAAmethyst, packs[3]}},
        {caRubyItem.Get(), {Reward::Type::CARuby, packs[4]}},
        {caGoldItem.Get(), {Reward::Type::CAGold, packs[5]}},
        {caRainbowItem.Get(), {Reward::Type::CARainbow, packs[6]}},
    };
    for (const auto& [item, shown] : slots)
        if (item) item->SetVisual(shown.first, shown.second, true);

    StartPlaySequence();
    if (actionHide) _actionOnFinishSplash = std::move(actionHide);
}

// ---- custom items, chest, background ----

void PurchaseSuccessPopup::AddCustomItem(const std::string& customSprite, float iconSize) {
    // Fills the one template slot where it stands, with no text and a centred pivot; it takes
    // nothing from the pool that AddCustomItemList uses.
    if (!firstCustomItem) return;
    firstCustomItem->Init(customSprite, "", iconSize, DefaultCustomIconMaxSize, false, {0.5f, 0.5f});
}

// Shows one pooled item per entry in the chosen row. The pool is first hidden, then rid of dead
// entries, grown to the list's length and filled by index. With two items pooled and three entries
// one copy is made; a later list of one entry leaves the other two hidden.
void PurchaseSuccessPopup::AddCustomItemList(const std::vector<CustomItemInfo>& customItemInfos, CustomItemRow row) {
    platform::RectTransform* target = row == CustomItemRow::Top      ? rowTop.Get()
                                      : row == CustomItemRow::Middle ? rowMiddle.Get()
                                                                     : rowBottom.Get();
    if (target) target->gameObject().SetActive(true);
    for (auto& item : customItemList)
        if (item) item->gameObject().SetActive(false);
    // A pool entry whose object went away (its scene unloaded) is made again.
    std::erase_if(customItemList, [](const auto& item) { return !item; });
    while (customItemList.size() < customItemInfos.size()) {
        // Copies need both the slot and the bottom row; leaving the loop here matters, since the
        // size would never reach the target.
        if (!firstCustomItem || !rowBottom) break;
        platform::GameObject* copy = platform::Instantiate(&firstCustomItem->gameObject(), &rowBottom->transform());
        auto* item = copy ? copy->GetComponent<PurchaseCustomItem>() : nullptr;
        if (!item) {
            platform::Debug::LogError("[PurchaseSuccessPopup] a custom item could not be copied");
            break;
        }
        copy->SetActive(false);
        customItemList.emplace_back(item);
    }
    for (size_t i = 0; i < customItemInfos.size() && i < customItemList.size(); ++i) {
        const CustomItemInfo& info = customItemInfos[i];
        // The entry still uses up its index, so the pooled item of the same number stays hidden.
        if (info.sprite.empty()) continue;
        PurchaseCustomItem* item = customItemList[i].Get();
        // An item reused from another row moves to this one; false keeps its local values, so the
        // old row's position in world space does not come along.
        if (target) item->transform().SetParent(&target->transform(), false);
        item->Init(info.sprite, info.text, info.iconSize, info.iconMaxSize, info.alignWithRewardItem, info.iconPivot);
        item->gameObject().SetActive(true);
        // Moving each to the end in turn gives the order of the list, behind rewards already in
        // the row.
        item->transform().SetAsLastSibling();
    }
}

// May be called before or after Init: before, _isChestReward makes BeginShowing leave the chest
// on; after, the last line turns it on itself. An empty name switches the chest off.
void PurchaseSuccessPopup::SetChestRectScale(const std::string& chestImg, float scale) {
    _isChestReward = !chestImg.empty();
    chestPicture_ = chestImg;
    chestScale_ = scale;
    if (!_isChestReward) {
        if (chestAnimator) chestAnimator->gameObject().SetActive(false);
        return;
    }
    if (chestImage) {
        chestImage->SetSprite(chestImg);
        // Sized from the sprite itself, not from the former rect, so repeated calls do not
        // multiply: 300 x 200 at scale 1.5 gives 450 x 300 each time.
        const platform::Vector2 native = platform::SpriteCatalog::SizeOf(chestImg);
        chestImage->rectTransform()->SetSizeDelta({native.x * scale, native.y * scale});
    }
    if (chestAnimator) chestAnimator->gameObject().SetActive(true);
}

void PurchaseSuccessPopup::ShowBg(bool isShow) {
    // Toggles only the image component. It sits on the popup's root, so switching the object off
    // would hide the whole popup.
    if (bgImage) bgImage->SetEnabled(isShow);
}

void PurchaseSuccessPopup::ShowTap(bool value) {
    if (btnMask) btnMask->gameObject().SetActive(value);
}

// ---- title ----

std::string PurchaseSuccessPopup::GetTitleText(BigRewardType type) const {
    for (const auto& config : titleConfigs)
        if (config.rewardType == type) return config.titleText;
    // A type without a configured title shows its own name in capitals.
    std::string name(BigRewardTypeName(type));
    // The cast to unsigned char is required: std::toupper is undefined for negative char values
    // other than EOF.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Fills the placeholders of a title, or returns it unchanged when there are no arguments. A title
// whose placeholders do not fit is logged and shown raw, so a bad text does not stop the
// presentation.
std::string PurchaseSuccessPopup::FormatTitle(const std::string& title, const std::vector<std::string>* args) {
    if (!args || args->empty() || title.empty()) return title;
    std::vector<platform::FormatArg> list(args->begin(), args->end());
    try {
        return platform::FormatList(platform::CultureInfo::InvariantCulture(), title, list);
    } catch (const platform::FormatException& e) {
        platform::Debug::LogWarning("[PurchaseSuccessPopup] the title \"" + title +
                                    "\" does not match its arguments: " + e.what());
        return title;
    }
}

void PurchaseSuccessPopup::PlayTitleAnimation() {
    // Both Init forms drop _titleArgs, so arguments given before Init do not reach this title. The
    // text is kept in shownTitle_ even without an animation to play it.
    shownTitle_ = FormatTitle(GetTitleText(currentSpineIndex), _titleArgs ? &*_titleArgs : nullptr);
    if (titleAnimation) titleAnimation->SetTextAndPlay(shownTitle_);
}

// ---- items ----

// Either kind of item; anything else is ignored.
void PurchaseSuccessPopup::PlayItemShowAnim(platform::Behaviour* item) {
    if (auto* shown = dynamic_cast<PurchaseItemBase*>(item)) shown->PlayShowAnim(itemInDuration, itemEaseShow, nullptr);
}

void PurchaseSuccessPopup::PlayItemHideAnim(platform::Behaviour* item) {
    // The popup's own transform takes the burst, so it goes on playing there after the item has
    // shrunk to zero.
    if (auto* shown = dynamic_cast<PurchaseItemBase*>(item))
        shown->PlayHideAnim(itemOutDuration, itemEaseHide, &transform(), nullptr);
}

void PurchaseSuccessPopup::SetItemShowScale(platform::Behaviour* item, float scale) {
    if (auto* shown = dynamic_cast<PurchaseItemBase*>(item)) shown->SetShowScale(scale);
}

// Filled at the first call and kept; a slot reference replaced afterwards is not picked up.
const std::vector<platform::Ref<PurchaseSuccessItem>>& PurchaseSuccessPopup::GetCardAlbumItems() {
    if (cardAlbumItems_.empty())
        cardAlbumItems_ = {caBronzeItem, caEmeraldItem, caSilverItem, caAmethystItem,
                           caRubyItem,   caGoldItem,    caRainbowItem};
    return cardAlbumItems_;
}

CardConfigSO* PurchaseSuccessPopup::Cards() const {
    // Own config first, then the hook's; with neither the result is null, and IsAlbumSeason passes
    // that null on.
    if (cardConfig) return cardConfig.Get();
    return PurchaseSuccessScreenHooks::cards ? PurchaseSuccessScreenHooks::cards() : nullptr;
}

bool PurchaseSuccessPopup::IsAlbumSeason() const {
    return PurchaseSuccessPopupSources::Current().IsAlbumSeason(Cards());
}

// Pushes the popup and starts the list form on it, with coin override on and ordered rows off. The
// optional home block is obtained before Init and runs as part of the popup's hide action.
void PurchaseSuccessPopup::PresentOverHome(std::vector<Reward> rewards, BigRewardType bigRewardType, HomeFrame* home,
                                           std::string placementClaimCardPack, const std::string& logTag,
                                           std::function<void()> onFinishSplash) {
    FrameManager* frames = FrameManager::Instance();
    PurchaseSuccessPopup* success = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!success) {
        platform::Debug::LogError(logTag + "no success popup; the presentation is skipped");
        // Run here since no popup will do it; a caller waiting for the callback would otherwise
        // stay stuck.
        if (onFinishSplash) onFinishSplash();
        return;
    }
    const auto& blocker = PurchaseSuccessScreenHooks::blockHomeInputOnHide;
    std::function<void()> blockHome = blocker ? blocker(home) : nullptr;
    success->Init(
        std::move(rewards), bigRewardType,
        [blockHome](FrameBase*) {
            if (blockHome) blockHome();
        },
        true, std::move(onFinishSplash), std::move(placementClaimCardPack), false, false);
}
