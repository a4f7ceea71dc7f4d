/*
 * Decides from stored preferences whether to ask for a rating, builds the popup and turns its
 * button clicks into stored results and events. Constructing the kit updates the use count and
 * install time that ShouldShow reads later; Show then calls Build, whose buttons lead to Select,
 * Rate or Later. The preferences outlive the run, while the popup's references and the chosen
 * stars live in the object.
 */
#include "sdk/RatingKit.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "sdk/SdkUi.h"

namespace sdk {

using engine::Color;
using engine::PlayerPrefs;
using engine::TextAnchor;
using ui::Place;

namespace {
const Color STAR_OFF{0.35f, 0.35f, 0.4f, 1};
const Color STAR_ON{1.0f, 0.78f, 0.1f, 1};

// Times are kept as decimal text: they outgrow the store's 32-bit integers.
int64_t GetTime(const char* key) {
    // Empty, unparsable or out-of-range text reads as 0, the Unix epoch, so a waiting period
    // measured from it has long passed.
    const std::string text = PlayerPrefs::GetString(key);
    try {
        return text.empty() ? 0 : std::stoll(text);
    } catch (const std::exception&) {
        return 0;
    }
}
void SetTime(const char* key, int64_t value) { PlayerPrefs::SetString(key, std::to_string(value)); }
}  // namespace

RatingKit::RatingKit(std::function<int64_t()> clock) : _clock(std::move(clock)) {
    // Written once per install; later runs must keep the first time or the waiting period would
    // start again.
    if (!PlayerPrefs::HasKey(INSTALL_TIME_KEY)) SetTime(INSTALL_TIME_KEY, Now());
    PlayerPrefs::SetInt(USES_KEY, PlayerPrefs::GetInt(USES_KEY, 0) + 1);
}

RatingKit::~RatingKit() {
    // The kit may outlive the engine, and then there is nothing left to destroy the popup with.
    if (_popup && engine::Engine::HasCurrent()) engine::Object::Destroy(_popup);
}

int64_t RatingKit::Now() const {
    if (_clock) return _clock();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int RatingKit::uses() const { return PlayerPrefs::GetInt(USES_KEY, 0); }
int64_t RatingKit::installTime() const { return GetTime(INSTALL_TIME_KEY); }
bool RatingKit::rated() const { return PlayerPrefs::GetInt(RATED_KEY, 0) == 1; }

// With the defaults, the prompt waits 3 * 86400 = 259200 seconds: 259199 is too early, 259200
// passes. The fifth use passes too, as the constructor has already counted the current one. A
// clock set back gives a smaller or negative difference, which keeps the prompt closed.
bool RatingKit::ShouldShow() const {
    if (rated()) return false;
    const int64_t now = Now();
    if (now - installTime() < _settings.daysUntilPrompt * SECONDS_PER_DAY) return false;
    if (uses() < _settings.usesUntilPrompt) return false;
    if (PlayerPrefs::HasKey(LATER_TIME_KEY) &&
        now - GetTime(LATER_TIME_KEY) < _settings.remindAfterDays * SECONDS_PER_DAY)
        return false;
    return true;
}

bool RatingKit::Show(bool force) {
    // Tested before `force`, so a second popup is never built over the first.
    if (IsOpen()) return false;
    if (!force && !ShouldShow()) return false;
    Build();
    return true;
}

engine::Ref<engine::Button> RatingKit::StarButton(int stars) const {
    // Closing empties the list, so any number gives a null reference then; while open, 3 maps to
    // index 2.
    if (stars < 1 || stars > static_cast<int>(_stars.size())) return {};
    return _stars[stars - 1];
}

void RatingKit::Build() {
    engine::Canvas& canvas = ui::MakeCanvas("RatingPopup", ui::RATING_ORDER);
    engine::Image& backdrop =
        ui::MakeImage(canvas.transform(), "Backdrop", Place::Stretch(), Color(0, 0, 0, 0.6f));
    engine::Image& panel =
        ui::MakeImage(backdrop.transform(), "Panel", Place::At({0.5f, 0.5f}, {0, 0}, {1040, 1000}),
                      Color::white(), ui::LoadSprite("Sprites/UI/Panel"));
    engine::Transform& p = panel.transform();
    // The title sits on the panel's coloured header, the message on its light body.
    ui::MakeText(p, "Title", Place::At({0.5f, 1}, {0, -40}, {960, 120}), _settings.title, 68,
                 TextAnchor::MiddleCenter);
    ui::MakeText(p, "Message", Place::At({0.5f, 1}, {0, -300}, {960, 100}), _settings.message, 56,
                 TextAnchor::MiddleCenter, Color(0.17f, 0.16f, 0.25f, 1));
    // The click handlers capture a raw `this`. This weak handle expires with the kit, so they must
    // test it before touching any member.
    std::weak_ptr<int> alive = _life;
    _stars.clear();
    for (int i = 1; i <= 5; ++i) {
        // Centres the row on star 3: the offsets run -360, -180, 0, 180, 360, leaving 20 units
        // between stars 160 wide.
        engine::Button& star = ui::MakeButton(p, "Star" + std::to_string(i),
                                              Place::At({0.5f, 0.5f}, {(i - 3) * 180.0f, -40}, {160, 160}),
                                              STAR_OFF, ui::LoadSprite("Sprites/UI/IconStar"));
        star.onClick.Add([this, alive, i] {
            if (!alive.expired()) Select(i);
        });
        _stars.emplace_back(&star);
    }
    engine::Button& later =
        ui::MakeButton(p, "Later", Place::At({0.5f, 0}, {-230, 150}, {400, 150}), Color::white(),
                       ui::LoadSprite("Sprites/UI/ButtonGray"), "LATER", 60);
    engine::Button& rate =
        ui::MakeButton(p, "Rate", Place::At({0.5f, 0}, {230, 150}, {400, 150}), Color::white(),
                       ui::LoadSprite("Sprites/UI/ButtonGreen"), "RATE", 60);
    rate.SetInteractable(false);  // until a star is chosen
    later.onClick.Add([this, alive] {
        if (!alive.expired()) Later();
    });
    rate.onClick.Add([this, alive] {
        if (!alive.expired()) Rate();
    });
    _rate = engine::Ref<engine::Button>(&rate);
    _later = engine::Ref<engine::Button>(&later);
    _popup = engine::Ref<engine::GameObject>(&canvas.gameObject());
    // Close keeps the old choice, so a reopened popup has to clear it here.
    _selected = 0;
}

void RatingKit::Select(int stars) {
    _selected = stars;
    // Repaints the whole row, so going from 4 stars to 2 also dims the third and fourth.
    for (size_t i = 0; i < _stars.size(); ++i)
        if (_stars[i])
            if (auto* image = _stars[i]->GetComponent<engine::Image>())
                image->SetColor(static_cast<int>(i) < stars ? STAR_ON : STAR_OFF);
    if (_rate) _rate->SetInteractable(true);
}

void RatingKit::Close() {
    if (_popup) engine::Object::Destroy(_popup);
    // Clearing the reference at once makes IsOpen false without depending on when the engine
    // removes the object.
    _popup = {};
    _stars.clear();
    _rate = {};
    _later = {};
}

void RatingKit::Rate() {
    if (_selected < 1) return;
    _lastRating = _selected;
    PlayerPrefs::SetInt(RATED_KEY, 1);
    engine::Log::Info("[RatingKit] rated " + std::to_string(_lastRating) + " stars");
    // Closes before raising the event, so a listener sees the rating stored and the popup gone,
    // and may call Show(true) itself.
    Close();
    onRated.Invoke(_lastRating);
}

void RatingKit::Later() {
    // Restarts the reminder wait, by default 2 * 86400 = 172800 seconds from this click.
    SetTime(LATER_TIME_KEY, Now());
    Close();
    onLater.Invoke();
}

}  // namespace sdk
