#pragma once
// The game's colours, as sRGB hex. One palette serves the models, the icons and the
// backgrounds so that every piece of art sits in the same muted, dusty world.
#include <cmath>
#include <cstdint>

#include <glm/vec3.hpp>

namespace content::palette {

// Metals and weapons
constexpr uint32_t Gunmetal = 0x3a3e42;
constexpr uint32_t DarkSteel = 0x26292c;
constexpr uint32_t Steel = 0x70767c;
constexpr uint32_t BrightSteel = 0xa9aeb2;
constexpr uint32_t Polymer = 0x2f3130;
constexpr uint32_t Tan = 0xb39a72;
constexpr uint32_t OdGreen = 0x4f5a38;
constexpr uint32_t Rust = 0x8a4a2a;
constexpr uint32_t Brass = 0xb08d3c;
// Wood and earth
constexpr uint32_t Wood = 0x6e4b32;
constexpr uint32_t LightWood = 0x917052;
constexpr uint32_t DarkWood = 0x4a3222;
constexpr uint32_t Dirt = 0x5e4d3b;
constexpr uint32_t DarkDirt = 0x3f3429;
constexpr uint32_t Mud = 0x4b4030;
constexpr uint32_t Grass = 0x5d6b3c;
constexpr uint32_t DryGrass = 0x8b8452;
constexpr uint32_t Sand = 0xa89a74;
constexpr uint32_t Rock = 0x6f6a62;
constexpr uint32_t DarkRock = 0x4a4640;
constexpr uint32_t Concrete = 0x8d8a82;
constexpr uint32_t DarkConcrete = 0x67645e;
constexpr uint32_t Brick = 0x7c4a3a;
constexpr uint32_t Sandbag = 0xa08f6a;
constexpr uint32_t Canvas = 0x7a7558;
constexpr uint32_t Roof = 0x5a4038;
// Cloth and people
constexpr uint32_t Olive = 0x55603a;
constexpr uint32_t DarkOlive = 0x3c4429;
constexpr uint32_t Khaki = 0x9a8c64;
constexpr uint32_t Navy = 0x33405a;
constexpr uint32_t Denim = 0x3f5068;
constexpr uint32_t Flannel = 0x8a3b30;
constexpr uint32_t Mustard = 0xb08a32;
constexpr uint32_t Leather = 0x5b3b26;
constexpr uint32_t Boot = 0x2e2620;
constexpr uint32_t Cream = 0xcfc2a2;
constexpr uint32_t Grey = 0x7d7c78;
constexpr uint32_t Skin = 0xc69c7a;
constexpr uint32_t SkinDark = 0x8d6448;
constexpr uint32_t Hair = 0x3b2c22;
constexpr uint32_t Straw = 0xc8ad62;
constexpr uint32_t SafetyOrange = 0xc8682a;
constexpr uint32_t HardHat = 0xd0a63a;
// The dead
constexpr uint32_t ZombieSkin = 0x7f8f6a;
constexpr uint32_t ZombieSkinDark = 0x5e6b4f;
constexpr uint32_t ZombiePale = 0xa3a88e;
constexpr uint32_t ZombieRot = 0x6b5a3e;
constexpr uint32_t Blood = 0x6e1414;
constexpr uint32_t DarkBlood = 0x3f0b0b;
constexpr uint32_t Bile = 0x8c9a2c;
constexpr uint32_t LarvaFlesh = 0xb09a7a;
constexpr uint32_t LarvaPurple = 0x6d5670;
constexpr uint32_t Chitin = 0x4a3a34;
// Emissive accents (lamps, eyes, fuses, fence current)
constexpr uint32_t LampOrange = 0xffa040;
constexpr uint32_t EyeRed = 0xff3a24;
constexpr uint32_t ToxicGreen = 0xa8ff48;
constexpr uint32_t Electric = 0x70e6ff;
constexpr uint32_t WarningYellow = 0xd8b13a;
constexpr uint32_t Fire = 0xff7a1e;
constexpr uint32_t White = 0xffffff;
constexpr uint32_t Black = 0x000000;

inline glm::vec3 Srgb(uint32_t hex) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f};
}

inline float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Linear-light colour for vertex colours and material factors.
inline glm::vec3 Linear(uint32_t hex) {
    glm::vec3 s = Srgb(hex);
    return {ToLinear(s.r), ToLinear(s.g), ToLinear(s.b)};
}

}  // namespace content::palette
