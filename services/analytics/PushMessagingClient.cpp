/*
 * Keeps two lists of handlers, one for tokens and one for messages, and calls them in the order
 * they subscribed. A delivery is not stored, so a handler hears only what arrives after it
 * subscribed.
 */
#include "PushMessagingClient.h"

namespace services {

namespace {

// The list is made at the first call, so code that subscribes during static initialisation finds
// it ready.
std::vector<PushMessagingClient::TokenHandler>& TokenHandlers() {
    static std::vector<PushMessagingClient::TokenHandler> handlers;
    return handlers;
}

std::vector<PushMessagingClient::MessageHandler>& MessageHandlers() {
    static std::vector<PushMessagingClient::MessageHandler> handlers;
    return handlers;
}

}  // namespace

void PushMessagingClient::SubscribeTokenReceived(TokenHandler handler) {
    TokenHandlers().push_back(std::move(handler));
}

void PushMessagingClient::SubscribeMessageReceived(MessageHandler handler) {
    MessageHandlers().push_back(std::move(handler));
}

void PushMessagingClient::DeliverToken(const std::string& token) {
    for (const TokenHandler& handler : TokenHandlers())
        handler(token);
}

void PushMessagingClient::DeliverMessage(const std::string& from, const std::string& body) {
    for (const MessageHandler& handler : MessageHandlers())
        handler(from, body);
}

int PushMessagingClient::SubscriberCount() {
    return static_cast<int>(TokenHandlers().size() + MessageHandlers().size());
}

// Empties both lists; SubscriberCount is 0 afterwards.
void PushMessagingClient::Reset() {
    TokenHandlers().clear();
    MessageHandlers().clear();
}

}  // namespace services
