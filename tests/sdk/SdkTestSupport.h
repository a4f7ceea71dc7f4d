#pragma once
// What the SDK tests share: the frame they step by (taps: tests/support/UiTap.h).
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace sdktest {

constexpr float FRAME = 1.0f / 60.0f;

}  // namespace sdktest
