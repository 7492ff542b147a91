// A property block that is cleared and set again in turn (the wall's tint goes while the wall is
// whole and comes back at its next blow, every wave) must not touch the heap once it has held
// its values, and must read as what was last set.
#include <gtest/gtest.h>

#include "engine/render/ShaderValues.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

TEST(ShaderValuesAllocationTest, ABlockClearedAndSetAgainReusesItsEntries) {
    PropertyBlock block;
    auto tint = [&](float stage) {
        block.SetVector("_Color", glm::vec4(1.0f, stage, stage, 1.0f));
        block.SetFloat("_Flash", stage);
    };
    tint(0.5f);
    block.Clear();  // the first clear keeps room for the entries it takes out
    tint(0.6f);
    const uint64_t before = support::AllocationCount();
    for (int wave = 0; wave < 10; ++wave) {
        block.Clear();
        EXPECT_TRUE(block.Empty());
        EXPECT_FALSE(block.Has("_Color"));
        tint(static_cast<float>(wave) / 10.0f);
        block.Remove("_Flash");
        block.SetFloat("_Fade", 1.0f);  // another name takes the entry "_Flash" left
    }
    EXPECT_EQ(support::AllocationCount() - before, 0u);
    EXPECT_EQ(block.GetVector("_Color"), glm::vec4(1.0f, 0.9f, 0.9f, 1.0f));
    EXPECT_FALSE(block.Has("_Flash"));
    EXPECT_EQ(block.GetFloat("_Fade"), 1.0f);
    EXPECT_EQ(block.Values().size(), 2u);
}

// The kept entries are the block's own: a copy has the values and none of them, and an array
// set after a clear is the new one.
TEST(ShaderValuesAllocationTest, KeptEntriesAreNotCopiedAndHoldNothingOld) {
    Material material;
    material.SetFloatArray("_Weights", {1.0f, 2.0f, 3.0f});
    material.SetFloat("_Length", 2.0f);
    material.Clear();
    material.SetFloat("_Length", 1.5f);
    const Material copy = material;
    EXPECT_EQ(copy.Values().size(), 1u);
    EXPECT_EQ(copy.GetFloat("_Length"), 1.5f);
    material.SetFloatArray("_Weights", {4.0f});
    const auto* weights = std::get_if<std::vector<float>>(material.Find("_Weights"));
    ASSERT_TRUE(weights);
    EXPECT_EQ(*weights, std::vector<float>{4.0f});
}

}  // namespace
}  // namespace engine
