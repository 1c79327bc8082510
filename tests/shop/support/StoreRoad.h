#pragma once
// The real purchase road for offer tests: a purchase manager with the given reward catalogue, fed
// by the embedded store's completions, whose reports are collected in order. Stop (or the
// destructor) removes both listeners, the manager and its catalogue service.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/services/store/ProductCatalog.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogSO.h"
#include "shop/IAPRewardCatalogService.h"

namespace test {

class StoreRoad {
  public:
    StoreRoad() = default;
    StoreRoad(const StoreRoad&) = delete;
    StoreRoad& operator=(const StoreRoad&) = delete;
    ~StoreRoad() { Stop(); }

    // Starts the store on the default product catalogue and lets it settle. The manager's catalogue
    // service is the one of these entries, whatever service an earlier manager left installed.
    void Start(platform::Engine& engine, std::vector<IAPRewardCatalogSO::Entry> entries) {
        IAPRewardCatalogService::ResetInstanceForTests();
        catalog = platform::ScriptableObject::CreateInstance<IAPRewardCatalogSO>();
        catalog->entries = std::move(entries);
        {
            platform::ConstructionScope scope;
            manager = platform::GameObject::Create("IAP")->AddComponent<IAPManager>();
            manager->rewardCatalogSO = catalog;
        }
        platform::IStoreService& store = platform::Services::Store();
        store.PurchaseCompleted().Add(completed_);
        IAPManager::PurchaseProcessed.Add(processed_);
        store.Initialize(platform::ProductCatalog::LoadDefault().Definitions());
        engine.RunFrames(3);
        started_ = true;
    }
    void Stop() {
        if (!started_) return;
        IAPManager::PurchaseProcessed.Remove(processed_);
        platform::Services::Store().PurchaseCompleted().Remove(completed_);
        if (manager) platform::Object::DestroyImmediate(&manager->gameObject());
        manager = nullptr;
        IAPRewardCatalogService::ResetInstanceForTests();
        started_ = false;
    }
    // Buys through the store and waits (bounded) for the purchase manager's report, then lets the
    // presentation start; the report, or an empty one when none came.
    IAPManager::PurchaseReport Buy(platform::Engine& engine, const std::string& productId) {
        const size_t before = reports.size();
        platform::Services::Store().InitiatePurchase(productId);
        EXPECT_TRUE(engine.RunUntil([&] { return reports.size() > before; }, 10)) << productId;
        engine.RunFrames(2);
        return reports.size() > before ? reports.back() : IAPManager::PurchaseReport{};
    }

    IAPRewardCatalogSO* catalog = nullptr;
    IAPManager* manager = nullptr;
    std::vector<IAPManager::PurchaseReport> reports;
    // Called with each completion before the manager gets it (the store has written it by then).
    std::function<void()> beforeDelivery;

  private:
    bool started_ = false;
    platform::Delegate<const platform::StoreProduct&> completed_{[this](const platform::StoreProduct& product) {
        if (beforeDelivery) beforeDelivery();
        if (manager) manager->OnPurchaseComplete(product);
    }};
    platform::Delegate<const IAPManager::PurchaseReport&> processed_{
        [this](const IAPManager::PurchaseReport& report) { reports.push_back(report); }};
};

}  // namespace test
