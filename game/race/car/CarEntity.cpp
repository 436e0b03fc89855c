/*
 * Ties a car's scene nodes to its driving numbers and puts both back to their starting state at
 * each showing. BindFields fills the node pointers and the asset's setting, on which OnShow and
 * UseRaceCarSetting rely, so it has to come first. From then on carSetting is the setting in
 * force: it points either at the asset's numbers or at a copy owned for one race. The remaining
 * methods answer from the components attached at the moment of the call.
 */
#include "game/race/car/CarEntity.h"

#include <nlohmann/json.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/PrefabFields.h"
#include "game/cars/CarModelEntity.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/SettingParser.h"
#include "game/data/settings/SettingUtility.h"
#include "game/race/car/CarModelLoader.h"
#include "game/runtime/components/EntityComponentID.h"

namespace game {

CarEntity::CarEntity() = default;
CarEntity::~CarEntity() = default;

void CarEntity::BindFields(const engine::PrefabFields& fields) {
    EntityLogic::BindFields(fields);
    // "AiCarSetting" shares the computer cars' record (the difficulty writes into it); an object
    // gives this car numbers of its own.
    if (const nlohmann::json* setting = fields.Raw("carSetting")) {
        if (setting->is_string() && setting->get<std::string>() == "AiCarSetting") {
            carSetting = &SettingUtility::AiCarSetting();
        } else if (setting->is_object()) {
            ownCarSetting = std::make_unique<CarSetting>();
            try {
                SettingParser::Parse(fields.PrefabPath() + " carSetting", setting->dump(), *ownCarSetting);
            } catch (const SettingParseError& e) {
                fields.Fail("carSetting", e.what());
            }
            carSetting = ownCarSetting.get();
        } else {
            fields.Fail("carSetting", "expected \"AiCarSetting\" or an object of car numbers");
        }
    }
    // The branches above run only when the prefab has the field, so a prefab that leaves it out is
    // caught here.
    if (!carSetting) fields.Fail("carSetting", "a car needs its car setting");
    // Kept as the baseline: OnShow returns to it and every race copy is made from it.
    assetCarSetting = carSetting;
    fields.Bind("modelRoot", modelRoot);
    fields.Bind("xRotateRoot", xRotateRoot);
    fields.Bind("yRotateRoot", yRotateRoot);
    fields.Bind("zRotateRoot", zRotateRoot);
    fields.Bind("nameMountPoint", nameMountPoint);
    fields.Bind("firstPlaceMountPoint", firstPlaceMountPoint);
    engine::Node* trigger = nullptr;
    fields.Bind("carTriggerCollider", trigger);
    // The two billboard mount points are not part of this check, so their users can't rely on it
    // for them.
    if (!modelRoot || !xRotateRoot || !yRotateRoot || !zRotateRoot || !trigger)
        fields.Fail("modelRoot", "a car needs its model, yaw, pitch and roll nodes and its trigger");
    carTriggerCollider = trigger->Get<engine::BoxCollider>();
    if (!carTriggerCollider) fields.Fail("carTriggerCollider", "the node has no BoxCollider");
    trigger->Attach<CarEntityLink>(this);
}

void CarEntity::OnShow() {
    EntityLogic::OnShow();
    // carSetting has to leave the race copy before the next line frees it, or it would dangle.
    carSetting = assetCarSetting;
    raceCarSetting.reset();
    const glm::quat none(1, 0, 0, 0);
    xRotateRoot->SetLocalRotation(none);
    yRotateRoot->SetLocalRotation(none);
    zRotateRoot->SetLocalRotation(none);
    modelRoot->SetLocalRotation(none);
    // A ramp jump moves the pitch node, so its position is cleared along with its rotation.
    xRotateRoot->SetLocalPosition(glm::vec3(0));
    carTriggerCollider->SetEnabled(true);
}

// Copies the asset's numbers, not those in force, so a second call starts afresh instead of adding
// to earlier changes. It also frees the earlier copy: references taken from it must not be kept.
CarSetting& CarEntity::UseRaceCarSetting() {
    raceCarSetting = std::make_unique<CarSetting>(*assetCarSetting);
    carSetting = raceCarSetting.get();
    return *carSetting;
}

// Removing a loader runs its detach; for the model that hides it or stops its load. Afterwards
// LoadedModel returns null and HalfWidth falls back to its default.
void CarEntity::ReleaseMountedEntities() {
    for (int id : {EntityComponentID::CarNameBillboardLoader, EntityComponentID::CarFirstPlaceBillboardLoader,
                   EntityComponentID::CarModelLoader})
        RemoveComponent(id);
}

// The answer follows the CarInput component, so a car counts as a computer car until that is added
// and again once it is removed.
bool CarEntity::IsPlayer() const { return ContainComponent(EntityComponentID::CarInput); }

CarModelEntity* CarEntity::LoadedModel() const {
    const auto* loader = GetComponent<CarModelLoader>(EntityComponentID::CarModelLoader);
    return loader ? loader->LoadedModelEntity() : nullptr;
}

float CarEntity::HalfWidth() const {
    const CarModelEntity* model = LoadedModel();
    return model ? model->CarWidth() / 2 : 0.5f;
}

}  // namespace game
