#include "engine/render/ShaderValues.h"

#include <atomic>

namespace engine {

void ShaderValues::Set(std::string_view name, ShaderValue v) {
    auto it = values_.find(name);
    if (it != values_.end()) {
        it->second = std::move(v);
    } else if (!spares_.nodes.empty()) {
        ValueMap::node_type node = std::move(spares_.nodes.back());
        spares_.nodes.pop_back();
        node.key().assign(name);
        node.mapped() = std::move(v);
        values_.insert(std::move(node));
    } else {
        values_.emplace(std::string(name), std::move(v));
    }
    ++version_;
}

void ShaderValues::SetTexture(std::string_view name, TextureHandle t) {
    auto it = textures_.find(name);
    if (it == textures_.end()) {
        textures_.emplace(std::string(name), t);
    } else {
        it->second = t;
    }
    ++version_;
}

void ShaderValues::SetBuffer(std::string_view name, BufferHandle b) {
    auto it = buffers_.find(name);
    if (it == buffers_.end()) {
        buffers_.emplace(std::string(name), b);
    } else {
        it->second = b;
    }
    ++version_;
}

bool ShaderValues::Has(std::string_view name) const {
    return values_.count(name) || textures_.count(name) || buffers_.count(name);
}

const ShaderValue* ShaderValues::Find(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

float ShaderValues::GetFloat(std::string_view name, float fallback) const {
    // A name held as a vector, matrix or array counts as not set and gives the fallback.
    const ShaderValue* v = Find(name);
    if (!v) return fallback;
    if (const float* f = std::get_if<float>(v)) return *f;
    if (const int* i = std::get_if<int>(v)) return static_cast<float>(*i);
    return fallback;
}

int ShaderValues::GetInt(std::string_view name, int fallback) const {
    const ShaderValue* v = Find(name);
    if (!v) return fallback;
    if (const int* i = std::get_if<int>(v)) return *i;
    // The cast drops the fraction: 2.7 gives 2 and -2.7 gives -2.
    if (const float* f = std::get_if<float>(v)) return static_cast<int>(*f);
    return fallback;
}

glm::vec4 ShaderValues::GetVector(std::string_view name, glm::vec4 fallback) const {
    const ShaderValue* v = Find(name);
    if (!v) return fallback;
    if (const glm::vec4* x = std::get_if<glm::vec4>(v)) return *x;
    // Missing components become zero, so (1, 2, 3) reads as (1, 2, 3, 0).
    if (const glm::vec3* x = std::get_if<glm::vec3>(v)) return glm::vec4(*x, 0.0f);
    if (const glm::vec2* x = std::get_if<glm::vec2>(v)) return glm::vec4(*x, 0.0f, 0.0f);
    return fallback;
}

TextureHandle ShaderValues::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? TextureHandle{} : it->second;
}

BufferHandle ShaderValues::GetBuffer(std::string_view name) const {
    auto it = buffers_.find(name);
    return it == buffers_.end() ? BufferHandle{} : it->second;
}

void ShaderValues::Remove(std::string_view name) {
    if (auto it = values_.find(name); it != values_.end()) spares_.Keep(values_.extract(it));
    if (auto it = textures_.find(name); it != textures_.end()) textures_.erase(it);
    if (auto it = buffers_.find(name); it != buffers_.end()) buffers_.erase(it);
    ++version_;
}

void ShaderValues::Clear() {
    while (!values_.empty() && spares_.nodes.size() < Spares::kMost)
        spares_.Keep(values_.extract(values_.begin()));
    values_.clear();
    textures_.clear();
    buffers_.clear();
    ++version_;
}

namespace {
uint32_t NextMaterialId() {
    // Ids start at 1, which leaves 0 free to mean no material.
    static std::atomic<uint32_t> next{1};
    return next.fetch_add(1);
}
}  // namespace

Material::Material() : id_(NextMaterialId()) {}
Material::Material(ProgramHandle p, std::string n)
    : program(p), name(std::move(n)), id_(NextMaterialId()) {}
Material::Material(const Material& o)
    : ShaderValues(o),
      program(o.program),
      name(o.name),
      state(o.state),
      pass(o.pass),
      renderQueue(o.renderQueue),
      id_(NextMaterialId()) {}
// Assignment takes over the values and settings but keeps this material's own id_.
Material& Material::operator=(const Material& o) {
    if (this == &o) return *this;
    ShaderValues::operator=(o);
    program = o.program;
    name = o.name;
    state = o.state;
    pass = o.pass;
    renderQueue = o.renderQueue;
    return *this;
}

}  // namespace engine
