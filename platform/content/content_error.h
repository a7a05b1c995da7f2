#pragma once
// A content file that cannot be loaded. The message names the file (relative to the content
// folder), the node path inside it and the field:
//   scenes/Mountain.scene.json: Canvas/StartScreen/PlayButton: Button.onClick[0].comp: unknown component type
//   "Buton"

#include <stdexcept>
#include <string>

namespace plat {

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string path, std::string field, std::string detail);

  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }    // node path, "" for the file as a whole
  const std::string& field() const { return field_; }  // "Type.field[2].sub", "" when not about a field
  const std::string& detail() const { return detail_; }

 private:
  std::string file_, path_, field_, detail_;
};

}  // namespace plat
