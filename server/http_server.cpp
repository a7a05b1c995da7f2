#include "server/http_server.h"

// Boost 1.74's Asio uses std::exchange without including <utility> itself.
#include <utility>

#include <pthread.h>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>

#include <atomic>
#include <optional>
#include <thread>

#include "server/connection_table.h"
#include "server/worker_pool.h"

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

std::string targetPath(std::string_view target) {
  target = target.substr(0, target.find('?'));
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(target.size());
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i] == '%' && i + 2 < target.size() && hex(target[i + 1]) >= 0 && hex(target[i + 2]) >= 0) {
      out += static_cast<char>(hex(target[i + 1]) * 16 + hex(target[i + 2]));
      i += 2;
    } else {
      out += target[i];
    }
  }
  return out;
}

namespace {

// After an answer that ends a connection whose request was not read to its end, the rest the peer
// sends is read and dropped for a while: closing with unread bytes would reset the connection and
// could destroy the answer before the peer reads it.
constexpr auto kLingerTime = std::chrono::milliseconds(1000);
constexpr std::size_t kLingerBytes = 256 << 10;
// What an idle connection reads into while it waits: the start of its next request.
constexpr std::size_t kIdleRead = 512;
// An answer buffer up to this size is kept for the connection's next answer.
constexpr std::size_t kKeptAnswerBytes = 4096;
// Room in a connection's buffer beyond the head cap: a full read past the cap still fits, so the
// parser is the one that reports the cap.
constexpr std::size_t kBufferSlack = 4096;

const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";

bool isHttpError(const beast::error_code& ec) {
  return ec.category() == http::make_error_code(http::error::bad_field).category();
}

std::string peerAddress(const tcp::socket& socket) {
  beast::error_code ec;
  auto endpoint = socket.remote_endpoint(ec);
  if (ec) return {};
  auto address = endpoint.address();
  // A v4 peer reaching a v6 listener counts as its v4 address.
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
  }
  return address.to_string();
}

}  // namespace

struct Listener {
  explicit Listener(asio::io_context& context) : acceptor(context) {}
  tcp::acceptor acceptor;
  std::shared_ptr<const HttpHandler> handler;
  std::optional<asio::steady_timer> retry;  // after running out of descriptors
};

namespace {

// What every connection shares: the limits, the observers, the connection caps and the workers.
struct Core {
  Core(HttpLimits l, int workerThreads, HttpEvents e)
      : limits(l),
        events(std::move(e)),
        table(limits.maxConnections, limits.maxConnectionsPerPeer),
        workers(workerThreads) {}
  const HttpLimits limits;
  const HttpEvents events;
  ConnectionTable table;
  WorkerPool workers;
};

}  // namespace

struct HttpServer::Impl {
  Impl(HttpLimits l, int workerThreads, int ioThreads, HttpEvents e) : core(l, workerThreads, std::move(e)) {
    for (int i = 0; i < std::max(1, ioThreads); ++i) {
      contexts.push_back(std::make_unique<asio::io_context>(1));
      guards.push_back(asio::make_work_guard(*contexts.back()));
    }
  }

  asio::io_context& nextContext() {
    return *contexts[nextIndex.fetch_add(1, std::memory_order_relaxed) % contexts.size()];
  }
  void accept(Listener& listener);
  void admit(tcp::socket socket, Listener& listener);

  Core core;
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
  std::vector<std::unique_ptr<Listener>> listeners;
  std::vector<std::thread> threads;
  std::atomic<std::size_t> nextIndex{0};
  bool started = false;
  bool stopped = false;
};

namespace {

// One client connection. Everything on it runs on its I/O thread, apart from the handler and the
// first attempt to send its answer (a worker, while nothing else touches the connection) and
// evict() (whoever admitted a newcomer); both come back through post().
class Connection : public ConnectionTable::Member, public std::enable_shared_from_this<Connection> {
 public:
  Connection(Core& server, std::shared_ptr<const HttpHandler> handler, tcp::socket socket, std::string peer)
      : server_(server),
        limits_(server.limits),
        handler_(std::move(handler)),
        stream_(std::move(socket)),
        peer_(std::move(peer)),
        buffer_(limits_.maxHeadBytes + kBufferSlack) {
    beast::error_code ignored;
    stream_.socket().non_blocking(true, ignored);  // a worker's write never waits for the peer
  }

