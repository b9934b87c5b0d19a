/*
 * Ties type names, as templates write them, to the C++ classes of the course's behaviours. One
 * function does it in a single pass: race and pickup behaviours, then the city scenery, then the
 * engine's own 2D physics components, which the 2D pickups need for their trigger areas. A new
 * course behaviour needs both an include and a Register line here.
 */
#include "CourseComponents.h"

#include "AICarMove.h"
#include "AmbientController.h"
#include "AutoScript.h"
#include "BuildingColor.h"
#include "CameraController.h"
#include "CityShowcaseScript.h"
#include "Coin2dControlScript.h"
#include "CoinControllerScript.h"
#include "GoalScript.h"
#include "InterferenceItemScript.h"
#include "ItemScript.h"
#include "MoveCamera.h"
#include "ObstacleScript.h"
#include "PointRingInhaleScript.h"
#include "PointRingScript.h"
#include "ResultScript.h"
#include "SetFPS.h"
#include "Star2dControlScript.h"
#include "StarControllerScript.h"
#include "StreetTrafficScript.h"
#include "ViewFPS.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics2d/TriggerWorld2D.h"

void RegisterCourseComponents() {
    using engine::ComponentRegistry;
    // The string is what templates are matched against, so renaming a class leaves them working as
    // long as its string stays the same.
    ComponentRegistry::Register<AutoScript>("AutoScript");
    ComponentRegistry::Register<GoalScript>("GoalScript");
    ComponentRegistry::Register<ResultScript>("ResultScript");
    ComponentRegistry::Register<InterferenceItemScript>("InterferenceItemScript");
    ComponentRegistry::Register<ItemScript>("ItemScript");
    ComponentRegistry::Register<ObstacleScript>("ObstacleScript");
    ComponentRegistry::Register<PointRingInhaleScript>("PointRingInhaleScript");
    ComponentRegistry::Register<PointRingScript>("PointRingScript");
    // The Velmora classes are registered without their namespace, so a template writes
    // CoinControllerScript alone; names therefore have to differ even across namespaces.
    ComponentRegistry::Register<Velmora::CoinControllerScript>("CoinControllerScript");
    ComponentRegistry::Register<Velmora::StarControllerScript>("StarControllerScript");
    ComponentRegistry::Register<Velmora::Coin2dControlScript>("Coin2dControlScript");
    ComponentRegistry::Register<Velmora::Star2dControlScript>("Star2dControlScript");
    // The city scenery.
    ComponentRegistry::Register<BuildingColor>("BuildingColor");
    ComponentRegistry::Register<SetFPS>("SetFPS");
    ComponentRegistry::Register<ViewFPS>("ViewFPS");
    ComponentRegistry::Register<CameraController>("CameraController");
    ComponentRegistry::Register<MoveCamera>("MoveCamera");
    ComponentRegistry::Register<AmbientController>("AmbientController");
    ComponentRegistry::Register<AICarMove>("AICarMove");
    ComponentRegistry::Register<CityShowcaseScript>("CityShowcaseScript");
    ComponentRegistry::Register<StreetTrafficScript>("StreetTrafficScript");
    // The 2D pickups' trigger areas.
    engine::RegisterPhysics2DComponents();
}
