/*
 * Builds the consent panel when it is created and then lets button listeners drive it. The
 * constructor merges the fixed partner table with the settings, and Awake turns that list into
 * buttons, fills in the product name and connects the steps. Show loads the toggles and keeps the
 * caller's action, and each change of step goes through ShowStep. Both ways of accepting write the
 * consents to the data manager first and then call Close, which reads them back, so the service
 * root and its data manager must exist before the panel is used.
 */
#include "services/GdprManager.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Strings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "services/AdsManager.h"
#include "services/I18nElement.h"
#include "services/MmpManager.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"

DF_REFLECT(Privacy, "Privacy") {
    type.Field("label", &Privacy::label);
    type.Field("link", &Privacy::link);
    type.Field("display", &Privacy::display);
}

DF_REFLECT(GdprManager, "GdprManager") {
    type.Base<BaseManager>();
    type.Field("canvas", &GdprManager::canvas);
    type.Field("pfBPrivacy", &GdprManager::pfBPrivacy);
    type.Field("gridPrivacies", &GdprManager::gridPrivacies);
    type.Field("step1", &GdprManager::step1);
    type.Field("step2", &GdprManager::step2);
    type.Field("step3", &GdprManager::step3);
    type.Field("bS1Accept", &GdprManager::bS1Accept);
    type.Field("bS1No", &GdprManager::bS1No);
    type.Field("bS2Accept", &GdprManager::bS2Accept);
    type.Field("bS2Next", &GdprManager::bS2Next);
    type.Field("bS3Accept", &GdprManager::bS3Accept);
    type.Field("bS3Back", &GdprManager::bS3Back);
    type.Field("togAnalytics", &GdprManager::togAnalytics);
    type.Field("togAds", &GdprManager::togAds);
    type.Field("texts", &GdprManager::texts);
}

