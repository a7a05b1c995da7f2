/*
 * Gives tests a fresh store and a real GameServer reached over loopback HTTP. FreshStore creates a
 * new database or a temporary directory, depending on the build, and opens it through reopen().
 * TestServer makes a key, binds and starts a server on the given store; form() builds a body with
 * that key, send() posts it and ask() also expects status 200. Peers share the key, configuration
 * and log of the first server, and post() takes turns among them through nextPort(), while get()
 * stays with the first.
 */
#include "tests/server/harness.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <mutex>

#include "server/form.h"
#include "server/postgres_store.h"
#include "server/sqlite_store.h"
#include "tests/server/pg_cluster.h"

namespace server::testing {

namespace {

struct ClusterHolder {
  std::once_flag once;
  std::unique_ptr<PgCluster> cluster;
  std::string reason;
};

// The cluster is started on first use and shared by the whole process. A start that returns null
// counts as done too, so later stores get the same reason without another try.
ClusterHolder& clusterHolder() {
  static ClusterHolder holder;
  std::call_once(holder.once, [] { holder.cluster = PgCluster::start(&holder.reason); });
  return holder;
}

}  // namespace

bool usingPostgres() {
#ifdef SNIPER_TEST_POSTGRES
  return true;
#else
  return false;
#endif
}

FreshStore::FreshStore() {
  if (usingPostgres()) {
    ClusterHolder& holder = clusterHolder();
    if (!holder.cluster) {
      skipReason_ = holder.reason;
      // Leaves store_ null, so a test must look at skipReason() before it calls store().
      return;
    }
    pgAddress_ = holder.cluster->createDatabase();
  } else {
    char tmpl[] = "/tmp/sniper-server-test-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
    sqlitePath_ = dir_ + "/store.sqlite";
  }
  store_ = reopen();
}

FreshStore::~FreshStore() {
  // The store is closed before its directory is deleted. The error code overload keeps a failed
  // delete from throwing out of the destructor.
  store_.reset();
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

std::unique_ptr<Store> FreshStore::reopen() const {
  if (!pgAddress_.empty()) {
    PostgresOptions options;
    options.conninfo = pgAddress_;
    return openPostgresStore(options);
  }
  SqliteOptions options;
  options.path = sqlitePath_;
  return openSqliteStore(options);
}

TestServer::TestServer(Store& store, ServerConfig config)
    : key_(AccessKeys::generate()), log_([this](const std::string& line) {
        // Server threads may add lines while a test copies them in logLines(), so both take the
        // lock.
        std::lock_guard lock(logMutex_);
        lines_.push_back(line);
      }) {
  std::string reason;
  auto keys = AccessKeys::fromList({key_}, &reason);
  config.host = "127.0.0.1";
  // Port 0 lets the system pick a free port. The saved configuration keeps the 0, so peers with
  // the same settings get ports of their own.
  config.port = 0;
  config_ = config;
  server_ = std::make_unique<GameServer>(config, std::move(*keys), store, log_);
  if (!server_->bind(&reason)) throw std::runtime_error(reason);
  server_->start();
}

TestServer::~TestServer() {
  for (auto& peer : peers_) peer->stop();
  server_->stop();
}

// Add peers before sending from several threads: the turn counter is atomic, but nextPort() reads
// the peer list without a lock.
void TestServer::addPeer(Store& store) {
  std::string reason;
  auto keys = AccessKeys::fromList({key_}, &reason);
  peers_.push_back(std::make_unique<GameServer>(config_, std::move(*keys), store, log_));
  if (!peers_.back()->bind(&reason)) throw std::runtime_error(reason);
  peers_.back()->start();
}

int TestServer::nextPort() {
  // With two peers n runs 0, 1, 2, 0: the first server, peer 0, peer 1, then the first again.
  std::size_t n = turn_++ % (peers_.size() + 1);
  return n == 0 ? server_->port() : peers_[n - 1]->port();
}

// The values are encoded because a raw & or = in them would split the form in the wrong place.
std::string TestServer::form(int type, std::string_view owner, std::string_view payload) const {
  return "reLzTeThvYvTe=" + encodeFormValue(key_) + "&lkqp897=" + encodeFormValue(owner) +
         "&UseDat=" + encodeFormValue(payload) + "&type=" + std::to_string(type);
}

Reply TestServer::post(const std::string& body, const std::string& path, const std::string& contentType) {
  httplib::Client client("127.0.0.1", nextPort());
  client.set_read_timeout(10, 0);
  auto res = client.Post(path.c_str(), body, contentType.c_str());
  Reply reply;
  // Without an HTTP answer, for example after the 10 second read timeout, the status stays 0.
  if (!res) return reply;
  reply.status = res->status;
  reply.body = res->body;
  reply.contentType = res->get_header_value("Content-Type");
  reply.cacheControl = res->get_header_value("Cache-Control");
  return reply;
}

Reply TestServer::send(int type, std::string_view owner, std::string_view payload) {
  return post(form(type, owner, payload));
}

std::string TestServer::ask(int type, std::string_view owner, std::string_view payload) {
  Reply r = send(type, owner, payload);
  // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. The
  // body is returned even when the status is wrong.
  EXPECT_EQ(r.status, 200) << "type " << type;
  return r.body;
}

Reply TestServer::get(const std::string& path, const std::string& authorization) {
  httplib::Client client("127.0.0.1", port());
  httplib::Headers headers;
  if (!authorization.empty()) headers.emplace("Authorization", authorization);
  auto res = client.Get(path.c_str(), headers);
  Reply reply;
  if (!res) return reply;
  reply.status = res->status;
  reply.body = res->body;
  reply.contentType = res->get_header_value("Content-Type");
  return reply;
}

std::vector<std::string> TestServer::logLines() const {
  std::lock_guard lock(logMutex_);
  return lines_;
}

}  // namespace server::testing
