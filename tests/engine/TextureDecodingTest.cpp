/*
 * Checks that a loaded PNG keeps its encoded form until code needs its pixels, and that damaged
 * files are told apart at load or at first use. A small PNG reader and writer takes the fixture
 * apart into chunks, lets a test break one thing and writes a file with matching lengths and
 * checksums, so only the intended damage remains. The tests follow two ways to the pixels: reading
 * them, which keeps a decoded copy with the bottom row first, and copying rows for an upload,
 * which starts at the top. One test draws through the offscreen backend to check both together.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/PngHeader.h"
#include "engine/render/RenderBackends.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

const char* const QUADRANTS = DROPFORT_FIXTURES_DIR "/render/quadrants.png";
// quadrants.png, as stored (top row first): red, green / blue, half-transparent white.
constexpr Color32 RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255},
    WHITE_HALF{255, 255, 255, 128};

// A file that cannot be opened gives an empty list, and its Parse result then has no chunks.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// zlib's CRC-32 is the checksum PNG uses for its chunks.
uint32_t Crc(const uint8_t* p, size_t n) { return static_cast<uint32_t>(crc32_z(0, p, n)); }

// The chunks of a PNG file, to break one thing at a time and write the file back.
struct Png {
    // Length and checksum are not kept: Bytes() works them out from the data, so an edited chunk
    // is still well formed.
    struct Chunk {
        std::string type;
        std::vector<uint8_t> data;
    };
    std::vector<Chunk> chunks;

    static Png Parse(const std::vector<uint8_t>& bytes) {
        Png png;
        // Skips the 8-byte signature. A chunk takes at least 12 bytes: 4 for the length, 4 for the
        // type and 4 for the checksum.
        for (size_t at = 8; at + 12 <= bytes.size();) {
            // PNG numbers have their highest byte first.
            const uint32_t n = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                               uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
            png.chunks.push_back({std::string(bytes.begin() + at + 4, bytes.begin() + at + 8),
                                  {bytes.begin() + at + 8, bytes.begin() + at + 8 + n}});
            at += 12 + n;
        }
        return png;
    }
    // Gives the first chunk of that type, to be edited in place. The reference holds until
    // `chunks` is changed. A missing type throws, so a test cannot go on without having broken
    // anything.
    Chunk& Find(const std::string& type) {
        for (Chunk& c : chunks)
            if (c.type == type) return c;
        throw std::runtime_error("no chunk " + type);
    }
    // With correct CRCs, unless `badCrcOf` names a chunk.
    std::vector<uint8_t> Bytes(const std::string& badCrcOf = "") const {
        std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        auto put32 = [&](uint32_t v) {
            for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
        };
        for (const Chunk& c : chunks) {
            put32(static_cast<uint32_t>(c.data.size()));
            // The checksum covers type and data but not the length, so its start is noted after
            // the length is written.
            const size_t typeAt = out.size();
            out.insert(out.end(), c.type.begin(), c.type.end());
            out.insert(out.end(), c.data.begin(), c.data.end());
            // Flipping the lowest bit is enough to make the checksum wrong while the data stays
            // intact.
            put32(Crc(out.data() + typeAt, out.size() - typeAt) ^ (c.type == badCrcOf ? 1u : 0u));
        }
        return out;
    }
};

// Writes the bytes to a file named after `name` and the process id, replacing an older one; the
// caller removes it. The stream is a temporary and closes at the end of its statement, so the file
// is complete when the path is returned.
std::string WriteTemp(const char* name, const std::vector<uint8_t>& bytes) {
    const auto path = std::filesystem::temp_directory_path() /
                      (std::string(name) + "_" + std::to_string(getpid()) + ".png");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

}  // namespace

TEST(TextureDecoding, LoadedPngIsDecodedOnlyWhenItsPixelsAreNeeded) {
    auto tex = Texture::LoadFromFile(QUADRANTS);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_FALSE(tex->pixelsDecoded());

    // An upload reads the image top row first and leaves no copy behind.
    std::vector<uint8_t> rows;
    tex->CopyRowsTopDown(rows);
    ASSERT_EQ(rows.size(), 16u);
    // Reads `rows` by reference, so after the second copy below it sees the new rows. Index 0 is
    // the top left pixel.
    auto at = [&](size_t i) {
        return Color32{rows[i * 4], rows[i * 4 + 1], rows[i * 4 + 2], rows[i * 4 + 3]};
    };
    EXPECT_EQ(at(0), RED);
    EXPECT_EQ(at(1), GREEN);
    EXPECT_EQ(at(2), BLUE);
    EXPECT_EQ(at(3), WHITE_HALF);
    EXPECT_FALSE(tex->pixelsDecoded());

    // Code that reads a pixel gets the file's pixels, bottom row first.
    EXPECT_EQ(tex->GetPixel32(0, 0), BLUE);
    EXPECT_TRUE(tex->pixelsDecoded());

    // Once code changed a pixel, uploads show the change, not the file.
    auto changed = Texture::LoadFromFile(QUADRANTS);
    // (0, 1) is the top left pixel and so comes first in the upload. Green and blue must survive
    // beside it, so the file has to be decoded before the change is applied.
    changed->SetPixel32(0, 1, Color32{0, 0, 0, 255});
    changed->CopyRowsTopDown(rows);
    EXPECT_EQ(at(0), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(at(1), GREEN);
    EXPECT_EQ(at(2), BLUE);

    // Whole replacements and resizes need no decoding and win over the file.
    auto replaced = Texture::LoadFromFile(QUADRANTS);
    // Four colours fill the 2 × 2 image, so nothing of the file is left to decode.
    replaced->SetPixels32(std::vector<Color32>(4, GREEN));
    EXPECT_EQ(replaced->GetPixel32(0, 0), GREEN);
    auto resized = Texture::LoadFromFile(QUADRANTS);
    resized->Resize(3, 1);
    // Resizing clears to transparent black; it neither scales nor keeps the old pixels.
    EXPECT_EQ(resized->GetPixels32(), std::vector<Color32>(3, Color32{}));

    // Memory loads behave the same.
    const std::vector<uint8_t> bytes = ReadBytes(QUADRANTS);
    auto fromMemory = Texture::LoadFromMemory(bytes.data(), bytes.size());
    ASSERT_TRUE(fromMemory);
    EXPECT_FALSE(fromMemory->pixelsDecoded());
    EXPECT_EQ(fromMemory->GetPixels32(), tex->GetPixels32());
}

TEST(TextureDecoding, OffscreenFramesDrawLoadedImagesWithoutKeepingTheirPixels) {
    Engine engine;
    Screen::SetResolution(100, 100);
    // Comparing the name makes sure that the pixels read below come from the offscreen backend.
    ASSERT_EQ(UseRenderBackend(RenderBackendKind::Offscreen), "sdl-offscreen");
    auto& camGo = GameObject::Create("Main Camera");
    camGo.tag = Camera::MAIN_CAMERA_TAG;
    camGo.transform().SetPosition({0, 0, -10});
    auto* cam = camGo.AddComponent<Camera>();
    // Half the visible height, so 2 units cover 100 pixels. The sprite's 8 pixels at 4 per unit
    // are also 2 units and fill the screen.
    cam->orthographicSize = 1;
    cam->backgroundColor = Color::black();
    // An 8 × 8 image of the four quadrants, saved and loaded back.
    Texture drawn(8, 8);
    // y counts from the bottom, so y < 4 is the lower half: blue on the left, white on the right.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            drawn.SetPixel32(x, y, y < 4 ? (x < 4 ? BLUE : WHITE_HALF) : (x < 4 ? RED : GREEN));
    // Written empty just to get a path; SavePNG then fills the file.
    const std::string file = WriteTemp("quadrants8", {});
    ASSERT_TRUE(drawn.SavePNG(file));
    auto tex = Texture::LoadFromFile(file);
    // The file is gone before the first frame, so the undecoded texture must hold the encoded
    // bytes itself.
    std::filesystem::remove(file);
    ASSERT_TRUE(tex);
    ASSERT_FALSE(tex->pixelsDecoded());
    // Without blending between neighbouring pixels, the enlarged quadrants keep their exact
    // colours.
    tex->filterMode = FilterMode::Point;
    // 2 × 2 world units: the whole screen.
    GameObject::Create("sprite").AddComponent<SpriteRenderer>()->SetSprite(
        Sprite::Create(tex, Rect(0, 0, 8, 8), {0.5f, 0.5f}, 4));

    // `frame` starts at 1 × 1 and takes the size of the picture when the backend reads into it. y
    // counts from the bottom, so (25, 75) is the middle of the upper left quadrant.
    auto frameAt = [&](int x, int y) {
        Texture frame(1, 1);
        EXPECT_TRUE(RenderModule::Current().backend().ReadPixels(frame));
        return frame.GetPixel32(x, y);
    };
    engine.Frame(1.0f / 60);
    EXPECT_EQ(frameAt(25, 75), RED);
    EXPECT_EQ(frameAt(75, 75), GREEN);
    EXPECT_EQ(frameAt(25, 25), BLUE);
    // Drawing used the upload path, which leaves no decoded copy. The half-transparent quadrant is
    // not compared, as it blends with the black background.
    EXPECT_FALSE(tex->pixelsDecoded());

    // Turns the red quadrant green: x from 0 to 3, y from 4 to 7.
    for (int y = 4; y < 8; ++y)
        for (int x = 0; x < 4; ++x) tex->SetPixel32(x, y, GREEN);
    // Marks the texture as changed, so that the next frame uploads it again.
    tex->Apply();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(frameAt(25, 75), GREEN);
    EXPECT_EQ(frameAt(25, 25), BLUE);
}

TEST(TextureDecoding, OnlyWholeWellFormedPngsHaveTheirSizeReadAhead) {
    const Png good = Png::Parse(ReadBytes(QUADRANTS));
    // Guards the fixed positions used below, where chunk 0 is taken as IHDR and chunk 1 as IDAT.
    ASSERT_EQ(good.chunks.size(), 3u);
    {
        // The file rebuilt without changes must be accepted first. Otherwise the cases below could
        // fail through the rebuilding and not through their damage.
        const std::vector<uint8_t> bytes = good.Bytes();
        const auto header = PngHeader::Read(bytes.data(), bytes.size());
        ASSERT_TRUE(header);
        EXPECT_EQ(header->width, 2);
        EXPECT_EQ(header->height, 2);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b = good.Bytes();
        b[1] = 'X';
        cases.push_back({"not a PNG signature", b});
    }
    {
        std::vector<uint8_t> b = good.Bytes();
        // An IEND chunk has no data and is exactly 12 bytes long, so this removes it and leaves
        // the rest whole.
        b.resize(b.size() - 12);
        cases.push_back({"no IEND (truncated)", b});
    }
    {
        std::vector<uint8_t> b = good.Bytes();
        // Eight bytes more than IEND: the checksum of IDAT and the last 4 bytes of its data.
        b.resize(b.size() - 20);
        cases.push_back({"cut inside IDAT", b});
    }
    cases.push_back({"a wrong CRC", good.Bytes("IDAT")});
    {
        Png p = good;
        std::swap(p.chunks[0], p.chunks[1]);
        cases.push_back({"IHDR not first", p.Bytes()});
    }
    {
        Png p = good;
        p.chunks.erase(p.chunks.begin() + 1);
        cases.push_back({"no IDAT", p.Bytes()});
    }
    {
        Png p = good;
        // IHDR begins with the width in 4 bytes.
        std::memset(p.Find("IHDR").data.data(), 0, 4);
        cases.push_back({"zero width", p.Bytes()});
    }
    {
        Png p = good;
        // Byte 8 of IHDR is the bit depth, byte 9 the colour type.
        p.Find("IHDR").data[8] = 4;  // RGBA at 4 bits
        cases.push_back({"a bit depth the colour type forbids", p.Bytes()});
    }
    {
        Png p = good;
        // Eight bits are allowed for colour type 3, a palette image, so the missing PLTE is the
        // only fault.
        p.Find("IHDR").data[8] = 8;
        p.Find("IHDR").data[9] = 3;
        cases.push_back({"a palette image without PLTE", p.Bytes()});
    }
    for (const Case& c : cases) EXPECT_FALSE(PngHeader::Read(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_FALSE(PngHeader::Read(nullptr, 0));
}

TEST(TextureDecoding, BrokenImagesAreRefusedAtLoadOrReadAsTransparentWithAnError) {
    const Png good = Png::Parse(ReadBytes(QUADRANTS));
    // A file that does not hold together is refused at load, as any unreadable image.
    std::vector<uint8_t> truncated = good.Bytes();
    truncated.resize(truncated.size() - 20);
    const std::string cut = WriteTemp("cut", truncated);
    EXPECT_FALSE(Texture::LoadFromFile(cut));
    EXPECT_FALSE(Texture::LoadFromMemory(truncated.data(), truncated.size()));
    std::filesystem::remove(cut);
    EXPECT_FALSE(Texture::LoadFromFile(DROPFORT_FIXTURES_DIR "/render/not_an_image.png"));
    EXPECT_FALSE(Texture::LoadFromFile(DROPFORT_FIXTURES_DIR "/render/missing.png"));

    // Well-formed chunks around pixel data that does not inflate: the size is known at load, and
    // the first use reports the image once and reads transparent black.
    Png garbled = good;
    // The length stays and Bytes() computes a fresh checksum, so the chunk looks right from
    // outside. 0xFF is no valid start of a zlib stream.
    for (uint8_t& b : garbled.Find("IDAT").data) b = 0xFF;
    const std::vector<uint8_t> bytes = garbled.Bytes();
    auto tex = Texture::LoadFromMemory(bytes.data(), bytes.size());
    ASSERT_TRUE(tex);
    tex->name = "garbled";
    EXPECT_EQ(tex->width(), 2);
    LogCapture log;
    EXPECT_EQ(tex->GetPixel32(1, 1), Color32{});
    EXPECT_EQ(tex->GetPixels32(), std::vector<Color32>(4, Color32{}));
    std::vector<uint8_t> rows;
    tex->CopyRowsTopDown(rows);
    EXPECT_EQ(rows, std::vector<uint8_t>(16, 0));
    // Three uses but one error: the failure is remembered, not tried and reported again on each
    // read.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    // A first use by the upload reports it the same way.
    auto uploaded = Texture::LoadFromMemory(bytes.data(), bytes.size());
    uploaded->CopyRowsTopDown(rows);
    EXPECT_EQ(rows, std::vector<uint8_t>(16, 0));
    EXPECT_EQ(uploaded->GetPixel32(0, 0), Color32{});
    // The second texture reports its own failure once, although it is used twice: 1 + 1 = 2.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}
