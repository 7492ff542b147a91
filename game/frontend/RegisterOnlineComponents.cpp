/*
 * Ties six component classes of the online screens to the string names under which templates ask
 * for them. RegisterOnlineComponents has to run before a template naming one of them is
 * instantiated, and each string must match the name the templates use.
 */
#include "game/frontend/RegisterOnlineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/frontend/ChatBoxElement.h"
#include "game/frontend/ChatCanvas.h"
#include "game/frontend/CommunicationCanvas.h"
#include "game/frontend/FirebaseManager.h"
#include "game/frontend/RankCanvas.h"
#include "game/frontend/ScoreElement.h"

namespace game {

void RegisterOnlineComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<FirebaseManager>("FirebaseManager");
    ComponentRegistry::Register<CommunicationCanvas>("CommunicationCanvas");
    ComponentRegistry::Register<ChatCanvas>("ChatCanvas");
    ComponentRegistry::Register<ChatBoxElement>("ChatBoxElement");
    ComponentRegistry::Register<RankCanvas>("RankCanvas");
    ComponentRegistry::Register<ScoreElement>("ScoreElement");
}

}  // namespace game
