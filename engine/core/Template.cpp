/*
 * Turns JSON text into a reusable tree of nodes and builds live objects from it. Parse reads the
 * nodes with ParseNode, then CheckComponents binds the settings to throwaway components, so
 * mistakes of form surface before anything is built. Instantiate has Build create the objects and
 * list their components, and binds the settings only when the whole tree exists, because a setting
 * may refer to an object further down. SettingsReader serves both passes, and its checking flag
 * decides whether references are resolved.
 */
#include "engine/core/Template.h"

#include <set>

#include "engine/core/Binder.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Carried through the parsing recursion. It holds references to the file name and the document, so
// it must not outlive either.
struct ParseContext {
    const std::string& file;
    const JsonDoc& doc;
    std::string error;

    // Keeps the first error only. It returns false in each case, so a caller can report and leave
    // with a single return statement.
    bool Fail(const Json* node, const std::string& what) {
        if (error.empty()) error = file + ":" + std::to_string(doc.LineOf(node)) + ": " + what;
        return false;
    }
};

// A single number fills all three parts: 2 becomes (2, 2, 2). On failure `out` may be partly
// written, as [1, 2, "x"] stores 1 and 2 first, so callers read into a local and drop it.
bool ReadVec3(const Json& v, glm::vec3& out) {
    if (v.is_number()) {
        out = glm::vec3(v.get<float>());
        return true;
    }
    if (!v.is_array() || v.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!v[static_cast<size_t>(i)].is_number()) return false;
        out[i] = v[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

// Writes JSON settings into a component's bound fields. In checking mode references are not
// resolved (the tree does not exist yet), only their form is checked.
class SettingsReader final : public Binder {
public:
    // `settings` is held by reference and has to outlive the reader, while `where` is copied.
    // `root` and `assets` are null in checking mode, and `lines` is null when the nodes are copies
    // whose addresses the map does not know.
    SettingsReader(const Json& settings, const std::string& where, bool checking, GameObject* root,
                   const AssetResolver* assets, const std::map<const Json*, int>* lines)
        : settings_(settings),
          where_(where),
          checking_(checking),
          root_(root),
          assets_(assets),
          lines_(lines) {}

    // The first failure, or empty. Once it is set, Take returns nothing, so the rest of a Bind
    // call passes without touching further fields.
    std::string error;

    // Unknown settings are errors: a typo must not pass as a default.
    void CheckAllUsed() {
        // Has to follow Bind, since Take records the names that were asked for. After an error the
        // check is skipped, because fields that were never reached would look unknown.
        if (!error.empty() || !settings_.is_object()) return;
        for (auto it = settings_.begin(); it != settings_.end(); ++it) {
            // Parse hands over the raw component entry, which still has its "type"; the stored
            // settings have it removed.
            if (it.key() == "type") continue;
            if (!used_.count(it.key())) {
                Fail(&it.value(), "unknown setting \"" + it.key() + "\"");
                return;
            }
        }
    }

    void Field(std::string_view name, bool& v) override {
        Scalar(name, v, &Json::is_boolean, "true or false");
    }
    // The integer test looks at how the number is written: 3 passes, but 3.0 is a floating-point
    // value and is refused.
    void Field(std::string_view name, int32_t& v) override {
        Scalar(name, v, &Json::is_number_integer, "a whole number");
    }
    void Field(std::string_view name, int64_t& v) override {
        Scalar(name, v, &Json::is_number_integer, "a whole number");
    }
    // Whole numbers pass too, so 2 is read as 2.0.
    void Field(std::string_view name, float& v) override {
        Scalar(name, v, &Json::is_number, "a number");
    }
    void Field(std::string_view name, double& v) override {
        Scalar(name, v, &Json::is_number, "a number");
    }
    void Field(std::string_view name, std::string& v) override {
        Scalar(name, v, &Json::is_string, "a text");
    }
    void Field(std::string_view name, glm::vec2& v) override { Vector(name, &v[0], 2); }
    void Field(std::string_view name, glm::vec3& v) override { Vector(name, &v[0], 3); }
    void Field(std::string_view name, glm::vec4& v) override { Vector(name, &v[0], 4); }
    void Field(std::string_view name, glm::quat& v) override {
        if (const Json* j = Take(name)) {
            glm::vec3 euler;
            if (!ReadVec3(*j, euler)) return Fail(j, Expect(name, "[x, y, z] angles in degrees"));
            // The file gives degrees, and glm builds the rotation from radians.
            v = glm::quat(glm::radians(euler));
        }
    }
    void Field(std::string_view name, GameObject*& v) override {
        const Json* j = nullptr;
        // True means there is nothing left to resolve, which includes an absent setting, so `j` is
        // non-null past this line.
        if (TakeTarget(name, j, v)) return;
        if (GameObject* target = TargetAt(name, *j)) v = target;
    }
    // null clears the reference. A name is looked up only outside checking mode and when a
    // resolver was given; an unknown name is then an error, and `v` keeps its earlier value.
    void Field(std::string_view name, std::shared_ptr<const Asset>& v,
               std::string_view kind) override {
        if (const Json* j = Take(name)) {
            if (j->is_null()) {
                v = nullptr;
                return;
            }
            if (!j->is_string()) return Fail(j, Expect(name, "an asset name"));
            if (checking_ || !assets_) return;
            auto asset = (*assets_)(j->get<std::string>(), kind);
            if (!asset) {
                return Fail(j, "\"" + std::string(name) + "\": no " + std::string(kind) +
                                   " asset \"" + j->get<std::string>() + "\"");
            }
            v = std::move(asset);
        }
    }
    void ComponentField(std::string_view name, Component*& v, bool (*accepts)(Component*),
                        const char* typeLabel) override {
        const Json* j = nullptr;
        if (TakeTarget(name, j, v)) return;
        GameObject* target = TargetAt(name, *j);
        if (!target) return;
        // The first component that `accepts` approves wins, so with two matching components on the
        // target the one earlier in its list is taken.
        for (const auto& c : target->Components()) {
            if (accepts(c.get())) {
                v = c.get();
                return;
            }
        }
        Fail(j, "\"" + std::string(name) + "\": the object at \"" + j->get<std::string>() +
                    "\" has no component of the expected type (" + typeLabel + ")");
    }
    // Stores the position of the name in `names`: with {"low", "mid", "high"}, "high" gives 2. The
    // match is exact, including upper and lower case.
    void EnumField(std::string_view name, int32_t& v,
                   std::span<const std::string_view> names) override {
        if (const Json* j = Take(name)) {
            if (!j->is_string()) return Fail(j, Expect(name, "a value name"));
            std::string text = j->get<std::string>();
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == text) {
                    v = static_cast<int32_t>(i);
                    return;
                }
            }
            Fail(j, "\"" + std::string(name) + "\": \"" + text + "\" is not a value name");
        }
    }
    void ListField(std::string_view name, ListAccess& list) override {
        if (const Json* j = Take(name)) {
            if (!j->is_array()) return Fail(j, Expect(name, "a list"));
            // The list takes the size of the JSON array before any element is bound, so earlier
            // default entries do not survive beyond that length.
            list.Resize(j->size());
            for (size_t i = 0; i < j->size() && error.empty(); ++i) {
                // Take looks values up by key in an object, so each element is copied into a
                // one-entry object and bound like an ordinary setting.
                Json wrapper = Json::object();
                wrapper[""] = (*j)[i];
                SettingsReader element(wrapper, where_, checking_, root_, assets_, nullptr);
                // The wrapper holds a copy at a new address that the line map cannot contain. The
                // line of the original element is therefore looked up here and passed down.
                element.lineOverride_ = LineOf(&(*j)[i]);
                list.BindElement(i, element);
                if (!element.error.empty()) error = element.error;
            }
        }
    }
    // A record gets a reader of its own, so its keys are tracked apart from the outer ones. The
    // check for unknown keys runs right after binding, while that reader still exists.
    void RecordField(std::string_view name, RecordAccess& record) override {
        const Json* j = Take(name);
        if (!j) return;
        if (!j->is_object()) return Fail(j, Expect(name, "an object of settings"));
        SettingsReader inner(*j, where_, checking_, root_, assets_, lines_);
        inner.lineOverride_ = lineOverride_;
        record.Bind(inner);
        inner.CheckAllUsed();
        if (!inner.error.empty()) error = inner.error;
    }

private:
    // An absent setting gives null, which leaves the field at its default. A name counts as used
    // as soon as it is found, even if its value then turns out to have the wrong form.
    const Json* Take(std::string_view name) {
        if (!error.empty() || !settings_.is_object()) return nullptr;
        auto it = settings_.find(std::string(name));
        if (it == settings_.end()) return nullptr;
        used_.insert(std::string(name));
        return &*it;
    }
    // The override wins over the map, and 0 stands for an unknown line.
    int LineOf(const Json* node) const {
        if (lineOverride_ > 0) return lineOverride_;
        if (!lines_) return 0;
        auto it = lines_->find(node);
        return it == lines_->end() ? 0 : it->second;
    }
    void Fail(const Json* node, const std::string& what) {
        if (error.empty()) error = where_ + ":" + std::to_string(LineOf(node)) + ": " + what;
    }
    // A setting of a plain type: checked with `is` and read as T.
    template <class T>
    void Scalar(std::string_view name, T& v, bool (Json::*is)() const noexcept, const char* what) {
        if (const Json* j = Take(name)) {
            // Tested before get, which would throw on a mismatched type or quietly convert, for
            // example from 1.5 to a whole number.
            if (!(j->*is)()) return Fail(j, Expect(name, what));
            v = j->get<T>();
        }
    }
    static std::string Expect(std::string_view name, const char* what) {
        return "\"" + std::string(name) + "\" should be " + what;
    }
    // Writes `n` consecutive floats starting at `out`. Unlike ReadVec3 it does not spread a single
    // number; a vec2 needs exactly two entries.
    void Vector(std::string_view name, float* out, int n) {
        if (const Json* j = Take(name)) {
            if (!j->is_array() || j->size() != static_cast<size_t>(n)) {
                return Fail(j, Expect(name, "a list of numbers of the right length"));
            }
            for (int i = 0; i < n; ++i) {
                const Json& x = (*j)[static_cast<size_t>(i)];
                if (!x.is_number()) return Fail(j, Expect(name, "a list of numbers"));
                out[i] = x.get<float>();
            }
        }
    }
    // Reads a reference to an object of the template by path. True when the reading is done
    // (absent, null: `v` cleared, malformed: failed, or only checking); else `j` is the path.
    template <class T>
    bool TakeTarget(std::string_view name, const Json*& j, T*& v) {
        j = Take(name);
        if (!j) return true;
        if (j->is_null()) {
            v = nullptr;
            return true;
        }
        if (!j->is_string()) {
            Fail(j, Expect(name, "a path in the template"));
            return true;
        }
        // While checking there is no tree to search, so a text value is all that can be confirmed.
        return checking_;
    }
    // The object at the path `j`, or nothing with the failure recorded.
    GameObject* TargetAt(std::string_view name, const Json& j) {
        GameObject* target = ResolvePath(j.get<std::string>());
        if (!target) {
            Fail(&j, "\"" + std::string(name) + "\": no object at path \"" + j.get<std::string>() +
                         "\"");
        }
        return target;
    }
    // Paths start at the top object of the template that holds the component, and "." names that
    // object itself.
    GameObject* ResolvePath(const std::string& path) const {
        if (!root_) return nullptr;
        if (path == "." || path.empty()) return root_;
        return root_->Find(path);
    }

    const Json& settings_;
    std::string where_;
    bool checking_;
    GameObject* root_;
    const AssetResolver* assets_;
    const std::map<const Json*, int>* lines_;
    // When above zero, reported for every node, including those in nested records.
    int lineOverride_ = 0;
    std::set<std::string> used_;
};

