#pragma once
// The planet's pictures, drawn from the same land as the area list so that the lit areas sit on
// the land the player sees: the surface (colour; alpha 1 on land, 0 at sea) and the cloud layer
// (white, alpha the cloud cover), both mapped as the area mask is.
#include <cstdint>
#include <string>
#include <vector>

#include "Land.h"

namespace worldgen {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool SavePng(const std::string& path) const;
};

Picture DrawSurface(const Land& land, int width, int height);
Picture DrawClouds(int width, int height);
// The area list's text: one "x,y" line per area, in capture order.
std::string AreaListText(const Land& land);

}  // namespace worldgen
