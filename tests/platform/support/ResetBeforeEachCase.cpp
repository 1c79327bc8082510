// The platform tests start every case on a fresh process's clock, input and language.
#include "platform/support/ProcessState.h"

namespace {

[[maybe_unused]] const bool kInstalled = [] {
    test::InstallResetBeforeEachCase(&test::ResetPlatformState);
    return true;
}();

}  // namespace
