#include "framework/kit/KitConfigManager.h"

#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"

IConfig* KitConfigManager::Find(const std::type_index& type) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = cache_.find(type);
    if (it == cache_.end() || !it->second.asset.Get()) return nullptr;
    return it->second.config;
}

KitConfigManager::Loader KitConfigManager::LoaderFor(const std::string& path) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    std::lock_guard<std::mutex> guard(lock_);
    auto it = types_.find(name);
    if (it != types_.end()) return it->second;
    // Not through the path cache synchronously: a failed look-up there would be remembered over
    // what the cache holds for the path (a template), and the asynchronous load stores nothing on
    // failure anyway.
    return Loader{&LoadTyped<platform::ScriptableObject>, &LoadAnyNow};
}

platform::Object* KitConfigManager::LoadAnyNow(const std::string& path) {
    return platform::Resources::Load<platform::ScriptableObject>(path);
}

platform::Task<platform::Object*> KitConfigManager::LoadAsset(std::string path) {
    try {
        platform::Object* asset = co_await LoaderFor(path).load(path);
        co_return asset;
    } catch (const platform::NullReferenceException&) {
        // The resource cache's "nothing usable at the path": reported as no config below.
        co_return nullptr;
    }
}

void KitConfigManager::Add(Cache& next, platform::Object* asset, const std::string& path) {
    auto* config = dynamic_cast<IConfig*>(asset);
    if (!config) {
        platform::Debug::LogError("Error parse to " + std::string(platform::detail::RawTypeName<IConfig>()) +
                                  " from: " + path);
        return;
    }
    // Runs on every load, also for an asset the resource cache hands back: the remote values it
    // maps may have changed since the last load.
    config->OnMapValue();
    next[std::type_index(typeid(*config))] = Entry{platform::Ref<platform::Object>(asset), config};
}

void KitConfigManager::Swap(Cache next) {
    std::lock_guard<std::mutex> guard(lock_);
    cache_ = std::move(next);
}

platform::Task<> KitConfigManager::Load(std::vector<std::string> paths) {
    Cache next;
    for (const std::string& path : paths) {
        platform::Object* asset = co_await LoadAsset(path);
        Add(next, asset, path);
    }
    Swap(std::move(next));
    co_await platform::Task<>::Yield();
}

void KitConfigManager::LoadNow(const std::vector<std::string>& paths) {
    Cache next;
    for (const std::string& path : paths) Add(next, LoaderFor(path).loadNow(path), path);
    Swap(std::move(next));
}

void KitConfigManager::Clear() {
    Swap({});
}
