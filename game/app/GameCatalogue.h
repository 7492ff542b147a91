#pragma once
// The game's asset catalogue over its content: every kind of asset the game loads, read through
// the loaders the game uses, and the shipped catalogue's manifest. The game and the balance
// simulator open it the same way.
#include <memory>
#include <string>

namespace engine {
class AssetCatalogue;
class ContentFS;
}  // namespace engine

namespace game {

// The catalogue with its loaders and manifest; nothing (with `error` naming what failed) when
// the manifest cannot be read.
std::unique_ptr<engine::AssetCatalogue> OpenGameCatalogue(engine::ContentFS& content,
                                                          std::string& error);

}  // namespace game
