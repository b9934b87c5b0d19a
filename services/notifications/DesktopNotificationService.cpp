/*
 * Holds reminders until their time comes and then asks the desktop to show them, without waiting
 * for the reply. A reminder moves one way: Schedule puts it in pending_, Poll takes it out when
 * due and sends a Notify call, the open call sits in sent_, and the id from the answer ends in
 * shown_, where CancelAllShown finds it. Poll must be called again and again, since it both finds
 * due reminders and collects answers to earlier calls. Changes to pending_ and shown_ are saved to
 * the file; sent_ lives in memory only.
 */
#include "DesktopNotificationService.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "services/LocalClock.h"

namespace fs = std::filesystem;

namespace services {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr int kCallTimeoutMs = 5000;
constexpr int32_t kNeverExpires = 0;  // a reminder stays until the player or the game takes it away

unsigned char UrgencyOf(NotificationChannel::Importance importance) {
    return importance == NotificationChannel::Importance::Low ? 0 : 1;  // low, normal
}

void AppendString(DBusMessageIter& iter, const std::string& text) {
    // libdbus takes the address of the value, which for a string is the address of a char pointer,
    // so a named pointer is needed.
    const char* value = text.c_str();
    dbus_message_iter_append_basic(&iter, DBUS_TYPE_STRING, &value);
}

// Adds one name and value pair to the hints. Each value is wrapped in a variant, so hints of
// different types fit in one dictionary. T must have the size and layout that `type` names, since
// libdbus reads the value through a bare address. The containers are closed from the inside out.
template <class T>
void AppendHint(DBusMessageIter& dict, const char* name, int type, const char* signature, T value) {
    DBusMessageIter entry;
    DBusMessageIter variant;
    dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &name);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
    dbus_message_iter_append_basic(&variant, type, &value);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(&dict, &entry);
}

// Checked reads of the pending list: a wrong field is logged with the file and the field name.
bool ReadString(const nlohmann::json& object, const char* field, std::string& out, const std::string& file) {
    const auto it = object.find(field);
    if (it == object.end() || !it->is_string()) {
        engine::Log::Error("The reminder list " + file + " has a reminder without a text in the field " +
                           field + "; it is dropped");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadInteger(const nlohmann::json& object, const char* field, int64_t& out, const std::string& file) {
    const auto it = object.find(field);
    // A number written with a fraction is refused even if it is whole: 3 passes, 3.0 does not.
    if (it == object.end() || !it->is_number_integer()) {
        engine::Log::Error("The reminder list " + file +
                           " has a reminder without a whole number in the field " + field +
                           "; it is dropped");
        return false;
    }
    out = it->get<int64_t>();
    return true;
}

}  // namespace

// An empty directory gives an empty filePath_, the sign by which Load and Save do nothing.
// Otherwise reminders left by an earlier run are back in pending_ before the first Poll.
DesktopNotificationService::DesktopNotificationService(std::string directory)
    : filePath_(directory.empty() ? "" : (fs::path(directory) / "notifications.json").string()) {
    Load();
}

DesktopNotificationService::~DesktopNotificationService() {
    // Each entry of sent_ owns a reference to its call; cancelling first means that no answer is
    // expected for it any more.
    for (SentCall& sent : sent_) {
        dbus_pending_call_cancel(sent.call);
        dbus_pending_call_unref(sent.call);
    }
    if (bus_) {
        // Pushes out messages still queued, such as a last CloseNotification. The connection is
        // private to this object, so it has to be closed here before its last reference is given
        // up.
        dbus_connection_flush(bus_);
        dbus_connection_close(bus_);
        dbus_connection_unref(bus_);
    }
}

// Opens the bus when it is first needed and tries only once per object: after a failure later
// calls return false at once, which also keeps the info line to one.
bool DesktopNotificationService::Connect() {
    if (bus_ || triedBus_)
        return bus_ != nullptr;
    triedBus_ = true;
    DBusError error;
    dbus_error_init(&error);
    bus_ = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (!bus_) {
        engine::Log::Info(std::string("No session bus (") + (error.message ? error.message : "none") +
                          "): reminders are not shown");
        dbus_error_free(&error);
        return false;
    }
    // A connection from dbus_bus_get_private ends the process by default when the bus goes away;
    // the game must outlive it.
    dbus_connection_set_exit_on_disconnect(bus_, FALSE);
    return true;
}

// A channel with a known id replaces the old one in place, so ids in channels_ stay unique.
void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
    auto same = std::find_if(channels_.begin(), channels_.end(),
                             [&channel](const NotificationChannel& c) { return c.id == channel.id; });
    if (same != channels_.end())
        *same = channel;
    else
        channels_.push_back(channel);
}

// The pointer leads into channels_ and may dangle after the next RegisterChannel, so use it at
// once and do not store it.
const NotificationChannel* DesktopNotificationService::ChannelOf(const std::string& id) const {
    for (const NotificationChannel& channel : channels_) {
        if (channel.id == id)
            return &channel;
    }
    return nullptr;
}

