/*
 * Builds the one-line message of a content error and keeps its four parts for callers.
 */
#include "platform/content/content_error.h"

namespace plat {
namespace {
std::string joined(const std::string& file, const std::string& path, const std::string& field,
                   const std::string& detail) {
  std::string out;
  for (const std::string* part : {&file, &path, &field, &detail}) {
    // Empty parts add no separator: file "a.json", field "name" and detail "missing" give "a.json:
    // name: missing".
    if (part->empty()) continue;
    if (!out.empty()) out += ": ";
    out += *part;
  }
  return out;
}
}  // namespace

ContentError::ContentError(std::string file, std::string path, std::string field, std::string detail)
    : std::runtime_error(joined(file, path, field, detail)),
      file_(std::move(file)),
      path_(std::move(path)),
      field_(std::move(field)),
      detail_(std::move(detail)) {}

}  // namespace plat
