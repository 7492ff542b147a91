/*
 * Binds a graphic's colour and touch flag, and marks the UI system dirty when it is enabled or
 * disabled.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Binder.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Graphic::Bind(Binder& b) {
    b.Field("color", color);
    b.Field("raycastTarget", raycastTarget);
}

void Graphic::OnEnable() {
    UiSystem::MarkDirty();
}
void Graphic::OnDisable() {
    UiSystem::MarkDirty();
}

}  // namespace engine
