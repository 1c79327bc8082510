// A retry after a loss builds the level again from the pieces of the lost one (InnerLayerPool):
// the level it starts must be the one a first build would start.
#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/play_area/BoxManager.h"
#include "gameplay/level/LevelSceneTest.h"
#include "gameplay/model/InnerLayerPool.h"
#include "gameplay/model/LevelRuviInfoHolder.h"
#include "gameplay/model/RuviMessages.h"
#include "gameplay/model/RuviPart.h"
#include "platform/bus/Bus.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace {

class LevelRetryTest : public LevelSceneTest {
  protected:
    void TearDown() override {
        InnerLayerPool::Clear();
        LevelSceneTest::TearDown();
    }

    // Every object of the level in tree order with its placement and its live components' state.
    static std::string Describe(const platform::GameObject& root) {
        std::ostringstream out;
        out << std::fixed << std::setprecision(4);
        std::function<void(const platform::Transform&, const std::string&)> walk =
            [&](const platform::Transform& t, const std::string& path) {
                const platform::GameObject& o = t.gameObject();
                const platform::Vector3 p = t.localPosition(), s = t.localScale();
                out << path << " active=" << o.activeSelf() << " layer=" << o.layer() << " tag=" << o.tag()
                    << " at " << p.x << "," << p.y << "," << p.z << " scale " << s.x << "," << s.y << "," << s.z
                    << "\n";
                for (const auto& c : o.components()) {
                    if (!c->IsAlive()) continue;
                    const platform::Component& component = *c;
                    out << "  " << typeid(component).name();
                    if (const auto* renderer = platform::As<platform::MeshRenderer>(c.get())) {
                        out << " on=" << renderer->enabled() << " off=" << renderer->forceRenderingOff()
                            << " block=" << renderer->HasPropertyBlock() << " progress="
                            << renderer->ResolveFloat(RuviPart::ProgressID()) << " materials";
                        for (platform::Material* m : renderer->sharedMaterials()) out << " " << (m ? m->name() : "-");
                    }
                    if (const auto* collider = platform::As<platform::MeshCollider>(c.get()))
                        out << " on=" << collider->enabled();
                    if (const auto* piece = platform::As<RuviPart>(c.get()))
                        out << " colour=" << static_cast<int>(piece->CurrentColor()) << " layer=" << piece->layerIndex
                            << " child=" << bool(piece->childPart) << " holding=" << piece->isHolding
                            << " dissolving=" << piece->IsDissolving() << " popping=" << piece->IsPopping()
                            << " decorations=" << piece->decorations.size();
                    out << "\n";
                }
                for (int32_t i = 0; i < t.childCount(); ++i)
                    walk(*t.GetChild(i), path + "/" + t.GetChild(i)->gameObject().name());
            };
        walk(root.transform(), root.name());
        out << "met:";
        for (RuviPart* piece : platform::FindObjectsOfType<RuviPart>(true))
            out << " " << piece->gameObject().name() << "@" << piece->layerIndex;
        return out.str();
    }

    // The first level played for a few taps and lost, then started again; `reuse` false forgets
    // the pool's pieces first, so the retry builds every piece anew. Answers the retried level;
    // `reused` counts its surface pieces that are objects of the lost level.
    std::string LoseAndRetry(bool reuse, size_t& reused) {
        StartLevelScene(false);
        if (HasFatalFailure()) return {};
        auto* holder = manager->CurrentLevelHolder();
        std::vector<platform::Ref<platform::GameObject>> lost;
        for (const auto& piece : holder->allBaseRuviParts) lost.emplace_back(&piece->gameObject());
        int taps = 0;
        for (const auto& ref : holder->allBaseRuviParts) {
            if (taps == 4) break;
            RuviPart* piece = ref.Get();
            if (!piece || !piece->gameObject().activeInHierarchy() || !manager->CanInteractWithGame()) continue;
            platform::Bus::Send(RuviClickedMessage{piece});
            ++taps;
            engine->RunFrames(3);
        }
        EXPECT_EQ(taps, 4);
        // Lost while the last pieces are still on their way: their tweens run into the retry.
        manager->LoseLevel(nullptr);
        engine->RunFrames(2);
        if (!reuse) InnerLayerPool::Clear();
        platform::Random::InitState(3);
        manager->LoadLevel();
        holder = manager->CurrentLevelHolder();
        EXPECT_NE(holder, nullptr);
        if (!holder) return {};
        EXPECT_TRUE(engine->RunUntil([this] { return manager->CanInteractWithGame(); }, 60 * 30));
        reused = 0;
        for (const auto& piece : holder->allBaseRuviParts)
            for (const auto& old : lost)
                if (old.Get() == &piece->gameObject()) ++reused;
        return Describe(holder->gameObject());
    }
};

TEST_F(LevelRetryTest, ALevelAfterALostOneStartsAsIfBuiltAnew) {
    size_t reusedFresh = 0, reusedKept = 0;
    const std::string fresh = LoseAndRetry(false, reusedFresh);
    ASSERT_FALSE(HasFailure());
    engine.reset();
    const std::string kept = LoseAndRetry(true, reusedKept);
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(fresh.find("/Piece001 active=1"), std::string::npos) << "the level's pieces are described";
    EXPECT_EQ(reusedFresh, 0u);
    EXPECT_GT(reusedKept, 0u) << "the retry takes the lost level's pieces";
    EXPECT_EQ(kept, fresh);
}

}  // namespace
