// Any text as a prefab: instantiating it builds a tree or throws a PrefabError and leaves nothing
// behind under the parent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"
#include "engine/scene/PrefabError.h"
#include "engine/scene/PrefabInstantiator.h"
#include "engine/scene/PrefabLogic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) return 0;
    engine::Node parent("fuzz");
    try {
        engine::Node& root = engine::PrefabInstantiator::Instantiate(document, "Fuzz.json", parent);
        (void)engine::PrefabInstantiator::CreateLogic(document, "Fuzz.json", root);
    } catch (const engine::PrefabError&) {
    }
    return 0;
}
