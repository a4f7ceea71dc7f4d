/*
 * Finds resource files by their extensionless path, loads each on first use and shares the result
 * until nothing outside the cache needs it. Find and FindAll pick files and pass them to LoadFile,
 * which may re-enter itself when an asset refers to others. _entries holds finished assets by
 * file, _filesByPath indexes the same files by resource path, _loading is the stack of loads in
 * progress and _failed remembers files that gave errors. The first two must change together.
 * UnloadUnused works out which entries are held only by the cache or by each other and frees
 * those.
 */
#include "engine/assets/ResourceCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/AssetAccess.h"
#include "engine/assets/BoundedJson.h"
#include "engine/assets/BuiltInLoaders.h"
#include "engine/assets/Layers.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Shared by all caches in the process. As a function-local static it exists from the first call,
// so loaders can be registered during static initialisation in any order. Keys are lower case with
// the leading dot.
std::map<std::string, ResourceCache::Loader>& Loaders() {
    static std::map<std::string, ResourceCache::Loader> loaders;
    return loaders;
}

constexpr std::pair<std::string_view, unsigned> BUILT_IN[] = {
    {".prefab.json", FILE_TEMPLATE}, {".scene.json", FILE_SCENE}, {".asset.json", FILE_DATA}};
constexpr std::string_view TEXT_EXTENSIONS[] = {".json", ".txt"};

// Resource paths stay inside the resources folder.
bool ValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    size_t start = 0;
    // The bound is inclusive so that the last part is checked too. "a/b" gives "a", then "b" with
    // slash clipped to 3, and start 4 ends the loop. A doubled slash shows up as an empty part.
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

std::string FolderOf(const std::string& relative) {
    const auto slash = relative.rfind('/');
    return slash == std::string::npos ? "" : relative.substr(0, slash);
}

// Cuts the extension but keeps the folder: "Maps/Map0.prefab.json" with nameLength 4 gives start 5
// and so "Maps/Map0".
std::string PathOfFile(const std::string& file, size_t nameLength) {
    const auto slash = file.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return file.substr(0, start + nameLength);
}

