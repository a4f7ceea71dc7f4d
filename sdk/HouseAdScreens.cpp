/*
 * Builds the screens of the house ads from prefab templates: load, instantiate, find the parts by
 * path, then fill in the creative's colours, pictures and texts. MakeScreen does the shared first
 * half and hands back a screen only when its parts are complete, so the code after it uses the
 * found parts without null tests. CheckHouseAdScreens runs the same part searches on the templates
 * themselves, which reports a broken template before an ad needs it. Callers get references to the
 * screen and its buttons and attach the behaviour themselves.
 */
#include "sdk/HouseAdScreens.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/HouseAdView.h"
#include "sdk/SdkUi.h"

namespace sdk {

namespace {

// Paths below the resources root, without the ".prefab.json" that the messages add. Building and
// checking share them, so a renamed template has to be changed only here.
constexpr const char* INTERSTITIAL_TEMPLATE = "SDK/HouseAdInterstitial";
constexpr const char* REWARDED_TEMPLATE = "SDK/HouseAdRewarded";
constexpr const char* BANNER_TEMPLATE = "SDK/HouseBanner";
constexpr const char* DEBUGGER_TEMPLATE = "SDK/MediationDebugger";

// The word for a component type in the message about a missing part. A new type used with
// Parts::Get needs its own specialization, or the message ends without a name.
template <class T>
constexpr const char* PART_KIND = "";
template <>
constexpr const char* PART_KIND<engine::Image> = "Image";
template <>
constexpr const char* PART_KIND<engine::Text> = "Text";
template <>
constexpr const char* PART_KIND<engine::Button> = "Button";

// Looks up the parts of a screen by path from its root, in an instance or in the template's own
// tree; remembers the first one missing.
class Parts {
public:
    // Keeps a reference only, so the root must outlive this object; the Find functions use it as a
    // local.
    explicit Parts(const engine::GameObject& root) : _root(root) {}

