#pragma once
// Templates: object trees described by data files (JSON with comments).
//
//   {
//     "name": "MainMenu", "tag": "", "layer": 0, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "MainMenu", "goldAmount": "Top/Gold/Amount" } ],
//     "children": [ { "name": "Top", ... }, { "template": "templates/ui/Button.json", "name":
//     "Back" } ]
//   }
//
// Component settings are the component's bound fields. References inside the tree are paths
// from the template root ("." is the root itself); asset references are asset names or paths.
// A child node with "template" instantiates that template in its place, then applies the node's
// own name, transform, active flag, extra components and children. Every component checks its
// settings when the file loads: an unknown setting or a value of the wrong type is an error
// naming the file and line.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AssetCatalogue.h"
#include "engine/core/JsonLines.h"

namespace engine {

class GameObject;
class Scene;

struct TemplateComponent {
    std::string type;
    Json settings;  // the component's object minus "type"
    int line = 0;
    std::map<std::string, int> settingLines;
};

struct TemplateNode {
    std::string name = "Object";
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;
    std::string include;  // another template instantiated in this node's place
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
    int line = 0;
};

// Finds the assets that settings name; the loader passes the catalogue's lookups.
using AssetResolver =
    std::function<std::shared_ptr<const Asset>(std::string_view name, std::string_view kind)>;

class Template {
public:
    std::string file;
    TemplateNode root;

    // Parses and checks a template file. Errors read "file:line: what is wrong".
    static std::shared_ptr<Template> Parse(std::string_view text, const std::string& file,
                                           std::string& error);

    // Builds the tree under `parent` (a root when null), writes the settings, then runs the
    // lifecycle (Awake, OnEnable) for what is active. Gives nothing on an error, with nothing
    // left in the scene.
    GameObject* Instantiate(Scene& scene, GameObject* parent, const AssetResolver& assets,
                            std::string* error = nullptr) const;
};

// Loads "template" assets (.json) for the catalogue; nested templates resolve through it.
class TemplateLoader : public AssetLoader {
public:
    std::vector<std::string> Extensions() const override { return {".json"}; }
    AssetData Load(const ContentFS& fs, const std::string& path, std::string& error) override;
};

// Makes an object from a template asset with the catalogue resolving asset names.
GameObject* InstantiateTemplate(Scene& scene, const Asset& asset, GameObject* parent,
                                AssetCatalogue& catalogue, std::string* error = nullptr);

}  // namespace engine