std::string ReadText(const std::string& full, const std::string& file) {
    std::ifstream in(full, std::ios::binary);
    if (!in) throw LoadError(file + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

nlohmann::json ParseJson(const std::string& text, const std::string& file) {
    try {
        return ReadJson(text);
    } catch (const JsonTooDeep& e) {
        throw LoadError(file + ": " + e.what());
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        if (what.starts_with("parse error ")) what = what.substr(12);
        throw LoadError(file + ": not valid JSON " + what);
    }
}

// Looks up the dynamic type of the object. A type that is not registered reports no refs, so
// UnloadUnused takes whatever it holds for something in outside use and keeps it loaded.
void VisitObjectFields(const Object& o, const AssetRefSink& sink) {
    const TypeInfo* info = TypeRegistry::Current().Find(typeid(o));
    if (!info) return;
    for (const auto& [owner, f] : info->AllFields())
        if (f->visitAssetRefs && owner->cast) f->visitAssetRefs(owner->cast(const_cast<Object*>(&o)), sink);
}

// Counterpart of VisitObjectFields: empties the same kind of fields, which breaks cycles of assets
// that own each other.
void ClearObjectFields(Object& o) {
    const TypeInfo* info = TypeRegistry::Current().Find(typeid(o));
    if (!info) return;
    for (const auto& [owner, f] : info->AllFields())
        if (f->clearAssetRefs && owner->cast) f->clearAssetRefs(owner->cast(&o));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

ResourceCache::ResourceCache() : _root(DROPFORT_SOURCE_DIR "/resources") {}

// Goes through Clear, as dropping the maps alone would leave assets that refer to each other
// alive.
ResourceCache::~ResourceCache() { Clear(); }

void ResourceCache::RegisterLoader(std::string extension, Loader loader) {
    extension = AsciiLower(extension);
    // A lone dot or an empty string is refused too: as a suffix, the empty one would match every
    // file name.
    if (extension.size() < 2 || extension[0] != '.') {
        Log::Error("Resources: a loader's extension starts with a dot: \"" + extension + "\"");
        return;
    }
    for (const auto& [ext, kind] : BUILT_IN)
        if (extension == ext) {
            Log::Error("Resources: " + extension + " files are read by the asset layer itself");
            return;
        }
    for (std::string_view ext : TEXT_EXTENSIONS)
        if (extension == ext) {
            Log::Error("Resources: " + extension + " files are read by the asset layer itself");
            return;
        }
    // A second registration for the same extension replaces the first.
    Loaders()[extension] = std::move(loader);
}

// Returns 0 for a file that is no resource, and then leaves nameLength untouched. Built-in endings
// are tried before text ones, so "Map0.prefab.json" is a template with name length 4 and not a
// text file called "Map0.prefab".
unsigned ResourceCache::KindOfFile(std::string_view fileName, size_t* nameLength) {
    // Compared without a lower-case copy: every "@path" lookup of an instance comes here.
    auto endsWith = [&](std::string_view ext) {  // ext is lower case
        if (fileName.size() < ext.size()) return false;
        const std::string_view tail = fileName.substr(fileName.size() - ext.size());
        for (size_t i = 0; i < ext.size(); ++i) {
            const char c = tail[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != ext[i]) return false;
        }
        return true;
    };
    auto match = [&](size_t extLength, unsigned kind) {
        if (nameLength) *nameLength = fileName.size() - extLength;
        return kind;
    };
    if (fileName.empty() || fileName[0] == '.') return 0;
    for (const auto& [ext, kind] : BUILT_IN)
        if (endsWith(ext)) return match(ext.size(), kind);
    // The longest registered extension wins: with ".b" and ".a.b" both known, "x.a.b" is named
    // "x". LoadKind chooses its loader by the same rule, so the two must stay in step.
    size_t best = 0;
    for (const auto& [ext, loader] : Loaders())
        if (endsWith(ext) && ext.size() > best) best = ext.size();
    if (best) return match(best, FILE_OTHER);
    for (std::string_view ext : TEXT_EXTENSIONS)
        if (endsWith(ext)) return match(ext.size(), FILE_TEXT);
    return 0;
}

void ResourceCache::SetRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // Entries and failures are keyed by paths relative to the old root, so they have to go before
    // _root changes.
    Clear();
    _root = std::move(dir);
    Layers::Reload();
}

// ---------------------------------------------------------------------------------------------
// Lookups

ResourceCache::Result ResourceCache::Find(std::string_view path, unsigned kinds,
                                          bool (*accepts)(const Asset&)) {
    if (!ValidPath(path)) return {};
    // A loaded asset that fits is returned without touching the disk. If none fits, the folder is
    // still scanned, since another file of the same name may not be loaded yet.
    if (auto it = _filesByPath.find(path); it != _filesByPath.end()) {
        for (const std::string& file : it->second) {
            // at() relies on each file in _filesByPath having an entry, which Insert, EvictSince
            // and UnloadUnused maintain.
            const auto& asset = _entries.at(file).asset;
            if ((KindOfFile(file) & kinds) && accepts(*asset)) return {asset, Status::Found};
        }
    }
    const std::string key(path);
    const std::string folder = FolderOf(key);
    const std::string name = key.substr(folder.empty() ? 0 : folder.size() + 1);
    std::vector<std::string> candidates;
    bool other = false;  // a file of that name but of another kind
    // With an error code, a folder that cannot be opened yields an empty range, and the result is
    // Missing instead of an exception.
    std::error_code ec;
    for (const auto& e :
         fs::directory_iterator(folder.empty() ? fs::path(_root) : fs::path(_root) / folder, ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::string fileName = e.path().filename().string();
        size_t nameLength = 0;
        const unsigned kind = KindOfFile(fileName, &nameLength);
        // Comparing lengths first keeps "Map01.prefab.json" from matching "Map0". The name is
        // case-sensitive, although the extension is not.
        if (!kind || nameLength != name.size() || fileName.compare(0, nameLength, name) != 0) continue;
        if (kind & kinds)
            candidates.push_back(fileName);
        else
            other = true;
    }
    // Directory order is unspecified; sorting makes the choice between files of one name
    // repeatable.
    std::sort(candidates.begin(), candidates.end());
    bool broken = false;
    for (const std::string& fileName : candidates) {
        auto asset = LoadFile(folder.empty() ? fileName : folder + "/" + fileName);
        if (!asset) {
            // A broken file does not end the search, as a later candidate may still load and be
            // accepted.
            broken = true;
            continue;
        }
        if (accepts(*asset)) return {asset, Status::Found};
        other = true;
    }
    // Broken outranks OtherKind, so the caller hears of a file with errors even if another of that
    // name merely had the wrong kind.
    return {nullptr, broken ? Status::Broken : other ? Status::OtherKind : Status::Missing};
}

// Looks at the files directly in the folder, not in its subfolders. Files that fail to load are
// reported by LoadFile and left out of the result.
std::vector<std::shared_ptr<Asset>> ResourceCache::FindAll(std::string_view folder, unsigned kinds,
                                                           bool (*accepts)(const Asset&)) {
    std::vector<std::shared_ptr<Asset>> out;
    std::string dir(folder);
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    if (!dir.empty() && !ValidPath(dir)) return out;
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir.empty() ? fs::path(_root) : fs::path(_root) / dir, ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::string fileName = e.path().filename().string();
        if (KindOfFile(fileName) & kinds) files.push_back(dir.empty() ? fileName : dir + "/" + fileName);
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
        if (auto asset = LoadFile(file); asset && accepts(*asset)) out.push_back(std::move(asset));
    // Ordered by asset name; being stable, the sort leaves equal names in the file order set
    // above.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
    return out;
}

bool ResourceCache::IsLoading(const Asset* asset) const {
    for (const auto& l : _loading)
        if (l.asset.get() == asset) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Loading

std::shared_ptr<Asset> ResourceCache::LoadFile(const std::string& file) {
    // Finished files come first, then those in progress, then known failures, so a file is not
    // loaded twice at once and a failed one is not retried until _failed is cleared.
    if (auto it = _entries.find(file); it != _entries.end()) return it->second.asset;
    for (auto& l : _loading) {
        if (l.file != file) continue;
        // Something loaded meanwhile refers back to this unfinished file. The flag records that
        // its pointer got out, which matters if the load fails later. The asset is still null if
        // Started has not been called, and the caller then sees a failure.
        l.handedOut = true;
        return l.asset;
    }
    if (_failed.count(file)) return nullptr;
    const auto slash = file.rfind('/');
    size_t nameLength = 0;
    const unsigned kind = KindOfFile(slash == std::string::npos ? file : file.substr(slash + 1), &nameLength);
    if (!kind) return nullptr;
    const std::string path = PathOfFile(file, nameLength);

    // Notes the current sequence, so that whatever is inserted during this load can be told apart
    // by its higher number.
    _loading.push_back({file, nullptr, _sequence, false});
    std::shared_ptr<Asset> asset;
    std::string error;
    try {
        asset = LoadKind(file, kind, path);
    } catch (const LoadError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
    }
    if (!asset && error.empty()) error = file + ": could not be loaded";  // a loader gave nothing
    // Nested loads push and pop in pairs, so the last element is this file's own record again. It
    // must leave the stack on failure as well as on success.
    Loading done = std::move(_loading.back());
    _loading.pop_back();
    if (!error.empty()) {
        // Assets finished during this load may hold the half-built one, so they are all dropped.
        // If the load began at sequence 7 and nested files got 8 and 9, both go and can be loaded
        // afresh later.
        if (done.handedOut) EvictSince(done.startSequence);
        // The partial asset may be part of a cycle through its own refs; emptying them lets it be
        // freed.
        if (done.asset) ReleaseAssetRefs(*done.asset);
        _failed[file] = error;
        Report(error);
        return nullptr;
    }
    // The slash position was found in file but fits path too, because only the extension was cut.
    // Name and path are set before Insert, which indexes by asset->path.
    asset->name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    asset->path = path;
    Insert(file, asset);
    return asset;
}

std::shared_ptr<Asset> ResourceCache::LoadKind(const std::string& file, unsigned kind,
                                               const std::string& path) {
    const std::string full = _root + "/" + file;
    const auto slash = path.rfind('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Lets a loader publish its asset before it is filled, so that a ref back to this file during
    // the load gets that object instead of nothing.
    auto started = [this, &file](const std::shared_ptr<Asset>& a) { Started(file, a); };
    switch (kind) {
        case FILE_TEMPLATE:
            return loaders::LoadTemplate(file, name, path, ParseJson(ReadText(full, file), file), started);
        case FILE_SCENE:
            return loaders::LoadScene(file, name, path, ParseJson(ReadText(full, file), file), started);
        case FILE_DATA:
            return loaders::LoadDataAsset(file, name, path, ParseJson(ReadText(full, file), file), started);
        case FILE_TEXT:
            return std::make_shared<TextAsset>(ReadText(full, file));
        default:
            break;
    }
    const std::string lower = AsciiLower(file);
    const Loader* loader = nullptr;
    size_t best = 0;
    for (const auto& [ext, fn] : Loaders())
        if (lower.ends_with(ext) && ext.size() > best) {
            best = ext.size();
            loader = &fn;
        }
    if (!loader) throw LoadError(file + ": no loader for this kind of file");
    // The loader gets the path on disk and the resource path. An error it returns becomes a
    // LoadError, so LoadFile handles it like any other failure.
    auto loaded = (*loader)(full, path);
    if (!loaded) throw LoadError(loaded.error());
    return std::move(loaded.value());
}

void ResourceCache::Started(const std::string& file, const std::shared_ptr<Asset>& asset) {
    for (auto& l : _loading)
        if (l.file == file) l.asset = asset;
}

void ResourceCache::Insert(const std::string& file, std::shared_ptr<Asset> asset) {
    // Copied first, as the next statement moves the asset away.
    const std::string path = asset->path;
    _entries[file] = {std::move(asset), ++_sequence};
    auto& files = _filesByPath[path];
    files.push_back(file);
    // Files such as "Hero.png" and "Hero.prefab.json" share the path "Hero"; keeping the list
    // sorted makes Find try them in a fixed order.
    std::sort(files.begin(), files.end());
}

void ResourceCache::EvictSince(uint64_t sequence) {
    // Keeps the evicted assets alive until the maps are consistent again and each one has had its
    // refs cleared. Freeing them inside the loop could run destructors in the middle of the
    // update.
    std::vector<std::shared_ptr<Asset>> evicted;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.sequence <= sequence) {
            ++it;
            continue;
        }
        auto& files = _filesByPath[it->second.asset->path];
        std::erase(files, it->first);
        // Reads the path from the asset, so it has to come before the move below.
        if (files.empty()) _filesByPath.erase(it->second.asset->path);
        evicted.push_back(std::move(it->second.asset));
        it = _entries.erase(it);
    }
    for (auto& a : evicted) ReleaseAssetRefs(*a);
}

void ResourceCache::Report(const std::string& message) {
    Log::Error(message);
    // The sink is set while Check runs and collects the same messages that are logged.
    if (_errorSink) _errorSink->push_back(message);
}

// ---------------------------------------------------------------------------------------------
// Release

void ResourceCache::OnEndOfFrame() {
    // Unloading waits for the end of the frame, and several requests within one frame lead to a
    // single pass over the cache.
    if (!_unloadRequested) return;
    _unloadRequested = false;
    UnloadUnused();
}

void ResourceCache::UnloadUnused() {
    // Assets still loading are not in _entries, and finished ones may be held by nothing but a
    // load in progress, so nothing is freed until the stack is empty.
    if (!_loading.empty()) return;
    // Forgetting the failures lets those files be tried again, for instance after they were
    // corrected on disk.
    _failed.clear();
    // Each pass frees what only the cache and other unused assets hold; assets whose last
    // outside user was freed in a pass (a sprite's texture, say) go in the next.
    for (int pass = 0; pass < 16 && !_entries.empty(); ++pass) {
        std::vector<std::pair<const std::string*, Asset*>> list;
        std::vector<long> outside;
        // Ordered by owner and not by address: a shared_ptr to a component shares its template's
        // control block, so it finds the template's entry although it points elsewhere.
        std::map<std::weak_ptr<const void>, size_t, std::owner_less<>> index;
        for (auto& [file, e] : _entries) {
            // Starts with all owners except the cache; refs from cached assets are subtracted
            // below. A texture held by the cache, a cached sprite and a scene object has use count
            // 3, then 2, then 1, so it is in use. Without the scene object it ends at 0 and
            // depends on the sprite.
            outside.push_back(e.asset.use_count() - 1);
            list.emplace_back(&file, e.asset.get());
        }
        size_t i = 0;
        // _entries has not changed since the loop above, so i follows the same order as list and
        // outside.
        for (auto& [file, e] : _entries) index.emplace(std::weak_ptr<const void>(e.asset), i++);
        std::vector<std::vector<size_t>> edges(list.size());
        for (size_t k = 0; k < list.size(); ++k) {
            VisitAssetRefs(*list[k].second, [&](const std::shared_ptr<const void>& ref) {
                auto it = index.find(ref);
                if (it == index.end()) return;
                // This subtracts once per ref, so VisitAssetRefs has to report each held pointer
                // exactly once, duplicates included.
                --outside[it->second];
                edges[k].push_back(it->second);
            });
        }
        std::vector<bool> used(list.size(), false);
        std::vector<size_t> stack;
        // Assets with an outside owner are the starting points; whatever they reach through edges
        // is in use too. Unused assets that refer to each other in a ring are not reached and can
        // go.
        for (size_t k = 0; k < list.size(); ++k)
            if (outside[k] > 0) {
                used[k] = true;
                stack.push_back(k);
            }
        while (!stack.empty()) {
            const size_t k = stack.back();
            stack.pop_back();
            for (size_t d : edges[k])
                if (!used[d]) {
                    // Marked when pushed, so each asset enters the stack once and cycles end.
                    used[d] = true;
                    stack.push_back(d);
                }
        }
        std::vector<std::shared_ptr<Asset>> released;
        // Holds copies of the names, since list points at map keys that are destroyed as entries
        // are erased.
        std::vector<std::string> files;
        for (size_t k = 0; k < list.size(); ++k)
            if (!used[k]) files.push_back(*list[k].first);
        if (files.empty()) break;
        for (const std::string& file : files) {
            auto it = _entries.find(file);
            const std::string path = it->second.asset->path;
            auto& byPath = _filesByPath[path];
            std::erase(byPath, file);
            if (byPath.empty()) _filesByPath.erase(path);
            released.push_back(std::move(it->second.asset));
            _entries.erase(it);
        }
        // Refs are cleared while released still owns all of these assets, so rings come apart
        // before any of them is destroyed. They are gone before the next pass counts owners again.
        for (auto& a : released) ReleaseAssetRefs(*a);
        released.clear();
    }
}

// UnloadUnused goes first to take apart cycles of unused assets. Those still used elsewhere keep
// their refs and live on with their owners; the cache just forgets them.
void ResourceCache::Clear() {
    UnloadUnused();
    _entries.clear();
    _filesByPath.clear();
    _failed.clear();
}

// Loads each resource file below dir and returns the errors met. The cache is emptied on the way
// in and again on the way out, so assets of the previous root are loaded anew on their next
// lookup.
std::vector<std::string> ResourceCache::Check(const std::string& dir) {
    std::vector<std::string> errors;
    const std::string saved = _root;
    SetRoot(dir);
    std::error_code ec;
    if (!fs::is_directory(_root, ec)) {
        errors.push_back(_root + ": no such folder");
    } else {
        std::vector<std::string> files;
        for (auto it =
                 fs::recursive_directory_iterator(_root, fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (!it->is_regular_file(ec)) continue;
            if (KindOfFile(it->path().filename().string()))
                files.push_back(fs::relative(it->path(), _root, ec).generic_string());
        }
        std::sort(files.begin(), files.end());
        // Points at a local vector, so it must be reset before this function returns.
        _errorSink = &errors;
        // A file already loaded through a ref comes from the cache, and one that already failed is
        // skipped by _failed, so its error is listed once.
        for (const std::string& file : files) LoadFile(file);
        _errorSink = nullptr;
    }
    SetRoot(saved);
    return errors;
}

// ---------------------------------------------------------------------------------------------

void VisitAssetRefs(const Asset& asset, const AssetRefSink& sink) {
    // A template owns assets through the fields of its components and through the templates it
    // nests. Scenes report just their nested templates, and other assets their own registered
    // fields.
    if (auto* p = dynamic_cast<const Prefab*>(&asset)) {
        for (const auto& obj : AssetAccess::Objects(*p))
            for (const auto& c : obj->components()) VisitObjectFields(*c, sink);
        for (const auto& n : AssetAccess::Nested(*p)) sink(n);
        return;
    }
    if (auto* s = dynamic_cast<const Scene*>(&asset)) {
        for (const auto& n : AssetAccess::Nested(*s)) sink(n);
        return;
    }
    VisitObjectFields(asset, sink);
}

// Mirrors VisitAssetRefs and leaves an empty shell, so it is meant for assets about to be dropped:
// a template's root() has no object to return afterwards.
void ReleaseAssetRefs(Asset& asset) {
    if (auto* p = dynamic_cast<Prefab*>(&asset)) {
        // The list has its root first, so popping from the back destroys children before their
        // parents.
        auto& objects = AssetAccess::Objects(*p);
        while (!objects.empty()) objects.pop_back();
        AssetAccess::Nested(*p).clear();
        return;
    }
    if (auto* s = dynamic_cast<Scene*>(&asset)) {
        AssetAccess::Nested(*s).clear();
        return;
    }
    ClearObjectFields(asset);
}

}  // namespace engine
