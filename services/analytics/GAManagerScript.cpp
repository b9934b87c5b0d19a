#include "GAManagerScript.h"

#include "EventSink.h"
#include "engine/core/Log.h"

GAManagerScript* GAManagerScript::instance = nullptr;

GAManagerScript::~GAManagerScript() {
    if (instance == this)
        instance = nullptr;
}

void GAManagerScript::OnCreate() {
    if (instance && instance != this) {
        // Coming back to a scene that holds a manager must not add a second one (nor a second
        // return-after-absence event from the behaviours beside it): this object goes.
        engine::Log::Info("An analytics manager already runs; the one on " + Object()->PathName() +
                          " is removed");
        Object()->SetActive(false);
        Remove(Object());
        return;
    }
    instance = this;
    World().KeepAcrossScenes(Object());
}

void GAManagerScript::OnFirstFrame() {
    Init();
}

void GAManagerScript::Init() {
    if (!initialised_)
        engine::Log::Info("Progression events are sent from " + Object()->PathName());
    initialised_ = true;
}

void GAManagerScript::GACompleteEventSend(const std::string& eventName) {
    services::EventService::Current().ProgressionEvent("complete", eventName);
}
