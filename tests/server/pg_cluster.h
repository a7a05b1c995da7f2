#pragma once
// A throw-away PostgreSQL cluster for tests: initdb in a temporary folder, a loopback port, stopped
// and removed at the end. PostgreSQL refuses to run as root, so as root it runs as the "postgres"
// system user in a folder that user owns.
#include <memory>
#include <string>
#include <vector>

namespace server::testing {

class PgCluster {
 public:
  // Absent, with the reason, when the server binaries are not installed or the cluster cannot start.
  // Tests run without fsync (a commit still reaches the OS before it is answered, so a restart of
  // the cluster loses nothing); `durable` syncs every commit as a production cluster does.
  static std::unique_ptr<PgCluster> start(std::string* reason, bool durable = false);
  ~PgCluster();

  // A new empty database; answers its connection address.
  std::string createDatabase();
  std::string address(const std::string& database) const;

  // Stops the cluster at once (as a crash would) and starts it again on the same port and data:
  // a store outage for the servers using it.
  bool stopServer();
  bool startServer();

 private:
  PgCluster() = default;
  int pgCtl(std::vector<std::string> args) const;
  std::string bin_;
  std::string dir_;
  int port_ = 0;
  bool asPostgresUser_ = false;
  bool durable_ = false;
  int databases_ = 0;
};

}  // namespace server::testing
