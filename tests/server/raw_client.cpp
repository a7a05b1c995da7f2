/*
 * Speaks HTTP/1 over a blocking loopback socket and cuts answers out of a byte buffer. read()
 * appends what it receives to pending_, removes one whole answer from the front and leaves the
 * rest for the next call, so answers sent back to back come out in order. fd_ is -1 whenever no
 * socket is open, and it is tested before the descriptor is used. closedByPeer() discards what it
 * receives and does not look at pending_, so answers that matter must be read first.
 */
#include "tests/server/raw_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace server::testing {

namespace {

using Clock = std::chrono::steady_clock;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The value of a header in a raw head, or empty.
std::string headerValue(std::string_view head, std::string_view name) {
  std::string h = lower(head);
  // The leading line break ties the name to the start of a line, so asking for "Length" does not
  // match inside "Content-Length".
  std::string key = "\r\n" + lower(name) + ":";
  auto at = h.find(key);
  if (at == std::string::npos) return "";
  auto start = at + key.size();
  auto end = h.find("\r\n", start);
  std::string value(head.substr(start, end - start));
  // For an empty or all-space value the search gives npos, and erase then clears the whole string.
  value.erase(0, value.find_first_not_of(' '));
  return value;
}

}  // namespace

bool RawAnswer::closes() const { return lower(headerValue(head, "Connection")) == "close"; }

RawConnection::RawConnection(int port, const char* from) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // The local port stays zero, so bind fixes only the source address and the system picks a free
  // port.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<std::uint16_t>(port));
  remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    close();
  }
}

RawConnection::~RawConnection() { close(); }

// The source is left with -1, so its destructor cannot close the descriptor now owned here.
RawConnection::RawConnection(RawConnection&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), pending_(std::move(other.pending_)) {}

RawConnection& RawConnection::operator=(RawConnection&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    pending_ = std::move(other.pending_);
  }
  return *this;
}

void RawConnection::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool RawConnection::send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (fd_ < 0) return false;
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could end the test process.
    ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// One deadline covers the whole answer, interim ones included. On a timeout the partial bytes stay
// in pending_, so a later call can finish the same answer.
RawAnswer RawConnection::read(std::chrono::milliseconds limit) {
  auto deadline = Clock::now() + limit;
  // More bytes into pending_; false at the deadline, end of stream or an error.
  auto more = [&] {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    if (fd_ < 0 || left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char buf[16384];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return false;
    pending_.append(buf, static_cast<std::size_t>(n));
    return true;
  };
  for (;;) {
    auto end = pending_.find("\r\n\r\n");
    while (end == std::string::npos) {
      if (!more()) return {};
      end = pending_.find("\r\n\r\n");
    }
    RawAnswer answer;
    // Keeps the line break of the last header, which headerValue needs to find the first header
    // and end the last. In "HTTP/1.1 200" the status starts at offset 9 and the text is 12 long,
    // hence the numbers below.
    answer.head = pending_.substr(0, end + 2);
    if (answer.head.rfind("HTTP/1.", 0) != 0 || answer.head.size() < 12) return {};
    int status = std::atoi(answer.head.c_str() + 9);
    // Without a Content-Length, atol of the empty string gives 0 and the body is empty.
    std::size_t length =
        static_cast<std::size_t>(std::atol(headerValue(answer.head, "Content-Length").c_str()));
    if (status >= 100 && status < 200) {  // an interim answer: the real one follows
      pending_.erase(0, end + 4);
      continue;
    }
    while (pending_.size() < end + 4 + length) {
      if (!more()) return {};
    }
    answer.body = pending_.substr(end + 4, length);
    answer.status = status;
    pending_.erase(0, end + 4 + length);
    return answer;
  }
}

bool RawConnection::closedByPeer(std::chrono::milliseconds limit) {
  auto deadline = Clock::now() + limit;
  while (fd_ >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    // Clamped to zero because a negative timeout makes poll wait forever; zero still notices a
    // close that has already arrived.
    if (::poll(&p, 1, static_cast<int>(std::max<long long>(0, left))) <= 0) return false;
    char buf[4096];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return true;
  }
  return true;
}

std::string postRequest(std::string_view body, std::string_view extraHeaders) {
  std::string r =
      "POST /GetData.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\n";
  r += extraHeaders;
  r += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  r += body;
  return r;
}

}  // namespace server::testing
