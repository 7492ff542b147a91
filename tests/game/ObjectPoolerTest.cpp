// Pools: oldest-first reuse, the sound throttles and creature pools that are never rebuilt.
#include "engine/core/Audio.h"
#include "engine/core/Log.h"
#include "game/core/ObjectPooler.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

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
    auto prefab = catalogue->LoadFile("templates/pool/SoundPlayer.json", "template");
    ASSERT_TRUE(prefab);
    pooler->AddPool_Creature(ObjectTag::M_Zombie_01, *prefab, 3, &pooler->GetObject(), 1.0f);
    std::vector<engine::GameObject*> got;
    for (int i = 0; i < 4; ++i)
        got.push_back(pooler->SpawnFromPool(ObjectTag::M_Zombie_01, {}, {}, 1));
    EXPECT_NE(got[0], got[1]);
    EXPECT_NE(got[1], got[2]);
    EXPECT_EQ(got[3], got[0]);
    EXPECT_TRUE(got[0]->ActiveSelf());

    // A second pool for the same tag changes nothing, even with another size.
    pooler->AddPool_Creature(ObjectTag::M_Zombie_01, *prefab, 10, &pooler->GetObject(), 1.0f);
    EXPECT_EQ(pooler->poolDictionary[ObjectTag::M_Zombie_01].size(), 3u);
    pooler->ClearPool(ObjectTag::M_Zombie_01);
    uint64_t since = engine::Log::NextIndex();
    EXPECT_EQ(pooler->SpawnFromPool(ObjectTag::M_Zombie_01, {}, {}, 1), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Pool with tagM_Zombie_01doesnt exist",
                                      engine::LogLevel::Warning, since));
}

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

}  // namespace
}  // namespace game
