#include "services/I18nElement.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/I18nManager.h"
#include "services/QSManager.h"

DF_REFLECT(I18nElement, "I18nElement") { type.Base<BaseManager>(); }

namespace {

// The language manager of the service root, or nullptr without one (a scene run without the
// service layer keeps its authored texts).
I18nManager* Languages() {
    const engine::Ref<QSManager>& root = BaseManager::qsManager();
    return root ? root->i18nManager.TryGet() : nullptr;
}

}  // namespace

void I18nElement::Awake() {
    Bind();
    UpdateText();
    if (I18nManager* languages = Languages()) languages->AddElement(*this);
}

void I18nElement::Bind() {
    if (_bound) return;
    _bound = true;
    if (engine::Text* text = GetComponent<engine::Text>()) {
        _text = text;
        _key = text->text;
    } else if (RichText* rich = GetComponent<RichText>()) {
        _richText = rich;
        _key = rich->GetText();
        usingRichText = true;
    } else {
        engine::Log::Error("Text component not found for translation", &gameObject());
    }
}

void I18nElement::SetPlaceholder(const std::string& placeholder, const std::string& value) {
    if (placeholder.empty()) return;
    bool known = false;
    for (auto& [name, shown] : _placeholders)
        if (name == placeholder) shown = value, known = true;
    if (!known) _placeholders.emplace_back(placeholder, value);
    // An element on an inactive object is created when it is first shown: its text reads
    // right before that.
    Bind();
    UpdateText();
}

void I18nElement::UpdateText() {
    I18nManager* languages = Languages();
    if (!languages && _placeholders.empty()) return;
    std::string shown = languages ? languages->GetString(_key) : _key;
    for (const auto& [placeholder, value] : _placeholders)
        for (size_t at = shown.find(placeholder); at != std::string::npos;
             at = shown.find(placeholder, at + value.size()))
            shown.replace(at, placeholder.size(), value);
    if (usingRichText) {
        if (_richText) _richText->SetText(shown);
    } else if (_text) {
        _text->text = shown;
    }
}

void I18nElement::OnDestroyNotQuitting() {
    if (I18nManager* languages = Languages()) languages->DelElement(*this);
}
