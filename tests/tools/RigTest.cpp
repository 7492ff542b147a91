// Skeleton evaluation and the two-bone reach used to pose hands and feet.
#include <gtest/gtest.h>

#include "Humanoid.h"
#include "HumanoidPose.h"
#include "Rig.h"

namespace modelgen {
namespace {

// Builds the default humanoid, bends its right arm with SolveTwoBone and judges the result by the
// joint positions that Evaluate returns, not by rotations. The solver writes into the pose it is
// given, so each reach test starts from a fresh RestPose and evaluates only after solving. The
// other tests check what this rests on: the rest pose, body proportions, joint lookup by name and
// keyed values.
struct ReachCase {
    const char* what;
    glm::vec3 target;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReachCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.what;
}

class ArmReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ArmReach, PutsTheWristOnReachableTargets) {
    Skeleton sk = BuildHumanoidSkeleton({});
    HumanoidJoints j = FindHumanoidJoints(sk);
    Pose p = RestPose(sk);
    SolveTwoBone(sk, p, j.upperArmR, j.lowerArmR, j.handR, GetParam().target, {-1, -1, -0.4f},
                 {0, 0, 1});
    glm::vec3 wrist = Evaluate(sk, p).Position(j.handR);
    EXPECT_LT(glm::length(wrist - GetParam().target), 1e-3f) << GetParam().what;
    // Bones keep their lengths.
    WorldPose w = Evaluate(sk, p);
    EXPECT_NEAR(glm::length(w.Position(j.lowerArmR) - w.Position(j.upperArmR)),
                glm::length(sk[j.lowerArmR].offset), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rig, ArmReach,
                         ::testing::Values(ReachCase{"aiming forward", {-0.13f, 1.3f, 0.3f}},
                                           ReachCase{"low ready", {-0.15f, 1.0f, 0.25f}},
                                           ReachCase{"across the chest", {0.05f, 1.25f, 0.2f}},
                                           ReachCase{"overhead", {-0.15f, 1.8f, 0.1f}}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so "low
                             // ready" becomes low_ready.
                             std::string n = info.param.what;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST(ArmReachLimits, StretchesTowardTargetsOutOfReach) {
    Skeleton sk = BuildHumanoidSkeleton({});
    HumanoidJoints j = FindHumanoidJoints(sk);
    Pose p = RestPose(sk);
    glm::vec3 far(-0.2f, 1.43f, 3.0f);
    SolveTwoBone(sk, p, j.upperArmR, j.lowerArmR, j.handR, far, {-1, -1, 0}, {0, 0, 1});
    WorldPose w = Evaluate(sk, p);
    glm::vec3 dir = glm::normalize(w.Position(j.handR) - w.Position(j.upperArmR));
    // A dot product above 0.999 allows about 2.6 degrees between the arm and the line to the
    // target.
    EXPECT_GT(glm::dot(dir, glm::normalize(far - w.Position(j.upperArmR))), 0.999f);
}

TEST(SkeletonEvaluate, RestPoseIsTheBindPose) {
    Skeleton sk = BuildHumanoidSkeleton({});
    WorldPose w = Evaluate(sk, RestPose(sk));
    for (int i = 0; i < sk.Count(); ++i)
        EXPECT_LT(glm::length(w.Position(i) - sk.BindPosition(i)), 1e-5f) << sk[i].name;
}

TEST(SkeletonShape, FeetStayOnTheGroundForAnyLegLength) {
    for (float leg : {0.8f, 1.0f, 1.2f}) {
        BodyShape shape;
        shape.legLength = leg;
        shape.scale = 1.3f;
        Skeleton sk = BuildHumanoidSkeleton(shape);
        // Scaled by 1.3, the foot joint must stay at 0.104 for each of the three leg lengths.
        EXPECT_NEAR(sk.BindPosition(sk.Find("Foot_L")).y, 0.08f * shape.scale, 1e-4f);
    }
}

TEST(SkeletonFind, UnknownJointIsAnError) {
    Skeleton sk = BuildHumanoidSkeleton({});
    EXPECT_THROW(sk.Find("Tail"), std::runtime_error);
}

TEST(PoseTiming, KeyedValuesEaseBetweenKeys) {
    std::vector<Key<float>> keys = {{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 0.0f}};
    // Times outside the keys hold the nearest end value: -1 gives the first key's, 5 the last
    // key's.
    EXPECT_FLOAT_EQ(Keyed(keys, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Keyed(keys, 1.0f), 10.0f);
    // A symmetric easing also passes through the middle value here, so this does not pin the
    // curve's shape.
    EXPECT_NEAR(Keyed(keys, 0.5f), 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Keyed(keys, 5.0f), 0.0f);
}

}  // namespace
}  // namespace modelgen
