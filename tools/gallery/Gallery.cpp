/*
 * Draws the game's models, animation clips and icons into labelled contact sheets, plus one crowd
 * scene, and records whether each of them really drew. For a sheet, content is loaded and
 * uploaded, drawn into a square off-screen target, read back as a bitmap and gathered with its
 * label into a picture composed on the CPU. Failures are added to the report as problems and the
 * run goes on with the next item. On the headless backend the same draws are submitted and
 * counted, but no pixels are read and no image is written.
 */
#include "tools/gallery/Gallery.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/GltfImport.h"
#include "engine/animation/PoseSampler.h"
#include "engine/core/ContentFS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/Mesh.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"
#include "engine/render/scene/SceneRenderer.h"
#include "engine/text/Font.h"
#include "engine/text/Utf8.h"
#include "game/presentation/BakedAnimationLibrary.h"
#include "game/presentation/BakedAnimationRenderer.h"
#include "game/presentation/BossCreator.h"
#include "game/presentation/CrowdPrograms.h"
#include "game/presentation/FormationController.h"
#include "game/presentation/SnowInstancing.h"
#include "game/presentation/VertexBakeCpu.h"

namespace game {

namespace {

// Finish compares pixels with this colour to tell a drawn cell from a blank one, so whatever
// clears a cell has to use it too.
const engine::Color kBackground{0.16f, 0.18f, 0.22f, 1.0f};
constexpr int kLabelHeight = 18;
constexpr int kLabelPixels = 12;
// Fractions of a clip's length. Clips lays its sheets out in 4 columns to match, and ClipBounds
// samples as many steps as there are entries here, so a change in the count has to reach the
// column number as well.
const float kPhases[] = {0.0f, 0.25f, 0.5f, 0.75f};
// Folders under models/, each giving one sheet.
const char* kModelFolders[] = {"creatures", "characters", "weapons", "walls", "props"};
// Folders under sprites/, each giving one sheet.
const char* kIconFolders[] = {"resources", "weapons", "skills", "ranks", "walls", "ui", "effects"};

// For example, "models/creatures/M_Zombie_01.glb" becomes "M_Zombie_01".
std::string Stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// A sheet of cells with a label under each, put together on the CPU.
class Sheet {
public:
    Sheet(int cell, int columns) : cell_(cell), columns_(columns) {}
    // Image and label are pushed together because Compose pairs them by index.
    void Add(engine::Bitmap image, std::string label) {
        cells_.push_back(std::move(image));
        labels_.push_back(std::move(label));
    }
    bool Empty() const { return cells_.empty(); }

