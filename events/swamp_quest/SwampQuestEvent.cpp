// Placeholder: the live event is being built.
#include "events/swamp_quest/SwampQuestEvent.h"

SwampQuestEvent::SwampQuestEvent(SwampQuestDefinition definition, std::shared_ptr<ISwampQuestStore> store,
                                 std::shared_ptr<ISwampQuestRemoteConfig> remoteConfig,
                                 std::shared_ptr<ITimeSource> timeSource, std::function<int32_t()> currentLevel)
    : _definition(std::move(definition)),
      _store(std::move(store)),
      _remoteConfig(std::move(remoteConfig)),
      _timeSource(std::move(timeSource)),
      _currentLevel(std::move(currentLevel)) {}
SwampQuestEvent::~SwampQuestEvent() = default;
std::optional<platform::DateTime> SwampQuestEvent::EndFor(int32_t) const { return std::nullopt; }
