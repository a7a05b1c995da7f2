/*
 * Lets tests run game worlds against a real server over local HTTP, with failures injected on the
 * way, and then compare the stored rows. A request goes from a Device's channel to the FaultProxy,
 * which answers it itself or forwards it to the Backend. Rig starts the proxy and writes its
 * address, the key and the time-out into static members of SaveDataC, so these are shared by the
 * whole process and must be set before a Device sends. Device then steps its world until no
 * request is in flight.
 */
#include "tests/e2e/e2e_env.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>

#include "platform/net/curl_http_client.h"
#include "platform/net/http_system.h"
#include "server/sqlite_store.h"

namespace e2e {

using namespace std::chrono_literals;

void FaultProxy::start() {
  server_ = std::make_unique<httplib::Server>();
  server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
    // A request without a type gets -2, so it cannot be mistaken for -1, which stands for every
    // type in the filter below.
    int type = req.has_param("type") ? std::atoi(req.get_param_value("type").c_str()) : -2;
    Fault fault = fault_.load();
    if (fault != Fault::None && type_ != -1 && type_ != type) fault = Fault::None;
    // This fault answers before forwarding, so the server stores nothing. The garbage and slow
    // faults act after forwarding, so the server has already handled a request that the game sees
    // fail.
    if (fault == Fault::Status500) {
      res.status = 500;
      return;
    }
    // The port is asked for on each request, so a backend restarted on another port is still
    // reached.
    httplib::Client backend("127.0.0.1", backendPort_());
    backend.set_read_timeout(10, 0);
    auto answer = backend.Post(req.path.c_str(), req.body, req.get_header_value("Content-Type").c_str());
    if (!answer) {
      res.status = 502;
      return;
    }
    res.status = answer->status;
    res.set_content(answer->body, answer->get_header_value("Content-Type").c_str());
    if (fault == Fault::Garbage) res.set_content("<html>Bad gateway</html>$x", "text/html");
    if (fault == Fault::Slow) std::this_thread::sleep_for(slowBy);  // committed, but answered too late
  });
  // The first start takes a free port and later ones bind it again, so an address already handed
  // out stays valid across a restart.
  if (port_ == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else if (!server_->bind_to_port("127.0.0.1", port_)) {
    throw std::runtime_error("the proxy port could not be bound again");
  }
  thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
}

// The thread uses a raw pointer to the server, so it must be joined before the server is
// destroyed. A second call does nothing.
void FaultProxy::stop() {
  if (!server_) return;
  server_->stop();
  thread_.join();
  server_.reset();
}

// The key is made once per Backend, so a restarted server accepts the key the game already holds.
Backend::Backend() : key_(server::AccessKeys::generate()), log_([](const std::string&) {}) { start(); }

Backend::~Backend() { stop(); }

void Backend::start() {
  // A restarted server opens its store again.
  store_ = fresh_.reopen();
  std::string reason;
  auto keys = server::AccessKeys::fromList({key_}, &reason);
  server::ServerConfig config;
  config.threads = 8;
  server_ = std::make_unique<server::GameServer>(config, std::move(*keys), *store_, log_);
  if (!server_->bind(&reason)) throw std::runtime_error(reason);
  server_->start();
}

// The server works on a reference to the store, so it is destroyed first.
void Backend::stop() {
  if (!server_) return;
  server_->stop();
  server_.reset();
  store_.reset();
}