    // Lays the cells out row by row, each with a label strip below, and copies them over a dark
    // backdrop. The sheet must hold at least one cell: with none, columns would be 0 and the row
    // count would divide by it, which is why Write tests Empty first. A null font leaves the
    // strips without text.
    engine::Bitmap Compose(const engine::Font* font) const {
        // A sheet with fewer cells than columns is made narrower instead of leaving empty columns.
        const int columns = std::min<int>(columns_, static_cast<int>(cells_.size()));
        // Rounds up, so a part-filled last row still gets its height: 23 cells in 10 columns give
        // (23 + 9) / 10 = 3 rows.
        const int rows = (static_cast<int>(cells_.size()) + columns - 1) / columns;
        engine::Bitmap out;
        out.width = columns * cell_;
        out.height = rows * (cell_ + kLabelHeight);
        out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
        const glm::u8vec4 back(24, 26, 31, 255);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.Set(x, y, back);
        for (size_t i = 0; i < cells_.size(); ++i) {
            // Cell 12 in a sheet of 10 columns lands in column 2 of row 1.
            const int cx = static_cast<int>(i) % columns * cell_;
            const int cy = static_cast<int>(i) / columns * (cell_ + kLabelHeight);
            const engine::Bitmap& c = cells_[i];
            // An image larger than the cell is cropped, and a smaller one sits in the top left
            // corner.
            for (int y = 0; y < std::min(c.height, cell_); ++y)
                for (int x = 0; x < std::min(c.width, cell_); ++x)
                    out.Set(cx + x, cy + y, c.At(x, y));
            // The baseline is 5 pixels above the bottom of the strip, which leaves room for
            // descenders, and the text keeps a 4 pixel margin on both sides.
            if (font)
                DrawLabel(out, *font, labels_[i], cx + 4, cy + cell_ + kLabelHeight - 5, cell_ - 8);
        }
        return out;
    }

private:
    static void DrawLabel(engine::Bitmap& out, const engine::Font& font, const std::string& text,
                          int x, int baseline, int width) {
        // The pen moves along the baseline by each glyph's advance and is cut to a whole pixel
        // only where a glyph is placed.
        float pen = static_cast<float>(x);
        for (char32_t c : engine::DecodeUtf8(text)) {
            const engine::Font* face = font.FaceFor(c);
            engine::RasterGlyph g;
            // A character that no face can draw is left out and takes no space.
            if (!face || !face->Render(c, kLabelPixels, g)) continue;
            // A label that is too long ends before the first glyph that would cross its width, so
            // it does not run into the next cell.
            if (pen + g.advance > static_cast<float>(x + width)) break;
            for (int gy = 0; gy < g.height; ++gy) {
                for (int gx = 0; gx < g.width; ++gx) {
                    const int px = static_cast<int>(pen) + g.bearingX + gx;
                    // bearingY is the height of the glyph's top row above the baseline, and y
                    // grows downward here, hence the subtraction.
                    const int py = baseline - g.bearingY + gy;
                    const int a = g.pixels[static_cast<size_t>(gy) * g.width + gx];
                    const glm::u8vec4 under = out.At(px, py);
                    const auto mixed = [&](int u) {
                        // Blends toward a light grey of 225 by the glyph's coverage: 0 keeps the
                        // pixel below, 255 gives 225, and 128 over a value of 24 gives 124.
                        return static_cast<uint8_t>((u * (255 - a) + 225 * a) / 255);
                    };
                    out.Set(px, py, {mixed(under.r), mixed(under.g), mixed(under.b), 255});
                }
            }
            pen += g.advance;
        }
    }

    int cell_;
    int columns_;
    std::vector<engine::Bitmap> cells_;
    std::vector<std::string> labels_;
};

// A mesh drawn in a cell: its device mesh, and joints when it is skinned.
struct Figure {
    engine::MeshHandle mesh;
    // Cell submits one draw item for each of these.
    uint32_t subMeshes = 1;
    glm::mat4 model{1.0f};
    // Points to a material owned by the GalleryRenderer, so a Figure must not outlive it.
    const engine::Material* material = nullptr;
    // Stays empty for rigid meshes and for baked creatures, whose pose comes from a texture.
    std::vector<glm::mat4> joints;
    engine::BufferHandle instances;  // one record, for the crowd program
};

// One part of the 3D content with everything a cell needs, released at the end.
class GalleryRenderer {
public:
    GalleryRenderer(engine::RenderContext& context, const engine::ContentFS& content,
                    const GalleryOptions& options, GalleryReport& report)
        : context_(context),
          device_(context.Device()),
          content_(content),
          options_(options),
          report_(report),
          lit_(context.Programs().lit, "GalleryLit"),
          skinned_(context.Programs().skinned, "GallerySkinned") {
        // Decides whether pixels can be read back. When it is false the cells are still drawn and
        // counted, but none reaches a sheet.
        gpu_ = std::string_view(device_.BackendName()) != "headless";
        std::string error;
        font_ = fonts_.Get("DejaVuSans", &error);
        // Replaces the fog the device held before with a default one, so the cells do not depend
        // on earlier rendering.
        device_.SetFog(engine::Fog{});
    }
    // The render targets are kept for the renderer's whole life and given back here, so the device
    // must still exist at this point.
    ~GalleryRenderer() {
        for (auto& [size, target] : targets_)
            device_.Destroy(target);
    }

    // Gives each model one cell in its rest pose, framed on its own bounds. A small prop and a
    // large wall therefore fill their cells alike, and sizes cannot be compared across a sheet.
    void Models() {
        for (const char* folder : kModelFolders) {
            Sheet sheet(options_.modelCell, options_.columns);
            for (const std::string& path : content_.List(std::string("models/") + folder, ".glb")) {
                engine::GltfModel model;
                if (!Load(path, model)) continue;
                std::vector<Figure> figures = Figures(path, model, nullptr, 0.0f);
                const engine::MeshBounds bounds = RestBounds(model);
                // Weapons lie along +z: they are seen from the side.
                const glm::vec3 view = std::string_view(folder) == "weapons"
                                           ? glm::vec3(1.0f, 0.35f, 0.3f)
                                           : glm::vec3(0.55f, 0.4f, 1.0f);
                engine::Bitmap image;
                LightFrom(view);
                if (Cell(options_.modelCell, Frame(bounds, view), figures, 0.0f, image, path))
                    sheet.Add(std::move(image), Stem(path));
                // The meshes are released whether or not the cell succeeded. Cell has finished
                // rendering and reading back by then.
                Release(figures);
                // Counts the models that loaded, even if their cell failed or the run is headless.
                ++report_.models;
            }
            Write(sheet, std::string("models_") + folder + ".png");
        }
    }

