#pragma once
// The asset cache of one engine (an EngineModule): finds files under the resources folder by
// path without extension, loads each file once and hands out the same object for it, keeps
// what failed with its error, and releases, at the end of a frame when asked, the assets that
// only the cache and other released assets still hold. Code uses it through engine::Resources.
//
// Loads may nest (a template's field names a data asset that names templates); a file asked
// for while it is being loaded is handed out as it stands, so assets may refer to each other
// in cycles. If that file then fails, everything loaded since it started is dropped with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Expected.h"

namespace engine {

class ResourceCache final : public EngineModule {
public:
    // Gets the full file path and the resource path without extension; returns the asset, or
    // the error naming the file ("Sprites/Ball.png: not a readable image"), which the cache logs.
    using Loader =
        std::function<Expected<std::shared_ptr<Asset>>(const std::string& file, const std::string& path)>;

    enum class Status { Found, Missing, Broken, OtherKind };
    struct Result {
        std::shared_ptr<Asset> asset;
        Status status = Status::Missing;
    };

    ResourceCache();
    ~ResourceCache() override;

    // Loaders of other file kinds, for every engine of the process. `extension` includes the
    // dot (".png"); it cannot replace the built-in kinds.
    static void RegisterLoader(std::string extension, Loader loader);
    // The kind of a file by its name (0: no asset), and the length of its name without extension.
    static unsigned KindOfFile(std::string_view fileName, size_t* nameLength = nullptr);

    // Changing the folder forgets every cached asset (those still held elsewhere live on).
    void SetRoot(std::string dir);
    const std::string& root() const { return _root; }

    // The asset at `path` (relative, without extension) among files of `kinds` for which
    // `accepts` holds; files of the same name are tried in the order of their file names.
    Result Find(std::string_view path, unsigned kinds, bool (*accepts)(const Asset&));
    // Every such asset directly in `folder`, sorted by name.
    std::vector<std::shared_ptr<Asset>> FindAll(std::string_view folder, unsigned kinds,
                                                bool (*accepts)(const Asset&));
    // One file, by its path relative to the root with extension; nullptr when it has errors.
    std::shared_ptr<Asset> LoadFile(const std::string& file);
    // True while `asset` is being built (a template that nests itself).
    bool IsLoading(const Asset* asset) const;
    // How many files are being loaded, each by the one before it (templates nesting templates).
    size_t loadingDepth() const { return _loading.size(); }

    // The release at the end of this frame.
    void RequestUnload() { _unloadRequested = true; }
    // The release now: drops what nothing outside the cache holds. Not during a load.
    void UnloadUnused();
    // Forgets every cached asset and every recorded failure.
    void Clear();

    // Loads every asset under `dir` and returns every error; the root stays as it was.
    std::vector<std::string> Check(const std::string& dir);

    size_t cachedCount() const { return _entries.size(); }

    void OnEndOfFrame() override;

private:
    struct Entry {
        std::shared_ptr<Asset> asset;
        uint64_t sequence = 0;
    };
    struct Loading {
        std::string file;
        std::shared_ptr<Asset> asset;
        uint64_t startSequence = 0;
        bool handedOut = false;
    };

    std::shared_ptr<Asset> LoadKind(const std::string& file, unsigned kind, const std::string& path);
    void Started(const std::string& file, const std::shared_ptr<Asset>& asset);
    void EvictSince(uint64_t sequence);
    void Report(const std::string& message);
    void Insert(const std::string& file, std::shared_ptr<Asset> asset);

    std::string _root;
    std::unordered_map<std::string, Entry> _entries;                         // by file
    // cached files by path
    std::unordered_map<std::string, std::vector<std::string>, TransparentStringHash, std::equal_to<>>
        _filesByPath;
    std::unordered_map<std::string, std::string> _failed;                    // file -> error
    std::vector<Loading> _loading;
    uint64_t _sequence = 0;
    bool _unloadRequested = false;
    std::vector<std::string>* _errorSink = nullptr;
};

// Drops the assets a released asset holds (its tree, nested templates, asset fields), so that
// cycles between released assets come apart. Inside the asset layer.
void ReleaseAssetRefs(Asset& asset);
// Calls `sink` with every asset `asset` holds.
void VisitAssetRefs(const Asset& asset, const AssetRefSink& sink);

}  // namespace engine
