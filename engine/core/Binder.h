#pragma once
// Binds a component's fields by name. One declaration per component serves two readers:
// the template loader (settings written into the fields, unknown settings are load errors) and
// the automation driver (`Type.field` read from the fields).
//
//   void MainMenu::Bind(engine::Binder& b) {
//       b.Field("goldAmount", goldAmount);          // Text* — a reference by path in templates
//       b.Field("backButton", backButton);          // Button*
//       b.Field("fadeTime", fadeTime);              // float
//   }
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/EnumNames.h"

namespace engine {

class Binder;
class Component;
class GameObject;
struct Asset;

// Type-erased access to a list field.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void BindElement(size_t i, Binder& b) = 0;
};

// Type-erased access to a record field (a struct with its own Bind).
class RecordAccess {
public:
    virtual ~RecordAccess() = default;
    virtual void Bind(Binder& b) = 0;
};

class Binder {
public:
    virtual ~Binder() = default;

    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int32_t& v) = 0;
    virtual void Field(std::string_view name, int64_t& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, double& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, glm::vec2& v) = 0;
    virtual void Field(std::string_view name, glm::vec3& v) = 0;
    virtual void Field(std::string_view name, glm::vec4& v) = 0;
    virtual void Field(std::string_view name, glm::quat& v) = 0;
    virtual void Field(std::string_view name, GameObject*& v) = 0;
    // An asset reference; `kind` is the asset kind the field expects ("template", "sprite", ...).
    virtual void Field(std::string_view name, std::shared_ptr<const Asset>& v,
                       std::string_view kind) = 0;
    // A component reference; `accepts` tells whether a component has the expected type.
    virtual void ComponentField(std::string_view name, Component*& v, bool (*accepts)(Component*),
                                const char* typeLabel) = 0;
    virtual void EnumField(std::string_view name, int32_t& v,
                           std::span<const std::string_view> names) = 0;
    virtual void ListField(std::string_view name, ListAccess& list) = 0;
    virtual void RecordField(std::string_view name, RecordAccess& record) = 0;

    template <class T>
    requires std::is_base_of_v<Component, T>
    void Field(std::string_view name, T*& v) {
        Component* c = v;
        ComponentField(
            name, c, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; }, typeid(T).name());
        v = static_cast<T*>(c);
    }

    template <NamedEnum E>
    void Field(std::string_view name, E& v) {
        auto raw = static_cast<int32_t>(v);
        EnumField(name, raw, NamesOf<E>());
        v = static_cast<E>(raw);
    }

    template <class T>
    requires requires(T& t, Binder& b) { t.Bind(b); }
    void Field(std::string_view name, T& record) {
        struct Access final : RecordAccess {
            T& r;
            explicit Access(T& x) : r(x) {}
            void Bind(Binder& b) override { r.Bind(b); }
        } access(record);
        RecordField(name, access);
    }

    template <class T>
    void Field(std::string_view name, std::vector<T>& list) {
        struct Access final : ListAccess {
            std::vector<T>& l;
            explicit Access(std::vector<T>& x) : l(x) {}
            size_t Size() const override { return l.size(); }
            void Resize(size_t n) override { l.resize(n); }
            void BindElement(size_t i, Binder& b) override {
                if constexpr (std::is_same_v<T, bool>) {
                    bool value = l[i];
                    b.Field("", value);
                    l[i] = value;
                } else {
                    b.Field("", l[i]);
                }
            }
        } access(list);
        ListField(name, access);
    }
};

}  // namespace engine