    // Makes one sheet for each model, with a row for each clip and a column for each phase as long
    // as every cell succeeds.
    void Clips() {
        LightFrom(glm::vec3(0.55f, 0.4f, 1.0f));
        for (const char* folder : {"creatures", "characters"}) {
            // Creatures are shown through the baked textures and the crowd program, while
            // characters are posed joint by joint on the CPU, so both animation paths get
            // exercised.
            const bool baked = std::string_view(folder) == "creatures";
            for (const std::string& path : content_.List(std::string("models/") + folder, ".glb")) {
                engine::GltfModel model;
                if (!Load(path, model)) continue;
                Sheet sheet(options_.clipCell, 4);
                for (const engine::SkinnedClip& clip : model.clips) {
                    // One camera serves all the phases of a clip, so movement shows as movement
                    // and the figure does not change size from cell to cell.
                    const engine::MeshBounds bounds = ClipBounds(model, clip);
                    const engine::RenderCamera camera = Frame(bounds);
                    for (float phase : kPhases) {
                        // The sampler wants seconds, so phase 0.5 of a 2 second clip is sampled at
                        // 1 second. The baked path takes the phase itself and carries it in the
                        // instance record, which is why the time given to Cell stays 0.
                        std::vector<Figure> figures =
                            baked ? BakedFigures(path, model, clip, phase)
                                  : Figures(path, model, &clip, phase * clip.duration);
                        engine::Bitmap image;
                        char label[96];
                        // A long clip name is cut to fit the buffer, and the phase stands first so
                        // that it survives the cut.
                        std::snprintf(label, sizeof label, "%.2f %s", phase, clip.name.c_str());
                        if (Cell(options_.clipCell, camera, figures, 0.0f, image,
                                 path + " " + clip.name))
                            sheet.Add(std::move(image), label);
                        Release(figures);
                    }
                    ++report_.clips;
                }
                Write(sheet, "clips_" + Stem(path) + ".png");
            }
        }
    }

    void Icons() {
        std::string batchError;
        const std::unique_ptr<engine::SpriteBatch> made =
            engine::SpriteBatch::Create(device_, &batchError);
        // Without a sprite batch no icon can be drawn, so this stage ends with a single problem
        // and the other stages still run.
        if (!made) {
            report_.problems.push_back("icons: " + batchError);
            return;
        }
        engine::SpriteBatch& batch = *made;
        for (const char* folder : kIconFolders) {
            Sheet sheet(options_.iconCell, 10);
            for (const std::string& path :
                 content_.List(std::string("sprites/") + folder, ".png")) {
                const std::optional<std::filesystem::path> file = content_.Resolve(path);
                std::string error;
                engine::TextureHandle texture =
                    file ? device_.LoadTexture(file->string(), &error) : engine::TextureHandle{};
                if (!texture) {
                    report_.problems.push_back(path + ": " + (file ? error : "no such file"));
                    continue;
                }
                const engine::TextureDesc desc = device_.GetTextureDesc(texture);
                // Leaves 4 pixels free on each side of the icon.
                const float size = static_cast<float>(options_.iconCell) - 8.0f;
                // Fits the longer side and keeps the proportions. In a 96 pixel cell a 256 by 128
                // texture is scaled by 88 / 256 to 88 by 44, and centring puts its corner at (4,
                // 26).
                const float scale = size / static_cast<float>(std::max(desc.width, desc.height));
                const glm::vec2 extent(desc.width * scale, desc.height * scale);
                const glm::vec2 p0 =
                    (glm::vec2(static_cast<float>(options_.iconCell)) - extent) * 0.5f;
                engine::Bitmap image;
                const bool drawn = Overlay(
                    options_.iconCell,
                    [&] {
                        // Overlay runs this function between BeginFrame and Render, so the quad
                        // belongs to the frame that is then read back.
                        batch.Begin();
                        // Textures are stored bottom row first, so v runs from 1 at the top.
                        batch.AddQuad(texture, engine::QuadKind::Image, p0, p0 + extent, {0, 1},
                                      {1, 0}, {1, 1, 1, 1});
                        batch.Submit();
                    },
                    image, path);
                if (drawn) sheet.Add(std::move(image), Stem(path));
                // The texture must live until Overlay has rendered the frame, since the batch
                // refers to it by handle.
                device_.Destroy(texture);
                ++report_.icons;
            }
            Write(sheet, std::string("icons_") + folder + ".png");
        }
    }

