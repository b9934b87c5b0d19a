#pragma once

#include <string>

// The one sender of named analytics events. Every caller passes the parameter name "Level" and a
// level number; the parameter's value repeats its name ("Level3"), never a bare number.
class FirebaseControllerScript {
public:
    FirebaseControllerScript() = delete;

    // Logs `eventName` with one parameter `parameterName` whose value is `parameterName` followed
    // by `num` in decimal.
    static void FirebaseEventSend(const std::string& parameterName, int num, const std::string& eventName);

    // Subscribes the two handlers below to the push-messaging client. Nothing calls it yet.
    static void RegisterPushMessaging();
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const std::string& from, const std::string& body);
};
