// The desktop reminders: the schedule as a readable file in the data folder that the next start
// reads back, bad files set aside, due reminders shown through the desktop notification service
// over a real (private) D-Bus session, and without a session a single log line with the schedule
// kept.

#include "platform/services/desktop_notifications.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/headless/log_capture.h"

namespace plat {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Builds a UTC time from a calendar date and a whole hour; without the hour it is midnight.
TimePoint at(int y, unsigned m, unsigned d, int h = 0) {
  return TimePoint(std::chrono::sys_days{std::chrono::year{y} / m / d}) + std::chrono::hours(h);
}

// Reads the whole file as it is; a file that cannot be opened gives an empty string.
std::string fileText(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DesktopNotificationsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together give each test a folder of its own, even when
    // several run at once.
    data = fs::temp_directory_path() / ("sniper-notify-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(data);
    // The empty runtime folder becomes XDG_RUNTIME_DIR below, so a bus socket of the real session
    // cannot be found there.
    fs::create_directories(data / "runtime");
    // Due times are judged by this fake clock, which moves only when a test advances it. TearDown
    // must take it out again, because the installed clock is global.
    WallClock::install(clock);
    // No session bus unless a test starts one.
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", (data / "runtime").c_str(), 1);
  }
  void TearDown() override {
    WallClock::install(nullptr);
    fs::remove_all(data);
  }
  DesktopNotifications& service() {
    // Adds the service with the real desktop presenter, so reminders take the same way out as in
    // the program.
    return world.addSystem<DesktopNotifications>(data, makeDesktopPresenter("SniperTest"));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(1.f / 60);
  }
  // The clock stands at noon, so a reminder for 11:00 of that day is already due and one for 14:00
  // is not.
  std::shared_ptr<FakeWallClock> clock = std::make_shared<FakeWallClock>(at(2026, 3, 10, 12));
  World world;
  fs::path data;
};

TEST_F(DesktopNotificationsTest, TheScheduleIsAReadableFileThatTheNextStartReadsBack) {
  {
    DesktopNotifications& n = service();
    n.registerChannel({"default_channel", "Default Channel", "For Generic notifications", 3});
    EXPECT_EQ(
        n.schedule("default_channel", "Upgrade finished!", "Parts upgrade finished!", at(2026, 3, 10, 14)),
        1);
    // The quotes in the text must be escaped in the file and come back unchanged, which the
    // comparison of the whole entry below checks.
    EXPECT_EQ(n.schedule("default_channel", "Hey", "Come back \"now\"", at(2026, 3, 11, 2)), 2);
  }
  // The file is read while the service is still alive, so each change must be on disk without
  // waiting for a shutdown.
  std::string text = fileText(data / DesktopNotifications::kScheduleFile);
  EXPECT_NE(text.find("\"title\": \"Upgrade finished!\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"fireAt\": \"2026-03-11T02:00:00Z\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"name\": \"Default Channel\""), std::string::npos) << text;

  // A second world on the same folder plays the part of the next start.
  World later;
  DesktopNotifications& again =
      later.addSystem<DesktopNotifications>(data, makeDesktopPresenter("SniperTest"));
  auto s = again.scheduled();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1],
            (ScheduledNotification{2, "default_channel", "Hey", "Come back \"now\"", at(2026, 3, 11, 2)}));
  ASSERT_EQ(again.channels().size(), 1u);
  // The next id comes from the file: 1 and 2 were used before, so the new reminder gets 3 instead
  // of starting over.
  EXPECT_EQ(again.schedule("default_channel", "x", "y", at(2026, 3, 12)), 3) << "ids go on";
  again.cancelAll();
  EXPECT_TRUE(again.scheduled().empty());
  auto back = DesktopNotifications::parseSchedule(fileText(data / DesktopNotifications::kScheduleFile));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->scheduled.empty());
  // Cancelling everything empties the list but keeps the counter at 4, so an id is not given out
  // twice.
  EXPECT_EQ(back->nextId, 4);
}

