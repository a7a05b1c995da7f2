#pragma once
// A bare TCP client for the transport tests: it sends exactly the bytes it is given (malformed
// framing, oversized heads, one byte at a time) from a chosen loopback address, and reads one
// HTTP answer by its Content-Length.
#include <chrono>
#include <string>
#include <string_view>

namespace server::testing {

struct RawAnswer {
  int status = 0;  // 0 when no whole answer arrived
  std::string head;
  std::string body;
  bool closes() const;  // the answer says "Connection: close"
};

class RawConnection {
 public:
  // Connects to 127.0.0.1:port from the loopback address `from` (127.0.0.0/8 all reach the same
  // host, so tests can play several peers).
  RawConnection(int port, const char* from = "127.0.0.1");
  ~RawConnection();
  RawConnection(RawConnection&& other) noexcept;
  RawConnection& operator=(RawConnection&& other) noexcept;
  RawConnection(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  // False once the peer has closed or reset the connection.
  bool send(std::string_view bytes);
  // Waits up to `limit` for one whole answer.
  RawAnswer read(std::chrono::milliseconds limit);
  // Waits up to `limit` for the server to close the connection (end of stream or reset); any
  // answer bytes before it are skipped.
  bool closedByPeer(std::chrono::milliseconds limit);
  void close();

 private:
  int fd_ = -1;
  std::string pending_;  // bytes read past the last answer
};

// A POST of `body` to the endpoint with the game's content type and a correct Content-Length.
std::string postRequest(std::string_view body, std::string_view extraHeaders = "");

}  // namespace server::testing
