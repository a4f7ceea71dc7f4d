/*
 * Checks that data files are opened, read and replaced without touching anything but the named
 * regular file, and that a failed replacement leaves the old contents. Each test works in its own
 * temporary folder, filled with ordinary files and links, and judges the outcome by the bytes on
 * disk, the error text and the number of entries left. In these calls an empty error text stands
 * for success or, when reading, for a file that is simply absent.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/DataFile.h"
#include "tests/support/AppLaunch.h"
#include "tests/support/FileSizeLimit.h"

using namespace engine;
namespace fs = std::filesystem;
using dropfort::test::TempDir;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(DataFile, OpensOnlyRegularFilesNeverFollowingALinkNorWaitingOnAFifo) {
    TempDir dir("datafile");
    const fs::path target = dir.File("target");
    std::ofstream(target) << "kept";
    fs::create_symlink(target, dir.File("link"));
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    fs::create_directory(dir.File("folder"));
    struct Case {
        const char* name;
        int flags;
        const char* error;  // nullptr: opens
    };
    // The fifo has no process at its other end, so a plain blocking open would hang the test in
    // either direction.
    const Case cases[] = {
        {"target", O_WRONLY | O_APPEND, nullptr},
        {"new", O_WRONLY | O_APPEND | O_CREAT, nullptr},
        {"link", O_WRONLY | O_APPEND | O_CREAT, "a symbolic link"},
        {"fifo", O_WRONLY | O_APPEND | O_CREAT, "not a regular file"},
        {"fifo", O_RDONLY, "not a regular file"},
        {"folder", O_RDONLY, "not a regular file"},
        {"missing", O_RDONLY, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.flags == O_RDONLY ? " for reading" : " for writing"));
        std::string error;
        const int fd = DataFile::Open(dir.File(c.name), c.flags, 0600, error);
        if (c.error) {
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(error, c.error);
        } else {
            ASSERT_GE(fd, 0) << error;
            // Blocking again once it is known to be a file.
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
            // Append mode puts the mark after `kept`; only the case named `target` may add one to
            // that file.
            EXPECT_EQ(DataFile::WriteAll(fd, "+"), "");
            ::close(fd);
        }
    }
    EXPECT_EQ(ReadAll(target), "kept+") << "written through its own name only";
    std::string error;
    // Unlike Open, which reports a missing file as an error, Read gives no value and an empty
    // text, so a caller must check both to tell absent from unreadable.
    EXPECT_FALSE(DataFile::Read(dir.File("missing"), error));
    EXPECT_EQ(error, "") << "a missing file is no error";
    EXPECT_FALSE(DataFile::Read(dir.File("link"), error));
    EXPECT_EQ(error, "a symbolic link");
    EXPECT_EQ(DataFile::Read(target, error).value_or(""), "kept+");
}

TEST(DataFile, ReplaceLeavesTheNewTextWholeOrTheOldOneUntouched) {
    TempDir dir("datafile");
    const fs::path file = dir.File("config.json");
    std::ofstream(file) << "old";
    EXPECT_EQ(DataFile::Replace(file, "new text", 0600), "");
    EXPECT_EQ(ReadAll(file), "new text");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions asked for in the call above.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A link in its place is replaced itself: what it pointed to is left alone.
    const fs::path other = dir.File("other");
    std::ofstream(other) << "other";
    fs::create_symlink(other, dir.File("link.json"));
    EXPECT_EQ(DataFile::Replace(dir.File("link.json"), "mine", 0644), "");
    EXPECT_EQ(ReadAll(other), "other");
    EXPECT_FALSE(fs::is_symlink(dir.File("link.json")));
    // No temporary file stays behind.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    // The three are config.json, other and link.json.
    EXPECT_EQ(files, 3u);

    // The disk filling up mid-write (a file size limit, where the write fails with the system's
    // reason): the old file is whole and no cut copy is left.
    const std::string big(64 * 1024, 'x');
    // The 65536 bytes run into the limit of 4096, so the write fails part way. The returned error
    // text comes back through `limited.text`, which counts only if the run ended cleanly.
    const auto limited =
        dropfort::test::WithFileSizeLimit(4096, [&] { return DataFile::Replace(file, big, 0600); });
    ASSERT_TRUE(limited.exitedCleanly);
    const std::string& error = limited.text;
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(ReadAll(file), "new text");
    files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 3u);
    // A folder that is not there: said so, nothing made.
    EXPECT_NE(DataFile::Replace(dir.File("no/such/folder/file"), "x", 0600), "");
}

}  // namespace
