#pragma once
// Runs an automation script inside the game's main loop: one step per frame, commands that take
// no time run back to back, waits hold the script until they are over. Widget commands go
// through the normal input path, so a covered or disabled button behaves as it would for a
// player.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "game/driver/Script.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game::driver {

class DriverHost {
public:
    virtual ~DriverHost() = default;
    virtual void RequestRestart() = 0;
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
    virtual bool Windowed() const = 0;
};

class Driver {
public:
    enum class Status { Running, Passed, Failed };

    Driver(Script script, DriverHost& host);

    // One frame of the script (after the game's frame).
    void Step();
    Status GetStatus() const { return status_; }
    const std::string& FailureReport() const { return failure_; }

    // Evaluates a condition now; `found` describes what was there instead.
    bool Evaluate(const Condition& c, std::string& found) const;

private:
    bool Run(const Command& cmd);  // true when the command is done
    void Fail(const Command& cmd, const std::string& found);
    std::vector<engine::Component*> Find(const std::string& type) const;
    // The object a target names (the field's object, or the component's own object).
    bool ResolveObject(const Target& t, std::vector<engine::GameObject*>& out,
                       std::string& why) const;
    bool ScreenPoint(const Target& t, float& x, float& y, std::string& why) const;
    void PushTap(float x, float y);

    Script script_;
    DriverHost& host_;
    size_t pc_ = 0;
    Status status_ = Status::Running;
    std::string failure_;
    uint64_t logStart_ = 0;
    // State of the command in progress.
    bool started_ = false;
    double elapsed_ = 0.0;
    int framesLeft_ = 0;
    int phase_ = 0;
    glm::vec2 tapPoint_{0.0f};
};

}  // namespace game::driver
