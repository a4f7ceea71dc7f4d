/*
 * Shows and hides the promotion box by moving it, never by deactivating it. Awake parks it far to
 * the left, SetAd fills in the name, and Play brings it to the origin and reports the display.
 * Each scene reference is tested before use, so a partly wired view still runs.
 */
#include "services/Ads.h"

#include "engine/assets/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/UtilsAds.h"

DF_REFLECT(Ads, "Ads") {
    type.Base<BaseManager>();
    type.Field("utilsAds", &Ads::utilsAds);
    type.Field("view", &Ads::view);
    type.Field("nameGame", &Ads::nameGame);
    type.Field("button", &Ads::button);
}

namespace {

// Moves the box; its RectTransform, when it has one, is moved too so that layout keeps it there.
void Place(engine::Button& box, const engine::Vector2& position) {
    box.transform().SetLocalPosition({position.x, position.y, 0});
    if (engine::RectTransform* rect = engine::RectTransform::Of(box.gameObject()))
        rect->SetAnchoredPosition(position);
}

}  // namespace

void Ads::Awake() {
    SetCrossPromo(engine::Ref<Ads>(this));
    if (button) Place(*button, {HIDDEN_X, 0});
}

void Ads::SetAd(std::optional<AdJson> ad) {
    _ad = std::move(ad);
    // Setting no advertisement clears the old name.
    if (nameGame) nameGame->text = _ad ? _ad->name : std::string();
}

void Ads::Play() {
    if (button) Place(*button, {0, 0});
    if (utilsAds) utilsAds->DisplayAd();
    _willShow = false;
    _needRequesting = true;
}