TEST_F(DesktopNotificationsTest, AFileThatIsNotAScheduleIsSetAsideAndTheScheduleStartsEmpty) {
  // One valid schedule with the next id 2 and a single reminder with id 1; all but one of the bad
  // texts are made from it by one change.
  const std::string good =
      DesktopNotifications::scheduleText({2, {}, {{1, "default_channel", "t", "x", at(2026, 3, 10, 13)}}});
  // If this text did not parse, the altered ones would be refused for the wrong reason and prove
  // nothing.
  ASSERT_TRUE(DesktopNotifications::parseSchedule(good));
  // The text to replace must occur in the good schedule: a failed find returns npos, and replace
  // then throws.
  auto replaced = [&](std::string from, std::string to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // The cases cover text that is not JSON, another format version, a counter that does not exceed
  // a used id, a day that does not exist, a time in another layout, a title of the wrong type, a
  // title of 2000 characters and an unknown key.
  const std::string bad[] = {
      "not json",
      replaced("notifications/1", "notifications/2"),
      replaced("\"nextId\": 2", "\"nextId\": 1"),  // an id at or past the next one
      replaced("2026-03-10T13:00:00Z", "2026-02-30T13:00:00Z"),
      replaced("2026-03-10T13:00:00Z", "2026-03-10 13:00"),
      replaced("\"title\": \"t\"", "\"title\": 5"),
      replaced("\"title\": \"t\"", "\"title\": \"" + std::string(2000, 'a') + "\""),
      replaced("\"text\": \"x\"", "\"text\": \"x\", \"sound\": \"loud\""),
  };
  for (const std::string& text : bad) {
    // Clears the file set aside in the round before, so its existence below is the work of this
    // round.
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data / DesktopNotifications::kScheduleFile) << text;
    // Loading happens while the system is added, so the capture must already be in place.
    headless::LogCapture log;
    World w;
    auto& n = w.addSystem<DesktopNotifications>(data, makeDesktopPresenter("SniperTest"));
    EXPECT_TRUE(n.scheduled().empty()) << text;
    EXPECT_TRUE(fs::exists(data / DesktopNotifications::kBadFile)) << text;
    // The file is moved, not copied; left in place, it would be refused again at the next start.
    EXPECT_FALSE(fs::exists(data / DesktopNotifications::kScheduleFile)) << text;
    EXPECT_TRUE(log.contains("the schedule file is not valid")) << text;
  }
}

TEST_F(DesktopNotificationsTest, WithoutADBusSessionDueRemindersAreKeptAndThatIsLoggedOnce) {
  headless::LogCapture log;
  DesktopNotifications& n = service();
  // Due an hour before the clock's noon, so the service tries to show it as soon as frames run.
  n.schedule("default_channel", "Item build finished!", "Item M24 build finished!", at(2026, 3, 10, 11));
  // Thirty frames give the service many chances to repeat the message, and only one line may
  // appear.
  frames(30);
  int lines = 0;
  for (const auto& l : log.lines())
    lines += l.text.find("reminders cannot be shown (no D-Bus session)") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // A reminder that could not be shown stays in memory and in the file, so a later run with a
  // session can still show it.
  EXPECT_EQ(n.scheduled().size(), 1u);
  EXPECT_NE(fileText(data / DesktopNotifications::kScheduleFile).find("Item M24 build finished!"),
            std::string::npos);
}

