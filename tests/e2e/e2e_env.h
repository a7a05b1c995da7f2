#pragma once
// End-to-end rig: the real game server on a fresh SQLite store, a proxy in front of it that can
// inject faults (answer slowly, answer garbage, answer 500, or be down together with the server),
// and game devices: worlds with the server channel on the libcurl client, signed in through the
// same load chain the start-up screen runs.

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "game/profile/channel/save_data_c.h"
#include "platform/scene/world.h"
#include "server/game_server.h"
#include "tests/game/profile/channel_recorders.h"
#include "tests/server/harness.h"

namespace e2e {

enum class Fault { None, Slow, Garbage, Status500 };

// Forwards every request to the game server, or answers in its place while a fault is set.
class FaultProxy {
 public:
  explicit FaultProxy(std::function<int()> backendPort) : backendPort_(std::move(backendPort)) {}
  ~FaultProxy() { stop(); }
  void start();  // on the same port every time after the first
  void stop();
  int port() const { return port_; }
  // Only requests of `type` (or any type with -1) are hit.
  void setFault(Fault fault, int type = -1) {
    type_ = type;
    fault_ = fault;
  }
  std::chrono::milliseconds slowBy{900};

 private:
  std::function<int()> backendPort_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<Fault> fault_{Fault::None};
  std::atomic<int> type_{-1};
};

class Backend {
 public:
  Backend();
  ~Backend();
  void start();
  void stop();
  bool running() const { return server_ != nullptr; }
  int port() const { return server_ ? server_->port() : 0; }
  const std::string& key() const { return key_; }
  // Every row the game's requests can change, without the random keys and the server's clock.
  std::string snapshot() const;

 private:
  server::testing::FreshStore fresh_;
  std::unique_ptr<server::Store> store_;
  std::string key_;
  server::RequestLog log_;
  std::unique_ptr<server::GameServer> server_;
};

struct Rig {
  Backend backend;
  FaultProxy proxy{[this] { return backend.port(); }};
  Rig();
  std::string address() const { return "http://127.0.0.1:" + std::to_string(proxy.port()) + "//GetData.php"; }
  void stopServer() {
    proxy.stop();
    backend.stop();
  }
  void startServer() {
    backend.start();
    proxy.start();
  }
};

using T = TransportData::dataTrasport;

// One copy of the game: its own world, channel and screens.
class Device {
 public:
  Device();
  SaveDataC& channel() { return *channel_; }
  channel_testing::RecordingStartScene& start() { return *start_; }
  channel_testing::RecordingHub& hub() { return *hub_; }
  channel_testing::RecordingMission& mission() { return *mission_; }
  channel_testing::RecordingShop& shop() { return *shop_; }
  plat::World& world() { return world_; }

  // Steps frames until `done` holds (false after a generous bound).
  bool pump(const std::function<bool()>& done);
  // Steps until no request is in flight.
  bool settle();
  // A new guest account the way the start screen makes one; answers its name.
  std::string newGuest();
  // Signs in with a login and runs the load chain to its end.
  void signIn(const std::string& login, const std::string& name);
  // The reconnect control until the connection is back; false if it never came back.
  bool reconnect();

 private:
  plat::World world_;
  SaveDataC* channel_ = nullptr;
  channel_testing::RecordingStartScene* start_ = nullptr;
  channel_testing::RecordingHub* hub_ = nullptr;
  channel_testing::RecordingMission* mission_ = nullptr;
  channel_testing::RecordingShop* shop_ = nullptr;
};

}  // namespace e2e
