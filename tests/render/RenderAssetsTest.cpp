// Renderer assets: materials from JSON (with errors naming the file and the fault), models from
// the game's generated glTF files, and renderers filled from them in templates' way.
#include <gtest/gtest.h>

#include "engine/core/ContentFS.h"
#include "engine/core/Scene.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderAssets.h"
#include "engine/render/scene/RenderContext.h"

namespace engine {
namespace {

// Checks that asset files turn into objects a renderer can draw with. Material JSON goes through
// MaterialLoader::Parse, which reports a fault by an empty result and a message in the caller's
// string. The last test takes the longer path: a model file is loaded through ContentFS, wrapped
// with a parsed material in Asset objects, and resolved by MeshRenderer::Awake into a mesh, a
// material and a shader program. That step runs with a current RenderContext, which stays set
// until the scene is cleared.
TEST(MaterialLoaderTest, ParsesShaderStateAndValues) {
    std::string error;
    auto m =
        MaterialLoader::Parse(R"({ "shader": "Crowd", "pass": "Transparent", "blend": "Additive",
        "cull": "None", "renderQueue": 3,
        "values": { "_Length": 1.25, "_HueShift": -12, "_Color": [1, 0.5, 0.25, 1], "_SnowDir": [0, -1, 0] } })",
                              "M_Zombie.material", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->shader, "Crowd");
    EXPECT_EQ(m->material->pass, RenderPass::Transparent);
    EXPECT_EQ(m->material->state.blend, BlendMode::Additive);
    EXPECT_EQ(m->material->state.cull, CullMode::None);
    // The JSON has no entry for depth writes, so false has to follow from its other settings.
    EXPECT_FALSE(m->material->state.depthWrite);
    EXPECT_EQ(m->material->renderQueue, 3);
    EXPECT_FLOAT_EQ(m->material->GetFloat("_Length"), 1.25f);
    EXPECT_EQ(m->material->GetInt("_HueShift"), -12);
    EXPECT_EQ(m->material->GetVector("_Color"), glm::vec4(1, 0.5f, 0.25f, 1));
    // An array of three numbers fills x, y and z and leaves w at 0, so [0, -1, 0] reads back as
    // (0, -1, 0, 0).
    EXPECT_EQ(m->material->GetVector("_SnowDir"), glm::vec4(0, -1, 0, 0));
}

TEST(MaterialLoaderTest, ErrorsNameTheFileAndTheFault) {
    const struct {
        const char* json;
        const char* part;
    } cases[] = {
        {"not json", "not a JSON object"},
        {R"({"shader": "Glass"})", "unknown shader 'Glass'"},
        {R"({"pass": "Sideways"})", "unknown pass"},
        {R"({"blend": "Multiply"})", "unknown blend"},
        {R"({"values": 3})", "\"values\" is not an object"},
        {R"({"values": {"_Color": "red"}})", "value \"_Color\""},
        {R"({"values": {"_Color": [1, 2, 3, 4, 5]}})", "value \"_Color\""},
    };
    // Each case gets a fresh error string, so a message from an earlier case can't satisfy the
    // checks.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(MaterialLoader::Parse(c.json, "materials/Broken.material", error)) << c.json;
        EXPECT_NE(error.find("materials/Broken.material"), std::string::npos) << error;
        EXPECT_NE(error.find(c.part), std::string::npos) << error;
    }
}

TEST(ModelLoaderTest, LoadsTheGamesGeneratedModelsAndFillsRenderers) {
    ContentFS fs(BULWARK_TEST_CONTENT, std::nullopt);
    ModelLoader loader;
    std::string error;
    auto data = loader.Load(fs, "models/creatures/M_Zombie_01.glb", error);
    ASSERT_TRUE(data) << error;
    // This is a plain pointer into what data holds, so data has to outlive the comparison with the
    // renderer's mesh below.
    const ModelAsset* model = data.Get<ModelAsset>();
    ASSERT_TRUE(model);
    ASSERT_FALSE(model->meshes.empty());
    EXPECT_GT(model->meshes[0]->VertexCount(), 0u);
    EXPECT_EQ(model->meshes[0]->Data().Validate(), "");

    HeadlessDevice device;
    auto context = RenderContext::Create(device, &error);
    ASSERT_TRUE(context) << error;
    RenderContext::SetCurrent(context.get());
    auto asset = std::make_shared<Asset>();
    asset->name = "M_Zombie_01";
    asset->kind = "model";
    asset->data = data;
    auto matAsset = std::make_shared<Asset>();
    matAsset->kind = "material";
    matAsset->data = MaterialLoader::Parse(R"({"shader": "Skinned"})", "Zombie.material", error);
    Scene scene;
    GameObject* o = scene.CreateObject("Zombie");
    auto* r =
        o->AddComponent<MeshRenderer>();  // woken at once: the assets come before in a template
    r->model = asset;
    r->material = matAsset;
    // AddComponent woke the renderer while model and material were still unset, so Awake is called
    // again to resolve them.
    r->Awake();
    // Equal pointers show that the renderer shares the model's first mesh instead of copying it.
    ASSERT_EQ(r->mesh, model->meshes[0]);
    ASSERT_TRUE(r->sharedMaterial);
    EXPECT_EQ(r->sharedMaterial->program, context->Programs().skinned);
    EXPECT_TRUE(r->mesh->Handle());
    scene.Clear();
    // The current context is a raw pointer to an object this test owns, so it is cleared before
    // that object is destroyed.
    RenderContext::SetCurrent(nullptr);

    EXPECT_FALSE(loader.Load(fs, "models/NoSuchModel.glb", error));
    EXPECT_NE(error.find("NoSuchModel.glb"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
