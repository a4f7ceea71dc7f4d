#pragma once
// A mobile attribution service as the service layer sees it: started with the game's token
// or key, told the user's id and consent, sent named events (milestones), asked once for the
// deferred deep link, and fed the ad-mediation SDK's impressions.
//
// The credential given to Start is a secret: no implementation writes it anywhere. Callbacks
// come on the main thread, in a later frame than the call that asked for them.
#include <functional>
#include <map>
#include <string>

namespace sdk {

class AdMediation;

enum class AttributionEnvironment { Production, Sandbox };

class AttributionService {
public:
    using DeeplinkMap = std::map<std::string, std::string>;

    virtual ~AttributionService() = default;

    // The service's name, as the journal and the trace write it.
    virtual const std::string& serviceName() const = 0;

    // Starts the service with its token or key. An empty credential, or a second start, is
    // refused (false) and logged.
    virtual bool Start(const std::string& credential,
                       AttributionEnvironment environment = AttributionEnvironment::Production,
                       bool suppressLogs = true) = 0;
    virtual bool started() const = 0;

    virtual void SetCustomerUserId(const std::string& userId) = 0;
    // Opens a session (the app came to the foreground).
    virtual void Connect() = 0;
    // A named event; ignored (false) before Start, with an empty name or while the user is
    // opted out.
    virtual bool SendEvent(const std::string& name) = 0;
    virtual void OptIn() = 0;
    virtual void OptOut() = 0;
    // The deferred deep link's members; `callback` runs once, in a later frame.
    virtual void GetDeferredDeeplink(std::function<void(const DeeplinkMap&)> callback) = 0;
    // Records every revenue-paid impression of `mediation` from now on. The subscription ends
    // with either object.
    virtual void SubscribeToImpressions(AdMediation& mediation) = 0;
};

}  // namespace sdk
