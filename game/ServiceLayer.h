#pragma once
// The game's calls into the publisher service layer, in one place: the interstitial step of the
// menu buttons, the settings panel, the connectivity check of the home screen, level start and
// finish reports, and the log categories of the service configuration.
//
// Sound and haptics go through the sound and vibration services, so the player's toggles and
// the music's pause over an advertisement apply to the game's sounds too.
//
// Every call goes to the registry's service root and its manager slots, which the service
// template fills before the first scene. Without a service root (tests of the game alone, tools)
// the game runs as with a service layer that shows nothing: an interstitial request completes at
// once, no advertisement is visible, reports go nowhere and no log category is on.
#include <functional>
#include <string>

#include "services/QSLogCategories.h"

class ServiceLayer {
public:
    ServiceLayer() = delete;

    // Calls `action` exactly once: at once when no interstitial is due, else when the
    // interstitial step ends. True when an interstitial is going to show.
    static bool ShowInterstitial(std::function<void()> action, float delai, bool force);
    static bool IsInterstitialOrRewardedVisible();
    static void ShowSettings();
    static void CheckInternet();
    static void OnGameStarted(int level);
    static void OnGameFinished(bool levelComplete, float score);
    // A sound effect of Sounds/Effects; `key` separates players of one effect that must not
    // throttle each other.
    static void PlayEffect(const std::string& name, float volume = 1, float pitch = 1,
                           const std::string& key = "");
    // Starts a track of Sounds/Musics unless it is the one already playing.
    static void PlayMusic(const std::string& name);
    enum class Haptic { Merge, TowerHit, Win, Lose };
    static void Vibrate(Haptic kind);
    // Whether the service configuration switches this category of logs on.
    static bool IsLogActive(QSLogCategories category);
};
