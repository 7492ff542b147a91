#pragma once
// Placed on a text widget: when its screen starts, replaces the widget's text and/or font with
// the entry of its key in the current language, and again whenever the player switches language.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "game/core/Enums.h"

namespace engine {
class Text;
}

namespace game {

class Language : public engine::Component {
public:
    enum class Mode : int32_t { Both, FontOnly, TextOnly };

    std::string dataName;
    Mode mode = Mode::Both;
    FontType FontOnlyFontType = FontType::Default;

    void Bind(engine::Binder& b) override;
    void Start() override;
    void OnDestroy() override;
    // Puts the key's text and font of the current language on the widget.
    void Apply();

    // The font name chosen on start (empty until then, or when none applies).
    const std::string& AppliedFont() const { return appliedFont_; }

private:
    std::string appliedFont_;
    engine::Ref<engine::Component> manager_;
};

}  // namespace game

template <>
struct engine::EnumNames<game::Language::Mode> {
    static constexpr std::array<std::string_view, 3> names = {"Both", "FontOnly", "TextOnly"};
};
