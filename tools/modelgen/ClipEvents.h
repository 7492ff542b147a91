#pragma once
// The animation events of a model's clips, written next to the model as <Name>.events.json.
#include <string>
#include <vector>

#include "Rig.h"

namespace modelgen {

std::string ClipEventsJson(const std::vector<Clip>& clips);
bool WriteClipEvents(const std::vector<Clip>& clips, const std::string& path, std::string& error);

}  // namespace modelgen