  ~Connection() override { server_.table.remove(id_); }

  void start(ConnectionTable::Id id) {
    id_ = id;
    asio::post(stream_.get_executor(), [self = shared_from_this()] { self->awaitRequest(); });
  }

  void evict() override {
    asio::post(stream_.get_executor(), [self = shared_from_this()] { self->close(); });
  }

 private:
  // Between requests: the connection may be pushed out and costs only its socket until the first
  // byte of the next request arrives.
  void awaitRequest() {
    parser_.reset();
    if (out_.capacity() > kKeptAnswerBytes) out_ = std::string();
    if (buffer_.size() > 0) return beginRequest();  // the next request came with the last one
    buffer_.shrink_to_fit();
    server_.table.idle(id_);
    stream_.expires_after(limits_.idleTimeout);
    stream_.async_read_some(buffer_.prepare(kIdleRead),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              if (ec || self->closed_) return self->close();
                              self->buffer_.commit(n);
                              self->beginRequest();
                            });
  }

  void beginRequest() {
    if (!server_.table.busy(id_)) return close();
    started_ = Clock::now();
    requestDeadline_ = started_ + limits_.requestTimeout;
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits_.maxHeadBytes));
    parser_->body_limit(limits_.maxBodyBytes);
    stream_.expires_at(std::min(started_ + limits_.headTimeout, requestDeadline_));
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (self->closed_) return;
                              if (ec) return self->failed(ec, true);
                              self->checkFraming();
                            });
  }

  // What the parser lets through but a proxy in front might read another way.
  void checkFraming() {
    const auto& head = parser_->get();
    auto lengths = head.equal_range(http::field::content_length);
    if (lengths.first != lengths.second) {
      if (std::next(lengths.first) != lengths.second) return refuse(400, "Content-Length twice");
      if (lengths.first->value().find(',') != beast::string_view::npos)
        return refuse(400, "Content-Length list");
    }
    if (head.count(http::field::transfer_encoding) && !parser_->chunked()) {
      return refuse(400, "transfer coding not ending in chunked");
    }
    if (!parser_->is_done() && head.version() >= 11 &&
        beast::iequals(head[http::field::expect], "100-continue")) {
      return asio::async_write(stream_, asio::buffer(kContinue, sizeof kContinue - 1),
                               [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                 if (ec || self->closed_) return self->close();
                                 self->readBody();
                               });
    }
    readBody();
  }

  void readBody() {
    if (parser_->is_done()) return complete();
    stream_.expires_at(requestDeadline_);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       if (self->closed_) return;
                       if (ec) return self->failed(ec, false);
                       self->complete();
                     });
  }

  void failed(const beast::error_code& ec, bool inHead) {
    if (ec == beast::error::timeout) {
      // The stream has closed the socket already: the request is only logged.
      report(408, inHead ? "request head too slow" : "request too slow");
      return close();
    }
    if (ec == http::error::header_limit || (inHead && ec == http::error::buffer_overflow)) {
      return refuse(431, "request head too large");
    }
    if (ec == http::error::body_limit) return refuse(413, "body too large");
    // The peer went away in the middle of a request: nobody to answer.
    if (ec == http::error::end_of_stream || ec == http::error::partial_message || !isHttpError(ec))
      return close();
    refuse(400, "malformed request");
  }

  void report(int status, std::string_view reason) {
    if (!server_.events.refused) return;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
    server_.events.refused(HttpRefusal{peer_, status, reason, ms});
  }

  // An answer from the transport itself; the connection ends after it.
  void refuse(int status, std::string_view reason) {
    report(status, reason);
    HttpAnswer answer;
    answer.status = status;
    encode(std::move(answer), true);
    sendFrom(0);
  }

  void complete() {
    auto& message = parser_->get();
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.path = targetPath(std::string_view(message.target().data(), message.target().size()));
    request.contentType = std::string(message[http::field::content_type]);
    request.body = std::move(message.body());
    request.peer = peer_;
    request.complete = Clock::now();
    // No read is pending while the handler runs; the next deadline is the answer's.
    stream_.expires_never();
    server_.workers.post([self = shared_from_this(), request = std::move(request)] {
      HttpAnswer answer;
      try {
        answer = (*self->handler_)(request);
      } catch (const std::exception&) {
        answer = HttpAnswer{500, {}, {}};
      }
      self->answerFromWorker(std::move(answer));
    });
  }

  // The worker sends the answer itself when the socket takes it whole at once (answers are small,
  // so it nearly always does), which spares a hand-off to the I/O thread before the peer has it.
  // Nothing else touches the connection meanwhile: no operation is pending on it and a busy
  // connection is never pushed out. What the socket does not take goes to the I/O thread.
  void answerFromWorker(HttpAnswer answer) {
    encode(std::move(answer), false);
    beast::error_code ec;
    std::size_t sent = stream_.socket().write_some(asio::buffer(out_), ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again) {
      ec = {};
      sent = 0;
    }
    asio::post(stream_.get_executor(), [self = shared_from_this(), ec, sent] {
      if (ec || self->closed_) return self->close();
      if (sent == self->out_.size()) return self->afterWrite();
      self->sendFrom(sent);
    });
  }

  // The answer's bytes into out_; whether the connection stays open after it.
  void encode(HttpAnswer answer, bool endsConnection) {
    unsigned version = parser_ ? parser_->get().version() : 11;
    ++served_;
    keepAlive_ = !endsConnection && parser_ && parser_->is_done() && parser_->get().keep_alive() &&
                 served_ < limits_.keepAliveRequests;
    lingerAfter_ = endsConnection;
    auto reason = http::obsolete_reason(static_cast<http::status>(answer.status));
    out_.clear();
    out_ += version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
    out_ += std::to_string(answer.status);
    out_ += ' ';
    out_.append(reason.data(), reason.size());
    out_ += "\r\n";
    for (auto& [name, value] : answer.headers) out_ += name + ": " + value + "\r\n";
    if (version == 10 && keepAlive_) out_ += "Connection: keep-alive\r\n";
    if (version != 10 && !keepAlive_) out_ += "Connection: close\r\n";
    out_ += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n\r\n";
    out_ += answer.body;
  }

  void sendFrom(std::size_t offset) {
    stream_.expires_after(limits_.writeTimeout);
    asio::async_write(stream_, asio::buffer(out_.data() + offset, out_.size() - offset),
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        if (ec || self->closed_) return self->close();
                        self->afterWrite();
                      });
  }

  void afterWrite() {
    if (keepAlive_) return awaitRequest();
    if (lingerAfter_) return linger();
    close();
  }

  // Ends the connection gently: our side is done, what the peer still sends is dropped.
  void linger() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    parser_.reset();
    buffer_.consume(buffer_.size());
    server_.table.idle(id_);  // may be pushed out like any idle connection
    stream_.expires_after(kLingerTime);
    drain();
  }

  void drain() {
    stream_.async_read_some(buffer_.prepare(kIdleRead * 8),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              self->drained_ += n;
                              if (ec || self->closed_ || self->drained_ > kLingerBytes) return self->close();
                              self->buffer_.commit(n);
                              self->buffer_.consume(n);
                              self->drain();
                            });
  }

  void close() {
    if (closed_) return;
    closed_ = true;
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  Core& server_;
  const HttpLimits& limits_;
  std::shared_ptr<const HttpHandler> handler_;
  beast::tcp_stream stream_;
  std::string peer_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::string out_;  // the answer being sent
  ConnectionTable::Id id_ = 0;
  Clock::time_point started_, requestDeadline_;
  int served_ = 0;
  std::size_t drained_ = 0;
  bool keepAlive_ = false;
  bool lingerAfter_ = false;
  bool closed_ = false;
};

}  // namespace

