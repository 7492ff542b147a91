#pragma once
// The renderer a run uses, reachable from scene components: the device (GLES or headless), the
// built-in programs by name, and shared default materials. Set once by the program.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderLibrary.h"

namespace engine {

class RenderContext {
public:
    // Compiles the built-in programs; null with an error when one fails.
    static std::unique_ptr<RenderContext> Create(RenderDevice& device, std::string* error);
    ~RenderContext();

    static RenderContext* Current();
    static void SetCurrent(RenderContext* context);

    RenderDevice& Device() const { return device_; }
    const BuiltinPrograms& Programs() const { return programs_; }
    // "Lit", "Unlit", "Skinned", "Crowd", "Sprite", "Text"; none for other names.
    ProgramHandle Program(std::string_view name) const;
    // A lit white material for renderers without one.
    const std::shared_ptr<Material>& DefaultMaterial() const { return defaultMaterial_; }

private:
    explicit RenderContext(RenderDevice& device) : device_(device) {}
    RenderDevice& device_;
    BuiltinPrograms programs_;
    std::shared_ptr<Material> defaultMaterial_;
};

}  // namespace engine
