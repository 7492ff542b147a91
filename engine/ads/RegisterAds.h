#pragma once
// Registers the house network's component type by name ("HouseAdCard") for its card templates
// and the automation driver.
namespace engine {

void RegisterAdComponents();

}  // namespace engine
