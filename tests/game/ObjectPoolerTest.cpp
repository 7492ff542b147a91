// Pools: oldest-first reuse, the sound throttles, creature pools that are never rebuilt, and
// pooled objects destroyed behind the pool's back, which are made again in their place.
#include <algorithm>

#include "engine/core/Audio.h"
#include "engine/core/Log.h"
#include "game/core/ObjectPooler.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

// The pooler comes from the manager template, so every test here needs Boot first. Booting also
// starts the title music, on which one of the tests depends.
class ObjectPoolerTest : public testing::GameFixture {
protected:
    ObjectPooler* pooler = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        Boot();
        pooler = ObjectPooler::Instance();
        ASSERT_TRUE(pooler);
    }
};

TEST_F(ObjectPoolerTest, SpawnsCycleThroughThePoolOldestFirst) {
    // The sound player template stands in for a creature, since the pool's turning does not depend
    // on what it holds.
    auto prefab = catalogue->LoadFile("templates/pool/SoundPlayer.json", "template");
    ASSERT_TRUE(prefab);
    pooler->AddPool_Creature(ObjectTag::M_Zombie_01, *prefab, 3, &pooler->GetObject(), 1.0f);
    std::vector<engine::GameObject*> got;
    // Four spawns from a pool of three: the fourth returns the first object although it is still
    // active. Spawning reuses the oldest and never waits for a free one.
    for (int i = 0; i < 4; ++i)
        got.push_back(pooler->SpawnFromPool(ObjectTag::M_Zombie_01, {}, {}, 1));
    EXPECT_NE(got[0], got[1]);
    EXPECT_NE(got[1], got[2]);
    EXPECT_EQ(got[3], got[0]);
    EXPECT_TRUE(got[0]->ActiveSelf());

    // A second pool for the same tag changes nothing, even with another size.
    pooler->AddPool_Creature(ObjectTag::M_Zombie_01, *prefab, 10, &pooler->GetObject(), 1.0f);
    EXPECT_EQ(pooler->poolDictionary[ObjectTag::M_Zombie_01].size(), 3u);
    // Clearing drops the tag itself, so the next spawn gives null and a warning. The warning's
    // words run together, and the test matches them literally.
    pooler->ClearPool(ObjectTag::M_Zombie_01);
    uint64_t since = engine::Log::NextIndex();
    EXPECT_EQ(pooler->SpawnFromPool(ObjectTag::M_Zombie_01, {}, {}, 1), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Pool with tagM_Zombie_01doesnt exist",
                                      engine::LogLevel::Warning, since));
}

// The 0.1 is the smallest gap in seconds. At 0.05 since the last sound the player stays silent; at
// 0.2 it plays and the counter returns to 0. The two results differ because even the refused call
// moved the queue on by one.
TEST_F(ObjectPoolerTest, OneShotSoundsKeepTheirMinimumGap) {
    pooler->durationSinceLastAudioPlayed = 0.05f;
    auto* first =
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, "Click_Audio", 1, 0, 0.1f, true);
    ASSERT_TRUE(first);  // still cycled and given back
    EXPECT_FALSE(first->GetComponent<engine::AudioSource>()->IsPlaying());
    pooler->durationSinceLastAudioPlayed = 0.2f;
    auto* second =
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio, "Click_Audio", 1, 0, 0.1f, true);
    EXPECT_NE(first, second);
    EXPECT_TRUE(second->GetComponent<engine::AudioSource>()->IsPlaying());
    EXPECT_FLOAT_EQ(pooler->durationSinceLastAudioPlayed, 0.0f);
}

// The same player is watched through three spawns, which works only while the music pool holds a
// single player. With two, the forced sound would land on the other one.
TEST_F(ObjectPoolerTest, BusyPlayerKeepsItsSoundUnlessForced) {
    engine::AudioSource* music =
        pooler->poolDictionary[ObjectTag::BG_Audio].front()->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(music->IsPlaying());
    ASSERT_EQ(music->clip->name, "BG_Audio");
    pooler->SpawnFromPool_Audio(ObjectTag::BG_Audio, "BG_Audio_Mine_01", 0.5f, 0, 0, false);
    EXPECT_EQ(music->clip->name, "BG_Audio");
    pooler->SpawnFromPool_Audio(ObjectTag::BG_Audio, "BG_Audio_Mine_01", 0.5f, 0, 0, true);
    EXPECT_EQ(music->clip->name, "BG_Audio_Mine_01");
    // A clip that is not in the common set plays silence.
    pooler->SpawnFromPool_Audio(ObjectTag::BG_Audio, "NoSuchClip", 0.5f, 0, 0, true);
    EXPECT_FALSE(music->IsPlaying());
}