void HttpServer::Impl::accept(Listener& listener) {
  listener.acceptor.async_accept(nextContext(), [this, &listener](beast::error_code ec, tcp::socket socket) {
    if (ec == asio::error::operation_aborted) return;
    if (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space) {
      // Out of descriptors: waiting frees some (idle time-outs, closes) without spinning.
      listener.retry.emplace(listener.acceptor.get_executor());
      listener.retry->expires_after(std::chrono::milliseconds(50));
      listener.retry->async_wait([this, &listener](beast::error_code e) {
        if (!e) accept(listener);
      });
      return;
    }
    if (!ec) admit(std::move(socket), listener);
    accept(listener);
  });
}

void HttpServer::Impl::admit(tcp::socket socket, Listener& listener) {
  std::string peer = peerAddress(socket);
  if (peer.empty()) return;
  beast::error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);  // small answers must not wait for an ack
  auto connection = std::make_shared<Connection>(core, listener.handler, std::move(socket), peer);
  ConnectionTable::Id id = core.table.admit(peer, connection);
  if (id == 0) {
    if (core.events.connectionRefused) core.events.connectionRefused();
    return;  // closed as it goes out of scope
  }
  connection->start(id);
}

HttpServer::HttpServer(HttpLimits limits, int workerThreads, int ioThreads, HttpEvents events)
    : impl_(std::make_unique<Impl>(limits, workerThreads, ioThreads, std::move(events))) {}

