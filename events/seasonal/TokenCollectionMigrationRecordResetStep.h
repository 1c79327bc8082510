#pragma once
// Forgets the applied versions that earlier builds recorded for the three token-collection
// migration steps while those steps were still empty.
//
// Those builds ran the steps at the entry and the runner recorded them (versions 1, 1 and 2: the
// steps' own versions), although they converted nothing. The real steps keep those ids and
// versions, so the runner would skip them for good on such a device. This step runs, through the
// same runner, at the entry just before them: any version recorded under their ids at its first
// run was recorded by an empty build, since in this build they only ever run after it. It sets
// those versions back to 0 (never recorded), so the real steps run once; the runner then records
// this step, and from then on every version under those ids is a real step's. Nothing else is
// touched: the empty steps wrote no other state, and a device that never recorded them is left
// as it is. The record of applied versions travels with the cloud copy as one piece, so a
// restored copy brings this step's record together with the records it speaks for.
#include <cstdint>
#include <string>

#include "player_data/cloud/IDataMigrationStep.h"

class IDataMigrationStore;

class TokenCollectionMigrationRecordResetStep : public IDataMigrationStep {
  public:
    static constexpr const char* StepId = "token_collection_empty_step_records_reset";
    static constexpr int32_t StepVersion = 1;

    // The store the runner records in: the device store's unless told otherwise.
    TokenCollectionMigrationRecordResetStep();
    explicit TokenCollectionMigrationRecordResetStep(IDataMigrationStore* store);

    std::string Id() const override { return StepId; }
    int32_t Version() const override { return StepVersion; }
    // Sets every recorded version of the three steps' ids back to 0 and logs which it forgot.
    void Migrate() override;
    static constexpr bool ConvertsStoredState = true;

  private:
    IDataMigrationStore* store_;
};
