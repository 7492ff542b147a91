#include "game/settlement/CampTopBar.h"

#include "engine/core/Binder.h"
#include "engine/ui/Text.h"
#include "game/data/TopBarFigures.h"

namespace game {

void CampTopBar::Bind(engine::Binder& b) {
    UIBase::Bind(b);
    b.Field("backButton", backButton);
    b.Field("cameraButton", cameraButton);
    b.Field("goldText", goldText);
    b.Field("gemText", gemText);
    b.Field("grainText", grainText);
    b.Field("populationText", populationText);
}

void CampTopBar::ShowBalances() {
    ShowTopBarFigures(goldText, gemText, grainText, populationText);
}

}  // namespace game