namespace {

// The partners in the order of the panel, and whether each gets a button.
struct Partner {
    const char* label;
    bool display;
};
// The publisher must stay first: DefaultPrivacies gives entry 0 its own default link instead of a
// partner page. Entries without a button still get a link.
constexpr Partner PARTNERS[] = {
    {"Quarlstone", true}, {"AdColony", true},      {"Amazon", false},   {"AppLovin", true},
    {"Facebook", true},   {"Fyber", true},         {"Google", true},    {"InMobi", true},
    {"IronSource", true}, {"Line", true},          {"Mintegral", true}, {"MyTarget", true},
    {"ByteDance", true},  {"Smaato", false},       {"TapJoy", false},   {"Tenjin", true},
    {"TikTok", true},     {"Northwind Ads", true}, {"Vungle", true},
};

// A label as a path segment: lower case, blanks as dashes.
std::string Slug(const std::string& text) {
    // "Foo Bar" becomes "foo-bar". Only blanks are replaced, so other punctuation in a label
    // reaches the address unchanged.
    std::string slug = engine::AsciiLower(text);
    std::replace(slug.begin(), slug.end(), ' ', '-');
    return slug;
}

// Partner buttons fill the grid in rows of PARTNER_COLUMNS, from its top, centred.
constexpr int PARTNER_COLUMNS = 2;
constexpr float PARTNER_GAP = 12.0f;

// Anchor and pivot are the top centre, so x is measured from the middle of the grid and y goes
// down as a negative value. With buttons of 200 by 50 a row is 2 * 200 + 12 = 412 wide: column 0
// sits at -206 + 100 = -106, column 1 at 106, and row 1 at y = -62.
void PlaceInGrid(engine::Button& button, size_t index) {
    auto* rect = button.GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Vector2 size = rect->sizeDelta();
    const auto column = static_cast<float>(index % PARTNER_COLUMNS);
    const auto row = static_cast<float>(index / PARTNER_COLUMNS);
    const float rowWidth = PARTNER_COLUMNS * size.x + (PARTNER_COLUMNS - 1) * PARTNER_GAP;
    rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetAnchoredPosition(
        {-rowWidth / 2 + size.x / 2 + column * (size.x + PARTNER_GAP), -row * (size.y + PARTNER_GAP)});
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The search resumes after the inserted text, so a replacement that itself contains the
// placeholder is not expanded again. `what` must not be empty: an empty string is found at every
// position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

void GdprManager::DeclareSettings() {
    engine::Settings::Declare(GdprManager::LINKS_SETTING, nlohmann::json::object(),
                              "privacy-policy addresses of the consent panel's partners, by label");
}

// Runs while the manager is constructed, so the settings must be declared and loaded by then; a
// later change to them does not reach the list already built.
std::vector<Privacy> GdprManager::DefaultPrivacies() {
    const nlohmann::json links = engine::Settings::Get(LINKS_SETTING);
    const std::string host = engine::Settings::GetString(AdsManager::PUBLISHER_HOST_SETTING);
    std::vector<Privacy> out;
    for (size_t i = 0; i < std::size(PARTNERS); ++i) {
        Privacy p;
        p.label = PARTNERS[i].label;
        p.display = PARTNERS[i].display;
        // A partner missing from the setting, or given something other than a string, falls
        // through to its default link. When the setting is not an object, find yields end() and
        // every partner takes the default.
        if (auto it = links.find(p.label); links.is_object() && it != links.end() && it->is_string())
            p.link = it->get<std::string>();
        else if (i == 0)
            p.link = AdsManager::DATA_PRIVACY_URL();
        else
            p.link = host + "/privacy-policy/partners/" + Slug(p.label);
        out.push_back(std::move(p));
    }
    return out;
}

GdprManager::GdprManager() : privacies(DefaultPrivacies()) {}

void GdprManager::Awake() {
    qsManager()->gdprManager = this;
    // The buttons are created while the panel's state is still as authored; hiding comes next, so
    // the panel stays closed until Show.
    InitPrivacies();
    HideAllSteps();
    // A translated text gets the name after its translation, whose key keeps the placeholder.
    const std::string product = engine::Application::productName();
    for (const auto& text : texts) {
        if (!text) continue;
        if (auto* translated = text->GetComponent<I18nElement>())
            translated->SetPlaceholder(GAME_PLACEHOLDER, product);
        else
            ReplaceAll(text->text, GAME_PLACEHOLDER, product);
    }

    if (bS1Accept) bS1Accept->onClick.Add(this, [this] { Accept(); });
    if (bS2Accept) bS2Accept->onClick.Add(this, [this] { Accept(); });
    if (bS1No) bS1No->onClick.Add(this, [this] { ShowStep2(); });
    if (bS2Next) bS2Next->onClick.Add(this, [this] { ShowStep3(); });
    if (bS3Back) bS3Back->onClick.Add(this, [this] { ShowStep2(); });
    if (bS3Accept) bS3Accept->onClick.Add(this, [this] { AcceptChoices(); });
}

// Without a template or a grid no buttons are made and the panel works without the list. A second
// call would add another full set below the first, as nothing clears the earlier buttons.
void GdprManager::InitPrivacies() {
    if (!pfBPrivacy || !gridPrivacies) return;
    for (const Privacy& privacy : privacies) {
        if (!privacy.display) continue;
        engine::Button* button = engine::Instantiate(pfBPrivacy, &*gridPrivacies);
        if (!button) continue;
        // The copy is switched on explicitly, so the template itself may be kept inactive.
        button->gameObject().SetActive(true);
        // The slot is the number of buttons made so far, not the table index, so hidden partners
        // leave no hole. The third entry is not displayed, so the fourth takes slot 2: row 1,
        // column 0.
        PlaceInGrid(*button, _privacyButtons.size());
        if (auto* label = button->GetComponentInChildren<engine::Text>(true)) label->text = privacy.label;
        // Copied into the listener, which then does not depend on `privacies` staying unchanged.
        const std::string link = privacy.link;
        button->onClick.Add(this, [link] { engine::Application::OpenURL(link); });
        _privacyButtons.emplace_back(button);
    }
}

void GdprManager::Show(std::function<void()> action) {
    const QSDataManager& data = *qsManager()->dataManager;
    // Set without notification, so showing the stored answers does not count as the player
    // changing them.
    if (togAnalytics) togAnalytics->SetIsOnWithoutNotify(data.GetGdprAnalytics());
    if (togAds) togAds->SetIsOnWithoutNotify(data.GetGdprAds());
    // Replaces the action of an earlier Show; an empty function is allowed and Close then runs
    // nothing.
    _action = std::move(action);
    ShowStep(step1);
}

// Everything is hidden first, so at most one step is visible. The canvas is shown again afterwards
// because HideAllSteps turns it off too.
void GdprManager::ShowStep(const engine::Ref<engine::GameObject>& step) {
    HideAllSteps();
    SetActive(canvas, true);
    SetActive(step, true);
}

void GdprManager::ShowStep2() { ShowStep(step2); }

void GdprManager::ShowStep3() { ShowStep(step3); }

void GdprManager::HideAllSteps() {
    SetActive(canvas, false);
    SetActive(step1, false);
    SetActive(step2, false);
    SetActive(step3, false);
}

void GdprManager::Accept() {
    QSDataManager& data = *qsManager()->dataManager;
    data.SetGdprAds(true);
    data.SetGdprAnalytics(true);
    Close();
}

void GdprManager::AcceptChoices() {
    QSDataManager& data = *qsManager()->dataManager;
    // A missing toggle is stored as a refusal, for both consents.
    data.SetGdprAnalytics(togAnalytics && togAnalytics->isOn());
    data.SetGdprAds(togAds && togAds->isOn());
    Close();
}

void GdprManager::Close() {
    // The attribution services follow the analytics answer from now on.
    if (MmpManager* mmps = qsManager()->mmpManager.TryGet())
        mmps->SetConsent(qsManager()->dataManager->GetGdprAnalytics());
    // Hidden before the action runs, so an action that opens the panel again is not undone by this
    // call.
    HideAllSteps();
    if (_action) {
        // A copy is run because the action may call Show, which assigns `_action` and would
        // otherwise destroy the function while it is executing.
        const std::function<void()> action = _action;
        action();
    }
}
