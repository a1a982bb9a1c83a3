/*
 * Maps each network reachability state to a short word; a value outside the listed ones also reads
 * "none".
 */
#include "shared/platform/platform.hpp"

namespace outrigger {

std::string_view reachabilityName(Reachability reachability) {
    switch (reachability) {
        case Reachability::NotReachable: return "none";
        case Reachability::ViaCarrierDataNetwork: return "carrier";
        case Reachability::ViaLocalAreaNetwork: return "lan";
    }
    return "none";
}

}  // namespace outrigger