// Fills `node` from `j`, children included, and stops at the first failure. The first error sits
// in `ctx`, and a partly filled node is thrown away by Parse.
bool ParseNode(const Json& j, TemplateNode& node, ParseContext& ctx) {
    node.line = ctx.doc.LineOf(&j);
    if (!j.is_object()) return ctx.Fail(&j, "an object node must be a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "name") {
            if (!v.is_string()) return ctx.Fail(&v, "\"name\" should be a text");
            node.name = v.get<std::string>();
        } else if (key == "tag") {
            if (!v.is_string()) return ctx.Fail(&v, "\"tag\" should be a text");
            node.tag = v.get<std::string>();
        } else if (key == "layer") {
            // The type test comes first, so get<int> is reached only for whole numbers. 0 and 31
            // are both accepted.
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31) {
                return ctx.Fail(&v, "\"layer\" should be a whole number from 0 to 31");
            }
            node.layer = v.get<int>();
        } else if (key == "active") {
            if (!v.is_boolean()) return ctx.Fail(&v, "\"active\" should be true or false");
            node.active = v.get<bool>();
        } else if (key == "position" || key == "scale" || key == "rotation") {
            glm::vec3 x;
            if (!ReadVec3(v, x)) return ctx.Fail(&v, "\"" + key + "\" should be [x, y, z]");
            if (key == "position") node.position = x;
            if (key == "scale") node.scale = x;
            // Angles come in degrees, as for rotation settings in components.
            if (key == "rotation") node.rotation = glm::quat(glm::radians(x));
        } else if (key == "template") {
            if (!v.is_string()) return ctx.Fail(&v, "\"template\" should be a template path");
            // Only the name is stored. Build looks it up, so templates can be parsed in any order,
            // and a missing one is noticed at instantiation.
            node.include = v.get<std::string>();
        } else if (key == "components") {
            if (!v.is_array()) return ctx.Fail(&v, "\"components\" should be a list");
            for (const Json& c : v) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    return ctx.Fail(&c, "a component needs a \"type\"");
                }
                TemplateComponent tc;
                tc.type = c["type"].get<std::string>();
                tc.line = ctx.doc.LineOf(&c);
                // Component types have to be registered before any template that uses them is
                // parsed.
                if (!ComponentRegistry::Has(tc.type)) {
                    return ctx.Fail(&c, "unknown component type \"" + tc.type + "\"");
                }
                // The settings are copied because the document ends with Parse, and "type" is
                // dropped since it is not a setting.
                tc.settings = c;
                tc.settings.erase("type");
                for (auto s = c.begin(); s != c.end(); ++s) {
                    // The document maps lines by node address, which the copy above does not
                    // share. Keyed by setting name, the lines stay usable after parsing.
                    tc.settingLines[s.key()] = ctx.doc.LineOf(&s.value());
                }
                node.components.push_back(std::move(tc));
            }
        } else if (key == "children") {
            if (!v.is_array()) return ctx.Fail(&v, "\"children\" should be a list");
            for (const Json& c : v) {
                node.children.emplace_back();
                if (!ParseNode(c, node.children.back(), ctx)) return false;
            }
        } else {
            return ctx.Fail(&v, "unknown node key \"" + key + "\"");
        }
    }
    return true;
}