    // Null when the path leads nowhere or the object there lacks a T. Callers may go on after a
    // null and ask for the next part, since the verdict is read once at the end from missing().
    template <class T>
    T* Get(std::string_view path) {
        engine::Transform* t = _root.transform().Find(path);
        T* part = t ? t->gameObject().GetComponent<T>() : nullptr;
        // Later gaps do not overwrite the first. If both Card and Card/Title are absent, the
        // message names Card, the likely cause of the other.
        if (!part && _missing.empty())
            _missing = std::string(path) + ": missing, or without its " + PART_KIND<T>;
        return part;
    }
    // The root's overlay canvas, at the sorting order that keeps the SDK's screens in their order
    // above the game (SdkUi).
    void RootCanvas(int sortingOrder) {
        const auto* canvas = _root.GetComponent<engine::Canvas>();
        // The Find functions call this before any Get, so a wrong canvas is reported ahead of a
        // missing part. A canvas with another order fails just like no canvas.
        if (_missing.empty() && (!canvas || canvas->sortingOrder != sortingOrder))
            _missing = "the root: a Canvas of sortingOrder " + std::to_string(sortingOrder) + " expected";
    }
    const std::string& missing() const { return _missing; }

private:
    const engine::GameObject& _root;
    std::string _missing;
};

// Plain pointers into one object tree, valid while that tree lives. They are for use while a
// screen is being built; what outlasts that is handed on as engine::Ref.
struct FullscreenParts {
    engine::Text* adTag = nullptr;
    engine::Button* card = nullptr;
    engine::Image* picture = nullptr;
    engine::Text* title = nullptr;
    engine::Text* tagline = nullptr;
    engine::Button* install = nullptr;
    engine::Text* installLabel = nullptr;
    engine::Image* countdown = nullptr;
    engine::Text* seconds = nullptr;
    engine::Button* close = nullptr;
    engine::Image* progress = nullptr;  // with a video only
    engine::Text* videoLabel = nullptr;
};

// Empty when every part is there, else what is missing.
std::string FindFullscreenParts(const engine::GameObject& root, bool video, FullscreenParts& p) {
    Parts parts(root);
    parts.RootCanvas(ui::FULLSCREEN_AD_ORDER);
    p.adTag = parts.Get<engine::Text>("Backdrop/AdTag");
    p.card = parts.Get<engine::Button>("Backdrop/Card");
    p.picture = parts.Get<engine::Image>("Backdrop/Card/Picture");
    p.title = parts.Get<engine::Text>("Backdrop/Card/Title");
    p.tagline = parts.Get<engine::Text>("Backdrop/Card/Tagline");
    p.install = parts.Get<engine::Button>("Backdrop/Card/Install");
    p.installLabel = parts.Get<engine::Text>("Backdrop/Card/Install/Label");
    p.countdown = parts.Get<engine::Image>("Backdrop/Countdown");
    p.seconds = parts.Get<engine::Text>("Backdrop/Countdown/Seconds");
    p.close = parts.Get<engine::Button>("Backdrop/Close");
    // Without a video these two are neither searched for nor reported, and stay null. Code that
    // uses them has to test for the video first.
    if (video) {
        p.progress = parts.Get<engine::Image>("VideoBar/Progress");
        p.videoLabel = parts.Get<engine::Text>("VideoLabel");
    }
    return parts.missing();
}

struct BannerParts {
    engine::Button* strip = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* title = nullptr;
    engine::Text* tagline = nullptr;
    engine::Text* adTag = nullptr;
};

// Works like the fullscreen search, but at the banner's own sorting order and with all parts
// required.
std::string FindBannerParts(const engine::GameObject& root, BannerParts& p) {
    Parts parts(root);
    parts.RootCanvas(ui::BANNER_ORDER);
    p.strip = parts.Get<engine::Button>("Strip");
    p.icon = parts.Get<engine::Image>("Strip/Icon");
    p.title = parts.Get<engine::Text>("Strip/Title");
    p.tagline = parts.Get<engine::Text>("Strip/Tagline");
    p.adTag = parts.Get<engine::Text>("Strip/AdTag");
    return parts.missing();
}

struct DebuggerParts {
    engine::Text* list = nullptr;
    engine::Button* close = nullptr;
};

// Only the list and the close button are looked up, since the code changes or returns nothing else
// of this screen.
std::string FindDebuggerParts(const engine::GameObject& root, DebuggerParts& p) {
    Parts parts(root);
    parts.RootCanvas(ui::DEBUGGER_ORDER);
    p.list = parts.Get<engine::Text>("Backdrop/List");
    p.close = parts.Get<engine::Button>("Backdrop/Close");
    return parts.missing();
}

// A persistent instance of the template, its parts found; nullptr (logged) when it cannot be made
// whole.
template <class P, class Find>
engine::GameObject* MakeScreen(const char* path, P& parts, const Find& find) {
    // The instance is made from this prefab, so a template that is missing or failed to load ends
    // here with a log line and no screen.
    auto original = engine::Resources::Load<engine::Prefab>(path);
    if (!original) {
        engine::Log::Error(std::string("[HouseAds] ") + path + ".prefab.json: missing; no screen");
        return nullptr;
    }
    engine::GameObject* screen = engine::Instantiate(original);
    if (!screen) return nullptr;
    // Searches the instance and not the template, so the pointers in `parts` belong to the screen
    // that is returned. After a failure they point into an object about to be destroyed and must
    // not be used.
    if (const std::string missing = find(*screen, parts); !missing.empty()) {
        engine::Log::Error(std::string("[HouseAds] ") + path + ".prefab.json: " + missing + "; no screen");
        screen->SetActive(false);  // not drawn in the frame it still lives
        engine::Object::Destroy(engine::Ref<engine::GameObject>(screen));
        return nullptr;
    }
    // Done only for a complete screen. It keeps the screen through a scene change, so whoever
    // holds it has to destroy it.
    engine::Object::DontDestroyOnLoad(*screen);
    return screen;
}

}  // namespace

// The video length alone picks the template: 0 gives the interstitial, 15 the rewarded screen with
// its video bar. Returns nullopt when MakeScreen could not make a whole screen; the reason for a
// missing template or part is in the log by then.
std::optional<FullscreenAdScreen> MakeFullscreenAdScreen(const HouseCreative& creative, float closeAfter,
                                                         float videoLength, const TranslateText& translate) {
    const bool video = videoLength > 0;
    FullscreenParts p;
    engine::GameObject* screen = MakeScreen(video ? REWARDED_TEMPLATE : INTERSTITIAL_TEMPLATE, p,
                                            [video](const engine::GameObject& root, FullscreenParts& out) {
                                                // Passes on whether the video parts are required,
                                                // which MakeScreen itself knows nothing about.
                                                return FindFullscreenParts(root, video, out);
                                            });
    if (!screen) return std::nullopt;
    // The text in the template is the key to translate: it is read, translated and written back.
    // This works once per instance, and each screen is a new one.
    p.adTag->text = translate(p.adTag->text);
    // The card object needs an Image beside its Button, as the colour is set on that image.
    p.card->GetComponent<engine::Image>()->SetColor(creative.color);
    p.picture->SetSprite(ui::LoadSprite(creative.picture));
    // The title is shown as the creative gives it, while the tagline goes through the translation.
    p.title->text = creative.title;
    p.tagline->text = translate(creative.tagline);
    p.installLabel->text = translate(p.installLabel->text);

    // What the view needs to run the close countdown and the video progress. For an interstitial
    // the progress members keep their defaults, matching the parts that were not searched for.
    HouseAdView::Parts clockParts;
    clockParts.closeButton = engine::Ref<engine::GameObject>(&p.close->gameObject());
    clockParts.countdown = engine::Ref<engine::GameObject>(&p.countdown->gameObject());
    clockParts.countdownText = engine::Ref<engine::Text>(p.seconds);
    if (video) {
        // "type" names the component in a template, so the image's own type is set here.
        p.progress->type = engine::ImageType::Filled;
        clockParts.progress = engine::Ref<engine::Image>(p.progress);
        clockParts.progressLabel = engine::Ref<engine::Text>(p.videoLabel);
        clockParts.rewardIn = translate(HouseAdView::REWARD_IN);
        clockParts.rewardEarned = translate(HouseAdView::REWARD_EARNED);
    }
    // The view is added in code, so the templates do not carry it. It is configured right away
    // with the close delay, the video length and the parts gathered above.
    auto* clock = screen->AddComponent<HouseAdView>();
    clock->Configure(closeAfter, videoLength, clockParts);

    // No click handler is set here; the three buttons are returned for the caller to connect.
    FullscreenAdScreen out;
    out.view = engine::Ref<engine::GameObject>(screen);
    out.clock = engine::Ref<HouseAdView>(clock);
    out.card = engine::Ref<engine::Button>(p.card);
    out.install = engine::Ref<engine::Button>(p.install);
    out.close = engine::Ref<engine::Button>(p.close);
    return out;
}

std::optional<BannerScreen> MakeBannerScreen(const HouseCreative& creative, BannerPosition position,
                                             const TranslateText& translate) {
    BannerParts p;
    engine::GameObject* screen = MakeScreen(BANNER_TEMPLATE, p, &FindBannerParts);
    if (!screen) return std::nullopt;
    // Other positions keep the placement of the template. For the top, both anchors have y = 1 and
    // x runs from 0 to 1, so the strip spans the width along the upper edge; pivot y = 1 makes it
    // hang down from there instead of being centred on the edge.
    if (position == BannerPosition::TopCenter) {
        engine::RectTransform* rt = engine::RectTransform::Of(p.strip->gameObject());
        rt->SetAnchors({0, 1}, {1, 1});
        rt->SetPivot({0.5f, 1});
    }
    // As with the card, the strip's object needs an Image beside its Button.
    p.strip->GetComponent<engine::Image>()->SetColor(creative.color);
    p.icon->SetSprite(ui::LoadSprite(creative.picture));
    p.title->text = creative.title;
    p.tagline->text = translate(creative.tagline);
    p.adTag->text = translate(p.adTag->text);
    return BannerScreen{engine::Ref<engine::GameObject>(screen), engine::Ref<engine::Button>(p.strip)};
}

// Takes no creative and no translation; the list keeps the template's text until the caller writes
// to it.
std::optional<DebuggerScreen> MakeDebuggerScreen() {
    DebuggerParts p;
    engine::GameObject* screen = MakeScreen(DEBUGGER_TEMPLATE, p, &FindDebuggerParts);
    if (!screen) return std::nullopt;
    return DebuggerScreen{engine::Ref<engine::GameObject>(screen), engine::Ref<engine::Text>(p.list),
                          engine::Ref<engine::Button>(p.close)};
}

// Adds to `errors` and leaves what is already there. Nothing is instantiated: the parts are looked
// up in the prefab's own tree by the functions that MakeScreen uses, so a new required part is
// covered here as well.
void CheckHouseAdScreens(std::vector<std::string>& errors) {
    // A resources folder without the SDK's folder is not one the SDK runs from (a test's own).
    std::error_code ec;
    // With the error code given, a folder that cannot be examined counts as absent instead of
    // throwing.
    if (!std::filesystem::is_directory(std::filesystem::path(engine::Resources::root()) / "SDK", ec)) return;
    auto check = [&](const char* path, const auto& find) {
        auto original = engine::Resources::Load<engine::Prefab>(path);
        // A template with errors was named by the loading pass already.
        if (!original) {
            errors.push_back(std::string(path) + ".prefab.json: missing (a screen of the house-ads SDK)");
            return;
        }
        // At most one line per template, because Parts keeps only the first gap; the next shows
        // once that one is filled. The found pointers are dropped, as only the message matters
        // here.
        if (const std::string missing = find(original->root()); !missing.empty())
            errors.push_back(std::string(path) + ".prefab.json: " + missing);
    };
    check(INTERSTITIAL_TEMPLATE, [](const engine::GameObject& root) {
        FullscreenParts p;
        return FindFullscreenParts(root, false, p);
    });
    // The flag is true here, so the video bar and its label are required of this template but not
    // of the interstitial.
    check(REWARDED_TEMPLATE, [](const engine::GameObject& root) {
        FullscreenParts p;
        return FindFullscreenParts(root, true, p);
    });
    check(BANNER_TEMPLATE, [](const engine::GameObject& root) {
        BannerParts p;
        return FindBannerParts(root, p);
    });
    check(DEBUGGER_TEMPLATE, [](const engine::GameObject& root) {
        DebuggerParts p;
        return FindDebuggerParts(root, p);
    });
}

}  // namespace sdk
