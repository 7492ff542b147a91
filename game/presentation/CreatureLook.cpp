/*
 * Gives the binder each field under its key: model and length by member name, the shader values by
 * their underscore names.
 */
#include "game/presentation/CreatureLook.h"

#include "engine/core/Binder.h"

namespace game {

void CreatureLook::Bind(engine::Binder& b) {
    b.Field("model", model);
    b.Field("length", length);
    b.Field("_TimeOffset", timeOffset);
    b.Field("_StartTime", startTime);
    b.Field("_HueShift", hueShift);
    b.Field("_AttackPos", attackPos);
    b.Field("_Electric", electric);
    b.Field("_DeathTime", deathTime);
}

}  // namespace game