// Checks every component's settings against its bound fields.
bool CheckComponents(const TemplateNode& node, const Json& j, ParseContext& ctx) {
    if (j.contains("components")) {
        const Json& list = j["components"];
        for (size_t i = 0; i < node.components.size(); ++i) {
            const TemplateComponent& tc = node.components[i];
            // A throwaway component, created only so that its Bind names the fields and their
            // types. It belongs to no object, so Bind must not need one.
            auto probe = ComponentRegistry::Create(tc.type);
            // Reads the original list entry and not the stored copy, because doc.lines is keyed by
            // the addresses of the original nodes.
            SettingsReader reader(list[i], ctx.file, true, nullptr, nullptr, &ctx.doc.lines);
            probe->Bind(reader);
            reader.CheckAllUsed();
            if (!reader.error.empty()) {
                ctx.error = reader.error + " (component " + tc.type + ")";
                return false;
            }
        }
    }
    if (j.contains("children")) {
        const Json& kids = j["children"];
        for (size_t i = 0; i < node.children.size(); ++i) {
            if (!CheckComponents(node.children[i], kids[i], ctx)) return false;
        }
    }
    return true;
}

// A component whose settings are still to be applied. `root` is where its paths start, and `file`
// is the template named in its error messages.
struct PendingBind {
    Component* component;
    const TemplateComponent* entry;
    GameObject* root;
    const std::string* file;
};

