#include "app/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "combat/BallMan.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "foundation/QSBehaviour.h"
#include "services/I18nManager.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"
#include "tower/Player.h"

namespace dropfort {

namespace {

using engine::PointerEvent;
using engine::RenderItem;
using engine::Vector2;

// The words of the buttons that move the game on, as they read on screen.
constexpr std::array<std::string_view, 3> BUTTON_WORDS = {"Play", "Next", "Retry"};
// A twin whose sprite moved less than this many pixels since the last frame is resting.
constexpr float RESTING_PIXELS = 1.5f;
constexpr float GLANCE = 1.0f;  // s between two looks for movement
// Drag moves sent between the press and the release.
constexpr int DRAG_MOVES = 6;

Vector2 Centre(const RenderItem& item) {
    Vector2 sum{0};
    for (const auto& v : item.vertices) sum += v.position;
    return sum * 0.25f;
}

// Whether something drawn after item `index` hides the point: a person sees only what is on top.
bool Hidden(const engine::RenderList& list, size_t index, Vector2 point) {
    for (size_t j = index + 1; j < list.size(); ++j) {
        const RenderItem& over = list[j];
        if (over.kind != RenderItem::Kind::Quad || over.vertices[0].color.a < 0.5f) continue;
        Vector2 lo = over.vertices[0].position, hi = lo;
        for (const auto& v : over.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        if (point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y) return true;
    }
    return false;
}

float Radius(const RenderItem& item) {
    return glm::length(item.vertices[2].position - item.vertices[0].position) * 0.5f;
}

}  // namespace

const std::vector<std::string>& Autoplay::TranslatedButtonWords() {
    const engine::Ref<QSManager>& root = BaseManager::qsManager();
    const I18nManager* languages = root ? root->i18nManager.TryGet() : nullptr;
    if (!languages) {
        _translated.clear();
        _translatedBy = nullptr;
        return _translated;
    }
    // A lookup reads the stored language each time; the words are translated again only when
    // it or the tables changed.
    const QSDataManager* stored = root->dataManager.TryGet();
    const std::string language = stored ? stored->GetLanguage() : std::string();
    const void* tables = languages->i18NResourcesManager.TryGet();
    if (stored && languages == _translatedBy && tables == _translatedFrom && language == _translatedIn)
        return _translated;
    _translated.clear();
    for (std::string_view word : BUTTON_WORDS) _translated.push_back(languages->GetString(std::string(word)));
    _translatedBy = languages;
    _translatedFrom = tables;
    _translatedIn = language;
    return _translated;
}

Autoplay& Autoplay::Enable() { return engine::Engine::Current().Module<Autoplay>(); }

void Autoplay::OnEndOfFrame() {
    const float now = engine::Time::realtimeSinceStartup();
    if (Busy(now)) return;
    if (!_iconsLoaded) {
        _iconsLoaded = true;
        if (auto icon = engine::Resources::Load<engine::Sprite>("Sprites/UI/IconClose"))
            _closeTexture = icon->texture();
        if (auto icon = engine::Resources::Load<engine::Sprite>("Sprites/UI/IconBack"))
            _backTexture = icon->texture();
        if (auto bar = engine::Resources::Load<engine::Sprite>("UI/Menus/HudBarFill"))
            _healthTexture = bar->texture();
        _lastMovement = now;
    }
    if (now < _readyAt) return;
    if (_closeTexture && TapTexture(_closeTexture.get(), now)) return;
    if (TapText(now)) return;
    if (GiveUpStill(now) || GiveUpUndecided(now)) return;
    PlayHeldBall(now);
}

// Sends the gesture's steps that are due; true while one is in progress.
bool Autoplay::Busy(float now) {
    if (_gesture.empty()) return false;
    const float t = now - _gestureStart;
    size_t sent = 0;
    while (sent < _gesture.size() && _gesture[sent].at <= t) {
        const Step& s = _gesture[sent++];
        engine::Input::InjectPointer(static_cast<PointerEvent::Kind>(s.kind), FINGER, s.position);
    }
    _gesture.erase(_gesture.begin(), _gesture.begin() + static_cast<std::ptrdiff_t>(sent));
    return true;
}

void Autoplay::Tap(Vector2 screen, float now) {
    _gestureStart = now;
    _gesture = {{0.0f, PointerEvent::Down, screen}, {0.08f, PointerEvent::Up, screen}};
    _readyAt = now + 0.08f + REACTION;
    ++_taps;
    Busy(now);
}

bool Autoplay::TapTexture(const engine::Texture* texture, float now) {
    const engine::RenderList& list = engine::RenderModule::Current().list();
    for (size_t i = list.size(); i-- > 0;) {
        const RenderItem& item = list[i];
        if (item.kind == RenderItem::Kind::Quad && _looks.Same(item.texture, texture) &&
            !Hidden(list, i, Centre(item))) {
            Tap(Centre(item), now);
            return true;
        }
    }
    return false;
}

bool Autoplay::TapText(float now) {
    const engine::RenderList& list = engine::RenderModule::Current().list();
    const std::vector<std::string>* translated = nullptr;
    for (size_t i = list.size(); i-- > 0;) {
        const RenderItem& item = list[i];
        if (item.kind != RenderItem::Kind::Text) continue;
        const std::string_view text = list.Text(item);
        if (std::find(BUTTON_WORDS.begin(), BUTTON_WORDS.end(), text) == BUTTON_WORDS.end()) {
            if (!translated) translated = &TranslatedButtonWords();
            if (std::find(translated->begin(), translated->end(), text) == translated->end()) continue;
        }
        if (Hidden(list, i, item.rect.center())) continue;
        Tap(item.rect.center(), now);
        return true;
    }
    return false;
}

Vector2 Autoplay::WorldSignature() const {
    // Where everything of the world on screen is drawn, summed: it changes when anything in view
    // moves. What creeps along out of view (a ball settling in the far tower) is not seen.
    const engine::RenderList& list = engine::RenderModule::Current().list();
    const Vector2 screen{static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height())};
    Vector2 signature{0};
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].kind != RenderItem::Kind::Quad || list[i].key.pass != engine::RenderPass::World) continue;
        const Vector2 centre = Centre(list[i]);
        if (centre.x >= 0 && centre.y >= 0 && centre.x <= screen.x && centre.y <= screen.y)
            signature += centre;
    }
    return signature;
}

