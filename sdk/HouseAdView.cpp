/*
 * Adds up unscaled frame time and derives from that one sum, on every update, whether the close
 * button or the countdown is active, what the texts read and how full the progress image is.
 */
#include "sdk/HouseAdView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Time.h"

namespace sdk {

namespace {
constexpr const char* SECONDS = "[SECONDS]";
}  // namespace

// Refreshes at once, so the parts match the new lengths before the next Update; the elapsed time
// is left as it is.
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
        // Set before the call, so the callback cannot run a second time.
        _videoEnded = true;
        if (onVideoEnd) onVideoEnd();
    }
}

void HouseAdView::Refresh() {
    const bool open = closable();
    if (_parts.closeButton && _parts.closeButton->activeSelf() != open) _parts.closeButton->SetActive(open);
    if (_parts.countdown && _parts.countdown->activeSelf() == open) _parts.countdown->SetActive(!open);
    // Rounded up: with 5 s to wait and 4.2 s gone it reads 1.
    if (_parts.countdownText)
        _parts.countdownText->text = std::to_string(static_cast<int>(std::ceil(_closeAfter - _elapsed)));
    if (_videoLength > 0) {
        const float t = std::min(1.0f, _elapsed / _videoLength);
        if (_parts.progress) _parts.progress->SetFillAmount(t);
        if (_parts.progressLabel) {
            const int left = static_cast<int>(std::ceil(_videoLength - _elapsed));
            // A copy, so the placeholder is still in the template next frame.
            std::string text = t >= 1.0f ? _parts.rewardEarned : _parts.rewardIn;
            if (const size_t at = text.find(SECONDS); at != std::string::npos)
                text.replace(at, std::string_view(SECONDS).size(), std::to_string(left));
            _parts.progressLabel->text = text;
        }
    }
}

}  // namespace sdk
