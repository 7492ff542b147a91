/*
 * Ties the interface's component types and its sprite loader to the strings they are looked up by.
 */
#include "engine/ui/RegisterUi.h"

#include "engine/core/AssetCatalogue.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiComponents() {
    // Templates and the automation driver use these strings, so renaming one breaks whatever
    // refers to it.
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<InputField>("InputField");
}

void RegisterUiLoaders(AssetCatalogue& catalogue) {
    // The kind must match the one sprite assets are listed under.
    catalogue.RegisterLoader("sprite", std::make_shared<SpriteLoader>());
}

}  // namespace engine
