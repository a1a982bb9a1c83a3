#pragma once
// The scenario runner's view of the simulated ad networks: the "ads" action
// and the $ads.* prints (docs/scenarios.md, docs/ads.md).
#include <ostream>
#include <string>
#include <vector>

#include "shared/core/result.hpp"

namespace outrigger {

class World;

Status performAdsAction(World& world, const std::vector<std::string>& words);
// $ads.log, $ads.shown, $ads.banners, $ads.listeners; false if the name is none of them.
bool isAdsValue(const std::string& target);
Status printAdsValue(World& world, const std::string& target, std::ostream& out, long frame);

}  // namespace outrigger
