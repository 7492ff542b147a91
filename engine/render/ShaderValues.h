#pragma once
// Named shader inputs: uniform values, textures and buffers, kept by name. Materials, per-renderer
// property blocks and the device's global values are all one of these; a draw resolves a name
// from the property block first, then the material, then the globals.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderTypes.h"

namespace engine {

using ShaderValue =
    std::variant<float, int, glm::vec2, glm::vec3, glm::vec4, glm::mat4, std::vector<float>,
                 std::vector<glm::vec4>, std::vector<glm::mat4>>;

class ShaderValues {
public:
    void SetFloat(std::string_view name, float v) { Set(name, v); }
    void SetInt(std::string_view name, int v) { Set(name, v); }
    void SetVector(std::string_view name, glm::vec2 v) { Set(name, v); }
    void SetVector(std::string_view name, glm::vec3 v) { Set(name, v); }
    void SetVector(std::string_view name, glm::vec4 v) { Set(name, v); }
    void SetColor(std::string_view name, Color c) { Set(name, c); }
    void SetMatrix(std::string_view name, const glm::mat4& m) { Set(name, m); }
    void SetFloatArray(std::string_view name, std::vector<float> v) { Set(name, std::move(v)); }
    void SetVectorArray(std::string_view name, std::vector<glm::vec4> v) {
        Set(name, std::move(v));
    }
    void SetMatrixArray(std::string_view name, std::vector<glm::mat4> v) {
        Set(name, std::move(v));
    }
    void Set(std::string_view name, ShaderValue v);

    void SetTexture(std::string_view name, TextureHandle t);
    // A storage buffer bound to the shader's storage block of that name (e.g. "_Properties").
    void SetBuffer(std::string_view name, BufferHandle b);

    bool Has(std::string_view name) const;
    const ShaderValue* Find(std::string_view name) const;
    // The value as a float when it is a float or an int; `fallback` otherwise.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    int GetInt(std::string_view name, int fallback = 0) const;
    glm::vec4 GetVector(std::string_view name, glm::vec4 fallback = glm::vec4(0.0f)) const;
    TextureHandle GetTexture(std::string_view name) const;
    BufferHandle GetBuffer(std::string_view name) const;
    void Remove(std::string_view name);
    void Clear();
    bool Empty() const { return values_.empty() && textures_.empty() && buffers_.empty(); }

    const std::map<std::string, ShaderValue, std::less<>>& Values() const { return values_; }
    const std::map<std::string, TextureHandle, std::less<>>& Textures() const { return textures_; }
    const std::map<std::string, BufferHandle, std::less<>>& Buffers() const { return buffers_; }
    // Bumped on every change, so a backend can tell whether it must upload again.
    uint64_t Version() const { return version_; }

private:
    using ValueMap = std::map<std::string, ShaderValue, std::less<>>;
    // Entries of values that Remove and Clear took out, kept to hold the next new names: a block
    // that is cleared and set again in turn (a wall's tint, gone while the wall is whole) then
    // allocates nothing. A copy starts with none.
    struct Spares {
        static constexpr size_t kMost = 8;
        Spares() = default;
        Spares(const Spares&) {}
        Spares& operator=(const Spares&) { return *this; }
        Spares(Spares&&) noexcept = default;
        Spares& operator=(Spares&&) noexcept = default;
        void Keep(ValueMap::node_type&& node) {
            if (nodes.size() >= kMost) return;
            if (nodes.capacity() == 0) nodes.reserve(kMost);
            node.mapped() = 0.0f;  // an array it held goes now
            nodes.push_back(std::move(node));
        }
        std::vector<ValueMap::node_type> nodes;
    };

    ValueMap values_;
    std::map<std::string, TextureHandle, std::less<>> textures_;
    std::map<std::string, BufferHandle, std::less<>> buffers_;
    uint64_t version_ = 0;
    Spares spares_;
};

// Per-renderer overrides of a shared material, applied to one draw only.
class PropertyBlock : public ShaderValues {};

// A program, its render state and its values. Many renderers share one material; a draw's
// property block overrides values without touching the shared material.
class Material : public ShaderValues {
public:
    Material();
    explicit Material(ProgramHandle program, std::string name = {});
    // A copy is a new material (its own id), as when a renderer makes its own instance.
    Material(const Material& other);
    Material& operator=(const Material& other);

    ProgramHandle program;
    std::string name;
    RenderState state;
    RenderPass pass = RenderPass::Opaque;
    int renderQueue = 0;  // finer order inside a pass (lower first)

    // Unique for the life of the process; draws are grouped by it.
    uint32_t Id() const { return id_; }

private:
    uint32_t id_;
};

}  // namespace engine
