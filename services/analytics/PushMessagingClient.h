#pragma once

#include <functional>
#include <string>
#include <vector>

namespace services {

// The push-messaging client: hands the device's messaging token and incoming messages to whoever
// subscribed. This build talks to no messaging network; a token or a message reaches the
// subscribers when the platform layer (or a test) delivers one.
class PushMessagingClient {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const std::string& from, const std::string& body)>;

    static void SubscribeTokenReceived(TokenHandler handler);
    static void SubscribeMessageReceived(MessageHandler handler);
    static void DeliverToken(const std::string& token);
    static void DeliverMessage(const std::string& from, const std::string& body);
    static int SubscriberCount();
    static void Reset();
};

}  // namespace services