// Creates the objects for `node` under `parent` and appends their components to `binds`. A null
// `root` means that this node's object becomes the start of paths. On failure the objects made so
// far stay under the holder, and Instantiate deletes them from there.
GameObject* Build(Scene& scene, const TemplateNode& node, const std::string& file,
                  GameObject* parent, GameObject* root, const AssetResolver& assets,
                  std::vector<PendingBind>& binds, std::string& error, int depth) {
    // Ends the recursion when a template includes itself, directly or through others. Levels of
    // children count as well as includes, so 32 is the limit for the two together.
    if (depth > 32) {
        error = file + ":" + std::to_string(node.line) + ": templates include each other too deep";
        return nullptr;
    }
    GameObject* object = nullptr;
    if (!node.include.empty()) {
        // An empty resolver is treated like an unknown name.
        auto asset = assets ? assets(node.include, "template") : nullptr;
        const Template* inner = asset ? asset->As<Template>() : nullptr;
        if (!inner) {
            error =
                file + ":" + std::to_string(node.line) + ": no template \"" + node.include + "\"";
            return nullptr;
        }
        // The null root gives the included template a path start of its own, so its references
        // work the same wherever it is included. Its objects are complete before the settings of
        // this node are laid over them.
        object = Build(scene, inner->root, inner->file, parent, nullptr, assets, binds, error,
                       depth + 1);
        if (!object) return nullptr;
        // An including node named "Object" leaves the included template's own name in place.
        if (node.name != "Object") object->name = node.name;
    } else {
        object = scene.CreateObject(node.name, parent);
    }
    // After an include, components added by this node still use the outer root when there is one.
    if (!root) root = object;
    // These values are written only when the node gives them, so those of an included template
    // otherwise stand.
    if (node.tag) object->tag = *node.tag;
    if (node.layer) object->layer = *node.layer;
    Transform& t = object->GetTransform();
    if (node.position) t.SetLocalPosition(*node.position);
    if (node.rotation) t.SetLocalRotation(*node.rotation);
    if (node.scale) t.SetLocalScale(*node.scale);
    if (node.active && !*node.active) object->SetActive(false);
    for (const TemplateComponent& tc : node.components) {
        // Attached without running its lifecycle: settings are bound first, and Activate runs
        // Awake and OnEnable afterwards.
        Component* c = object->Attach(ComponentRegistry::Create(tc.type), false);
        binds.push_back({c, &tc, root, &file});
    }
    // On an including node these children are added after the ones the included template brought
    // along.
    for (const TemplateNode& child : node.children) {
        if (!Build(scene, child, file, object, root, assets, binds, error, depth + 1)) {
            return nullptr;
        }
    }
    return object;
}

}  // namespace

