#pragma once
// Runs an automation script inside the game's main loop: one step per frame, commands that take
// no time run back to back, waits hold the script until they are over. Widget commands go
// through the normal input path and wait like a player: `tap`, `click`, `type` and a `drag` from
// a target act once the target exists, is active, interactable, on screen and not covered at its
// centre by another widget that would catch the touch; after the action timeout (real time)
// they fail naming the condition (and what covers the target). A touch caught by anything but
// its target fails too.
#include <chrono>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "game/driver/Script.h"

namespace engine {
class DriverTarget;
class UiSystem;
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

    static constexpr double kDefaultActionTimeout = 5.0;

    Driver(Script script, DriverHost& host, double actionTimeout = kDefaultActionTimeout);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // One frame of the script (after the game's frame).
    void Step();
    Status GetStatus() const { return status_; }
    const std::string& FailureReport() const { return failure_; }

    // Evaluates a condition now; `found` describes what was there instead.
    bool Evaluate(const Condition& c, std::string& found) const;

private:
    bool Run(const Command& cmd);  // true when the command is done
    void Fail(const Command& cmd, const std::string& found);
    // The live components of a type name in hierarchy order, inactive objects' too; kept between
    // frames until the scene's hierarchy changes, so a wait does not walk every object each frame.
    const std::vector<engine::Component*>& Find(const std::string& type) const;
    // The object a target names (the field's object, or the component's own object).
    bool ResolveObject(const Target& t, std::vector<engine::GameObject*>& out,
                       std::string& why) const;
    // The target's object (kept in actionObject_) and its widget (null: none takes touches);
    // false with `why` when it does not exist.
    bool ResolveWidget(const Target& t, engine::DriverTarget*& widget, std::string& why);
    // Whether the target can take a touch now: its centre in `point`, or what stops it in `why`.
    bool Actionable(const Target& t, glm::vec2& point, std::string& why);
    // Waits for the command's target to be actionable: true once it is (its centre in `point`);
    // fails the command when the action timeout has passed.
    bool WaitActionable(const Command& cmd, glm::vec2& point);
    // `tap … anyway`: waits only for the target to exist and be on screen.
    bool WaitOnScreen(const Command& cmd, glm::vec2& point);
    // Fails the command once the action timeout has passed since it started; always false.
    bool TimedOut(const Command& cmd, const std::string& why);
    // Notes what the next press goes to, as the interface hands it out.
    void WatchPress();
    // After the press went through the interface: fails the command unless its target took it.
    bool PressTakenByTarget(const Command& cmd);
    void Push(engine::InputEvent::Kind kind, glm::vec2 at, int pointer = 0);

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
    glm::vec2 dragTo_{0.0f};
    double actionTimeout_;
    std::chrono::steady_clock::time_point actionStart_;
    engine::Ref<engine::GameObject> actionObject_;
    // The last press on pointer 0 as the interface handed it out.
    struct Press {
        bool watched = false;
        bool seen = false;
        bool byTarget = false;
        std::string taker;
    } press_;
    engine::UiSystem* pressUi_ = nullptr;
    // Find's answers by type name, each with the scene and hierarchy version it was found at.
    struct Found {
        const engine::Scene* scene = nullptr;
        uint64_t version = 0;
        std::vector<engine::Component*> components;
    };
    mutable std::map<std::string, Found, std::less<>> found_;
};

}  // namespace game::driver
