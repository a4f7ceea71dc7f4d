#include "sdk/HouseAdView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"

namespace sdk {

void HouseAdView::Configure(float closeAfter, float videoLength, Parts parts) {
    _closeAfter = std::max(0.0f, closeAfter);
    _videoLength = std::max(0.0f, videoLength);
    _parts = std::move(parts);
    Refresh();
}

void HouseAdView::Update() {
    _elapsed += engine::Time::unscaledDeltaTime();
    Refresh();
    if (!_videoEnded && videoFinished()) {
        _videoEnded = true;
        if (onVideoEnd) onVideoEnd();
    }
}

void HouseAdView::Refresh() {
    const bool open = closable();
    if (_parts.closeButton && _parts.closeButton->activeSelf() != open) _parts.closeButton->SetActive(open);
    if (_parts.countdown && _parts.countdown->activeSelf() == open) _parts.countdown->SetActive(!open);
    if (_parts.countdownText)
        _parts.countdownText->text = std::to_string(static_cast<int>(std::ceil(_closeAfter - _elapsed)));
    if (_videoLength > 0) {
        const float t = std::min(1.0f, _elapsed / _videoLength);
        if (_parts.progress) _parts.progress->SetFillAmount(t);
        if (_parts.progressLabel) {
            const int left = static_cast<int>(std::ceil(_videoLength - _elapsed));
            _parts.progressLabel->text =
                t >= 1.0f ? "Reward earned!" : "Reward in " + std::to_string(left) + " s";
        }
    }
}

}  // namespace sdk
