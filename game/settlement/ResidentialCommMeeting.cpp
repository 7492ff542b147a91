/*
 * Sets up and draws the crowd of free residents. On start it reads the two stored head counts,
 * turns them into a number of figures, places them and, if there is a renderer, prepares and
 * uploads their buffers. From then on Update draws them each frame, while disabling and enabling
 * release and upload the buffers.
 */
#include "game/settlement/ResidentialCommMeeting.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/scene/RenderContext.h"
#include "game/data/DataManager.h"
#include "game/settlement/ResidentialRules.h"

namespace game {

void ResidentialCommMeeting::Bind(engine::Binder& b) {
    EnvironmentBase::Bind(b);
    b.Field("range", range);
    b.Field("population", population);
    b.Field("mesh", mesh, "model");
    b.Field("meshIndex", meshIndex);
    b.Field("material", material, "material");
    b.Field("clip", clip);
}

void ResidentialCommMeeting::OnEnvironmentStart() {
    SetNextCameraTransform();
    bounds_.center = glm::vec3(0.0f);
    bounds_.size = glm::vec3(range + 100.0f);
    // Clearing the bound value first means that each early return below leaves Update with nothing
    // to draw.
    population = 0;
    DataManager* data = DataManager::Instance();
    if (!data) return;
    const auto residentsKey = NameOf(UserDataType_Residential::MaxPopulation);
    const auto employedKey = NameOf(UserDataType_Residential::Population);
    auto residents = data->ReadUserDataInt(residentsKey);
    auto employed = data->ReadUserDataInt(employedKey);
    // Both counts must be readable, since the figure count comes from the two together; the log
    // shows the raw texts.
    if (!residents || !employed) {
        engine::Log::Error("nobody stands on the gathering square: MaxPopulation \"" +
                           data->ReadUserData(residentsKey) + "\" and Population \"" +
                           data->ReadUserData(employedKey) + "\" must be whole numbers");
        return;
    }
    population = GatheringFigures(*residents, *employed);
    if (population <= 0) return;
    // Placing comes before the renderer check, so Records() is filled even when nothing can be
    // drawn.
    crowd_.Place(population, CrowdRandom());
    if (!engine::RenderContext::Current()) return;  // headless: the figures are placed, not drawn
    crowd_.Prepare("ResidentialCommMeeting on '" + GetObject().Path() + "'",
                   {nullptr, mesh, meshIndex, nullptr, material, clip, ""});
    crowd_.Upload();
}

void ResidentialCommMeeting::OnEnable() {
    // Back from a disable: the figures are the same, their buffers are new.
    crowd_.Upload();
}

void ResidentialCommMeeting::OnDisable() {
    crowd_.Release();
}

void ResidentialCommMeeting::Update() {
    if (population > 0) crowd_.Draw(GetScene());
}

}  // namespace game
