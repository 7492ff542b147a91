/*
 * Reads one field by passing a Binder that only looks into the component's own Bind. Bind reports
 * its fields one after another; the override for the field's type asks Hit whether the name
 * matches and, if so, copies the value into the view. Nothing is written back to the component.
 * The caller gets the view by value, but its object and component pointers still refer to live
 * scene objects and do not own them.
 */
#include "engine/core/FieldProbe.h"

#include "engine/core/Component.h"

namespace engine {
namespace {

class Probe final : public Binder {
public:
    explicit Probe(std::string_view target) : target_(target) {}
    FieldView view;

    void Field(std::string_view n, bool& v) override { Num(n, FieldView::Kind::Bool, v ? 1 : 0); }
    void Field(std::string_view n, int32_t& v) override { Num(n, FieldView::Kind::Int, v); }
    void Field(std::string_view n, int64_t& v) override {
        // A double holds whole numbers exactly up to 2^53; larger ones arrive rounded.
        Num(n, FieldView::Kind::Int64, static_cast<double>(v));
    }
    void Field(std::string_view n, float& v) override { Num(n, FieldView::Kind::Float, v); }
    void Field(std::string_view n, double& v) override { Num(n, FieldView::Kind::Double, v); }
    void Field(std::string_view n, std::string& v) override {
        if (Hit(n, FieldView::Kind::Text)) view.text = v;
    }
    // Vectors and quaternions report only their kind; the view has no place for their parts.
    void Field(std::string_view n, glm::vec2&) override { Hit(n, FieldView::Kind::Vector); }
    void Field(std::string_view n, glm::vec3&) override { Hit(n, FieldView::Kind::Vector); }
    void Field(std::string_view n, glm::vec4&) override { Hit(n, FieldView::Kind::Vector); }
    void Field(std::string_view n, glm::quat&) override { Hit(n, FieldView::Kind::Vector); }
    void Field(std::string_view n, GameObject*& v) override {
        if (Hit(n, FieldView::Kind::Object)) view.object = v;
    }
    void Field(std::string_view n, std::shared_ptr<const Asset>&, std::string_view) override {
        Hit(n, FieldView::Kind::Asset);
    }
    void ComponentField(std::string_view n, Component*& v, bool (*)(Component*),
                        const char*) override {
        if (Hit(n, FieldView::Kind::Component)) {
            view.component = v;
            // Also fills in the owning object, so a caller can go on from either one. A null
            // reference still gives Kind::Component, with both pointers null.
            view.object = v ? &v->GetObject() : nullptr;
        }
    }
    void EnumField(std::string_view n, int32_t& v,
                   std::span<const std::string_view> names) override {
        if (Hit(n, FieldView::Kind::Enum)) {
            view.number = v;
            // The number is set in any case, but the name only when it exists: with three names,
            // value 2 gives the last one and value 3 leaves the text empty.
            if (v >= 0 && static_cast<size_t>(v) < names.size()) {
                view.text = std::string(names[static_cast<size_t>(v)]);
            }
        }
    }
    void ListField(std::string_view n, ListAccess& list) override {
        if (Hit(n, FieldView::Kind::List)) view.listSize = list.Size();
    }
    void RecordField(std::string_view n, RecordAccess&) override {
        Hit(n, FieldView::Kind::Record);
    }

private:
    // Claims the view for the first field with the wanted name. The kind doubles as the "found"
    // mark, so once it is set later fields are ignored, even with the same name, although Bind
    // still runs to its end.
    bool Hit(std::string_view n, FieldView::Kind kind) {
        if (view.kind != FieldView::Kind::Missing || n != target_) return false;
        view.kind = kind;
        return true;
    }
    void Num(std::string_view n, FieldView::Kind kind, double v) {
        if (Hit(n, kind)) view.number = v;
    }
    // Not a copy: the caller's name must outlive the probe, which holds because ProbeField keeps
    // the probe local.
    std::string_view target_;
};

}  // namespace

FieldView ProbeField(Component& component, std::string_view name) {
    Probe probe(name);
    component.Bind(probe);
    return probe.view;
}

}  // namespace engine
