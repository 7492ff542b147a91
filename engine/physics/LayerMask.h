#pragma once
// Physics layers: 32 layers, a mask with one bit per layer, and a table of layer names so the game
// can register its own ("Creature", ...) and look them up by name.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kLayerCount = 32;

class LayerMask {
public:
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : bits_(bits) {}

    static constexpr LayerMask None() { return LayerMask(0u); }
    static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
    // The mask of one layer; an out-of-range layer gives an empty mask.
    static constexpr LayerMask Of(int layer) {
        return (layer >= 0 && layer < kLayerCount) ? LayerMask(1u << layer) : None();
    }

    constexpr uint32_t Bits() const { return bits_; }
    constexpr bool Contains(int layer) const { return (bits_ & Of(layer).bits_) != 0; }
    constexpr bool IsEmpty() const { return bits_ == 0; }
    constexpr LayerMask With(int layer) const { return LayerMask(bits_ | Of(layer).bits_); }
    constexpr LayerMask Without(int layer) const { return LayerMask(bits_ & ~Of(layer).bits_); }

    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(bits_ | other.bits_); }
    constexpr LayerMask operator&(LayerMask other) const { return LayerMask(bits_ & other.bits_); }
    constexpr LayerMask operator~() const { return LayerMask(~bits_); }
    constexpr bool operator==(const LayerMask&) const = default;

private:
    uint32_t bits_ = 0;
};

// Names of the 32 layers. Layer 0 is "Default" from the start; the others are unnamed until the
// game registers them.
class Layers {
public:
    Layers();

    // Names `layer`. Fails (and leaves the table unchanged) for a layer outside 0..31, an empty
    // name, or a name that another layer already has; `error` then says why.
    bool SetLayerName(int layer, std::string_view name, std::string* error = nullptr);
    // The layer named `name`, registering it on the lowest unnamed layer if it is new; -1 when
    // all 32 layers are taken or the name is empty.
    int Add(std::string_view name);
    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed or out-of-range layer.
    std::string_view LayerToName(int layer) const;
    // Mask of the named layers; unknown names add nothing.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;
    void Clear();

private:
    std::array<std::string, kLayerCount> names_;
};

}  // namespace engine
