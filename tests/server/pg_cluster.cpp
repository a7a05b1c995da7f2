/*
 * Builds, starts, stops and deletes a private PostgreSQL server by running its own command-line
 * tools as child processes, and creates databases on it through libpq. start() settles the
 * binaries, folder, user and port once; the later stop, start and address calls reuse those stored
 * values, which is why a restarted server keeps its port and data. The tools report back by exit
 * status alone, with 0 as success. Databases can be created only while the server is running.
 */
#include "tests/server/pg_cluster.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace server::testing {

namespace fs = std::filesystem;

namespace {

// Runs a program with its arguments (no shell) and answers its exit status.
int runProgram(std::vector<std::string> args) {
  // The pointers lead into the strings of args, which must stay unchanged until the spawn call
  // returns; execution also needs the closing null.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, as a failed spawn does, so callers need only compare with
  // 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string findBinaries() {
  std::vector<fs::path> found;
  std::error_code ec;
  // With the error code passed, a missing directory yields an empty loop instead of an exception.
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    if (fs::exists(entry.path() / "bin" / "initdb") && fs::exists(entry.path() / "bin" / "pg_ctl")) {
      found.push_back(entry.path() / "bin");
    }
  }
  if (found.empty()) return {};
  // The order is that of the path text: with 14 and 16 installed, the one under 16 is taken.
  std::sort(found.begin(), found.end());
  return found.back().string();
}

int freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname then reads. Closing the socket
  // releases it, so another process may take it first; start() therefore retries with a new port.
  addr.sin_port = 0;
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  int port = ntohs(addr.sin_port);
  close(s);
  return port;
}

}  // namespace

std::unique_ptr<PgCluster> PgCluster::start(std::string* reason, bool durable) {
  std::unique_ptr<PgCluster> c(new PgCluster());
  c->durable_ = durable;
  c->bin_ = findBinaries();
  if (c->bin_.empty()) {
    *reason = "PostgreSQL server binaries not installed (no /usr/lib/postgresql/*/bin/initdb)";
    return nullptr;
  }
  char tmpl[] = "/tmp/sniper-pg-XXXXXX";
  if (!mkdtemp(tmpl)) {
    *reason = "cannot make a temporary folder";
    return nullptr;
  }
  c->dir_ = tmpl;
  c->asPostgresUser_ = geteuid() == 0;
  if (c->asPostgresUser_) {
    passwd* pw = getpwnam("postgres");
    // mkdtemp makes a folder only its owner can enter, so initdb running as postgres needs the
    // ownership changed first.
    if (!pw || chown(c->dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      *reason = "running as root but there is no usable postgres system user";
      return nullptr;
    }
  }
  auto as = [&](std::vector<std::string> args) {
    if (c->asPostgresUser_) args.insert(args.begin(), {"runuser", "-u", "postgres", "--"});
    return runProgram(std::move(args));
  };
  std::string data = c->dir_ + "/data";
  if (as({c->bin_ + "/initdb", "-D", data, "-A", "trust", "-U", "postgres", "--no-sync", "-E", "UTF8"}) !=
      0) {
    *reason = "initdb failed";
    return nullptr;
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    c->port_ = freePort();
    if (c->startServer()) return c;
  }
  *reason = "pg_ctl start failed (see " + c->dir_ + "/log)";
  return nullptr;
}

int PgCluster::pgCtl(std::vector<std::string> args) const {
  args.insert(args.begin(), {bin_ + "/pg_ctl", "-D", dir_ + "/data"});
  if (asPostgresUser_) args.insert(args.begin(), {"runuser", "-u", "postgres", "--"});
  return runProgram(std::move(args));
}

bool PgCluster::startServer() {
  std::string opts = "-p " + std::to_string(port_) + " -k " + dir_ +
                     " -c listen_addresses=127.0.0.1 -c max_connections=300" +
                     std::string(durable_ ? "" : " -c fsync=off -c full_page_writes=off");
  // -w makes pg_ctl wait, up to 30 seconds, until the server accepts connections, so a 0 here
  // means it is ready.
  return pgCtl({"-o", opts, "-l", dir_ + "/log", "-w", "-t", "30", "start"}) == 0;
}

bool PgCluster::stopServer() { return pgCtl({"-m", "immediate", "-w", "stop"}) == 0; }

PgCluster::~PgCluster() {
  // An empty dir_ means that start() gave up before making a folder, so there is nothing to stop
  // or remove.
  if (dir_.empty()) return;
  stopServer();
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string PgCluster::address(const std::string& database) const {
  return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

std::string PgCluster::createDatabase() {
  std::string name = "t" + std::to_string(++databases_);
  PGconn* admin = PQconnectdb(address("postgres").c_str());
  if (PQstatus(admin) != CONNECTION_OK) {
    // The message is copied first because PQfinish frees the connection that holds its text.
    std::string msg = PQerrorMessage(admin);
    PQfinish(admin);
    throw std::runtime_error("cannot reach the test cluster: " + msg);
  }
  // The name is made here from a counter, never from outside input.
  std::string sql = "CREATE DATABASE " + name;
  PGresult* r = PQexec(admin, sql.c_str());
  bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  PQclear(r);
  PQfinish(admin);
  if (!ok) throw std::runtime_error("CREATE DATABASE failed");
  return address(name);
}

}  // namespace server::testing