// A private session bus (dbus-daemon) with a small desktop notification server on it: it owns
// org.freedesktop.Notifications and records every Notify it is sent.
class NotificationServer {
 public:
  // Starts the daemon, learns its address through a pipe and then waits for the server thread to
  // own the name. On failure it returns early and ready() stays false, which the test turns into a
  // skip.
  NotificationServer() {
    int out[2];
    if (::pipe(out) != 0) return;
    daemon_ = ::fork();
    // The child's standard output becomes the pipe, so the address that the daemon prints reaches
    // the parent. If the program cannot be run, the child leaves through _exit, without the
    // parent's exit handlers.
    if (daemon_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    char buf[512];
    // The parent has closed its own write end by now. That is why a child that died without
    // printing gives an end of file here and not a read that blocks for ever.
    ssize_t got = ::read(out[0], buf, sizeof buf - 1);
    ::close(out[0]);
    if (got <= 0) return;
    address_.assign(buf, std::size_t(got));
    // Cuts the line break that the daemon prints after the address. For text of nothing but line
    // breaks npos + 1 wraps to 0, and the whole string is erased.
    address_.erase(address_.find_last_not_of("\n") + 1);
    // The thread starts only after the address is complete, so it can read address_ without a
    // lock.
    thread_ = std::thread([this] { serve(); });
    // The steady clock is used because the test's wall clock is fake and stands still.
    auto until = std::chrono::steady_clock::now() + 10s;
    while (!owned_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
  }
  ~NotificationServer() {
    // The loop ends and the thread is joined first, so the connection is closed while the daemon
    // still runs. Then the daemon is stopped and waited for, which leaves no zombie process.
    if (loop_) g_main_loop_quit(loop_);
    if (thread_.joinable()) thread_.join();
    if (daemon_ > 0) {
      ::kill(daemon_, SIGTERM);
      ::waitpid(daemon_, nullptr, 0);
    }
  }
  bool ready() const { return owned_; }
  const std::string& address() const { return address_; }
  std::vector<std::pair<std::string, std::string>> received() {
    // Returns a copy under the lock, because the server thread may append while the test looks at
    // the result.
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

 private:
  // The argument types and their order must match what onCall reads by index and what it returns.
  // GDBus checks incoming calls against this description and refuses those with other arguments.
  static constexpr const char* kXml =
      "<node><interface name='org.freedesktop.Notifications'>"
      "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
      "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
      "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
      "<arg type='u' direction='out'/></method>"
      "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
      "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
      "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
      "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
      "</interface></node>";

  static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* params, GDBusMethodInvocation* call, gpointer self) {
    auto* me = static_cast<NotificationServer*>(self);
    std::string m = method;
    if (m == "Notify") {
      const gchar *app, *icon, *summary, *body;
      guint32 replaces;
      // The "&s" format borrows each string from params without a copy. The pointers are valid
      // only as long as params is, so the strings are copied into received_ before the call is
      // answered.
      g_variant_get_child(params, 0, "&s", &app);
      g_variant_get_child(params, 1, "u", &replaces);
      g_variant_get_child(params, 2, "&s", &icon);
      g_variant_get_child(params, 3, "&s", &summary);
      g_variant_get_child(params, 4, "&s", &body);
      {
        // The lock covers only the append, so the test thread is not held up while the reply is
        // sent.
        std::lock_guard<std::mutex> lock(me->mutex_);
        me->received_.emplace_back(summary, body);
      }
      // Only this thread appends, so the size still counts the entry just added; it serves as the
      // notification's id, 1 for the first.
      g_dbus_method_invocation_return_value(call, g_variant_new("(u)", guint32(me->received_.size())));
    } else if (m == "GetCapabilities") {
      const gchar* caps[] = {"body", nullptr};
      g_dbus_method_invocation_return_value(call, g_variant_new("(^as)", caps));
    } else if (m == "GetServerInformation") {
      g_dbus_method_invocation_return_value(call, g_variant_new("(ssss)", "test", "sniper", "1", "1.2"));
    } else {
      // What remains of the interface is CloseNotification, which declares no result, so an empty
      // reply answers it.
      g_dbus_method_invocation_return_value(call, nullptr);
    }
  }

  void serve() {
    GMainContext* context = g_main_context_new();
    // GDBus delivers method calls to the thread-default context in force at registration. Pushing
    // this one first makes onCall run in this thread's loop; otherwise the calls would go to the
    // global context, which nobody runs here.
    g_main_context_push_thread_default(context);
    GError* error = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    // When the connection fails, owned_ stays false, and the constructor gives up after its ten
    // seconds.
    if (bus) {
      GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kXml, nullptr);
      static const GDBusInterfaceVTable vtable = {&NotificationServer::onCall, nullptr, nullptr, {}};
      // The object is registered before the name is requested, so a client that finds the name
      // also finds an object to answer it.
      g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", info->interfaces[0], &vtable,
                                        this, nullptr, nullptr);
      GVariant* reply = g_dbus_connection_call_sync(
          bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
          g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
          G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
      if (reply) g_variant_unref(reply);
      // The loop is stored before owned_ is set: a constructor that has seen owned_ become true
      // leaves the destructor a loop to quit.
      loop_ = g_main_loop_new(context, false);
      owned_ = reply != nullptr;
      // Blocks here and serves calls until the destructor quits the loop; the lines below then
      // undo the setup in this same thread.
      g_main_loop_run(loop_);
      g_main_loop_unref(loop_);
      g_dbus_node_info_unref(info);
      g_dbus_connection_close_sync(bus, nullptr, nullptr);
      g_object_unref(bus);
    }
    if (error) g_error_free(error);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  pid_t daemon_ = -1;
  std::string address_;
  std::thread thread_;
  // Written by the server thread and read by the test's thread, like owned_, hence atomic. It
  // stays null when the connection was never made.
  std::atomic<GMainLoop*> loop_{nullptr};
  std::atomic<bool> owned_{false};
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> received_;
};

TEST_F(DesktopNotificationsTest, DueRemindersReachTheDesktopNotificationServiceAndLeaveTheSchedule) {
  NotificationServer server;
  if (!server.ready()) GTEST_SKIP() << "no dbus-daemon to run a private session bus";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", server.address().c_str(), 1);
  {
    DesktopNotifications& n = service();
    // One reminder lies 60 s ahead of the clock and the other an hour behind it, so the first
    // frames may send only the second.
    n.schedule("default_channel", "Hey sniper!", "Collect your Reward NOW!", at(2026, 3, 10, 12) + 60s);
    n.schedule("default_channel", "Upgrade finished!", "Parts upgrade finished!", at(2026, 3, 10, 11));
    frames(2);
    auto until = std::chrono::steady_clock::now() + 10s;
    // Delivery crosses the bus to another thread, so the test polls in real time for up to ten
    // seconds. No frames run meanwhile, and the fake clock does not move.
    while (server.received().empty() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(10ms);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0],
              (std::pair<std::string, std::string>{"Upgrade finished!", "Parts upgrade finished!"}));
    ASSERT_EQ(n.scheduled().size(), 1u) << "what was shown leaves the schedule";
    EXPECT_EQ(n.scheduled()[0].title, "Hey sniper!");
    // The shown reminder must leave the file too, or the next start would show it again.
    EXPECT_EQ(fileText(data / DesktopNotifications::kScheduleFile).find("Parts upgrade finished!"),
              std::string::npos);

    // Moves the clock one second past the remaining reminder's time, after which a single frame
    // must be enough to send it.
    clock->advance(61s);
    frames(1);
    until = std::chrono::steady_clock::now() + 10s;
    while (server.received().size() < 2 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(10ms);
    ASSERT_EQ(server.received().size(), 2u);
    // Entries keep the order of arrival, so the later reminder is the second one.
    EXPECT_EQ(server.received()[1].first, "Hey sniper!");
    EXPECT_TRUE(n.scheduled().empty());
  }
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace plat
