#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class PrefabFields;

// A logic class a prefab names in its "logic" field (an entity's or a form's behaviour). The
// instantiated prefab creates one and lets it bind its fields from the prefab's "fields".
class PrefabLogic {
public:
    PrefabLogic() = default;
    PrefabLogic(const PrefabLogic&) = delete;
    PrefabLogic& operator=(const PrefabLogic&) = delete;
    virtual ~PrefabLogic() = default;

    // Overrides call the base first.
    virtual void BindFields(const PrefabFields& /*fields*/) {}
    // The name the class was created by ("" for a default logic).
    const std::string& LogicName() const { return logicName; }

private:
    friend class PrefabLogicRegistry;
    std::string logicName;
};

using PrefabLogicFactory = std::function<std::unique_ptr<PrefabLogic>()>;

// Logic classes by name. Registration is explicit (a module's or the game's start calls it): a
// static initialiser in a static library is not guaranteed to run.
class PrefabLogicRegistry {
public:
    static void Register(const std::string& name, PrefabLogicFactory factory);
    template <class T>
    static void Register(const std::string& name) {
        Register(name, [] { return std::make_unique<T>(); });
    }
    static bool Contains(const std::string& name);
    // Null when no class of that name is registered.
    static std::unique_ptr<PrefabLogic> Create(const std::string& name);
};

}  // namespace engine
