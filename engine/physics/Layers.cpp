/*
 * Keeps one name per layer number and translates between names, numbers and masks. An empty string
 * marks an unnamed layer, and both ways of naming a layer look the name up first, so a name
 * belongs to at most one layer.
 */
#include "engine/physics/LayerMask.h"

namespace engine {

Layers::Layers() {
    Clear();
}

void Layers::Clear() {
    for (auto& name : names_)
        name.clear();
    names_[0] = "Default";
}

bool Layers::SetLayerName(int layer, std::string_view name, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    if (layer < 0 || layer >= kLayerCount) {
        return fail("layer " + std::to_string(layer) + " is outside 0.." +
                    std::to_string(kLayerCount - 1));
    }
    if (name.empty()) return fail("layer " + std::to_string(layer) + " needs a non-empty name");
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        return fail("layer name \"" + std::string(name) + "\" is already used by layer " +
                    std::to_string(existing));
    }
    names_[layer] = std::string(name);
    return true;
}

// Returns the layer that already has the name, or else takes the lowest unnamed one. Right after
// Clear a new name gets layer 1, since 0 is "Default"; the result is -1 once all layers are named.
int Layers::Add(std::string_view name) {
    if (name.empty()) return -1;
    int existing = NameToLayer(name);
    if (existing >= 0) return existing;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (names_[layer].empty()) {
            names_[layer] = std::string(name);
            return layer;
        }
    }
    return -1;
}

int Layers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (names_[layer] == name) return layer;
    }
    return -1;
}

std::string_view Layers::LayerToName(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return {};
    return names_[layer];
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask;
    for (std::string_view name : names)
        mask = mask.With(NameToLayer(name));
    return mask;
}

}  // namespace engine