void DesktopNotificationService::Schedule(const Notification& notification) {
    pending_.push_back(notification);
    Save();
}

void DesktopNotificationService::CancelAllScheduled() {
    if (pending_.empty())
        return;
    pending_.clear();
    Save();
}

void DesktopNotificationService::CancelAllShown() {
    // A call in sent_ has no id to close yet. The mark makes CollectAnswers close the reminder
    // when the id arrives, instead of adding it to shown_.
    for (SentCall& sent : sent_)
        sent.closeWhenShown = true;  // not answered yet: closed as soon as its id comes
    if (shown_.empty())
        return;
    if (Connect()) {
        for (uint32_t id : shown_)
            Close(id);
    }
    // The ids are forgotten even when there is no bus to close them on.
    shown_.clear();
    Save();
}

void DesktopNotificationService::Poll() {
    CollectAnswers();
    const int64_t now = LocalClock::NowSeconds();
    // Moves the due reminders to the end and keeps the order within both groups. With now = 100
    // and fire times 100, 50 and 120, the one at 120 stays in front and 100 and 50 follow as due;
    // a time equal to now counts as due.
    auto due = std::stable_partition(pending_.begin(), pending_.end(),
                                     [now](const Notification& n) { return n.fireTime > now; });
    if (due == pending_.end())
        return;
    // Copied out before the erase, which makes `due` invalid. The reminders leave pending_ whether
    // or not there is a bus, so each gets one attempt and is not repeated at every poll.
    std::vector<Notification> showing(due, pending_.end());
    pending_.erase(due, pending_.end());
    if (Connect()) {
        for (const Notification& notification : showing)
            Show(notification);
    }
    Save();
}

// Needs an open bus_, which Poll makes sure of. The arguments must be appended in exactly this
// order, because the service matches them by position and type: name, replaced id, icon, title,
// text, actions, hints, expiry.
void DesktopNotificationService::Show(const Notification& notification) {
    DBusMessage* message = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
    if (!message)
        return;
    const NotificationChannel* channel = ChannelOf(notification.channelId);
    DBusMessageIter args;
    dbus_message_iter_init_append(message, &args);
    AppendString(args, engine::build::kProductName);
    // Zero asks for a new notification, so a reminder does not take the place of an earlier one.
    const dbus_uint32_t replaces = 0;
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    AppendString(args, notification.smallIcon);
    AppendString(args, notification.title);
    AppendString(args, notification.text);
    DBusMessageIter actions;
    // No buttons are offered, but the empty array still has to be there to keep the later
    // arguments in position.
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING_AS_STRING, &actions);
    dbus_message_iter_close_container(&args, &actions);
    DBusMessageIter hints;
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    // A reminder whose channel was not registered is still shown, with normal urgency.
    const unsigned char urgency =
        UrgencyOf(channel ? channel->importance : NotificationChannel::Importance::Default);
    AppendHint(hints, "urgency", DBUS_TYPE_BYTE, DBUS_TYPE_BYTE_AS_STRING, urgency);
    AppendHint(hints, "desktop-entry", DBUS_TYPE_STRING, DBUS_TYPE_STRING_AS_STRING,
               engine::build::kApplicationId);
    AppendHint(hints, "image-path", DBUS_TYPE_STRING, DBUS_TYPE_STRING_AS_STRING,
               notification.largeIcon.c_str());
    AppendHint(hints, BADGE_HINT, DBUS_TYPE_INT32, DBUS_TYPE_INT32_AS_STRING,
               static_cast<dbus_int32_t>(notification.number));
    AppendHint(hints, CHANNEL_HINT, DBUS_TYPE_STRING, DBUS_TYPE_STRING_AS_STRING,
               notification.channelId.c_str());
    dbus_message_iter_close_container(&args, &hints);
    const dbus_int32_t expires = kNeverExpires;
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expires);

    DBusPendingCall* call = nullptr;
    // On a closed connection libdbus can report success and leave the call null, hence the second
    // test. The reference to the call passes to sent_, and CollectAnswers or the destructor
    // releases it.
    if (dbus_connection_send_with_reply(bus_, message, &call, kCallTimeoutMs) && call)
        sent_.push_back({call, false});
    dbus_message_unref(message);
    // A timeout of 0 writes what the socket takes now and returns without blocking the frame.
    dbus_connection_read_write(bus_, 0);
}

void DesktopNotificationService::Close(uint32_t id) {
    DBusMessage* message = dbus_message_new_method_call(kService, kPath, kInterface, "CloseNotification");
    if (!message)
        return;
    const dbus_uint32_t value = id;
    dbus_message_append_args(message, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID);
    // No answer is asked for, so a close leaves nothing in sent_ to collect.
    dbus_message_set_no_reply(message, TRUE);
    dbus_connection_send(bus_, message, nullptr);
    dbus_message_unref(message);
    dbus_connection_read_write(bus_, 0);
}

