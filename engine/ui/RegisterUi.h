#pragma once
// Registers the interface's component types by name ("Canvas", "RectTransform", "CanvasGroup",
// "Image", "Text", "Button", "InputField") for templates and the automation driver, and the
// sprite loader for assets of kind "sprite".
namespace engine {

class AssetCatalogue;

void RegisterUiComponents();
void RegisterUiLoaders(AssetCatalogue& catalogue);

}  // namespace engine
