#pragma once
// One versioned, one-time conversion of stored feature state. The runner applies a step only when
// the version recorded for its id is below the step's version.
#include <cstdint>
#include <string>

class IDataMigrationStep {
  public:
    virtual ~IDataMigrationStep() = default;
    virtual std::string Id() const = 0;
    virtual int32_t Version() const = 0;
    virtual void Migrate() = 0;
};