// The 0.5 is the starting position. 15 frames add 0.25 and give 0.75; 20 more add about 0.33 and
// reach 1.08, past the one-second clip, so playback ends. The tolerance absorbs rounding in the
// summed frame times.
TEST_F(ObjectPoolerTest, PlayingStateAndPositionAdvanceWithTime) {
    engine::GameObject* o = pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio_Voice,
                                                        "Click_Audio", 1, 0.5f, 0, true);
    auto* source = o->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.5);
    Frames(15);  // a quarter second
    EXPECT_NEAR(source->Time(), 0.75, 1e-3);
    Frames(20);  // past the one-second clip
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(ObjectPoolerTest, ObjectsDestroyedElsewhereAreMadeAgainInTheirPlace) {
    auto prefab = catalogue->LoadFile("templates/pool/SoundPlayer.json", "template");
    ASSERT_TRUE(prefab);
    struct Case {
        const char* what;
        bool destroyParent;  // else the pooled objects themselves
        bool endFrame;       // the destroyed objects are deleted before the next spawn
    };
    const Case cases[] = {
        {"parent destroyed, frame ended", true, true},
        {"parent destroyed, same frame", true, false},
        {"objects destroyed, frame ended", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* group = scene->CreateObject("Group", &pooler->GetObject());
        engine::Ref<engine::GameObject> groupRef(group);
        pooler->AddPool_Creature(ObjectTag::M_Zombie_01, *prefab, 3, group, 1.0f);
        const PoolQueue& pool = pooler->poolDictionary[ObjectTag::M_Zombie_01];
        std::vector<engine::GameObject*> first(pool.begin(), pool.end());
        ASSERT_EQ(first.size(), 3u);
        // The old objects are followed through references: once deleted, their addresses may be
        // handed to the fresh ones, so only a live reference says an old object is still there.
        std::vector<engine::Ref<engine::GameObject>> oldRefs(first.begin(), first.end());
        EXPECT_EQ(pooler->SpawnFromPool(ObjectTag::M_Zombie_01, {}, {}, 1), first[0]);
        if (c.destroyParent) {
            scene->Destroy(group);
        } else {
            for (engine::GameObject* o : first)
                scene->Destroy(o);
        }
        if (c.endFrame) Frames(1);
        EXPECT_EQ(pool.LiveCount(), 0u);

        // Three spawns give three fresh objects; the fourth turns the ring to the first of them.
        std::vector<engine::GameObject*> got;
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* o = pooler->SpawnFromPool(ObjectTag::M_Zombie_01, {}, {}, 1);
            ASSERT_TRUE(o);
            EXPECT_FALSE(o->IsDestroyed());
            EXPECT_TRUE(o->ActiveInHierarchy());
            EXPECT_TRUE(o->GetComponent<engine::AudioSource>());
            got.push_back(o);
        }
        for (const engine::Ref<engine::GameObject>& old : oldRefs) {
            engine::GameObject* still = old.Get();
            if (!still) continue;  // deleted: it cannot be among the live ones
            EXPECT_TRUE(still->IsDestroyed());
            EXPECT_EQ(std::count(got.begin(), got.end(), still), 0)
                << "a destroyed object came back";
        }
        if (c.endFrame) {
            for (const engine::Ref<engine::GameObject>& old : oldRefs)
                EXPECT_FALSE(old.Get()) << "a destroyed object outlived the frame";
        }
        EXPECT_NE(got[0], got[1]);
        EXPECT_NE(got[1], got[2]);
        EXPECT_NE(got[0], got[2]);
        EXPECT_EQ(got[3], got[0]);
        EXPECT_EQ(pool.size(), 3u);
        EXPECT_EQ(pool.LiveCount(), 3u);
        // With the parent gone, the fresh ones stay with the pooler; else they join the parent.
        engine::GameObject* home = c.destroyParent ? &pooler->GetObject() : groupRef.Get();
        ASSERT_TRUE(home);
        EXPECT_EQ(got[0]->Parent(), home);

        pooler->ClearPool(ObjectTag::M_Zombie_01);
        for (engine::GameObject* o : got)
            scene->Destroy(o);
        if (engine::GameObject* still = groupRef.Get()) scene->Destroy(still);
        Frames(1);
    }
}

TEST_F(ObjectPoolerTest, PoolsOfTheListRemakeTheirDestroyedSoundPlayers) {
    // This pool was built by the pooler at boot, not added by the test, so its size is read here
    // and not assumed.
    const PoolQueue& voices = pooler->poolDictionary[ObjectTag::OneShot_Audio_Voice];
    const size_t size = voices.size();
    // An empty pool has no front, so the test stops here before reading it.
    ASSERT_GT(size, 0u);
    engine::GameObject* doomed = voices.front();
    ASSERT_TRUE(doomed);
    scene->Destroy(doomed);
    Frames(1);
    engine::GameObject* o =
        pooler->SpawnFromPool_Audio(ObjectTag::OneShot_Audio_Voice, "Click_Audio", 1, 0, 0, true);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Parent(), &pooler->GetObject());
    EXPECT_TRUE(o->GetComponent<engine::AudioSource>()->IsPlaying());
    EXPECT_EQ(voices.size(), size);
    EXPECT_EQ(voices.LiveCount(), size);
    // The replacement took the dead player's place at the front and then moved to the back like
    // any spawned object. Only that one was made again, so size and live count are both unchanged.
    EXPECT_EQ(voices.back(), o);
}

}  // namespace
}  // namespace game
