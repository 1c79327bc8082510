/*
 * Runs PoolManager against real engine objects: the fixture registers two named templates, loads
 * them as prefabs and adds one manager to its engine. A test registers a pool under a string key,
 * takes clones with Get and gives them back with Release. Results are read from the probe's own
 * call counters, its place in the hierarchy, CountInactive and the captured log. Register has to
 * come before Get or Release for a key, as both only log an error when the key has no pool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/kit/PoolManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"

namespace {

using platform::GameObject;
using platform::LogType;

// Parks itself the way the play scene's pooled objects do, and counts its calls.
class PoolProbe : public platform::Behaviour, public IPoolable {
  public:
    // Goes up once per take and not per clone, so a clone that was returned and taken again reads
    // 2.
    int spawned = 0;
    int despawned = 0;
    void OnSpawned() override {
        ++spawned;
        // OnDespawned leaves the object inactive, so a reused clone would come out switched off
        // without this line.
        gameObject().SetActive(true);
    }
    void OnDespawned() override {
        ++despawned;
        // The probe itself does the reparenting, and the check on parent() after a release rests
        // on this line.
        transform().SetParent(PoolManager::PoolRoot(), false);
        gameObject().SetActive(false);
    }
};
// Has empty hooks because only its type matters: its template carries no PoolProbe, and asking a
// PoolProbe pool for it is a type mismatch.
class OtherProbe : public platform::Behaviour, public IPoolable {
  public:
    void OnSpawned() override {}
    void OnDespawned() override {}
};

class PoolManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The names given here are the ones passed to Load below, so both registrations run first.
        platform::Templates::Register("Tests/PoolProbe", [](GameObject& root) { root.AddComponent<PoolProbe>(); });
        platform::Templates::Register("Tests/OtherProbe", [](GameObject& root) { root.AddComponent<OtherProbe>(); });
        probeTemplate = platform::Resources::Load<GameObject>("Tests/PoolProbe");
        otherTemplate = platform::Resources::Load<GameObject>("Tests/OtherProbe");
        pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
    }

    // gtest builds a new fixture for each test, so each one starts with its own engine. The three
    // raw pointers below are filled by SetUp and are not deleted by the fixture.
    platform::Engine engine;
    GameObject* probeTemplate = nullptr;
    GameObject* otherTemplate = nullptr;
    PoolManager* pools = nullptr;
};

TEST_F(PoolManagerTest, NothingIsMadeAheadAndReturnsAreReusedLastFirstUpToTheMaximum) {
    // Capacity 10 and maximum 2 are set far apart so that the two cannot be mistaken for each
    // other: nothing is made for the 10, and the 2 limits what is kept.
    pools->Register<PoolProbe>("probe", probeTemplate, 10, 2);
    EXPECT_EQ(pools->CountInactive("probe"), 0) << "the capacity is room, not a preload";

    std::vector<PoolProbe*> out;
    // Three takes from an empty pool give three clones although the maximum is 2: the maximum
    // bounds the waiting stock, not the number handed out.
    for (int i = 0; i < 3; ++i) out.push_back(pools->Get<PoolProbe>("probe"));
    for (PoolProbe* p : out) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->spawned, 1);
        EXPECT_EQ(p->transform().parent(), nullptr) << "clones are made without a parent";
    }
    EXPECT_NE(out[0], out[1]);

    // out[2] is a raw pointer and will dangle once its object is destroyed. The Ref turns false
    // instead, so it is what the test asks afterwards.
    platform::Ref<PoolProbe> third = out[2];
    // The order matters: out[0] and out[1] fill the two places, and out[2] arrives at a full
    // stock.
    for (PoolProbe* p : out) pools->Release("probe", p);
    EXPECT_EQ(pools->CountInactive("probe"), 2);
    EXPECT_EQ(out[0]->despawned, 1);
    EXPECT_EQ(out[0]->transform().parent(), PoolManager::PoolRoot());
    EXPECT_FALSE(out[0]->gameObject().activeSelf());
    EXPECT_FALSE(third) << "past the maximum the returned copy is destroyed";

    // The stock is out[0] below out[1], so the later return comes out first. It is that clone's
    // second take, hence spawned == 2.
    EXPECT_EQ(pools->Get<PoolProbe>("probe"), out[1]) << "last in, first out";
    EXPECT_EQ(out[1]->spawned, 2);
}

TEST_F(PoolManagerTest, ASecondReleaseOfTheSameInstanceIsRefused) {
    pools->Register<PoolProbe>("probe", probeTemplate, 4, 4);
    PoolProbe* probe = pools->Get<PoolProbe>("probe");
    pools->Release("probe", probe);
    // Starts after the first, valid release, so the warning found below can only come from the
    // second one.
    platform::ScopedLogCapture log;
    pools->Release("probe", probe);
    EXPECT_EQ(pools->CountInactive("probe"), 1);
    EXPECT_EQ(probe->despawned, 1);
    EXPECT_TRUE(log->Contains(LogType::Warning, "already back in pool 'probe'"));
    // The stock holds the probe once: this take empties it and the next has to make a new clone.
    // Had the second release been stocked as well, both calls would give the same pointer to two
    // users.
    EXPECT_EQ(pools->Get<PoolProbe>("probe"), probe);
    EXPECT_NE(pools->Get<PoolProbe>("probe"), probe) << "handed out once only";
}

TEST_F(PoolManagerTest, RegistrationFaultsAreLoggedAndLeaveNoPool) {
    pools->Register<PoolProbe>("probe", probeTemplate, 4, 4);
    // Puts one clone into the first pool's stock, so the test can see what happens to it when the
    // key is registered again.
    PoolProbe* waiting = pools->Get<PoolProbe>("probe");
    pools->Release("probe", waiting);

    platform::ScopedLogCapture log;
    // The old pool goes first with a warning (its stock is left alone), then the component check.
    pools->Register<PoolProbe>("probe", otherTemplate, 4, 4);
    EXPECT_TRUE(log->Contains(LogType::Warning, "PoolManager: key 'probe' đã tồn tại, ghi đè."));
    EXPECT_TRUE(log->Contains(LogType::Error, "PoolManager.Register: prefab không có component PoolProbe"));
    // The old pool is removed before the new prefab is checked, so a failed registration leaves
    // the key with no pool at all; the former one does not come back.
    EXPECT_FALSE(pools->HasPool("probe"));
    EXPECT_TRUE(platform::IsAlive(waiting)) << "the replaced pool's stock is not destroyed";

    // A maximum of 0 is refused with an error that names the key, and HasPool stays false.
    pools->Register<PoolProbe>("zero", probeTemplate, 0, 0);
    EXPECT_FALSE(pools->HasPool("zero"));
    EXPECT_TRUE(log->Contains(LogType::Error, "PoolManager.Register: key 'zero'"));
}

TEST_F(PoolManagerTest, MissingPoolsAreLoggedAndAWrongTypeIsATypeError) {
    platform::ScopedLogCapture log;
    EXPECT_EQ(pools->Get<PoolProbe>("nowhere"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "PoolManager.Get: không tìm thấy pool cho key 'nowhere'"));

    // Made straight from the template and not by a pool, so Release gets a real, active instance
    // with only the key being unknown.
    auto* loose = platform::Instantiate(probeTemplate)->GetComponent<PoolProbe>();
    pools->Release("nowhere", loose);
    EXPECT_TRUE(log->Contains(LogType::Error, "PoolManager.Release: không tìm thấy pool cho key 'nowhere'"));
    EXPECT_EQ(loose->despawned, 0) << "left untouched";
    EXPECT_TRUE(loose->gameObject().activeSelf());

    pools->Register<PoolProbe>("probe", probeTemplate, 4, 4);
    // Take and return in one line leave exactly one clone waiting, which the count after the throw
    // relies on.
    pools->Release("probe", pools->Get<PoolProbe>("probe"));
    // The type has to be checked before the stock is touched. Popping first and throwing
    // afterwards would lose the clone, and the count below would be 0.
    EXPECT_THROW(pools->Get<OtherProbe>("probe"), platform::InvalidCastException);
    EXPECT_EQ(pools->CountInactive("probe"), 1) << "nothing was taken";
}

TEST_F(PoolManagerTest, ASecondLiveManagerIsDestroyedAndADestroyedOneCountsAsAbsent) {
    EXPECT_EQ(PoolManager::Instance(), pools);
    // Held by Ref because adding a second manager destroys this object; the check below runs
    // without a tick in between.
    platform::Ref<GameObject> second = GameObject::Create("MorePools");
    second->AddComponent<PoolManager>();
    EXPECT_FALSE(second) << "one pool manager per scene";
    EXPECT_EQ(PoolManager::Instance(), pools);

    platform::Object::Destroy(&pools->gameObject());
    // Lets the destruction take effect before the next manager is added. From here on pools points
    // to a destroyed component, so the checks use taken.
    engine.Tick();
    GameObject* next = GameObject::Create("NextScenePools");
    PoolManager* taken = next->AddComponent<PoolManager>();
    EXPECT_EQ(PoolManager::Instance(), taken);
    // The root hangs under the new manager, so returned items are not parked below the destroyed
    // one.
    EXPECT_EQ(PoolManager::PoolRoot()->parent(), &next->transform());
}

}  // namespace
