#include "remote_config/CV_RemoteConfig.h"

#include "platform/engine/TypeRegistry.h"

void CV_RemoteConfig::EnsureRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<CV_RemoteConfig>(
            [](std::string_view json, platform::Object& target) {
                platform::JsonUtility::FromJsonOverwrite(json, static_cast<CV_RemoteConfig&>(target));
            });
        return true;
    }();
    (void)registered;
}