bool Autoplay::GiveUpStill(float now) {
    // Compared a glance apart, so that a ball settling by a pixel every few seconds reads as still.
    if (now - _glancedAt >= GLANCE) {
        _glancedAt = now;
        const Vector2 signature = WorldSignature();
        const bool moved = glm::length(signature - _worldSignature) > RESTING_PIXELS;
        _worldSignature = signature;
        if (moved) {
            _lastMovement = now;
            return false;
        }
    }
    if (now - _lastMovement < STALL || !_backTexture) return false;
    _lastMovement = now;
    return TapTexture(_backTexture.get(), now);
}

float Autoplay::TowerHealthSeen() {
    if (!_healthTexture) return 0;
    const engine::RenderList& list = engine::RenderModule::Current().list();
    float width = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const RenderItem& item = list[i];
        if (item.kind != RenderItem::Kind::Quad || !_looks.Same(item.texture, _healthTexture.get())) continue;
        float lo = item.vertices[0].position.x, hi = lo;
        for (const auto& v : item.vertices) {
            lo = std::min(lo, v.position.x);
            hi = std::max(hi, v.position.x);
        }
        width += hi - lo;
    }
    return width;
}

bool Autoplay::GiveUpUndecided(float now) {
    // While a ball-man is held the level is in its dropping phase, where the bars stand still.
    const engine::Ref<Player>& player = QSBehaviour::player();
    const float health = TowerHealthSeen();
    if ((player && player->currentBall.TryGet()) || std::abs(health - _healthSeen) > RESTING_PIXELS) {
        _healthSeen = health;
        _healthChangedAt = now;
        return false;
    }
    if (now - _healthChangedAt < UNDECIDED || !_backTexture) return false;
    _healthChangedAt = now;
    return TapTexture(_backTexture.get(), now);
}

void Autoplay::Look(const engine::Texture* texture, std::vector<Seen>& out) const {
    out.clear();
    const engine::RenderList& list = engine::RenderModule::Current().list();
    for (size_t i = 0; i < list.size(); ++i) {
        const RenderItem& item = list[i];
        if (item.kind == RenderItem::Kind::Quad && item.texture == texture)
            out.push_back({Centre(item), Radius(item)});
    }
}

void Autoplay::PlayHeldBall(float now) {
    // The ball-man held on the spawn line, as the screen shows it.
    const engine::Ref<Player>& player = QSBehaviour::player();
    BallMan* held = player ? player->currentBall.TryGet() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!held || !camera || !held->BodySprite || !held->BodySprite->sprite()) {
        _lastBall = nullptr;
        return;
    }
    const engine::Texture* texture = held->BodySprite->sprite()->texture().get();
    if (texture != _lookedTexture) {
        _previous.clear();
        _lookedTexture = texture;
    }
    std::swap(_previous, _current);
    Look(texture, _current);
    if (held != _lastBall) {
        _lastBall = held;
        _ballSeenAt = now;
    }
    if (_style == Style::Fast) {
        DropAtRandom(now);
        return;
    }
    if (now - _ballSeenAt < REACTION) return;

    const engine::Vector3 heldScreen = camera->WorldToScreenPoint(held->transform().position());
    const Vector2 from{heldScreen.x, heldScreen.y};
    // The highest twin that rests (below the held one, in the same place as a frame ago).
    const Seen* best = nullptr;
    for (const Seen& s : _current) {
        if (glm::length(s.centre - from) <= s.radius) continue;  // the held one itself
        if (s.centre.y >= from.y) continue;
        const bool resting = std::any_of(_previous.begin(), _previous.end(), [&](const Seen& p) {
            return glm::length(p.centre - s.centre) < RESTING_PIXELS;
        });
        if (resting && (!best || s.centre.y > best->centre.y)) best = &s;
    }
    const float width = static_cast<float>(engine::Screen::width());
    const float targetX = best ? best->centre.x : engine::Random::Range(0.15f, 0.85f) * width;
    const float y = static_cast<float>(engine::Screen::height()) * 0.3f;

    _gestureStart = now;
    _gesture.clear();
    _gesture.push_back({0.0f, PointerEvent::Down, {from.x, y}});
    for (int k = 1; k <= DRAG_MOVES; ++k) {
        const float f = static_cast<float>(k) / DRAG_MOVES;
        _gesture.push_back({DRAG * f, PointerEvent::Move, {from.x + (targetX - from.x) * f, y}});
    }
    _gesture.push_back({DRAG + 0.05f, PointerEvent::Up, {targetX, y}});
    _readyAt = now + DRAG + 0.05f + REACTION;
    ++_drops;
    Busy(now);
}

void Autoplay::DropAtRandom(float now) {
    const Vector2 at{engine::Random::Range(0.15f, 0.85f) * static_cast<float>(engine::Screen::width()),
                     static_cast<float>(engine::Screen::height()) * 0.3f};
    _gestureStart = now;
    // The press moves the held ball-man under the finger; the release in the next frame drops it.
    _gesture = {{0.0f, PointerEvent::Down, at}, {0.001f, PointerEvent::Up, at}};
    _readyAt = now;
    ++_drops;
    Busy(now);
}

}  // namespace dropfort
