/*
 * Plays the desktop's notification service on D-Bus, so tests can see what a client really sent.
 * The constructor connects and claims the name, then starts a thread that pumps the connection,
 * decodes each call, records it and replies. Tests read copies of the records under the mutex that
 * the thread writes them with. If connecting or claiming fails, no thread starts and Running()
 * stays false, so check it first.
 */
#pragma once

#include <dbus/dbus.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A small desktop notification server for the reminder tests: it takes the name
// org.freedesktop.Notifications on the session bus (a private one that dbus-run-session gives the
// test) and keeps every Notify and CloseNotification it gets. It stops when destroyed and by
// itself after `lifetimeSeconds`.
class TestNotificationServer {
public:
    struct Shown {
        uint32_t id = 0;
        std::string app;
        std::string icon;
        std::string summary;
        std::string body;
        // Stays -1 when the call carries no badge hint, which keeps that apart from a badge of 0.
        int32_t badge = -1;
        std::string channel;
    };

    explicit TestNotificationServer(double lifetimeSeconds = 60.0) {
        // The connection is opened and closed on the test's thread but served on another, so
        // libdbus needs its locking set up.
        dbus_threads_init_default();
        DBusError error;
        dbus_error_init(&error);
        // A private connection, because libdbus does not allow a shared one to be closed, as the
        // destructor does.
        bus_ = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
        // Freeing also resets the error to its initial state, so it can be passed to the next
        // call.
        dbus_error_free(&error);
        if (!bus_)
            return;
        // Bus connections end the whole process on disconnect by default, which would take the
        // test run down with them.
        dbus_connection_set_exit_on_disconnect(bus_, FALSE);
        // Without queueing, a name that is already taken fails at once instead of being handed
        // over later.
        const int owned =
            dbus_bus_request_name(bus_, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
        dbus_error_free(&error);
        if (owned != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
            return;
        running_ = true;
        deadline_ = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(lifetimeSeconds));
        thread_ = std::thread([this] { Serve(); });
    }
    // The join comes first, as Serve() uses the connection until it returns. A connection whose
    // name claim failed is released here too.
    ~TestNotificationServer() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (bus_) {
            dbus_connection_close(bus_);
            dbus_connection_unref(bus_);
        }
    }
    TestNotificationServer(const TestNotificationServer&) = delete;
    TestNotificationServer& operator=(const TestNotificationServer&) = delete;

    bool Running() const { return running_; }
    std::vector<Shown> ShownSoFar() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return shown_;
    }
    std::vector<uint32_t> Closed() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return closed_;
    }

private:
    void Serve() {
        while (!stop_ && std::chrono::steady_clock::now() < deadline_) {
            // Waits at most 20 ms for traffic, so the stop flag and deadline are checked
            // regularly; it also writes out queued replies.
            dbus_connection_read_write(bus_, 20);
            // Empties the queue before waiting again, as one read can bring in several messages.
            // Each popped message is owned here and must be released.
            while (DBusMessage* message = dbus_connection_pop_message(bus_)) {
                Handle(message);
                dbus_message_unref(message);
            }
        }
    }

    // Messages other than the two handled calls get no reply and are not recorded.
    void Handle(DBusMessage* message) {
        const char* interface = "org.freedesktop.Notifications";
        DBusMessage* reply = nullptr;
        if (dbus_message_is_method_call(message, interface, "Notify")) {
            Shown shown = Read(message);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Ids start at 1, and the reply returns the same number, so entries in Closed()
                // can be matched with Shown::id.
                shown.id = ++lastId_;
                shown_.push_back(shown);
            }
            reply = dbus_message_new_method_return(message);
            dbus_uint32_t id = shown.id;
            dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        } else if (dbus_message_is_method_call(message, interface, "CloseNotification")) {
            dbus_uint32_t id = 0;
            dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                closed_.push_back(id);
            }
            // Callers may flag that they want no answer, and then none is built.
            if (!dbus_message_get_no_reply(message))
                reply = dbus_message_new_method_return(message);
        }
        if (reply) {
            // Sending takes its own reference, so the local one is dropped right after.
            dbus_connection_send(bus_, reply, nullptr);
            dbus_message_unref(reply);
        }
    }

    // Moves on even when the argument is not a string, giving an empty text, so the following
    // reads stay aligned. The returned copy outlives the message that the pointer refers to.
    static std::string NextString(DBusMessageIter& iter) {
        const char* text = "";
        if (dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_STRING)
            dbus_message_iter_get_basic(&iter, &text);
        dbus_message_iter_next(&iter);
        return text;
    }

    // Reads by position: app, replaced id, icon, summary, body, actions, hints. If the hints array
    // is absent, the fields read so far are returned.
    static Shown Read(DBusMessage* message) {
        Shown shown;
        DBusMessageIter args;
        if (!dbus_message_iter_init(message, &args))
            return shown;
        shown.app = NextString(args);
        dbus_message_iter_next(&args);  // replaces_id
        shown.icon = NextString(args);
        shown.summary = NextString(args);
        shown.body = NextString(args);
        dbus_message_iter_next(&args);  // actions
        if (dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY)
            return shown;
        DBusMessageIter hints;
        dbus_message_iter_recurse(&args, &hints);
        while (dbus_message_iter_get_arg_type(&hints) == DBUS_TYPE_DICT_ENTRY) {
            DBusMessageIter entry;
            DBusMessageIter value;
            dbus_message_iter_recurse(&hints, &entry);
            // Reading the key leaves the entry on its variant, which the next recurse opens to
            // reach the actual value.
            const std::string name = NextString(entry);
            dbus_message_iter_recurse(&entry, &value);
            // The type is checked first because the value is written straight into the 32-bit
            // badge.
            if (name == "x-velmora-badge" && dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_INT32)
                dbus_message_iter_get_basic(&value, &shown.badge);
            if (name == "x-velmora-channel")
                shown.channel = NextString(value);
            dbus_message_iter_next(&hints);
        }
        return shown;
    }

    DBusConnection* bus_ = nullptr;
    bool running_ = false;
    std::atomic<bool> stop_{false};
    std::chrono::steady_clock::time_point deadline_;
    mutable std::mutex mutex_;
    std::vector<Shown> shown_;
    std::vector<uint32_t> closed_;
    uint32_t lastId_ = 0;
    std::thread thread_;
};

}  // namespace testing_support
