/*
 * Places a card in the home shop for each level kit that is active and takes it down once its kit
 * is not. Init does the placing, and RefreshUI only removes, so a kit that starts later gets its
 * card at the next Init. RefreshUI is reached from three sides: a card's countdown end through
 * OnFinish, the two purchase events, and the manager's own enabling. The player record decides in
 * every case, and the two card references are the only state that tells whether a card stands.
 */
#include "shop/offers/level_kits/HardLevelKitShopPackManager.h"

#include "framework/events/GameConst.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "player_data/record/GameData.h"
#include "shop/offers/christmas/ChristmasHomeEntries.h"
#include "shop/offers/level_kits/HardLevelKitOffer.h"
#include "shop/offers/level_kits/SuperHardLevelKitOffer.h"

namespace {

// Builds a card from its template under the parent and sets it up as a shop card; none when the
// template is missing or carries no card of that type.
template <class Offer>
Offer* PlaceCard(const std::string& key, platform::Transform* parent) {
    if (key.empty() || !platform::Templates::Has(key)) {
        platform::Debug::LogError("[HardLevelKit] shop: no card template \"" + key + "\"; nothing placed");
        return nullptr;
    }
    platform::GameObject* object = platform::Templates::Build(key, parent);
    Offer* offer = object ? object->GetComponent<Offer>() : nullptr;
    if (!offer) {
        // The object is already under the parent by now, so leaving it would put an empty entry
        // among the offers.
        if (object) platform::Object::Destroy(object);
        platform::Debug::LogError("[HardLevelKit] shop: the template \"" + key + "\" holds no kit card; nothing placed");
        return nullptr;
    }
    // Passing true marks the card as a shop card before its first frame. Left uninitialised, its
    // Start would set it up as a continue-screen card.
    offer->Init(true);
    offer->transform().SetLocalScale({1, 1, 1});
    return offer;
}

}  // namespace

HardLevelKitShopPackManager::HardLevelKitShopPackManager()
    : hardLevelKitOfferTemplate(HardLevelKitOffer::TemplateName),
      superHardLevelKitOfferTemplate(SuperHardLevelKitOffer::TemplateName) {}

void HardLevelKitShopPackManager::Awake() {
    // Init builds the cards by these names, and PlaceCard places nothing for a name that is not
    // registered.
    HardLevelKitOffer::RegisterTemplate();
    SuperHardLevelKitOffer::RegisterTemplate();
}

void HardLevelKitShopPackManager::OnEnable() {
    GameConst::OnPurchaseHardLevelKit.Add(this, &HardLevelKitShopPackManager::HandlePurchaseHardLevelKit);
    GameConst::OnPurchaseSuperHardLevelKit.Add(this, &HardLevelKitShopPackManager::HandlePurchaseSuperHardLevelKit);
    CheckEndSession();
    // Purchase events raised while the manager was disabled did not reach it, so a card bought
    // away in that time is removed here.
    RefreshUI();
}

void HardLevelKitShopPackManager::OnDisable() {
    GameConst::OnPurchaseHardLevelKit.Remove(this, &HardLevelKitShopPackManager::HandlePurchaseHardLevelKit);
    GameConst::OnPurchaseSuperHardLevelKit.Remove(this, &HardLevelKitShopPackManager::HandlePurchaseSuperHardLevelKit);
    CheckEndSession();
}

void HardLevelKitShopPackManager::OnDestroy() {
    // A card may outlive the manager (it sits under the shop's carousel): its countdown's end must
    // not call back into a manager that is gone.
    if (HardLevelKitOffer* offer = _hardLevelKitOffer.Get())
        offer->OnFinish.Remove(this, &HardLevelKitShopPackManager::RefreshUI);
    if (SuperHardLevelKitOffer* offer = _superHardLevelKitOffer.Get())
        offer->OnFinish.Remove(this, &HardLevelKitShopPackManager::RefreshUI);
}

void HardLevelKitShopPackManager::Init(IAPPlacement) {
    GameData* data = GameData::Instance();
    platform::Transform* where = parent ? parent.Get() : &transform();
    // The empty reference is what keeps a repeated Init from placing a second card. If the hard
    // card already stands and the super-hard kit has started since, only the super-hard card is
    // added.
    if (!_hardLevelKitOffer && data && data->CheckHardLevelKitActive()) {
        if (HardLevelKitOffer* offer = PlaceCard<HardLevelKitOffer>(hardLevelKitOfferTemplate, where)) {
            offer->OnFinish.Add(this, &HardLevelKitShopPackManager::RefreshUI);
            _hardLevelKitOffer = offer;
        }
    }
    if (!_superHardLevelKitOffer && data && data->CheckSuperHardLevelKitActive()) {
        if (SuperHardLevelKitOffer* offer = PlaceCard<SuperHardLevelKitOffer>(superHardLevelKitOfferTemplate, where)) {
            offer->OnFinish.Add(this, &HardLevelKitShopPackManager::RefreshUI);
            _superHardLevelKitOffer = offer;
        }
    }
    // Cards kept from an earlier Init were skipped above, so this drops those whose kit has ended
    // meanwhile.
    RefreshUI();
}

void HardLevelKitShopPackManager::RefreshUI() {
    GameData* data = GameData::Instance();
    // A missing player record counts as no active kit, so the card goes then too.
    if (HardLevelKitOffer* offer = _hardLevelKitOffer.Get(); offer && !(data && data->CheckHardLevelKitActive())) {
        platform::Object::Destroy(&offer->gameObject());
        // The reference is emptied before the listeners run, so one that asks HardOffer() already
        // gets none. If both kits end together, onRefreshUI is raised twice, once per card.
        _hardLevelKitOffer.Reset();
        onRefreshUI.Invoke();
    }
    if (SuperHardLevelKitOffer* offer = _superHardLevelKitOffer.Get();
        offer && !(data && data->CheckSuperHardLevelKitActive())) {
        platform::Object::Destroy(&offer->gameObject());
        _superHardLevelKitOffer.Reset();
        onRefreshUI.Invoke();
    }
}

void HardLevelKitShopPackManager::CheckEndSession() {
    // A lookup that finds nothing leaves hf empty, so the next call searches again, and the check
    // is skipped for now.
    if (!hf) hf = platform::FindObjectOfType<HomeFrame>();
    if (HomeFrame* home = hf.Get()) CheckChristmasIapBonusEndSession(*home);
}

void HardLevelKitShopPackManager::HandlePurchaseHardLevelKit(PurchaseHardLevelKitArgs) {
    RefreshUI();
}

void HardLevelKitShopPackManager::HandlePurchaseSuperHardLevelKit(PurchaseSuperHardLevelKitArgs) {
    RefreshUI();
}
