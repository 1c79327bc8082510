/*
 * Routes a verified purchase to one taker: HandOver drops repeated transactions, searches the
 * registered screens from newest to oldest, and falls back to the rotation service when no screen
 * sells the product.
 */
#include "shop/offers/rotation/RotationPurchaseHandover.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/engine/Debug.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"

namespace {

constexpr const char* Tag = "[RotationPurchase] ";

std::vector<IRotationPurchaseScreen*>& Screens() {
    static std::vector<IRotationPurchaseScreen*> screens;
    return screens;
}

std::set<std::string>& HandedOver() {
    static std::set<std::string> ids;
    return ids;
}

}  // namespace

void RotationPurchaseHandover::Register(IRotationPurchaseScreen* screen) {
    // Keeps each screen in the list once. The pointers are not owned, so a screen must unregister
    // before it is destroyed.
    if (!screen || IsRegistered(screen)) return;
    Screens().push_back(screen);
}

void RotationPurchaseHandover::Unregister(IRotationPurchaseScreen* screen) {
    auto& screens = Screens();
    screens.erase(std::remove(screens.begin(), screens.end(), screen), screens.end());
}

bool RotationPurchaseHandover::IsRegistered(const IRotationPurchaseScreen* screen) {
    const auto& screens = Screens();
    return std::find(screens.begin(), screens.end(), screen) != screens.end();
}

bool RotationPurchaseHandover::HandOver(const std::string& productId, const std::string& transactionId,
                                        bool* leftToScreen) {
    if (leftToScreen) *leftToScreen = false;
    // The id is recorded before a taker is sought, so a second call with it returns false whatever
    // the first one did. An empty id skips this check.
    if (!transactionId.empty() && !HandedOver().insert(transactionId).second) {
        platform::Debug::LogWarning(std::string(Tag) + "transaction " + transactionId + " of " + productId +
                                    " was handed over already: nothing granted again");
        return false;
    }
    // A copy: taking a purchase may open or close screens.
    const std::vector<IRotationPurchaseScreen*> screens = Screens();
    IRotationPurchaseScreen* taker = nullptr;
    // Two passes: if A and the newer B both sell the product but A's button started the purchase,
    // this one picks A; the next would pick B.
    for (auto it = screens.rbegin(); it != screens.rend() && !taker; ++it)
        if ((*it)->AwaitsProduct(productId) && (*it)->SellsProductNow(productId)) taker = *it;
    for (auto it = screens.rbegin(); it != screens.rend() && !taker; ++it)
        if ((*it)->SellsProductNow(productId)) taker = *it;
    if (taker) {
        if (leftToScreen) *leftToScreen = true;
        taker->TakeVerifiedPurchase(productId);
        return true;
    }
    // Reached only without a taker, so leftToScreen stays false and the grant is not deferred to a
    // screen.
    if (RotationRandomBoostPackService::ResolveVerifiedPurchase(productId)) return true;
    platform::Debug::LogError(std::string(Tag) + "no rotation grants " + productId + " (transaction " +
                              transactionId + ")");
    return false;
}

void RotationPurchaseHandover::ResetForTests() {
    Screens().clear();
    HandedOver().clear();
}