// Turns the answers that have arrived into ids in shown_ and leaves the other calls for a later
// poll. It does not open the bus itself: without one nothing can have been sent.
void DesktopNotificationService::CollectAnswers() {
    if (!bus_)
        return;
    dbus_connection_read_write(bus_, 0);
    // Reading only queues the incoming messages; dispatching them, one per call, is what marks the
    // pending calls as completed.
    while (dbus_connection_dispatch(bus_) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    bool changed = false;
    for (auto it = sent_.begin(); it != sent_.end();) {
        if (!dbus_pending_call_get_completed(it->call)) {
            ++it;
            continue;
        }
        // Stealing hands the reply over to this code, which must unref it below.
        DBusMessage* reply = dbus_pending_call_steal_reply(it->call);
        dbus_uint32_t id = 0;
        DBusError error;
        dbus_error_init(&error);
        // An error reply does not carry the expected unsigned id, so it fails here and goes to the
        // log branch.
        if (reply && dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
            if (it->closeWhenShown) {
                Close(id);
            } else {
                shown_.push_back(id);
                changed = true;
            }
        } else {
            engine::Log::Info(std::string("The desktop did not show a reminder: ") +
                              (error.message ? error.message : "no answer"));
        }
        dbus_error_free(&error);
        if (reply)
            dbus_message_unref(reply);
        dbus_pending_call_unref(it->call);
        // The call is finished whatever the answer was. erase returns the next element, so `it`
        // moves on only in the waiting branch above.
        it = sent_.erase(it);
    }
    if (changed)
        Save();
}

void DesktopNotificationService::Load() {
    if (filePath_.empty())
        return;
    std::ifstream in(filePath_, std::ios::binary);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so ends in the error below.
    const nlohmann::json data = nlohmann::json::parse(text.str(), nullptr, false);
    if (!data.is_object()) {
        engine::Log::Error("The reminder list " + filePath_ + " is not a JSON object; it is started anew");
        return;
    }
    const auto pending = data.find("pending");
    if (pending != data.end() && pending->is_array()) {
        for (const nlohmann::json& entry : *pending) {
            Notification n;
            int64_t number = 0;
            // The checks stop at the first wrong field, so a bad entry is logged once for its
            // fields and skipped while the rest of the list still loads.
            if (!entry.is_object() || !ReadString(entry, "channel", n.channelId, filePath_) ||
                !ReadString(entry, "title", n.title, filePath_) ||
                !ReadString(entry, "text", n.text, filePath_) ||
                !ReadInteger(entry, "fire_time", n.fireTime, filePath_) ||
                !ReadInteger(entry, "number", number, filePath_)) {
                continue;
            }
            // Clamped while still 64 bits wide, so the cast cannot overflow: 12000 becomes 9999
            // and -3 becomes 0.
            n.number = static_cast<int>(std::clamp<int64_t>(number, 0, 9999));
            // The icons may be missing, unlike the fields above; the reminder then has empty icon
            // names.
            n.smallIcon = entry.value("small_icon", std::string());
            n.largeIcon = entry.value("large_icon", std::string());
            pending_.push_back(n);
        }
    } else if (pending != data.end()) {
        engine::Log::Error("The reminder list " + filePath_ + " has no list in the field pending");
    }
    const auto shown = data.find("shown");
    if (shown != data.end() && shown->is_array()) {
        for (const nlohmann::json& id : *shown) {
            // The parser stores a negative number as signed, so -1 fails the first test;
            // 4294967296 fails the second, being one above the largest id.
            if (id.is_number_unsigned() && id.get<uint64_t>() <= UINT32_MAX)
                shown_.push_back(static_cast<uint32_t>(id.get<uint64_t>()));
            else
                engine::Log::Error("The reminder list " + filePath_ + " has a wrong id in the field shown");
        }
    }
}

// Writes both lists in full each time. The text goes to a temporary file that then replaces the
// real one, so a write that fails midway leaves the previous list in place.
void DesktopNotificationService::Save() const {
    if (filePath_.empty())
        return;
    nlohmann::json pending = nlohmann::json::array();
    for (const Notification& n : pending_) {
        pending.push_back({{"channel", n.channelId},
                           {"title", n.title},
                           {"text", n.text},
                           {"small_icon", n.smallIcon},
                           {"large_icon", n.largeIcon},
                           {"fire_time", n.fireTime},
                           {"number", n.number}});
    }
    const nlohmann::json data = {{"pending", pending}, {"shown", shown_}};
    std::error_code error;
    fs::create_directories(fs::path(filePath_).parent_path(), error);
    const std::string temporary = filePath_ + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // Bytes that are not valid UTF-8 are replaced; by default dump would throw on them.
        out << data.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        if (!out) {
            engine::Log::Error("Could not write the reminder list " + temporary);
            return;
        }
    }
    // The block above has ended, so the stream is flushed and closed before the file is renamed.
    fs::rename(temporary, filePath_, error);
    if (error)
        engine::Log::Error("Could not replace the reminder list " + filePath_ + ": " + error.message());
}

}  // namespace services

namespace services {

std::unique_ptr<NotificationService> MakePlatformNotificationService(const std::string& directory) {
    return std::make_unique<DesktopNotificationService>(directory);
}

}  // namespace services
