/*
 * Registers the service behaviours by name and builds the object that carries them. The two steps
 * are independent: EnsureServiceObject adds the components by C++ type, without the registered
 * names.
 */
#include "ServiceComponents.h"

#include "analytics/FirebaseAnalyticsScript.h"
#include "analytics/GAManagerScript.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "notifications/RegisterLocalPushNotificationScript.h"

namespace services {

void RegisterServiceComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<FirebaseAnalyticsScript>("FirebaseAnalyticsScript");
    ComponentRegistry::Register<GAManagerScript>("GAManagerScript");
    ComponentRegistry::Register<Velmora::RegisterLocalPushNotificationScript>(
        "RegisterLocalPushNotificationScript");
}

void EnsureServiceObject(engine::Runtime& runtime) {
    // The guard is the manager's static instance and not the object's name, so a manager made
    // elsewhere also counts.
    if (GAManagerScript::instance)
        return;
    engine::SceneObject* object = runtime.CreateObject(kServiceObjectName);
    object->Add<GAManagerScript>();
    object->Add<FirebaseAnalyticsScript>();
    object->Add<Velmora::RegisterLocalPushNotificationScript>();
}

}  // namespace services