std::string Backend::snapshot() const {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(fresh_.sqlitePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    throw std::runtime_error("the store cannot be read");
  // Tests pick tables and columns by position: player is 0, owned_part 3, build_queue 4, and money
  // is field 4 of a player row. Add new ones at the end. The ORDER BY clauses make the text of two
  // runs comparable.
  const char* queries[] = {
      "SELECT user_id, login_kind, login_id, display_name, money, gold, xp, mission_info, slot_bought,"
      " slot_build_start, guide_finished, last_login_time, days_in_row, bonus_name, bonus_time,"
      " invited_by FROM player ORDER BY user_id",
      "SELECT user_id, station_kind, level, upgrade_start, paid_gold FROM station ORDER BY user_id, "
      "station_kind",
      "SELECT rifle_id, user_id, item_name, mag_part_id, scope_part_id, bipod_part_id, bullets_part_id,"
      " selected, built FROM owned_rifle ORDER BY rifle_id",
      "SELECT part_id, user_id, item_name, part_kind, built FROM owned_part ORDER BY part_id",
      "SELECT q.queue_seq, s.user_id, s.station_kind, q.rifle_id, q.part_id, q.item_name, q.part_kind,"
      " q.build_start, q.paid_gold FROM build_queue q JOIN station s ON s.station_key = q.station_key"
      " ORDER BY q.queue_seq",
      "SELECT user_id, mission_id, best_score FROM mission_result ORDER BY user_id, mission_id",
      "SELECT user_low, user_high, requester, accepted FROM friend_link ORDER BY user_low, user_high",
      "SELECT meta_name, meta_value FROM server_meta ORDER BY meta_name",
  };
  std::string out;
  for (const char* sql : queries) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const unsigned char* v = sqlite3_column_text(st, i);
        // A null value is spelled out so that it differs from an empty text.
        out += v ? reinterpret_cast<const char*>(v) : "NULL";
        out += '|';
      }
      out += '\n';
    }
    sqlite3_finalize(st);
    out += "--\n";
  }
  sqlite3_close(db);
  return out;
}

Rig::Rig() {
  proxy.start();
  SaveDataC::serverAddress = address();
  SaveDataC::chKe = backend.key();
  // Short time-outs keep the suite quick; the proxy's slow answers take longer than this.
  SaveDataC::requestTimeout = 500ms;
}

Device::Device() {
  world_.addSystem<plat::net::HttpSystem>(std::make_unique<plat::net::CurlHttpClient>());
  auto& scene = world_.createScene("StartScean");
  channel_ = &world_.createObjectIn(scene, "MainClass").addComponent<SaveDataC>();
  start_ = &world_.createObjectIn(scene, "StartScreen").addComponent<channel_testing::RecordingStartScene>();
  start_->chain = channel_;
  channel_->setStartSceen(start_);
  hub_ = &world_.createObjectIn(scene, "Hub").addComponent<channel_testing::RecordingHub>();
  mission_ = &world_.createObjectIn(scene, "Runner").addComponent<channel_testing::RecordingMission>();
  shop_ = &world_.createObjectIn(scene, "Shop").addComponent<channel_testing::RecordingShop>();
  world_.step(1.f / 60);
}

// Steps before it asks, so at least one frame runs even if the condition already holds. Gives up
// after ten seconds of real time.
bool Device::pump(const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < until) {
    world_.step(1.f / 60);
    if (done()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// True means only that nothing is in flight; failed requests count as finished too, so callers
// check ConnectionErrorStop themselves.
bool Device::settle() {
  auto& client = plat::net::HttpSystem::of(world_).client();
  return pump([&] { return client.inFlight() == 0; });
}

std::string Device::newGuest() {
  world_.makeCurrent();
  start_->newestGuest.clear();
  channel_->GetData(std::to_string(channel_->uDat.userId), "", T::getGuestNewUN, start_);
  EXPECT_TRUE(settle());
  const std::string& newest = start_->newestGuest;  // "ghN": the next guest is N + 1
  EXPECT_EQ(newest.rfind("gh", 0), 0u) << newest;
  // With "gh41" as the newest guest, the part after "gh" is 41 and the result is "gh42". An answer
  // without a number gives an empty name.
  if (newest.size() < 3) return "";
  return "gh" + std::to_string(std::stoi(newest.substr(2)) + 1);
}

void Device::signIn(const std::string& login, const std::string& name) {
  world_.makeCurrent();
  start_->loaded = 0;
  channel_->GetData(login, name, T::newUser, start_);
  EXPECT_TRUE(settle());
}

// Makes one attempt and returns false if the connection is still broken, so a caller may need to
// repeat it. Success must have announced ConnectionBack exactly once.
bool Device::reconnect() {
  world_.makeCurrent();
  int backs = start_->count("ConnectionBack");
  channel_->GetData("0", "", T::user, start_);
  if (!settle()) return false;
  if (channel_->ConnectionErrorStop) return false;
  EXPECT_EQ(start_->count("ConnectionBack"), backs + 1);
  return true;
}

}  // namespace e2e
