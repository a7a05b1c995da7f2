#pragma once
// The world's HTTP module: owns the world's HttpClient and polls it once per frame, at the start
// of the frame's input snapshot (beginFrameInput), so that answers are in place before update()
// and the routine pass of that frame run.

#include <memory>

#include "platform/net/http_client.h"
#include "platform/scene/world.h"

namespace plat::net {

class HttpSystem : public WorldSystem {
 public:
  explicit HttpSystem(std::unique_ptr<HttpClient> client) : client_(std::move(client)) {}

  HttpClient& client() { return *client_; }
  void beginFrameInput() override { client_->poll(); }

  // The world's system; made with a CurlHttpClient when the world has none yet.
  static HttpSystem& of(World& world);

 private:
  std::unique_ptr<HttpClient> client_;
};

}  // namespace plat::net
