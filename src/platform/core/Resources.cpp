#include "platform/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/ComponentClass.h"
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
    ++recordReads_;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(file + ": cannot read the resource '" + name + "'");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw DataError(file + ": " + JsonErrorText(e));
    }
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
    nlohmann::json fields = j.value("fields", nlohmann::json::object());
    auto record = (*reader)(fields, ctx);
    ctx.RunDeferred();
    DataAsset* raw = record.get();
    records_[name] = std::move(record);
    return raw;
}

Asset* Resources::GetAsset(const std::string& path, const std::function<Asset*()>& make) {
    if (auto it = assets_.find(path); it != assets_.end()) return it->second.get();
    std::string full = PathOf(path);
    if (!std::filesystem::is_regular_file(full)) throw DataError("missing asset file " + full);
    std::unique_ptr<Asset> asset(make());
    Asset* raw = asset.get();
    assets_[path] = std::move(asset);
    return raw;
}
