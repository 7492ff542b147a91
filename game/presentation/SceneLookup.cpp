/*
 * Remembers tag searches in a static list with one entry per scene address and tag, scanned in
 * order. A kept object is returned only while it is undestroyed, active and still tagged;
 * otherwise the scene is searched again.
 */
#include "game/presentation/SceneLookup.h"

#include <string>
#include <vector>

#include "engine/core/Services.h"

namespace game {
namespace {

struct Cached {
    engine::Scene* scene = nullptr;
    std::string tag;
    engine::Ref<engine::GameObject> object;
    uint64_t searchedFrame = 0;
};

// A tag nobody carries is looked for again at most once a second of frames.
constexpr uint64_t kSearchAgainFrames = 60;

std::vector<Cached>& Cache() {
    static std::vector<Cached> cache;
    return cache;
}

}  // namespace

engine::GameObject* FindTaggedCached(engine::Scene& scene, std::string_view tag) {
    for (Cached& c : Cache()) {
        if (c.scene != &scene || c.tag != tag) continue;
        engine::GameObject* o = c.object.Get();
        if (o && !o->IsDestroyed() && o->tag == tag && o->ActiveInHierarchy()) return o;
        uint64_t frame = scene.GetTime().frameCount;
        // After a miss at frame 100, frames 101 to 159 return null and 160 searches again. A frame
        // counter that restarted lower fails the first comparison, so the unsigned subtraction
        // cannot wrap.
        if (!o && frame >= c.searchedFrame && frame - c.searchedFrame < kSearchAgainFrames &&
            c.searchedFrame != 0) {
            return nullptr;
        }
        o = scene.FindWithTag(tag);
        c.object.Reset(o);
        // Zero means never searched, so frame 0 is stored as 1.
        c.searchedFrame = frame == 0 ? 1 : frame;
        return o;
    }
    engine::GameObject* o = scene.FindWithTag(tag);
    uint64_t frame = scene.GetTime().frameCount;
    Cache().push_back(
        {&scene, std::string(tag), engine::Ref<engine::GameObject>(o), frame == 0 ? 1 : frame});
    return o;
}

// Draws points in the cube until one lies in the sphere, about 52% per try, which keeps the
// distribution even; 64 misses give the centre.
glm::vec3 InsideUnitSphere(engine::Random& random) {
    for (int i = 0; i < 64; ++i) {
        glm::vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                    random.Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
    return glm::vec3(0.0f);
}

engine::Random& GameRandom() {
    engine::Random* r = engine::Services::Get().random;
    return r ? *r : engine::Random::Global();
}

}  // namespace game
