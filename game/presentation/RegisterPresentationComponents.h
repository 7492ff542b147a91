#pragma once
// Registers the presentation components by name: AnimatorTextureBaker, BakedAnimationRenderer,
// BossCreator, FormationController, SnowInstancing, RandomAnimCycle, TestRandomTimeOffset, Test.
namespace game {

void RegisterPresentationComponents();

}  // namespace game
