// The shop tests buy through the purchase pipeline without the boot: the whole binary runs with the
// purchase routes and hooks wired as the boot wires them, and unwired when it ends.
#include <gtest/gtest.h>

#include "boot/wiring/Wiring.h"

namespace {

class PurchaseRoutesWiring : public ::testing::Environment {
  public:
    void SetUp() override { wiring::PurchaseRoutes(); }
    void TearDown() override { wiring::UnwirePurchaseRoutes(); }
};

[[maybe_unused]] ::testing::Environment* const kWiring =
    ::testing::AddGlobalTestEnvironment(new PurchaseRoutesWiring);

}  // namespace
