#pragma once
// The wave banner: {Wave} and the level at the start of each wave. It holds for two seconds,
// fades out, opens the level's announcement dialogue if the level table names one, and goes.
#include <string>

#include "game/core/UIBase.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class DataManager;

class BattleStartPopupCanvas : public UIBase {
public:
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Text* nextWaveText = nullptr;
    std::string waveTextString;
    DataManager* dataManager = nullptr;

    void Bind(engine::Binder& b) override;
    void Start() override;

    // The dialogue the level table's `dialogue` text asks for (empty: none).
    static std::string_view AnnouncementOf(std::string_view dialogue);

private:
    engine::Routine Fade();
};

}  // namespace game
