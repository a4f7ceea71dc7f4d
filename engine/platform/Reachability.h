#pragma once
// Whether the device can reach the internet, judged from its network interfaces: an interface
// that is up, running (has a link) and not loopback, with an address that is neither loopback
// nor link-local (a link-local address alone means no network answered). Interfaces named like
// mobile modems count as carrier data; any other counts as a local network, which wins.
#include <span>
#include <string>
#include <vector>

#include "engine/assets/EnumNames.h"

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct NetworkInterface {
    std::string name;      // "eth0", "wlan0", "wwan0", ...
    bool up = false;       // administratively up
    bool running = false;  // has a link
    bool loopback = false;
    std::string address;  // numeric IPv4 or IPv6; empty when the entry has none
};

class Reachability {
public:
    static NetworkReachability Classify(std::span<const NetworkInterface> interfaces);
    // One entry per address of each interface of this machine (getifaddrs).
    static std::vector<NetworkInterface> Interfaces();
    // This machine's reachability: Classify(Interfaces()); in the browser, which shows no
    // interfaces, whether it says it is online (navigator.onLine).
    static NetworkReachability Probe();
    // Mobile data modems: wwan*, wwp*, rmnet*, ccmni*, pdp*, ppp*.
    static bool IsCarrierInterface(std::string_view name);
};

}  // namespace engine

DF_ENUM_NAMES(engine::NetworkReachability, {engine::NetworkReachability::NotReachable, "NotReachable"},
              {engine::NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
              {engine::NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"});
