/*
 * Draws a known scene with the SDL backend, offscreen and in a window under Xvfb, and checks the
 * resulting pixels. BuildScene and Overlay lay out shapes at places derived from the screen size;
 * a frame is drawn and saved as a PNG, and CheckPicture works out the same places again to sample
 * them. The two sides must therefore change together. Other tests read the backend's pixels
 * directly to see when texture changes show, and check the fallback when no window is open.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackends.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/sdl/SdlRenderBackend.h"
#include "tests/support/Xvfb.h"

extern char** environ;

using namespace engine;

namespace {

// A green quad over the left half of the bottom 100 pixels, and a white text in a band above
// the middle, as a UI canvas would submit them.
struct Overlay : IRenderSource {
    void AddRenderItems(RenderList& list) override {
        // The size is read anew in each frame, so the layout follows the window when a test
        // resizes it.
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        const RenderKey key{RenderPass::Overlay, 0, 0, 0};
        const Color g = Color::green();
        const QuadVertices v = {
            {{0, 0}, {0, 0}, g}, {{w / 2, 0}, {1, 0}, g}, {{w / 2, 100}, {1, 1}, g}, {{0, 100}, {0, 1}, g}};
        list.AddQuad(key, nullptr, v);
        list.AddText(key, nullptr, 48, "HHHH", Rect(0, h * 0.75f, w, 80), TextAnchor::MiddleCenter,
                     Color::white());
    }
};

// A scene seen by a camera of size 5 at the origin on black: a 1 × 1 sprite at (2, 2), red in its
// lower half and blue in its upper half. Returns the sprite's texture.
std::shared_ptr<Texture> BuildScene() {
    auto& camGo = GameObject::Create("Main Camera");
    camGo.tag = Camera::MAIN_CAMERA_TAG;
    camGo.transform().SetPosition({0, 0, -10});
    auto* cam = camGo.AddComponent<Camera>();
    cam->backgroundColor = Color::black();
    auto tex = std::make_shared<Texture>(8, 8);
    // Row 0 is the bottom one, so rows 0 to 3 form the red lower half. No Apply() is needed here:
    // the first draw takes the pixels as they are.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, y < 4 ? Color::red() : Color::blue());
    tex->filterMode = FilterMode::Point;
    auto& s = GameObject::Create("sprite");
    s.transform().SetPosition({2, 2, 0});
    s.AddComponent<SpriteRenderer>()->SetSprite(Sprite::Create(tex, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 8));
    return tex;
}

bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
}

// Reads the PNG back and checks the sprite's halves, the quad, the text and the background.
void CheckPicture(const std::string& path) {
    auto shot = Texture::LoadFromFile(path);
    // ASSERT_* leaves only this helper, not the test that called it, so the caller carries on
    // after a failure here.
    ASSERT_TRUE(shot) << path;
    const int w = Screen::width(), h = Screen::height();
    ASSERT_EQ(shot->width(), w);
    ASSERT_EQ(shot->height(), h);
    const float ppu = static_cast<float>(h) / 10.0f;
    // The view is 10 units high, so at 360 x 640 a unit is 64 pixels and the sprite's centre is at
    // (180 + 128, 320 + 128) = (308, 448). A quarter unit is 16 pixels: red is sampled at y = 432
    // and blue at 464, each in the middle of its half.
    const int sx = static_cast<int>(w / 2.0f + 2 * ppu), sy = static_cast<int>(h / 2.0f + 2 * ppu);
    const int quarter = static_cast<int>(ppu / 4);
    EXPECT_TRUE(Near(shot->GetPixel(sx, sy - quarter), Color::red()));
    EXPECT_TRUE(Near(shot->GetPixel(sx, sy + quarter), Color::blue()));
    EXPECT_TRUE(Near(shot->GetPixel(w / 4, 50), Color::green()));
    EXPECT_TRUE(Near(shot->GetPixel(w * 3 / 4, 50), Color::black()));
    EXPECT_TRUE(Near(shot->GetPixel(w / 4, h / 3), Color::black()));
    int white = 0, whiteOutside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = shot->GetPixel(x, y);
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) {
                // The same band that Overlay gives its text, y from 480 up to 560 on a screen 640
                // high. Nothing else in the scene is white, so white elsewhere means misplaced
                // text.
                if (y >= h * 0.75f && y < h * 0.75f + 80)
                    ++white;
                else
                    ++whiteOutside;
            }
        }
    EXPECT_GT(white, 200);
    EXPECT_EQ(whiteOutside, 0);
}

std::string TempPng(const char* name) {
    // The process id keeps test processes running at the same time from overwriting each other's
    // pictures.
    return (std::filesystem::temp_directory_path() /
            (std::string(name) + "_" + std::to_string(getpid()) + ".png"))
        .string();
}

}  // namespace

TEST(RenderPictures, HeadlessOffscreenFrameIsSavedAsPng) {
    Engine engine;
    Screen::SetResolution(360, 640);
    // The resolution is set first because the offscreen backend takes its size from the screen
    // when it is created.
    ASSERT_EQ(UseRenderBackend(RenderBackendKind::Offscreen), "sdl-offscreen");
    EXPECT_EQ(RenderModule::Current().backend().width(), 360);
    BuildScene();
    Overlay overlay;
    RenderModule::Current().AddSource(&overlay);
    EXPECT_FALSE(Screenshot::Capture(TempPng("none")));  // nothing drawn yet
    engine.Frame(1.0f / 60);
    const std::string path = TempPng("offscreen");
    ASSERT_TRUE(Screenshot::Capture(path));
    CheckPicture(path);
    std::filesystem::remove(path);

    // A request is honoured once the next frame is drawn.
    const std::string next = TempPng("next");
    Screenshot::CaptureNextFrame(next);
    EXPECT_FALSE(std::filesystem::exists(next));
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(RenderModule::Current().lastScreenshotSaved());
    CheckPicture(next);
    std::filesystem::remove(next);
    RenderModule::Current().RemoveSource(&overlay);
}

// A pixel of the sprite's lower half in the last frame.
static Color SpriteLowerHalf(RenderBackend& backend) {
    // The 1 x 1 size is only a start, as ReadPixels gives the texture the size of the frame. The
    // check below is an EXPECT because ASSERT_* cannot be used in a function that returns a value.
    Texture frame(1, 1);
    EXPECT_TRUE(backend.ReadPixels(frame));
    const float ppu = static_cast<float>(Screen::height()) / 10.0f;
    return frame.GetPixel(static_cast<int>(Screen::width() / 2.0f + 2 * ppu),
                          static_cast<int>(Screen::height() / 2.0f + 1.75f * ppu));
}

TEST(RenderPictures, ChangedPixelsAreDrawnOnceAppliedAndCachesStayBounded) {
    Engine engine;
    Screen::SetResolution(180, 320);
    UseRenderBackend(RenderBackendKind::Offscreen);
    auto tex = BuildScene();
    auto& backend = static_cast<SdlRenderBackend&>(RenderModule::Current().backend());
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(Near(SpriteLowerHalf(backend), Color::red()));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, Color::yellow());
    // SetPixel alone changes the texture's own pixels, while the backend goes on drawing the copy
    // it took in the first frame. Only Apply() makes it take them again.
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(Near(SpriteLowerHalf(backend), Color::red()));  // not applied yet
    tex->Apply();
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(Near(SpriteLowerHalf(backend), Color::yellow()));

    // A new text every frame and a texture made and dropped every frame: what is no longer drawn
    // is let go.
    struct Counter : IRenderSource {
        int frame = 0;
        std::shared_ptr<Texture> scratch;
        void AddRenderItems(RenderList& list) override {
            // The list gets a raw pointer, so the member keeps the texture alive until the frame
            // is drawn. The new texture is made before the assignment releases the old one, so two
            // successive frames never use the same address.
            scratch = std::make_shared<Texture>(2, 2);
            const QuadVertices v = {{{0, 0}, {0, 0}}, {{4, 0}, {1, 0}}, {{4, 4}, {1, 1}}, {{0, 4}, {0, 1}}};
            const RenderKey key{RenderPass::Overlay, 0, 0, 0};
            list.AddQuad(key, scratch.get(), v);
            list.AddText(key, nullptr, 12, "frame " + std::to_string(frame++), Rect(0, 0, 100, 20),
                         TextAnchor::LowerLeft, Color::white());
        }
    } counter;
    RenderModule::Current().AddSource(&counter);
    engine.Frames(400, 1.0f / 60);
    RenderModule::Current().RemoveSource(&counter);
    // Without eviction the 400 frames would leave 400 texts and as many textures behind, well
    // above both limits.
    EXPECT_LT(backend.cachedTextCount(), 200u);
    EXPECT_LT(backend.cachedTextureCount(), 100u);
}

TEST(RenderPictures, AWindowBackendWithoutAWindowFallsBackToNull) {
    Engine engine;
    LogCapture log;
    // The return value names the backend really installed, not the one asked for, so a caller can
    // notice the fallback from it.
    EXPECT_EQ(UseRenderBackend(RenderBackendKind::Window), "null");
    EXPECT_TRUE(log.Contains("the window is not open"));
    EXPECT_FALSE(RenderModule::Current().backend().drawsPixels());
    EXPECT_FALSE(Screenshot::Capture("/nonexistent/never.png"));
}

TEST(RenderPictures, WindowUnderXvfbDrawsSpriteTextAndQuad) {
    dropfort::test::Xvfb xvfb;
    std::string why;
    if (!xvfb.StartHere(why)) GTEST_SKIP() << why;
    {
        // The inner block ends the engine, and with it the window and backend, before the X server
        // they are connected to is stopped.
        Engine engine;
        WindowSettings settings;
        settings.width = 360;
        settings.height = 640;
        Window& window = Window::Current();
        ASSERT_TRUE(window.Open(settings));
        EXPECT_EQ(Screen::width(), window.pixelWidth());
        EXPECT_EQ(Screen::height(), window.pixelHeight());
        auto backend = SdlRenderBackend::CreateForWindow(window);
        ASSERT_TRUE(backend);
        RenderModule::Current().SetBackend(std::move(backend));
        BuildScene();
        Overlay overlay;
        RenderModule::Current().AddSource(&overlay);
        engine.Frames(3, 1.0f / 60);
        const std::string path = TempPng("window");
        ASSERT_TRUE(Screenshot::Capture(path));
        CheckPicture(path);
        std::filesystem::remove(path);

        // Resizing: the screen follows once the window's events are pumped.
        SDL_SetWindowSize(window.handle(), 300, 500);
        // The resize reaches the program as an event some time later, so frames are run to pump
        // it, for at most 20 rounds of 20 ms sleep, about 0.4 seconds. If it never comes, the size
        // checks below fail.
        for (int i = 0; i < 20 && Screen::width() != 300; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            engine.Frame(1.0f / 60);
        }
        EXPECT_EQ(Screen::width(), 300);
        EXPECT_EQ(Screen::height(), 500);
        // One more frame after the new size is known, so that the captured picture is laid out and
        // drawn entirely at 300 x 500.
        engine.Frame(1.0f / 60);
        const std::string resized = TempPng("resized");
        ASSERT_TRUE(Screenshot::Capture(resized));
        CheckPicture(resized);
        std::filesystem::remove(resized);
        RenderModule::Current().RemoveSource(&overlay);
    }
    xvfb.Stop();
}