// Returns null with `error` filled on failure. No scene is needed, and asset names and object
// paths are checked for form only.
std::shared_ptr<Template> Template::Parse(std::string_view text, const std::string& file,
                                          std::string& error) {
    JsonDoc doc;
    std::string parseError;
    if (!ParseJsonWithLines(text, doc, parseError)) {
        error = file + ": " + parseError;
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->file = file;
    ParseContext ctx{file, doc, {}};
    // The order matters: CheckComponents indexes into lists that ParseNode has already proved to
    // be well formed.
    if (!ParseNode(doc.root, t->root, ctx) || !CheckComponents(t->root, doc.root, ctx)) {
        error = ctx.error;
        return nullptr;
    }
    return t;
}

// Either gives the complete, activated object under `parent`, or returns null with nothing of it
// left in the scene. The template is not changed, so it can be instantiated again.
GameObject* Template::Instantiate(Scene& scene, GameObject* parent, const AssetResolver& assets,
                                  std::string* error) const {
    std::vector<PendingBind> binds;
    std::string why;
    // Built under an inactive holder so nothing wakes before every setting is in place.
    GameObject* holder = scene.CreateObject("(instantiating)", nullptr);
    // Done before Build, because each new object copies the active state of its parent.
    holder->SetActive(false);
    GameObject* object = Build(scene, root, file, holder, nullptr, assets, binds, why, 0);
    if (object) {
        for (const PendingBind& b : binds) {
            // The reader finds lines by node address, so the lines stored by name are matched to
            // this entry's settings here.
            std::map<const Json*, int> lines;
            for (auto it = b.entry->settings.begin(); it != b.entry->settings.end(); ++it) {
                auto l = b.entry->settingLines.find(it.key());
                if (l != b.entry->settingLines.end()) lines[&it.value()] = l->second;
            }
            // Unknown settings are not looked for again, as Parse has already refused them.
            SettingsReader reader(b.entry->settings, *b.file, false, b.root, &assets, &lines);
            b.component->Bind(reader);
            if (!reader.error.empty()) {
                why = reader.error + " (component " + b.entry->type + ")";
                // One failed binding discards the whole object, so no caller sees a
                // half-configured tree.
                object = nullptr;
                break;
            }
        }
    }
    if (!object) {
        scene.Destroy(holder);
        // Deletes the failed tree at once and not at the end of the frame. Anything else waiting
        // in the destroy queues goes at the same time.
        scene.FlushDestroyed();
        if (error) *error = why;
        Log::Error("cannot instantiate " + file + ": " + why);
        return nullptr;
    }
    // Must come before the holder is destroyed, since Destroy marks everything still beneath it.
    object->SetParent(parent, false);
    scene.Destroy(holder);
    // Components that are already awake or live are passed over by Wake and Enliven, so no
    // callback runs twice.
    scene.Activate(*object);
    return object;
}

// The path doubles as the file name in error messages. Unreadable text and a failed parse both end
// as null with `error` set.
AssetData TemplateLoader::Load(const ContentFS& fs, const std::string& path, std::string& error) {
    auto text = fs.ReadText(path, &error);
    if (!text) return nullptr;
    return Template::Parse(*text, path, error);
}

GameObject* InstantiateTemplate(Scene& scene, const Asset& asset, GameObject* parent,
                                AssetCatalogue& catalogue, std::string* error) {
    const Template* t = asset.As<Template>();
    // Both the type of the contents and the recorded kind have to match before the asset is used.
    if (!t || asset.kind != "template") {
        if (error) *error = asset.name + " is not a template";
        return nullptr;
    }
    // Captures the catalogue by reference, which is enough because the resolver is used only
    // during this call.
    AssetResolver resolve = [&catalogue](std::string_view name, std::string_view kind) {
        return catalogue.Resolve(name, kind);
    };
    return t->Instantiate(scene, parent, resolve, error);
}

}  // namespace engine