HttpServer::~HttpServer() { stop(); }

int HttpServer::listen(const std::string& host, int port, HttpHandler handler, std::string* reason) {
  auto listener = std::make_unique<Listener>(*impl_->contexts.front());
  beast::error_code ec;
  tcp::resolver resolver(*impl_->contexts.front());
  auto endpoints = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, ec);
  bool bound = false;
  for (auto it = endpoints.begin(); !ec && !bound && it != endpoints.end(); ++it) {
    tcp::acceptor& a = listener->acceptor;
    beast::error_code e;
    a.open(it->endpoint().protocol(), e);
    if (!e) a.set_option(asio::socket_base::reuse_address(true), e);
    if (!e) a.bind(it->endpoint(), e);
    if (!e) a.listen(asio::socket_base::max_listen_connections, e);
    if (e) {
      a.close(e);
      continue;
    }
    bound = true;
  }
  if (!bound) {
    *reason = "cannot listen on " + host + ":" + std::to_string(port);
    return -1;
  }
  listener->handler = std::make_shared<const HttpHandler>(std::move(handler));
  int boundPort = listener->acceptor.local_endpoint().port();
  impl_->listeners.push_back(std::move(listener));
  return boundPort;
}

void HttpServer::start() {
  if (impl_->started) return;
  impl_->started = true;
  for (auto& l : impl_->listeners) impl_->accept(*l);
  for (auto& context : impl_->contexts) {
    impl_->threads.emplace_back([c = context.get()] {
      pthread_setname_np(pthread_self(), "sniper-io");
      c->run();
    });
  }
}

void HttpServer::stop() {
  Impl& s = *impl_;
  if (s.stopped) return;
  s.stopped = true;
  for (auto& context : s.contexts) context->stop();
  for (auto& t : s.threads) t.join();
  s.threads.clear();
  s.core.workers.stop();
  // The listeners, then each context with its connections; the first context holds the pending
  // accepts, whose sockets belong to the others.
  s.listeners.clear();
  s.guards.clear();
  for (auto& context : s.contexts) context.reset();
}

std::size_t HttpServer::openConnections() const { return impl_->core.table.size(); }
std::size_t HttpServer::evictedConnections() const { return impl_->core.table.evictions(); }

}  // namespace server
