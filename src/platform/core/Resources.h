#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"

/// Named data records and file-backed assets, each loaded once and shared for the life of
/// the program.
class Resources {
public:
    explicit Resources(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

    /// The record named `name` (the file `<name>.json` in the assets folder, whose "class"
    /// names a registered data class). The second load of a name reads nothing and returns
    /// the same object. Raises DataError when the file is missing or malformed.
    static DataAsset* Load(const std::string& name);
    DataAsset* LoadRecord(const std::string& name);

    /// The asset of kind `kind` at `path` (relative to the assets folder), made by `make` at
    /// first use. One file named as two kinds (a sprite and a sound) gives two assets, one of
    /// each kind. Raises DataError naming the path when the file does not exist.
    Asset* GetAsset(const std::string& path, std::type_index kind,
                    const std::function<Asset*()>& make);
    template <class A>
    A* Get(const std::string& path) {
        return static_cast<A*>(
            GetAsset(path, typeid(A), [&] { return static_cast<Asset*>(new A(path)); }));
    }

    /// Full path of a file in the assets folder.
    std::string PathOf(const std::string& relative) const;
    const std::string& assetsDir() const { return assetsDir_; }
    /// Record files read so far (for tests of the cache).
    int RecordReads() const { return recordReads_; }
    /// Every asset loaded so far, by kind and path.
    using AssetKey = std::pair<std::type_index, std::string>;
    const std::map<AssetKey, std::unique_ptr<Asset>>& Assets() const { return assets_; }

private:
    std::string assetsDir_;
    std::unordered_map<std::string, std::unique_ptr<DataAsset>> records_;
    std::map<AssetKey, std::unique_ptr<Asset>> assets_;
    int recordReads_ = 0;
};
