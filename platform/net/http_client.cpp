/*
 * Gives each outcome a short fixed text for error messages, and "unknown" for a value outside the
 * enum.
 */
#include "platform/net/http_client.h"

namespace plat::net {

const char* outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Answered:
      return "answered";
    case Outcome::HttpError:
      return "HTTP error status";
    case Outcome::NetworkError:
      return "network failure";
    case Outcome::TimedOut:
      return "timed out";
  }
  return "unknown";
}

}  // namespace plat::net
