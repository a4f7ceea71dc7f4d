#include "services/I18nManager.h"

#include <algorithm>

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
    if (data.HasLanguage()) return;
    data.SetLanguage(CodeOf(engine::Application::systemLanguage()));
}

std::string I18nManager::GetString(const std::string& key) const {
    const std::string answer = i18NResourcesManager->GetString(key, qsManager()->dataManager->GetLanguage());
    return answer.empty() ? key : answer;
}

std::string I18nManager::GetLanguage() const {
    const std::string stored = qsManager()->dataManager->GetLanguage();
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
    const long position = found == codes.end() ? -1 : found - codes.begin();
    SetLanguage(codes[static_cast<size_t>(position + 1) % codes.size()]);
    // A snapshot: an element may register or unregister others while it updates.
    const std::vector<engine::Ref<I18nElement>> elements = _elements;
    for (const engine::Ref<I18nElement>& element : elements)
        if (element) element->UpdateText();
    onChange.Invoke();
}

void I18nManager::SetLanguage(const std::string& lang) { qsManager()->dataManager->SetLanguage(lang); }

void I18nManager::AddElement(I18nElement& element) { _elements.emplace_back(&element); }

void I18nManager::DelElement(I18nElement& element) {
    std::erase_if(_elements, [&](const engine::Ref<I18nElement>& e) { return !e || e == &element; });
}

std::string I18nManager::CodeOf(engine::SystemLanguage language) {
    using L = engine::SystemLanguage;
    switch (language) {
        case L::Afrikaans:
            return "AF";
        case L::Arabic:
            return "AR";
        case L::Basque:
            return "ES";
        case L::Belarusian:
            return "RU";
        case L::Bulgarian:
            return "BG";
        case L::Catalan:
            return "ES";
        case L::Chinese:
            return "ZH";
        case L::Czech:
            return "CS";
        case L::Danish:
            return "DA";
        case L::Dutch:
            return "NL";
        case L::English:
            return "EN";
        case L::Estonian:
            return "ET";
        case L::Faroese:
            return "FO";
        case L::Finnish:
            return "FI";
        case L::French:
            return "FR";
        case L::German:
            return "DE";
        case L::Greek:
            return "EL";
        case L::Hebrew:
            return "IW";
        case L::Hungarian:
            return "HU";
        case L::Icelandic:
            return "IS";
        case L::Indonesian:
            return "IN";
        case L::Italian:
            return "IT";
        case L::Japanese:
            return "JA";
        case L::Korean:
            return "KO";
        case L::Latvian:
            return "LV";
        case L::Lithuanian:
            return "LT";
        case L::Norwegian:
            return "NO";
        case L::Polish:
            return "PL";
        case L::Portuguese:
            return "PT";
        case L::Romanian:
            return "RO";
        case L::Russian:
            return "RU";
        case L::SerboCroatian:
            return "SH";
        case L::Slovak:
            return "SK";
        case L::Slovenian:
            return "SL";
        case L::Spanish:
            return "ES";
        case L::Swedish:
            return "SV";
        case L::Thai:
            return "TH";
        case L::Turkish:
            return "TR";
        case L::Ukrainian:
            return "RU";
        case L::Vietnamese:
            return "VI";
        case L::ChineseSimplified:
            return "ZH";
        case L::ChineseTraditional:
            return "ZH";
        case L::Unknown:
            break;
    }
    return DEFAULT_LANGUAGE;
}
