/*
 * Loads JSON records and file-backed assets on first request and answers later requests from two
 * maps. The maps own the objects, and callers get plain pointers to them. An entry is stored only
 * once its object is complete, so a load that throws leaves nothing behind and the next request
 * tries again.
 */
#include "platform/core/Resources.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/ComponentClass.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneError.h"
#include "platform/core/SceneFile.h"

DataAsset* Resources::Load(const std::string& name) {
    return Engine::Current().resources().LoadRecord(name);
}

std::string Resources::PathOf(const std::string& relative) const {
    return assetsDir_ + "/" + relative;
}

DataAsset* Resources::LoadRecord(const std::string& name) {
    if (auto it = records_.find(name); it != records_.end()) return it->second.get();
    std::string file = PathOf(name + ".json");
    // Counted before the read, so a failed attempt counts too.
    ++recordReads_;
    const nlohmann::json j =
        DataFile::ParseJson(DataFile::Read(file, "resource '" + name + "'"), file);
    SceneFile::RecordContext ctx(*this, file);
    if (!j.is_object() || !j.contains("class") || !j["class"].is_string()) {
        ctx.field = "class";
        ctx.Fail("expected the name of the record's class");
    }
    const auto* reader = DataAssetRegistry::Find(j["class"].get<std::string>());
    if (!reader) {
        ctx.field = "class";
        ctx.Fail("unknown record class '" + j["class"].get<std::string>() + "'");
    }
    // Stands in for a missing "fields", so the reader gets an empty object; being static and
    // const, it lets the choice below bind without copying the JSON.
    static const nlohmann::json kNoFields = nlohmann::json::object();
    auto found = j.find("fields");
    auto record = (*reader)(found == j.end() ? kNoFields : *found, ctx);
    // Runs before the record is stored, so an exception here frees the record and leaves the name
    // unloaded.
    ctx.RunDeferred();
    DataAsset* raw = record.get();
    raw->file = file;
    records_[name] = std::move(record);
    return raw;
}

Asset* Resources::GetAsset(const std::string& path, std::type_index kind,
                           const std::function<Asset*()>& make) {
    // The kind is part of the key, so a pointer found here has the type that Get casts it to.
    AssetKey key{kind, path};
    if (auto it = assets_.find(key); it != assets_.end()) return it->second.get();
    std::string full = PathOf(path);
    // A path the system refuses (too long, a loop of links) is as missing as an absent file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec))
        throw DataError("missing asset file " + full + (ec ? " (" + ec.message() + ")" : ""));
    std::unique_ptr<Asset> asset(make());
    Asset* raw = asset.get();
    assets_[key] = std::move(asset);
    return raw;
}
