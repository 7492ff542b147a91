#pragma once
// Interface art drawn in files of its own.
#include "Canvas.h"

namespace spritegen {

Canvas FlagKorea();
Canvas FlagUs();
Canvas FlagRussia();
Canvas FlagOther();
// "BULWARK" stamped on a riveted steel plate.
Canvas Logo(int width, int height);

}  // namespace spritegen
