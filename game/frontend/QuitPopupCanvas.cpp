/*
 * Asks whether to leave the game and takes exactly one answer: quit raises a request flag in the
 * shared services, while cancel destroys the popup's own object.
 */
#include "game/frontend/QuitPopupCanvas.h"

#include "engine/core/Binder.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/ui/Button.h"

namespace game {

void QuitPopupCanvas::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("quitButton", quitButton);
    b.Field("cancelButton", cancelButton);
}

void QuitPopupCanvas::Start() {
    ConnectButtons<QuitPopupCanvas>(this,
                                    {
                                        {quitButton, &QuitPopupCanvas::QuitButton_Clicked},
                                        {cancelButton, &QuitPopupCanvas::CancelButton_Clicked},
                                    },
                                    true);
}

void QuitPopupCanvas::QuitButton_Clicked() {
    // Both handlers share this flag, so the first click decides. If quit and cancel arrive
    // together, the second returns before its sound or action.
    if (closed_) return;
    closed_ = true;
    PlayClickSound();
    engine::Services::Get().quitRequested = true;
}

void QuitPopupCanvas::CancelButton_Clicked() {
    if (closed_) return;
    closed_ = true;
    PlayClickSound();
    GetScene().Destroy(&GetObject());
}

}  // namespace game
