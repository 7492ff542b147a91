#pragma once
// Writing half-float textures to files: PNG (8 bits per channel, values clamped to 0..1, for
// looking at) and OpenEXR (half-float RGBA scanlines, ZIP compression, values kept exactly).
// Row 0 of the texture is the first row of the image. Also an EXR reader for the files written
// here (half or float channels; no compression, ZIPS or ZIP), so a saved bake can be read back.
#include <filesystem>
#include <string>

#include "game/presentation/HalfTexture.h"

namespace game {

bool WritePng(const HalfTexture& texture, const std::filesystem::path& file, std::string* error);
bool WriteExr(const HalfTexture& texture, const std::filesystem::path& file, std::string* error);
// On failure `error` names the file and what is wrong with it, and `out` is left as it was.
bool ReadExr(const std::filesystem::path& file, HalfTexture& out, std::string* error);

}  // namespace game
