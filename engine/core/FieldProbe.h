#pragma once
// Finds one bound field of a component by name and reads it. The automation driver uses it for
// `Type.field` targets and `value` conditions.
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Binder.h"

namespace engine {

struct FieldView {
    enum class Kind {
        Missing,
        Bool,
        Int,
        Int64,
        Float,
        Double,
        Text,
        Vector,
        Object,
        Component,
        Enum,
        Asset,
        List,
        Record
    };
    Kind kind = Kind::Missing;
    double number = 0.0;  // numeric kinds, bool (0/1) and enum (value)
    std::string text;     // Text; the value name for Enum
    GameObject* object = nullptr;
    Component* component = nullptr;
    size_t listSize = 0;
};

// Reads field `name` of `component` (nothing found gives Kind::Missing).
FieldView ProbeField(Component& component, std::string_view name);

}  // namespace engine
