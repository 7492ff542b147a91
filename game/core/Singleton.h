#pragma once
// Base of the game's long-lived managers: one live instance per manager type, found or created
// on first use through Instance().
//
// Once the game quits, or a manager that keeps this base's destruction handler is destroyed,
// Instance() gives nothing and warns. Managers that replace OnDestroy (without calling the base)
// do not shut their type down when destroyed; GameBattleManager, which lives with its screen, is
// simply found again when the screen is made anew.
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {

class SingletonRegistry {
public:
    using Hook = void (*)(bool quitting);
    static void Add(Hook hook);
    // The application is quitting: every manager type stops handing out instances.
    static void ApplicationQuit();
    // A new run starts in the same process (the driver's restart): forget every instance.
    static void ResetForNewRun();
};

template <class T>
class Singleton : public engine::Component {
public:
    Singleton() { Register(); }

    static T* Instance() {
        Register();
        if (m_ShuttingDown) {
            engine::Log::Warning("[Singleton] Instance '" + TypeName() +
                                 "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard lock(m_Lock);
        T* current = m_Instance.Get();
        if (!current || current->IsDestroyed() || current->GetObject().IsDestroyed()) {
            current = nullptr;
            engine::Scene* scene = engine::Scene::Current();
            if (!scene) return nullptr;
            current = scene->FindObjectOfType<T>();
            if (!current) {
                engine::GameObject* holder = scene->CreateObject(TypeName() + " (Singleton)");
                current = holder->AddComponent<T>();
            }
            m_Instance.Reset(current);
        }
        return current;
    }

    // The base destruction handler: the type is shut down from here on.
    void OnDestroy() override {
        m_ShuttingDown = true;
        engine::Log::Debug("DestroyedSingleton");
    }

    static inline bool m_ShuttingDown = false;
    static inline std::mutex m_Lock;
    static inline engine::Ref<T> m_Instance;

private:
    static std::string TypeName() {
        return std::string(engine::ComponentRegistry::NameOf(std::type_index(typeid(T))));
    }
    static void Register() {
        static bool registered = [] {
            SingletonRegistry::Add([](bool quitting) {
                m_ShuttingDown = quitting;
                if (!quitting) m_Instance.Reset(nullptr);
            });
            return true;
        }();
        (void)registered;
    }
};

}  // namespace game
