#include "FirebaseControllerScript.h"

#include "EventSink.h"
#include "PushMessagingClient.h"

void FirebaseControllerScript::FirebaseEventSend(const std::string& parameterName, int num,
                                                 const std::string& eventName) {
    services::EventService::Current().NamedEvent(eventName,
                                                 {{parameterName, parameterName + std::to_string(num)}});
}

void FirebaseControllerScript::RegisterPushMessaging() {
    services::PushMessagingClient::SubscribeTokenReceived(&FirebaseControllerScript::OnTokenReceived);
    services::PushMessagingClient::SubscribeMessageReceived(&FirebaseControllerScript::OnMessageReceived);
}

// The game has no use for a token or a message yet; the handlers are where it would go.
void FirebaseControllerScript::OnTokenReceived(const std::string&) {}

void FirebaseControllerScript::OnMessageReceived(const std::string&, const std::string&) {}
