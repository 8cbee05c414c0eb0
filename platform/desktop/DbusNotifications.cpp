/*
 * Shows a reminder through the desktop's notification service once its delay has passed. Schedule
 * holds one pending reminder, Poll posts it when due, and CancelAll drops it and withdraws the
 * last one posted. libdbus is loaded and the session bus joined at the first post, so the program
 * starts without either. If that fails, the reason is logged once and later posts do nothing.
 */
#include "platform/desktop/DbusNotifications.h"

#include <dbus/dbus.h>
#include <dlfcn.h>

namespace velmora {

namespace {

// Opened by name at run time, so the program doesn't have to be linked against it.
constexpr const char* kLibrary = "libdbus-1.so.3";
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// The longest a post may hold up the thread that calls Poll.
constexpr int kReplyTimeoutMs = 2000;

}  // namespace

// The few calls of libdbus the reminder makes, looked up when first needed.
struct DbusNotifications::Bus {
  void* library = nullptr;
  // Owned here and null until Connect succeeds.
  DBusConnection* connection = nullptr;

  // decltype takes each signature from the header without evaluating the name, so no link to the
  // function is needed.
  decltype(&dbus_error_init) errorInit = nullptr;
  decltype(&dbus_error_free) errorFree = nullptr;
  decltype(&dbus_error_is_set) errorIsSet = nullptr;
  decltype(&dbus_bus_get_private) busGetPrivate = nullptr;
  decltype(&dbus_connection_set_exit_on_disconnect) setExitOnDisconnect = nullptr;
  decltype(&dbus_connection_close) connectionClose = nullptr;
  decltype(&dbus_connection_unref) connectionUnref = nullptr;
  decltype(&dbus_connection_send) send = nullptr;
  decltype(&dbus_connection_flush) flush = nullptr;
  decltype(&dbus_connection_send_with_reply_and_block) sendWithReply = nullptr;
  decltype(&dbus_message_new_method_call) newMethodCall = nullptr;
  decltype(&dbus_message_unref) messageUnref = nullptr;
  decltype(&dbus_message_iter_init_append) iterInitAppend = nullptr;
  decltype(&dbus_message_iter_append_basic) appendBasic = nullptr;
  decltype(&dbus_message_iter_open_container) openContainer = nullptr;
  decltype(&dbus_message_iter_close_container) closeContainer = nullptr;
  decltype(&dbus_message_iter_init) iterInit = nullptr;
  decltype(&dbus_message_iter_get_arg_type) argType = nullptr;
  decltype(&dbus_message_iter_get_basic) getBasic = nullptr;

  ~Bus() {
    // A private connection must be closed before its last reference is dropped. One exists only
    // after Load found every function, so both pointers are set.
    if (connection) {
      connectionClose(connection);
      connectionUnref(connection);
    }
    // The library stays loaded: it keeps process-wide state (and SDL may use
    // it too), which only its own shutdown call would free.
  }

  template <class F>
  bool Find(F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
  }

  // Stops at the first missing function and leaves the later pointers null, so after false this
  // Bus must not be used.
  bool Load() {
    // RTLD_NOW makes unresolved functions fail here and not in the middle of a call; RTLD_LOCAL
    // keeps the library's names out of other libraries' lookups.
    library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    return Find(errorInit, "dbus_error_init") && Find(errorFree, "dbus_error_free") &&
           Find(errorIsSet, "dbus_error_is_set") && Find(busGetPrivate, "dbus_bus_get_private") &&
           Find(setExitOnDisconnect, "dbus_connection_set_exit_on_disconnect") &&
           Find(connectionClose, "dbus_connection_close") && Find(connectionUnref, "dbus_connection_unref") &&
           Find(send, "dbus_connection_send") && Find(flush, "dbus_connection_flush") &&
           Find(sendWithReply, "dbus_connection_send_with_reply_and_block") &&
           Find(newMethodCall, "dbus_message_new_method_call") && Find(messageUnref, "dbus_message_unref") &&
           Find(iterInitAppend, "dbus_message_iter_init_append") &&
           Find(appendBasic, "dbus_message_iter_append_basic") &&
           Find(openContainer, "dbus_message_iter_open_container") &&
           Find(closeContainer, "dbus_message_iter_close_container") && Find(iterInit, "dbus_message_iter_init") &&
           Find(argType, "dbus_message_iter_get_arg_type") && Find(getBasic, "dbus_message_iter_get_basic");
  }

  // Connects to the session bus; the reason when it cannot.
  std::string Connect() {
    DBusError error;
    errorInit(&error);
    // A private connection can be closed without cutting off other code in the process that uses
    // the shared one.
    connection = busGetPrivate(DBUS_BUS_SESSION, &error);
    std::string why;
    // The text is copied because errorFree releases the message. An empty result means success,
    // hence the fallback wording.
    if (!connection) why = errorIsSet(&error) && error.message ? error.message : "no session bus";
    errorFree(&error);
    // Losing the bus must not end the game.
    if (connection) setExitOnDisconnect(connection, FALSE);
    return why;
  }

  void AppendString(DBusMessageIter* it, const std::string& s) {
    // For strings libdbus takes the address of the char pointer, not the pointer itself. The text
    // must be valid UTF-8, and it ends at its first zero byte.
    const char* p = s.c_str();
    appendBasic(it, DBUS_TYPE_STRING, &p);
  }