    // The crowd components and creature renderers in a scene, drawn by the scene renderer into
    // the window as a game frame would be.
    void Crowds() {
        engine::Scene scene;
        // Loads a model and wraps it as an asset the components can hold. On failure it records
        // the problem and returns null, and the code below then leaves that object out of the
        // scene.
        const auto model = [&](const std::string& path) -> std::shared_ptr<const engine::Asset> {
            engine::ModelLoader loader;
            std::string error;
            auto data = loader.Load(content_, path, error);
            if (!data) {
                report_.problems.push_back(path + ": " + error);
                return nullptr;
            }
            auto asset = std::make_shared<engine::Asset>();
            asset->name = Stem(path);
            asset->kind = "model";
            asset->path = path;
            asset->data = data;
            return asset;
        };
        engine::GameObject* cam = scene.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->fieldOfView = 50.0f;
        camera->backgroundColor = {0.42f, 0.5f, 0.6f, 1.0f};
        cam->GetTransform().SetPosition({0.0f, 9.0f, -14.0f});
        cam->GetTransform().LookAt({0.0f, 1.5f, 8.0f});
        engine::GameObject* sun = scene.CreateObject("Light");
        sun->AddComponent<engine::Light>();
        sun->GetTransform().LookAt({0.4f, -1.0f, 0.6f});

        int groundDraws = 0;
        if (auto ground = model("models/props/Ground_Battlefield.glb")) {
            engine::GameObject* g = scene.CreateObject("Ground");
            g->SetActive(false);  // the renderer takes its model when it wakes
            g->GetTransform().SetLocalScale(glm::vec3(3.0f));
            auto* r = g->AddComponent<engine::MeshRenderer>();
            r->model = ground;
            g->SetActive(true);
            // The ground costs one draw call for each sub-mesh of its first mesh, and this number
            // goes into the expected total further down.
            groundDraws = static_cast<int>(
                ground->As<engine::ModelAsset>()->meshes[0]->Data().SubMeshCount());
        }
        if (auto zombie = model("models/creatures/M_Zombie_01.glb")) {
            engine::GameObject* o = scene.CreateObject("Horde");
            o->GetTransform().SetPosition({-5.0f, 4.0f, 16.0f});
            auto* boss = o->AddComponent<BossCreator>();
            boss->population = 300;
            boss->range = 3.5f;
            boss->minScale = 0.6f;
            boss->maxScale = 0.8f;
            boss->meshAsset = zombie;
            boss->clip = "Run";
        }
        if (auto soldier = model("models/characters/Soldier.glb")) {
            engine::GameObject* o = scene.CreateObject("Formation");
            // The object stays inactive until its child figure and its settings are in place, so
            // the formation wakes with everything it needs.
            o->SetActive(false);
            o->GetTransform().SetPosition({5.0f, 0.0f, 10.0f});
            engine::GameObject* figure = scene.CreateObject("Figure", o);
            figure->AddComponent<engine::MeshRenderer>()->model = soldier;
            auto* formation = o->AddComponent<FormationController>();
            formation->formationSize = {6, 5};
            formation->formationGap = {1.1f, 1.3f};
            formation->clip = "Run";
            o->SetActive(true);
        }
        {
            engine::GameObject* o = scene.CreateObject("Snow");
            o->GetTransform().SetPosition({0.0f, 0.0f, 8.0f});
            auto* snow = o->AddComponent<SnowInstancing>();
            snow->population = 800;
            snow->sizeX = 12.0f;
            snow->sizeY = 12.0f;
            snow->sizeZ = 12.0f;
            snow->windDirection = {0.3f, -1.0f, 0.1f};
            snow->scaleMin = 0.06f;
            snow->scaleMax = 0.16f;
        }
        int kinds = 0;
        const std::vector<std::string> creatures = content_.List("models/creatures", ".glb");
        // Each creature kind gets a column of three objects, at z 2, 3.4 and 4.8, and the columns
        // are centred on x = 0: five kinds stand at -3, -1.5, 0, 1.5 and 3. A kind that fails to
        // load leaves its column empty.
        for (size_t k = 0; k < creatures.size(); ++k) {
            auto asset = model(creatures[k]);
            if (!asset) continue;
            ++kinds;
            for (int i = 0; i < 3; ++i) {
                engine::GameObject* o = scene.CreateObject(Stem(creatures[k]));
                o->SetActive(false);
                const float x =
                    (static_cast<float>(k) - 0.5f * static_cast<float>(creatures.size() - 1)) *
                    1.5f;
                o->GetTransform().SetPosition({x, 0.0f, 2.0f + 1.4f * static_cast<float>(i)});
                // Turns the creatures to face the camera, which stands at negative z.
                o->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
                auto* r = o->AddComponent<BakedAnimationRenderer>();
                r->model = asset;
                // These values differ between the three objects of a kind, yet the check below
                // expects a single draw call for them. It therefore also shows that objects with
                // different properties are still drawn together.
                engine::PropertyBlock& block = r->GetPropertyBlock();
                block.SetFloat("_TimeOffset", 0.3f * static_cast<float>(i));
                // Gives -40, 0 and 40 for the three rows.
                block.SetInt("_HueShift", -40 + 40 * i);
                block.SetFloat("_AttackPos", i == 2 ? 10.0f : 0.0f);  // the last row attacks
                block.SetFloat("_Electric", i == 2 && k % 2 == 0 ? 1.0f : 0.0f);
                o->SetActive(true);
            }
        }
        const glm::ivec2 size(options_.crowdWidth, options_.crowdHeight);
        // Plays one second of game time so that the crowds are in motion. The draw count and the
        // picture are taken after the loop and belong to the last frame.
        for (int frame = 0; frame < 30; ++frame) {
            scene.Frame(1.0f / 30.0f);
            engine::SceneRenderer::RenderFrame(context_, scene, size);
        }
        report_.crowdSceneDraws = device_.Stats().drawCalls;
        report_.drawCalls += device_.Stats().drawCalls;
        // The ground, then one call for each crowd and each creature kind.
        const uint32_t expected = static_cast<uint32_t>(groundDraws + 3 + kinds);
        if (report_.crowdSceneDraws != expected) {
            report_.problems.push_back("crowd scene: " + std::to_string(report_.crowdSceneDraws) +
                                       " draw calls, expected " + std::to_string(expected));
        }
        if (gpu_ && !options_.output.empty()) {
            engine::Bitmap image;
            std::string error;
            std::error_code ec;
            std::filesystem::create_directories(options_.output, ec);
            const std::filesystem::path file = options_.output / "crowds.png";
            // The empty handle reads the window, which is where the scene renderer drew, and not
            // one of the cell targets.
            if (!device_.ReadPixels({}, image, &error) || !image.SavePng(file.string(), &error)) {
                report_.problems.push_back("crowd scene: " + error);
            } else {
                report_.sheets.push_back(file.string());
            }
        }
        scene.Clear();
    }

private:
    // A key light from above and to the side of the viewer, so the faces seen are lit.
    void LightFrom(glm::vec3 view) {
        // The vector toward the light is the view direction raised by 1.4 and moved half a unit
        // sideways, and the light's direction is its negative. A view along +z gives side = +x, so
        // the light travels along (-0.5, -1.4, -1) before normalising. The view must be neither
        // zero nor vertical, or the cross product has no length to normalise.
        engine::DirectionalLight light;
        const glm::vec3 v = glm::normalize(view);
        const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), v));
        light.direction = -glm::normalize(v + glm::vec3(0.0f, 1.4f, 0.0f) + 0.5f * side);
        device_.SetLight(light);
    }

    // Returns false after recording the problem, so callers only need to skip the model.
    bool Load(const std::string& path, engine::GltfModel& model) {
        const std::optional<std::filesystem::path> file = content_.Resolve(path);
        std::string error;
        if (!file || !engine::LoadGltfModel(*file, model, error)) {
            report_.problems.push_back(path + ": " + (file ? error : "no such file"));
            return false;
        }
        return true;
    }

    static engine::MeshBounds BoundsOf(const std::vector<glm::vec3>& points) {
        engine::MeshBounds b;
        if (points.empty()) return b;
        // Starts from the first point and not from a zero box, which would pull the origin into
        // the bounds of a model that lies away from it.
        b.min = b.max = points[0];
        for (const glm::vec3& p : points) {
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
        return b;
    }

    static engine::MeshBounds RestBounds(const engine::GltfModel& model) {
        std::vector<glm::vec3> points;
        for (const engine::MeshNode& node : model.meshNodes) {
            if (node.mesh < 0) continue;
            // Skinned vertices are taken as they are, because glTF places a skinned mesh by its
            // joints and ignores the transform of its node. Rigid ones go through the node's world
            // transform, just as Figures draws them.
            for (const glm::vec3& p : model.meshes[static_cast<size_t>(node.mesh)].positions)
                points.push_back(node.skin >= 0 ? p
                                                : glm::vec3(node.worldTransform * glm::vec4(p, 1)));
        }
        return BoundsOf(points);
    }

    // Where every vertex goes in the four phases, so one camera frames the whole clip.
    static engine::MeshBounds ClipBounds(const engine::GltfModel& model,
                                         const engine::SkinnedClip& clip) {
        std::vector<glm::vec3> points;
        for (size_t m = 0; m < model.meshes.size(); ++m) {
            for (const engine::VertInfo& r :
                 SampleClipRecords(model, static_cast<int>(m), &clip, std::size(kPhases)))
                points.push_back(r.position);
        }
        return BoundsOf(points);
    }

    // From the front right and a little above, the whole box in view.
    static engine::RenderCamera Frame(const engine::MeshBounds& bounds,
                                      glm::vec3 view = glm::vec3(0.55f, 0.4f, 1.0f)) {
        engine::RenderCamera camera;
        camera.plusZForward = true;
        camera.fieldOfView = 30.0f;
        const glm::vec3 centre = bounds.Center();
        // The lower limit keeps the camera at a usable distance when the bounds are empty or a
        // single point.
        const float radius = std::max(0.5f * glm::length(bounds.Size()), 0.05f);
        // A sphere of this radius just touches the view cone at radius / sin(15°), and the factor
        // 1.12 adds a margin. Radius 1 gives a distance of about 4.33, with the clip planes near
        // 2.33 and 6.33.
        const float distance = radius / std::sin(glm::radians(camera.fieldOfView * 0.5f)) * 1.12f;
        const glm::vec3 direction = glm::normalize(view);
        camera.nearClip = std::max(0.01f, distance - radius * 2.0f);
        camera.farClip = distance + radius * 2.0f;
        camera.LookAt(centre + direction * distance, centre);
        return camera;
    }

    engine::MeshHandle Upload(const engine::MeshData& data, bool fold, const std::string& what,
                              uint32_t& subMeshes) {
        engine::RenderMesh mesh = engine::Mesh::FromImported(data);
        if (fold) {
            mesh.subMeshes.clear();  // the crowd path draws one sub-mesh over every primitive
        }
        // Counted after the fold, so Cell submits what the uploaded mesh really has.
        subMeshes = static_cast<uint32_t>(mesh.SubMeshCount());
        std::string error;
        engine::MeshHandle h = device_.CreateMesh(mesh, &error);
        if (!h) report_.problems.push_back(what + ": " + error);
        return h;
    }

    // Every mesh of a model, skinned ones posed at `time` of `clip` (null: the rest pose).
    std::vector<Figure> Figures(const std::string& path, const engine::GltfModel& model,
                                const engine::SkinnedClip* clip, float time) {
        // Nodes without a mesh and meshes that fail to upload are left out. The result can be
        // empty, which Cell then reports as nothing to draw. The caller hands the figures to
        // Release.
        std::vector<Figure> figures;
        for (const engine::MeshNode& node : model.meshNodes) {
            if (node.mesh < 0) continue;
            const engine::MeshData& data = model.meshes[static_cast<size_t>(node.mesh)];
            Figure f;
            f.mesh = Upload(data, false, path, f.subMeshes);
            if (!f.mesh) continue;
            // A mesh counts as skinned only if its node names a skin and its vertices carry
            // skinning data. Otherwise it is drawn as a rigid mesh at its node's place.
            if (node.skin >= 0 && data.HasSkinning()) {
                // The model matrix stays the identity for a skinned mesh, since its placement
                // comes from the joints.
                sampler_.Sample(model.skeletons[static_cast<size_t>(node.skin)], clip, time,
                                f.joints);
                f.material = &skinned_;
            } else {
                f.model = node.worldTransform;
                f.material = &lit_;
            }
            figures.push_back(std::move(f));
        }
        return figures;
    }

    // The creature path: the clip baked into textures and played by the crowd program at
    // `phase` (the figure's offset into the clip).
    std::vector<Figure> BakedFigures(const std::string& path, const engine::GltfModel& model,
                                     const engine::SkinnedClip& clip, float phase) {
        std::vector<Figure> figures;
        for (const engine::MeshNode& node : model.meshNodes) {
            if (node.mesh < 0) continue;
            std::string error;
            const BakedAnimation* bake = BakedAnimationLibrary::Get().FromModel(
                Stem(path), model, node.mesh, clip.name, &error);
            if (!bake) {
                report_.problems.push_back(path + " " + clip.name + ": " + error);
                continue;
            }
            // Materials are kept by bake, so the phases of one clip share a material and differ
            // only in their instance record.
            auto& material = crowd_[bake];
            if (!material) {
                material = std::make_unique<engine::Material>();
                if (!MakeMaterial(*material, error)) {
                    report_.problems.push_back(path + ": " + error);
                    continue;
                }
                material->SetTexture("_PoseTex", bake->pose);
                material->SetFloat("_Length", bake->length);
            }
            Figure f;
            f.mesh = Upload(model.meshes[static_cast<size_t>(node.mesh)], true, path, f.subMeshes);
            if (!f.mesh) continue;
            f.material = material.get();
            // The field order has to match InstanceLayout::MatrixAndFloat, which Cell names for
            // this buffer: 16 floats of matrix and then one float, 68 bytes in all.
            struct Record {
                glm::mat4 mat;
                float offset;
            } record{glm::mat4(1.0f), phase};
            f.instances = device_.CreateBuffer(engine::BufferKind::Vertex, sizeof record, &record);
            figures.push_back(std::move(f));
        }
        return figures;
    }

    static bool MakeMaterial(engine::Material& out, std::string& error) {
        engine::ProgramHandle program = CrowdPrograms::Get(CrowdProgram::Crowd, &error);
        if (!program) return false;
        out = engine::Material(program, "GalleryCrowd");
        return true;
    }

    // Frees the device objects made for one cell. Materials are left alone because other figures
    // use them too.
    void Release(std::vector<Figure>& figures) {
        for (Figure& f : figures) {
            device_.Destroy(f.mesh);
            if (f.instances) device_.Destroy(f.instances);
        }
        figures.clear();
    }

    // Makes one target for each cell size and reuses it. A cell therefore has to be read back
    // before the next one of that size is drawn over it.
    engine::RenderTargetHandle Target(int size) {
        engine::RenderTargetHandle& t = targets_[size];
        if (!t) t = device_.CreateRenderTarget(size, size, engine::TextureFormat::RGBA8, true);
        return t;
    }

    // Renders figures into a cell; false (with a problem) when nothing was drawn or, on a GPU,
    // the cell came out blank.
    bool Cell(int size, const engine::RenderCamera& camera, const std::vector<Figure>& figures,
              float time, engine::Bitmap& image, const std::string& what) {
        // An empty list would otherwise render a plain background, so it is reported before a
        // frame is begun.
        if (figures.empty()) {
            report_.problems.push_back(what + ": nothing to draw");
            return false;
        }
        device_.SetTime(time);
        device_.BeginFrame();
        for (const Figure& f : figures) {
            for (uint32_t s = 0; s < f.subMeshes; ++s) {
                engine::DrawItem item;
                item.mesh = f.mesh;
                item.subMesh = s;
                item.material = f.material;
                item.model = f.model;
                // Only baked creatures have an instance buffer. They are drawn as a crowd of one,
                // through the same instanced path as a full crowd.
                if (f.instances) {
                    item.instanceBuffer = f.instances;
                    item.instanceLayout = engine::InstanceLayout::MatrixAndFloat();
                    item.instanceCount = 1;
                }
                device_.Submit(item, f.joints);
            }
        }
        engine::RenderView view;
        view.camera = camera;
        view.target = Target(size);
        view.size = {size, size};
        view.clearColorValue = kBackground;
        device_.Render(view);
        device_.EndFrame();
        return Finish(size, image, what);
    }

    bool Overlay(int size, const std::function<void()>& submit, engine::Bitmap& image,
                 const std::string& what) {
        // Takes the same steps as Cell but sets no camera, because the submitted quads are placed
        // in pixels of the cell.
        device_.BeginFrame();
        submit();
        engine::RenderView view;
        view.target = Target(size);
        view.size = {size, size};
        view.clearColorValue = kBackground;
        view.clearDepth = true;
        device_.Render(view);
        device_.EndFrame();
        return Finish(size, image, what);
    }

    // Checks the frame just rendered, first by its draw calls and then by its pixels. True means
    // that image holds a cell worth adding to a sheet. A false result comes with a problem, except
    // on the headless backend, where it only means there is no picture.
    bool Finish(int size, engine::Bitmap& image, const std::string& what) {
        const uint32_t calls = device_.Stats().drawCalls;
        report_.drawCalls += calls;
        if (calls == 0) {
            report_.problems.push_back(what + ": no draw call was made");
            return false;
        }
        if (!gpu_) return false;  // nothing to read back headless; counted all the same
        std::string error;
        if (!device_.ReadPixels(Target(size), image, &error)) {
            report_.problems.push_back(what + ": " + error);
            return false;
        }
        // The clear colour in bytes, rounded: (41, 46, 56).
        const glm::ivec3 back(glm::round(glm::vec3(kBackground) * 255.0f));
        int drawn = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const glm::u8vec4 c = image.At(x, y);
                const glm::ivec3 d = glm::abs(glm::ivec3(c.r, c.g, c.b) - back);
                // The three channel differences are added up. A pixel of (50, 54, 62) differs by 9
                // + 8 + 6 = 23 and still counts as background, which absorbs rounding in the
                // target.
                if (d.x + d.y + d.z > 24) ++drawn;
            }
        }
        // At least a five-hundredth of the cell must be covered, which is 131 pixels for a 256
        // pixel cell. Thin weapons pass, while a few stray pixels do not.
        if (drawn < size * size / 500) {
            report_.problems.push_back(what + ": the cell came out blank");
            return false;
        }
        return true;
    }

    void Write(const Sheet& sheet, const std::string& name) {
        // Headless runs end here, as no cell was ever added to the sheet. An empty output folder
        // turns the sheets off but keeps the checks.
        if (sheet.Empty() || options_.output.empty()) return;
        std::error_code ec;
        // The error code form does not throw. If the folder cannot be made, saving the picture
        // fails and that problem is recorded.
        std::filesystem::create_directories(options_.output, ec);
        const std::filesystem::path file = options_.output / name;
        std::string error;
        if (sheet.Compose(font_.get()).SavePng(file.string(), &error)) {
            report_.sheets.push_back(file.string());
        } else {
            report_.problems.push_back(name + ": " + error);
        }
    }

    engine::RenderContext& context_;
    engine::RenderDevice& device_;
    const engine::ContentFS& content_;
    // The options and the report are held by reference and belong to RunGallery, so the renderer
    // must not be kept beyond that call.
    const GalleryOptions& options_;
    GalleryReport& report_;
    bool gpu_ = false;
    engine::FontLibrary fonts_;
    std::shared_ptr<engine::Font> font_;
    engine::Material lit_;
    engine::Material skinned_;
    std::map<const BakedAnimation*, std::unique_ptr<engine::Material>> crowd_;
    std::map<int, engine::RenderTargetHandle> targets_;
    engine::PoseSampler sampler_;
};

}  // namespace

// Runs the chosen stages one after another on a single renderer, so that they share its targets
// and materials. Nothing is returned early: the caller learns of failures from the problems in the
// report.
GalleryReport RunGallery(engine::RenderContext& context, const engine::ContentFS& content,
                         const GalleryOptions& options) {
    GalleryReport report;
    GalleryRenderer renderer(context, content, options, report);
    if (options.models) renderer.Models();
    if (options.clips) renderer.Clips();
    if (options.icons) renderer.Icons();
    if (options.crowds) renderer.Crowds();
    return report;
}

}  // namespace game
