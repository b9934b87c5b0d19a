#include "CourseComponents.h"

#include "InterferenceItemScript.h"
#include "engine/core/ComponentRegistry.h"

void RegisterCourseComponents() {
    engine::ComponentRegistry::Register<InterferenceItemScript>("InterferenceItemScript");
}
