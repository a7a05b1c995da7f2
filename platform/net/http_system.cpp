/*
 * Finds a world's HTTP system, or adds one backed by libcurl on first use.
 */
#include "platform/net/http_system.h"

#include "platform/net/curl_http_client.h"

namespace plat::net {

HttpSystem& HttpSystem::of(World& world) {
  if (auto* s = world.system<HttpSystem>()) return *s;
  return world.addSystem<HttpSystem>(std::make_unique<CurlHttpClient>());
}

}  // namespace plat::net
