/*
 * Reduces the machine's interface list to one of three reachability answers. Interfaces copies the
 * linked list of getifaddrs into plain records, one for each IPv4 or IPv6 address, and Classify
 * searches them for a usable one, so the decision itself depends only on its input. In the browser
 * Probe uses neither and asks navigator.onLine, where being online counts as a local network. No
 * result is kept between calls.
 */
#include "engine/platform/Reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

// A numeric address that a network answered for: not loopback, not link-local, not unspecified.
bool IsRoutable(const std::string& address) {
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        const uint32_t a = ntohl(v4.s_addr);
        if (a == 0) return false;
        if ((a >> 24) == 127) return false;     // 127.0.0.0/8
        if ((a >> 16) == 0xA9FE) return false;  // 169.254.0.0/16
        return true;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_UNSPECIFIED(&v6) || IN6_IS_ADDR_LOOPBACK(&v6) || IN6_IS_ADDR_LINKLOCAL(&v6))
            return false;
        if (IN6_IS_ADDR_V4MAPPED(&v6)) {
            char text[INET_ADDRSTRLEN];
            inet_ntop(AF_INET, &v6.s6_addr[12], text, sizeof text);
            return IsRoutable(text);
        }
        return true;
    }
    // Text that parses as neither family, the empty string included, counts as not routable.
    return false;
}

}  // namespace

bool Reachability::IsCarrierInterface(std::string_view name) {
    // substr stops at the end of the name, so a name shorter than the prefix simply does not
    // match.
    for (std::string_view prefix : {"wwan", "wwp", "rmnet", "ccmni", "pdp", "ppp"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

NetworkReachability Reachability::Classify(std::span<const NetworkInterface> interfaces) {
    bool carrier = false;
    for (const NetworkInterface& i : interfaces) {
        if (!i.up || !i.running || i.loopback || !IsRoutable(i.address)) continue;
        // A local network wins at once, whatever the order of the list; a carrier is only
        // remembered, as a later entry may still be local.
        if (!IsCarrierInterface(i.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

#ifdef __EMSCRIPTEN__
NetworkReachability Reachability::Probe() {
    // Where the script has no navigator object, the answer is online.
    return EM_ASM_INT({ return typeof navigator == 'undefined' || navigator.onLine ? 1 : 0; })
               ? NetworkReachability::ReachableViaLocalAreaNetwork
               : NetworkReachability::NotReachable;
}
#else
NetworkReachability Reachability::Probe() { return Classify(Interfaces()); }
#endif

std::vector<NetworkInterface> Reachability::Interfaces() {
    std::vector<NetworkInterface> out;
    ifaddrs* list = nullptr;
    // On failure the empty list makes Classify answer NotReachable.
    if (getifaddrs(&list) != 0) return out;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        NetworkInterface i;
        i.name = a->ifa_name ? a->ifa_name : "";
        i.up = a->ifa_flags & IFF_UP;
        i.running = a->ifa_flags & IFF_RUNNING;
        i.loopback = a->ifa_flags & IFF_LOOPBACK;
        char text[INET6_ADDRSTRLEN] = {};
        // ifa_addr can be null for an interface without an address, so it is tested before the
        // family is read.
        if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text,
                      sizeof text);
        } else if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET6) {
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a->ifa_addr)->sin6_addr, text,
                      sizeof text);
        } else {
            continue;  // link-layer entries carry no address
        }
        i.address = text;
        out.push_back(std::move(i));
    }
    // Names and addresses were copied into strings, so the records outlive the list.
    freeifaddrs(list);
    return out;
}

}  // namespace engine
