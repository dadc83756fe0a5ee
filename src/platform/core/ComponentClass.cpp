/*
 * Holds the name tables behind both registries; lookups use find, so an unknown name gives nullptr
 * and adds no entry.
 */
#include "platform/core/ComponentClass.h"

std::unordered_map<std::string, ComponentClass*>& ComponentRegistry::Classes() {
    // Built on first use, so classes can register during static initialization in any order.
    static std::unordered_map<std::string, ComponentClass*> classes;
    return classes;
}

const ComponentClass* ComponentRegistry::Find(const std::string& name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second;
}

std::unordered_map<std::string, DataAssetRegistry::Reader>& DataAssetRegistry::Readers() {
    static std::unordered_map<std::string, Reader> readers;
    return readers;
}

const DataAssetRegistry::Reader* DataAssetRegistry::Find(const std::string& name) {
    auto it = Readers().find(name);
    return it == Readers().end() ? nullptr : &it->second;
}
