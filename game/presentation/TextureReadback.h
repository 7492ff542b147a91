#pragma once
// Copies a texture of four 16-bit channels back into CPU memory bit for bit, for export and
// checks (never per frame): a half-float RGBA one, or a baked pose (RGBA16UI, whose bits land in
// the HalfTexture as they are). On a GPU a compute program copies the texels into a storage buffer,
// read once; on the headless device, which holds no pixels, the CPU copy kept by the bake library
// is given.
#include <string>

#include "engine/render/RenderDevice.h"
#include "game/presentation/HalfTexture.h"

namespace game {

bool ReadHalfTexture(engine::RenderDevice& device, engine::TextureHandle texture, HalfTexture& out,
                     std::string* error);

}  // namespace game
