/*
 * Turns the reports of a concrete mediation into events for listeners. Each Post method wraps its
 * report in a function that goes through Post to the dispatcher, and when that runs it picks the
 * format's event set, writes the trace line and invokes the event. Interstitial and rewarded share
 * one path through Fullscreen, whose null result marks a banner: loaded, clicked and revenue
 * reports then go to the banner's events, and the other format reports are dropped.
 */
#include "sdk/AdMediation.h"

#include "engine/core/Trace.h"

namespace sdk {

namespace {
void TraceAd(const char* format, const char* event) {
    // Testing enabled() first avoids building the field list when tracing is off.
    if (engine::Trace::enabled()) engine::Trace::Write("ad", {{"format", format}, {"name", event}});
}
}  // namespace

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new format is not handled.
    return "unknown";
}

const char* ConsentDialogStateName(ConsentDialogState state) {
    switch (state) {
        case ConsentDialogState::Unknown:
            return "Unknown";
        case ConsentDialogState::Applies:
            return "Applies";
        case ConsentDialogState::DoesNotApply:
            return "DoesNotApply";
    }
    return "Unknown";
}

AdMediation::AdMediation() = default;

// The functions posted below capture `this`, so _life goes with them to tie their delivery to this
// object's lifetime.
void AdMediation::Post(std::function<void()> fn) { SdkDispatcher::Current().Post(_life, std::move(fn)); }

FullscreenAdEvents* AdMediation::Fullscreen(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            // Rewarded converts to its FullscreenAdEvents base in the next case, so
            // onReceivedReward cannot be reached through this pointer.
            return &interstitial;
        case AdFormat::Rewarded:
            return &rewarded;
        case AdFormat::Banner:
            return nullptr;
    }
    return nullptr;
}

void AdMediation::PostInitialized(const SdkConfiguration& configuration) {
    // The record is captured by value, since the caller's reference may be gone by the time this
    // runs. The methods below copy their arguments for the same reason.
    Post([this, configuration] {
        TraceAd("sdk", "initialized");
        onSdkInitialized.Invoke(configuration);
    });
}

void AdMediation::PostLoaded(AdFormat format, const AdInfo& info) {
    Post([this, format, info] {
        TraceAd(FormatName(format), "loaded");
        if (auto* e = Fullscreen(format))
            e->onLoaded.Invoke(info.adUnitIdentifier, info);
        else
            banner.onLoaded.Invoke(info.adUnitIdentifier, info);
    });
}

void AdMediation::PostLoadFailed(AdFormat format, const std::string& adUnitId, const AdError& error) {
    Post([this, format, adUnitId, error] {
        auto* e = Fullscreen(format);
        // Returning before the trace means a dropped banner report leaves no trace line either.
        if (!e) return;  // banners retry by themselves
        TraceAd(FormatName(format), "load_failed");
        e->onLoadFailed.Invoke(adUnitId, error);
    });
}

void AdMediation::PostDisplayed(AdFormat format, const AdInfo& info) {
    Post([this, format, info] {
        auto* e = Fullscreen(format);
        if (!e) return;
        TraceAd(FormatName(format), "displayed");
        e->onDisplayed.Invoke(info.adUnitIdentifier, info);
    });
}

void AdMediation::PostDisplayFailed(AdFormat format, const AdError& error, const AdInfo& info) {
    Post([this, format, error, info] {
        auto* e = Fullscreen(format);
        if (!e) return;
        TraceAd(FormatName(format), "display_failed");
        e->onDisplayFailed.Invoke(info.adUnitIdentifier, error, info);
    });
}

void AdMediation::PostClicked(AdFormat format, const AdInfo& info) {
    Post([this, format, info] {
        TraceAd(FormatName(format), "clicked");
        if (auto* e = Fullscreen(format))
            e->onClicked.Invoke(info.adUnitIdentifier, info);
        else
            banner.onClicked.Invoke(info.adUnitIdentifier, info);
    });
}

void AdMediation::PostRevenuePaid(AdFormat format, const AdInfo& info) {
    Post([this, format, info] {
        TraceAd(FormatName(format), "revenue_paid");
        if (auto* e = Fullscreen(format))
            e->onRevenuePaid.Invoke(info.adUnitIdentifier, info);
        else
            banner.onRevenuePaid.Invoke(info.adUnitIdentifier, info);
    });
}

void AdMediation::PostHidden(AdFormat format, const AdInfo& info) {
    Post([this, format, info] {
        auto* e = Fullscreen(format);
        if (!e) return;
        TraceAd(FormatName(format), "hidden");
        e->onHidden.Invoke(info.adUnitIdentifier, info);
    });
}

// Takes no format, as only rewarded advertisements have this event. Delivery order is the order of
// posting as far as this class goes, so an implementation posts the reward before PostHidden.
void AdMediation::PostReward(const AdReward& reward, const AdInfo& info) {
    Post([this, reward, info] {
        TraceAd("rewarded", "reward");
        rewarded.onReceivedReward.Invoke(info.adUnitIdentifier, reward, info);
    });
}

}  // namespace sdk
