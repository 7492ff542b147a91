#pragma once
// A curve over time set in templates: keys of (time, value), evaluated between keys either
// linearly or smoothly (cubic Hermite with tangents taken from the neighbouring keys), and
// held at the end values outside them. An empty curve is 0 everywhere.
//
//   "sideAnimCurve": {"keys": [[0, 0], [0.5, 1], [1, 0]], "smooth": true}
#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Binder;
}

namespace game {

struct Curve {
    std::vector<glm::vec2> keys;  // sorted by time
    bool smooth = true;

    void Bind(engine::Binder& b);
    float Evaluate(float t) const;

    static Curve Linear(std::vector<glm::vec2> keys);
};

// Rises from 0 to `length` and falls back, period 2 × length (a ping-pong of t).
float PingPong(float t, float length);

}  // namespace game
