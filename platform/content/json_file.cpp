#include "platform/content/json_file.h"

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/content/content_error.h"

namespace plat {
namespace {
struct DuplicateKey {
  std::string key;
};
struct TooDeep {};

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 3, column 5: ";
// keep what follows, since the line and column are given in our own words.
std::string parseErrorDetail(const std::string& what) {
  std::size_t at = what.find("parse error");
  if (at == std::string::npos) return what;
  std::size_t colon = what.find(": ", at);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}
}  // namespace

Json parseContentJson(std::string_view text, const std::string& file) {
  std::vector<std::set<std::string>> keys;
  auto callback = [&keys](int depth, Json::parse_event_t event, Json& parsed) {
    // Deep nesting would exhaust the stack of whatever walks the document later.
    if (depth > kMaxJsonDepth) throw TooDeep{};
    switch (event) {
      case Json::parse_event_t::object_start:
        keys.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        if (!keys.empty()) keys.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!keys.empty() && !keys.back().insert(parsed.get<std::string>()).second)
          throw DuplicateKey{parsed.get<std::string>()};
        break;
      default:
        break;
    }
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), callback, /*allow_exceptions=*/true,
                       /*ignore_comments=*/false);
  } catch (const TooDeep&) {
    throw ContentError(file, "", "",
                       "malformed JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  } catch (const DuplicateKey& d) {
    throw ContentError(file, "", "", "malformed JSON: key \"" + d.key + "\" appears twice in one object");
  } catch (const Json::parse_error& e) {
    // e.byte is the 1-based offset of the character that stopped the parser.
    std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    int line = 1, column = 1;
    for (std::size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw ContentError(file, "", "",
                       "malformed JSON at line " + std::to_string(line) + ", column " +
                           std::to_string(column) + ": " + parseErrorDetail(e.what()));
  } catch (const Json::exception& e) {
    // A number too large for a double (1e309) is refused while parsing, without a position.
    std::string what = e.what();
    std::size_t tag = what.find("] ");
    throw ContentError(file, "", "",
                       "malformed JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2)));
  }
}

Json readContentJson(const std::filesystem::path& path, const std::string& file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(file, "", "", "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return parseContentJson(text.str(), file);
}

std::string describeJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    default:
      return "an unsupported value";
  }
}

}  // namespace plat
