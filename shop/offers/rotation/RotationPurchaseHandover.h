#pragma once
// The one road by which a verified rotation purchase reaches the rotation screens. The purchase
// manager verifies the receipt, records the transaction and, for a rotation product, hands the
// purchase over here; the screens never take the store button's own completion, which the store
// raises before anything is verified. Each transaction id is handed over once per run.
//
// A screen that is open registers itself. The screen whose buy button started the purchase takes
// it first, else the newest open screen that sells the product; when none does, the rotation that
// sells the product grants it (RotationRandomBoostPackService::ResolveVerifiedPurchase). Main
// thread only.
#include <string>

class IRotationPurchaseScreen {
  public:
    virtual ~IRotationPurchaseScreen() = default;
    // The product is on sale on this screen now.
    virtual bool SellsProductNow(const std::string& productId) const = 0;
    // This screen's buy button started the purchase of the product.
    virtual bool AwaitsProduct(const std::string& productId) const = 0;
    // The verified purchase is this screen's to grant (it grants one frame later).
    virtual void TakeVerifiedPurchase(const std::string& productId) = 0;
};

class RotationPurchaseHandover {
  public:
    static void Register(IRotationPurchaseScreen* screen);
    static void Unregister(IRotationPurchaseScreen* screen);
    static bool IsRegistered(const IRotationPurchaseScreen* screen);

    // Called by the purchase manager only, after the purchase was verified and recorded. False
    // when the transaction was handed over already or nothing could take it (an error logged).
    // leftToScreen, when given, tells whether an open screen took it (it grants one frame later).
    static bool HandOver(const std::string& productId, const std::string& transactionId,
                         bool* leftToScreen = nullptr);

    // Forgets the screens and the handed-over transactions (a new run in tests).
    static void ResetForTests();
};
