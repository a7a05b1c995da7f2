#pragma once
// Small helpers the handler files share.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/protocol.h"
#include "server/store.h"

namespace server {

// Account numbers are integers >= 1.
std::optional<std::int32_t> parseAccount(std::string_view text);

// Joins rows of cells with "$" and rows with ";".
std::string joinRows(const std::vector<std::string>& rows);

// A refusal with the type's neutral answer and the reason for the log.
Answer refuse(const Request& request, std::string note);

// The user id of the player with this main key, if any.
std::optional<std::int64_t> userOfMainKey(Tx& tx, std::string_view mainKey);

// Checks that a fitted part is a built part of the given kind owned by the player (0 means none).
bool partFits(Tx& tx, std::int64_t partId, std::int64_t userId, int partKind);

// Checks the four part numbers of a rifle form (mag, scope, bipod, bullets) with partFits.
bool partsFit(Tx& tx, const std::int32_t (&parts)[4], std::int64_t userId);

// A fresh opaque key (32 lower-case hex characters).
std::string newKey();

}  // namespace server
