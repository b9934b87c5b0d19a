/*
 * Walks the object's active descendants depth first and starts each car it meets; an inactive
 * object cuts off its whole subtree, so cars below it are not started.
 */
#include "StreetTrafficScript.h"

#include <functional>

#include "AICarMove.h"

void StreetTrafficScript::OnFirstFrame() {
    std::function<void(engine::SceneObject&)> start = [&](engine::SceneObject& object) {
        if (auto* car = object.Get<AICarMove>()) {
            car->InitAICar();
            ++carsStarted_;
        }
        for (const auto& child : object.Children())
            if (child->ActiveSelf())
                start(*child);
    };
    for (const auto& child : Object()->Children())
        if (child->ActiveSelf())
            start(*child);
}
