/*
 * Pins down two things: the bit arithmetic of layer masks, and the table that ties layer numbers
 * to names. Layer numbers outside 0 to 31 must be answered with an empty mask, an empty name or a
 * refusal. A new table knows only its default layer, and names enter it either at a chosen number
 * or at the lowest free one.
 */
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.h"

namespace engine {
namespace {

TEST(LayerMaskTest, BitsPerLayer) {
    EXPECT_EQ(LayerMask::Of(0).Bits(), 1u);
    EXPECT_EQ(LayerMask::Of(31).Bits(), 0x80000000u);
    EXPECT_TRUE(LayerMask::Of(-1).IsEmpty());
    EXPECT_TRUE(LayerMask::Of(32).IsEmpty());

    const LayerMask mask = LayerMask::Of(3) | LayerMask::Of(8);
    EXPECT_TRUE(mask.Contains(3));
    EXPECT_TRUE(mask.Contains(8));
    EXPECT_FALSE(mask.Contains(4));
    // Layer 40 is 8 modulo 32, and bit 8 is set in this mask. A shift by the unchecked layer
    // number could therefore answer true.
    EXPECT_FALSE(mask.Contains(40));
    EXPECT_EQ(mask.Without(3), LayerMask::Of(8));
    EXPECT_EQ(LayerMask::None().With(5), LayerMask::Of(5));
    EXPECT_FALSE((~LayerMask::Of(2)).Contains(2));
    EXPECT_TRUE(LayerMask::All().Contains(31));
}

TEST(LayersTest, DefaultLayerIsNamed) {
    Layers layers;
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.LayerToName(0), "Default");
    EXPECT_EQ(layers.LayerToName(1), "");
    EXPECT_EQ(layers.LayerToName(32), "");
    EXPECT_EQ(layers.NameToLayer("Creature"), -1);
}

TEST(LayersTest, RegisterAndLookUp) {
    Layers layers;
    ASSERT_TRUE(layers.SetLayerName(9, "Creature"));
    EXPECT_EQ(layers.NameToLayer("Creature"), 9);
    EXPECT_EQ(layers.LayerToName(9), "Creature");
    // Add reuses an existing name and otherwise takes the lowest unnamed layer.
    EXPECT_EQ(layers.Add("Creature"), 9);
    // Layer 0 already carries the default name, so the lowest free layer is 1.
    EXPECT_EQ(layers.Add("Barrier"), 1);
    // The unknown name adds no bit and does not spoil the mask of the other two.
    EXPECT_EQ(layers.GetMask({"Creature", "Barrier", "Nope"}), LayerMask::Of(9) | LayerMask::Of(1));
}

TEST(LayersTest, RejectsBadRegistrations) {
    struct Case {
        int layer;
        const char* name;
        const char* errorPart;
    };
    const Case cases[] = {
        {32, "Far", "outside"},
        {-1, "Negative", "outside"},
        {4, "", "non-empty"},
        {5, "Default", "already used by layer 0"},
    };
    // Every case gets a fresh table, so one registration cannot influence the next.
    for (const Case& c : cases) {
        Layers layers;
        std::string error;
        EXPECT_FALSE(layers.SetLayerName(c.layer, c.name, &error)) << c.layer << " " << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        // A refusal must leave no name behind. The duplicate case looks at its own layer 5; the
        // others look at layer 4, as 32 and -1 have no entry of their own.
        EXPECT_EQ(layers.LayerToName(c.layer == 5 ? 5 : 4), "");
    }
}

TEST(LayersTest, AddFailsWhenFull) {
    Layers layers;
    // Layer 0 is taken from the start, so exactly 31 names fit. The first, "1L", must land on
    // layer 1, and so on without gaps.
    for (int i = 1; i < kLayerCount; ++i) {
        const std::string name = std::to_string(i) + "L";
        ASSERT_EQ(layers.Add(name), i);
    }
    EXPECT_EQ(layers.Add("OneTooMany"), -1);
    EXPECT_EQ(layers.Add(""), -1);
}

}  // namespace
}  // namespace engine
