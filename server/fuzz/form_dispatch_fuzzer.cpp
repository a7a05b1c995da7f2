// Fuzzes what an authenticated request goes through after the access key: form decoding, the
// type, owner and payload limits, and every handler with its SQL on one in-memory SQLite store
// that lives for the whole run (so earlier inputs leave accounts, items and queues for later ones
// to hit). A store failure is an answer (503), not a fault; anything else that escapes, and every
// sanitizer report, is.
//
// The store is opened before the first input and stays open: its writer and answering threads are
// never started inside an input, where libFuzzer's leak check (which looks at the allocations of
// one input) could take them for a leak. Starting afresh empties it in place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/form.h"
#include "server/handlers.h"
#include "server/protocol.h"
#include "server/sqlite_store.h"

namespace {

const server::Rules kRules;

server::Answer ask(server::Store& store, int type, std::string owner, std::string payload) {
  server::Request r;
  r.type = type;
  r.owner = std::move(owner);
  r.payload = std::move(payload);
  r.now = 1615200000;
  r.deadline = server::SteadyClock::now() + std::chrono::seconds(3);
  r.rules = &kRules;
  return server::dispatch(r, store);
}

std::string field(const std::string& text, std::size_t i) {
  std::size_t start = 0;
  for (std::size_t n = 0; n < i; ++n) {
    start = text.find('$', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  return text.substr(start, text.find('$', start) - start);
}

// One seeded account whose random keys inputs can name: "@M" (main key), "@SR" and "@SP"
// (stations) and "@Q" (a queue row) in an owner or payload stand for them.
struct Fixture {
  std::unique_ptr<server::Store> store;
  std::vector<std::pair<std::string, std::string>> tokens;
};

// Seeds the account on an empty store.
void seed(Fixture& x) {
  std::string id = ask(*x.store, 1, "gh42", "gh42").text;
  std::string main = field(ask(*x.store, 2, id, "").text, 11);
  std::string sr = field(ask(*x.store, 4, main, "").text, 2);
  std::string sp = field(ask(*x.store, 6, main, "").text, 2);
  std::string q = field(
      ask(*x.store, 19, "", "M2$NULL$NULL$NULL$NULL$" + main + "$0$0$" + sr + "$3/8/2021 10:00:00 AM$0").text,
      1);
  x.tokens = {{"@SR", sr}, {"@SP", sp}, {"@M", main}, {"@Q", q}};
}

// The store starts afresh every so many inputs, so that the accounts inputs create cannot fill
// memory over a long run.
constexpr int kInputsPerStore = 20000;
int inputsOnStore = 0;

Fixture& fixture() {
  static Fixture x;
  return x;
}

void startAfresh() {
  Fixture& x = fixture();
  // Every other table's rows belong to a player and go with it.
  x.store->write(server::SteadyClock::now() + std::chrono::seconds(10), [](server::Tx& tx) {
    tx.exec("DELETE FROM player", {});
    tx.exec("UPDATE server_meta SET meta_value = 0 WHERE meta_name = 'guest_seq'", {});
  });
  seed(x);
  inputsOnStore = 0;
}

void substitute(std::string& text) {
  for (const auto& [token, value] : fixture().tokens) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
      text.replace(at, token.size(), value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  server::SqliteOptions options;
  options.path = ":memory:";
  fixture().store = server::openSqliteStore(options);
  seed(fixture());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 16 * 1024) return 0;  // the server refuses larger bodies before decoding
  std::string_view body(reinterpret_cast<const char*>(data), size);
  auto form = server::decodeForm(body);
  if (!form) return 0;
  const std::string* type = form->find("type");
  std::string owner, payload;
  if (const std::string* o = form->find("lkqp897")) owner = *o;
  if (const std::string* p = form->find("UseDat")) payload = *p;
  if (++inputsOnStore > kInputsPerStore) {
    try {
      startAfresh();
    } catch (const server::StoreError&) {
      // tried again at the next input
    }
  }
  substitute(owner);
  substitute(payload);
  try {
    server::Answer answer =
        ask(*fixture().store, type ? server::parseType(*type) : -1, std::move(owner), std::move(payload));
    // Answers are "$"/";" framed text: a line break would break the game's number parsing.
    if (answer.text.find('\n') != std::string::npos) std::abort();
  } catch (const server::StoreError&) {
  }
  return 0;
}
