/*
 * Builds the built-in programs and a lit default material for one device, and holds a process-wide
 * pointer to the context in use. Create does not make its result current; SetCurrent does, and it
 * takes no ownership.
 */
#include "engine/render/scene/RenderContext.h"

namespace engine {

namespace {
RenderContext* g_context = nullptr;
}

std::unique_ptr<RenderContext> RenderContext::Create(RenderDevice& device, std::string* error) {
    std::unique_ptr<RenderContext> c(new RenderContext(device));
    if (!ShaderLibrary::CreateBuiltins(device, c->programs_, error)) return nullptr;
    c->defaultMaterial_ = std::make_shared<Material>(c->programs_.lit, "Default");
    return c;
}

RenderContext::~RenderContext() {
    // Clears the pointer only if it names this context, so one set current since stays so.
    if (g_context == this) g_context = nullptr;
}

RenderContext* RenderContext::Current() {
    return g_context;
}
void RenderContext::SetCurrent(RenderContext* context) {
    g_context = context;
}

ProgramHandle RenderContext::Program(std::string_view name) const {
    if (name == "Lit") return programs_.lit;
    if (name == "Unlit") return programs_.unlit;
    if (name == "Skinned") return programs_.skinned;
    if (name == "Crowd") return programs_.crowd;
    if (name == "Sprite") return programs_.sprite;
    if (name == "Text") return programs_.text;
    return {};
}

}  // namespace engine
