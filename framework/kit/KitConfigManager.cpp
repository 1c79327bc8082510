#include "framework/kit/KitConfigManager.h"

#include <exception>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

KitBaseConfig* KitConfigManager::Find(const std::string& typeName) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = cache_.find(typeName);
    return it == cache_.end() ? nullptr : it->second.Get();
}

std::map<std::string, platform::Ref<KitBaseConfig>> KitConfigManager::LoadAll(
    const std::vector<std::string>& paths) {
    std::map<std::string, platform::Ref<KitBaseConfig>> next;
    for (const std::string& path : paths) {
        platform::Object* asset = platform::Resources::Load(path);
        auto* config = dynamic_cast<KitBaseConfig*>(asset);
        if (!config) {
            const std::string typeName = asset ? asset->TypeNameOf() : std::string("KitBaseConfig");
            platform::Debug::LogError("Error parse to " + typeName + " from: " + path);
            continue;
        }
        try {
            config->OnMapValue();
        } catch (const std::exception& e) {
            // An asset whose tables could not be built would answer wrong values: leave it out.
            platform::Debug::LogError("Error parse to " + config->TypeNameOf() + " from: " + path + " (" +
                                      e.what() + ")");
            continue;
        }
        next[config->TypeNameOf()] = config;
    }
    return next;
}

void KitConfigManager::Swap(std::map<std::string, platform::Ref<KitBaseConfig>> next) {
    std::lock_guard<std::mutex> guard(lock_);
    cache_ = std::move(next);
}

platform::Task<> KitConfigManager::Load(std::vector<std::string> paths) {
    std::map<std::string, platform::Ref<KitBaseConfig>> next;
    for (const std::string& path : paths) {
        auto one = LoadAll({path});
        for (auto& [type, config] : one) next[type] = std::move(config);
        // One asset per turn of the main-thread queue, so a long list does not hold one frame.
        co_await platform::Task<>::Yield();
    }
    Swap(std::move(next));
}

void KitConfigManager::LoadNow(const std::vector<std::string>& paths) {
    Swap(LoadAll(paths));
}

void KitConfigManager::Clear() {
    Swap({});
}
