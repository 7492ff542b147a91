#pragma once
// The content gallery: every model, every animation clip and every icon of the shipped content
// drawn through the game's renderer into contact sheets, so anyone can look at the content and
// CI can keep it rendering.
//   models_<folder>.png   each model of models/<folder>/ at rest, seen from the front right
//   clips_<model>.png     each clip of a skinned model at four phases; creatures through their
//                         baked vertex animation (the crowd path), characters skinned
//   icons_<folder>.png    each sprite of sprites/<folder>/ as the interface draws it
//   crowds.png            a scene drawn the game's way: a sphere crowd, a marching formation,
//                         snow and a row of every creature kind, one draw call each
// Each cell is rendered into a render target and read back; on the headless device there are
// no pixels, so the gallery loads and draws everything and counts, but writes no sheets.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class ContentFS;
class RenderContext;
}  // namespace engine

namespace game {

struct GalleryOptions {
    std::filesystem::path output;  // folder for the sheets; empty: none are written
    bool models = true;
    bool clips = true;
    bool icons = true;
    bool crowds = true;
    int crowdWidth = 540;  // the crowd scene is drawn into the window at this size
    int crowdHeight = 960;
    int modelCell = 192;
    int clipCell = 144;
    int iconCell = 112;
    int columns = 8;
};

struct GalleryReport {
    int models = 0;
    int clips = 0;
    int icons = 0;
    uint64_t drawCalls = 0;
    uint32_t crowdSceneDraws = 0;       // draw calls of the crowd scene's frame
    std::vector<std::string> sheets;    // files written
    std::vector<std::string> problems;  // assets that failed to load, draw, or came out blank

    bool Ok() const { return problems.empty(); }
};

GalleryReport RunGallery(engine::RenderContext& context, const engine::ContentFS& content,
                         const GalleryOptions& options);

}  // namespace game
