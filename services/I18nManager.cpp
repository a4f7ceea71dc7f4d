/*
 * Ties the stored language code to the translation tables and to the texts on screen. At first
 * start the device language is mapped to a code through a constant table and stored in the data
 * manager; from then on each lookup reads that stored code and passes it to the resources manager.
 * Elements add and remove themselves, and NextLanguages stores the new code before it walks them,
 * since each one looks its text up again. The service root must already hold the data manager when
 * Awake runs.
 */
#include "services/I18nManager.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "engine/assets/Reflect.h"
#include "engine/platform/Application.h"
#include "services/I18nElement.h"
#include "services/I18nResourcesManager.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"

DF_REFLECT(I18nManager, "I18nManager") {
    type.Base<BaseManager>();
    type.Field("i18NResourcesManager", &I18nManager::i18NResourcesManager);
}

void I18nManager::Awake() {
    qsManager()->i18nManager = this;
    InitLanguage();
}

void I18nManager::InitLanguage() {
    QSDataManager& data = *qsManager()->dataManager;
    // A stored choice wins over the device language, so a later change of the device setting has
    // no effect.
    if (data.HasLanguage()) return;
    data.SetLanguage(CodeOf(engine::Application::systemLanguage()));
}

std::string I18nManager::GetString(const std::string& key) const {
    const std::string answer = i18NResourcesManager->GetString(key, qsManager()->dataManager->GetLanguage());
    // An empty translation counts as missing, so a blank table entry shows its key.
    return answer.empty() ? key : answer;
}

std::string I18nManager::GetLanguage() const {
    const std::string stored = qsManager()->dataManager->GetLanguage();
    // Only the answer falls back; the stored code is left as it is.
    return i18NResourcesManager->GetStrings(stored) ? stored : DEFAULT_LANGUAGE;
}

std::shared_ptr<engine::Sprite> I18nManager::GetCurrentStrite() const {
    return i18NResourcesManager->GetSprite(GetLanguage());
}

const std::vector<std::string>& I18nManager::GetLanguages() const {
    return i18NResourcesManager->languages();
}

void I18nManager::NextLanguages() {
    const std::vector<std::string>& codes = GetLanguages();
    if (codes.empty()) return;
    const auto found = std::find(codes.begin(), codes.end(), GetLanguage());
    // A current code that is not in the list gives -1, so the next index is 0, the first language.
    // With three codes, position 2 gives 3 % 3 = 0 and wraps round.
    const long position = found == codes.end() ? -1 : found - codes.begin();
    SetLanguage(codes[static_cast<size_t>(position + 1) % codes.size()]);
    // A snapshot: an element may register or unregister others while it updates.
    const std::vector<engine::Ref<I18nElement>> elements = _elements;
    for (const engine::Ref<I18nElement>& element : elements)
        if (element) element->UpdateText();
    // Fired last, so listeners find the new code stored and the registered texts already updated.
    onChange.Invoke();
}

void I18nManager::SetLanguage(const std::string& lang) { qsManager()->dataManager->SetLanguage(lang); }

// Duplicates are not checked: an element added twice is updated twice, and one DelElement removes
// both entries.
void I18nManager::AddElement(I18nElement& element) { _elements.emplace_back(&element); }

void I18nManager::DelElement(I18nElement& element) {
    // Also drops references whose element no longer exists, which keeps the list from collecting
    // dead entries.
    std::erase_if(_elements, [&](const engine::Ref<I18nElement>& e) { return !e || e == &element; });
}

namespace {

using L = engine::SystemLanguage;

// The language code stored for each system language. Some share a code: Basque and Catalan
// read Spanish, Belarusian and Ukrainian Russian.
constexpr std::pair<L, std::string_view> LANGUAGE_CODES[] = {
    {L::Afrikaans, "AF"},
    {L::Arabic, "AR"},
    {L::Basque, "ES"},
    {L::Belarusian, "RU"},
    {L::Bulgarian, "BG"},
    {L::Catalan, "ES"},
    {L::Chinese, "ZH"},
    {L::Czech, "CS"},
    {L::Danish, "DA"},
    {L::Dutch, "NL"},
    {L::English, "EN"},
    {L::Estonian, "ET"},
    {L::Faroese, "FO"},
    {L::Finnish, "FI"},
    {L::French, "FR"},
    {L::German, "DE"},
    {L::Greek, "EL"},
    {L::Hebrew, "IW"},
    {L::Hungarian, "HU"},
    {L::Icelandic, "IS"},
    {L::Indonesian, "IN"},
    {L::Italian, "IT"},
    {L::Japanese, "JA"},
    {L::Korean, "KO"},
    {L::Latvian, "LV"},
    {L::Lithuanian, "LT"},
    {L::Norwegian, "NO"},
    {L::Polish, "PL"},
    {L::Portuguese, "PT"},
    {L::Romanian, "RO"},
    {L::Russian, "RU"},
    {L::SerboCroatian, "SH"},
    {L::Slovak, "SK"},
    {L::Slovenian, "SL"},
    {L::Spanish, "ES"},
    {L::Swedish, "SV"},
    {L::Thai, "TH"},
    {L::Turkish, "TR"},
    {L::Ukrainian, "RU"},
    {L::Vietnamese, "VI"},
    {L::ChineseSimplified, "ZH"},
    {L::ChineseTraditional, "ZH"},
};

// Every language but Unknown, in the order of the enum, so a language added there without a
// code here stops the build.
constexpr bool OneCodePerLanguage() {
    // Unknown must directly follow the last real language, since its value is taken as the number
    // of languages.
    if (std::size(LANGUAGE_CODES) != static_cast<size_t>(L::Unknown)) return false;
    for (size_t i = 0; i < std::size(LANGUAGE_CODES); ++i)
        if (LANGUAGE_CODES[i].first != static_cast<L>(i)) return false;
    return true;
}
static_assert(OneCodePerLanguage());

}  // namespace

std::string I18nManager::CodeOf(engine::SystemLanguage language) {
    // The check above makes a language's enum value its row in the table, so no search is needed.
    // Unknown equals the table size, fails the bound and gives "EN".
    const auto index = static_cast<size_t>(language);
    return index < std::size(LANGUAGE_CODES) ? std::string(LANGUAGE_CODES[index].second) : DEFAULT_LANGUAGE;
}