  // Notify(app, replaces, icon, summary, body, actions, hints, timeout) -> id.
  uint32_t Notify(const std::string& app, const std::string& icon, const std::string& summary,
                  const std::string& body, std::string& why) {
    // The service name is passed twice, as the bus name and as the interface.
    DBusMessage* call = newMethodCall(kService, kPath, kService, "Notify");
    if (!call) {
      why = "out of memory";
      return 0;
    }
    DBusMessageIter args, actions, hints, entry, value;
    // The arguments have to be appended in exactly the order and types of the signature above,
    // since the service matches the call by them.
    iterInitAppend(call, &args);
    AppendString(&args, app);
    // 0 asks for a new notification instead of replacing an earlier one.
    const dbus_uint32_t replaces = 0;
    appendBasic(&args, DBUS_TYPE_UINT32, &replaces);
    AppendString(&args, icon);
    AppendString(&args, summary);
    AppendString(&args, body);
    // No action buttons, but the empty array must still be there to keep the signature.
    openContainer(&args, DBUS_TYPE_ARRAY, "s", &actions);
    closeContainer(&args, &actions);
    // One hint, a dictionary entry from "desktop-entry" to a variant holding the icon name, which
    // thus serves as the desktop entry's name too.
    openContainer(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    openContainer(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    AppendString(&entry, "desktop-entry");
    openContainer(&entry, DBUS_TYPE_VARIANT, "s", &value);
    AppendString(&value, icon);
    // Containers close from the innermost outwards; a parent can't be appended to while its child
    // is open.
    closeContainer(&entry, &value);
    closeContainer(&hints, &entry);
    closeContainer(&args, &hints);
    // -1 leaves it to the service how long the notification stays up.
    const dbus_int32_t timeout = -1;
    appendBasic(&args, DBUS_TYPE_INT32, &timeout);

    DBusError error;
    errorInit(&error);
    // Blocks until the answer, an error or the timeout. An error answer also gives null, with its
    // text in error.
    DBusMessage* reply = sendWithReply(connection, call, kReplyTimeoutMs, &error);
    // Sending doesn't take over the caller's reference, so it is released here whatever the
    // outcome.
    messageUnref(call);
    uint32_t id = 0;
    if (!reply) {
      why = errorIsSet(&error) && error.message ? error.message : "no answer";
    } else {
      DBusMessageIter it;
      // The type is checked first because getBasic writes whatever the argument holds into the
      // memory given to it.
      if (iterInit(reply, &it) && argType(&it) == DBUS_TYPE_UINT32) {
        dbus_uint32_t got = 0;
        getBasic(&it, &got);
        id = got;
      } else {
        why = "the answer holds no id";
      }
      messageUnref(reply);
    }
    errorFree(&error);
    // 0 means failure, as the service gives only ids above 0.
    return id;
  }

  // Withdraws without waiting for the answer.
  void Close(uint32_t id) {
    DBusMessage* call = newMethodCall(kService, kPath, kService, "CloseNotification");
    if (!call) return;
    DBusMessageIter args;
    iterInitAppend(call, &args);
    const dbus_uint32_t v = id;
    appendBasic(&args, DBUS_TYPE_UINT32, &v);
    // send only queues the message; without the flush it could stay in the queue, as no loop here
    // drives the connection.
    send(connection, call, nullptr);
    flush(connection);
    messageUnref(call);
  }
};

DbusNotifications::DbusNotifications(Log log, std::string appName, std::string appIcon)
    : log_(std::move(log)), appName_(std::move(appName)), appIcon_(std::move(appIcon)) {}

// Defined here, where Bus is a complete type, because deleting it through its smart pointer needs
// the full definition.
DbusNotifications::~DbusNotifications() = default;

void DbusNotifications::Schedule(const LocalNotification& n, double delaySeconds) {
  // Replaces a reminder still waiting, so at most one is pending. With a delay of 0 it is due at
  // the next Poll.
  pending_ = n;
  due_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
}

void DbusNotifications::CancelAll() {
  pending_.reset();
  // Without a posted id there is nothing to withdraw, and bus_ is null once reminders have been
  // turned off.
  if (posted_ && bus_ && bus_->connection) bus_->Close(posted_);
  posted_ = 0;
}

void DbusNotifications::Poll() {
  if (!pending_ || Clock::now() < due_) return;
  // A copy, since the reset below destroys the stored reminder before Post uses it.
  const LocalNotification n = *pending_;
  // A reminder that has been shown is not shown again until the next pause.
  pending_.reset();
  Post(n);
}

void DbusNotifications::Unavailable(const std::string& why) {
  // Drops a half-loaded Bus, so a set bus_ outside Connect has all its functions and a connection.
  bus_.reset();
  if (unavailable_) return;
  unavailable_ = true;
  if (log_) log_("Reminders are off: " + why);
}

bool DbusNotifications::Connect() {
  if (bus_ && bus_->connection) return true;
  // A failed load or connection isn't tried again, which spares each later reminder the same wait
  // and message.
  if (unavailable_) return false;
  bus_ = std::make_unique<Bus>();
  if (!bus_->Load()) {
    Unavailable(std::string("cannot load ") + kLibrary);
    return false;
  }
  const std::string why = bus_->Connect();
  if (!why.empty()) {
    Unavailable("no session bus (" + why + ")");
    return false;
  }
  return true;
}

void DbusNotifications::Post(const LocalNotification& n) {
  if (!Connect()) return;
  std::string why;
  const uint32_t id = bus_->Notify(appName_, appIcon_, n.title, n.text, why);
  // Unlike a missing bus, a failed post doesn't turn reminders off: the next one is tried again,
  // and only the message is held to once.
  if (id == 0) {
    if (log_ && !notShownLogged_) log_("The reminder was not shown: " + why);
    notShownLogged_ = true;
    return;
  }
  // Kept so that CancelAll can withdraw this notification.
  posted_ = id;
}

}  // namespace velmora
