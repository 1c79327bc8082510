/*
 * Converts the stored payload in one pass: find it, get the current thresholds, compute the mapped
 * values, then write them and save. Both explicit throws come before the first write, so a failure
 * there leaves the old counts paired with their old version.
 */
#include "events/seasonal/TokenCollectionThresholdMigrationStep.h"

#include <memory>
#include <utility>
#include <vector>

#include "events/TokenPayload.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/TokenCollectionMigrationBranches.h"
#include "events/seasonal/TokenCollectionService.h"
#include "platform/engine/Exceptions.h"

// Instance() is called when Migrate runs, not when the step is constructed.
TokenCollectionThresholdMigrationStep::TokenCollectionThresholdMigrationStep()
    : config_([] { return TokenCollectionConfig::Instance(); }) {}

TokenCollectionThresholdMigrationStep::TokenCollectionThresholdMigrationStep(ConfigSource config)
    : config_(std::move(config)) {}

void TokenCollectionThresholdMigrationStep::Migrate() {
    std::shared_ptr<TokenPayload> payload = TokenCollectionService::FindPayload();
    if (!payload || payload->thresholdVersion > 2) return;

    // An empty ConfigSource counts as a missing configuration; calling it would throw
    // std::bad_function_call instead.
    TokenCollectionConfig* config = config_ ? config_() : nullptr;
    if (!config) throw platform::InvalidOperationException("TokenCollectionConfig is missing during threshold migration.");
    if (config->Thresholds().empty()) config->Init();
    // A copy: the configuration may rebuild its list while the payload is written.
    const std::vector<int32_t> target = config->Thresholds();
    if (target.empty())
        throw platform::InvalidOperationException("TokenCollectionConfig thresholds are empty during threshold migration.");

    // The table is chosen by the payload's old version, so this must run before thresholdVersion
    // is overwritten below.
    const std::vector<int32_t>& source = TokenCollectionService::GetLegacyCumulativeThresholds(payload->thresholdVersion);
    const TokenCollectionThresholdMigrationResult mapped = TokenCollectionThresholdMigrationBranch::MapPayload(
        source, target, payload->totalTokens, payload->currentStage, payload->uiLastAnimatedTotal,
        payload->uiLastAnimatedStage);
    payload->totalTokens = mapped.totalTokens;
    payload->currentStage = mapped.currentStage;
    payload->uiLastAnimatedTotal = mapped.uiLastAnimatedTotal;
    payload->uiLastAnimatedStage = mapped.uiLastAnimatedStage;
    // Moves the payload past the version check at the top, so a later run does not map the totals
    // twice.
    payload->thresholdVersion = TokenCollectionService::ThresholdVersion;
    TokenCollectionService::SavePayload(payload);
}
