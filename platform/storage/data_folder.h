#pragma once
// The application's data folder: small files addressed by a single file name inside one folder.
// A name is one plain file name (no "/", not "." or "..", no NUL, not empty); anything else is
// refused, so no caller can reach outside the folder. Writes replace a file atomically: the new
// content goes to a fresh temporary file in the same folder (created new under an unguessable name,
// never through a link), is flushed to disk, then renamed over the old file, so a failed write
// leaves the old content as it was.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& path() const { return root_; }
  // Folder + "/" + name. Only meaningful for valid names.
  std::filesystem::path pathOf(std::string_view file) const;

  static bool isValidName(std::string_view file);

  // True when a regular file of that name is present.
  bool exists(std::string_view file) const;
  // True when anything of that name is present (a file, a folder, a link...).
  bool hasEntry(std::string_view file) const;
  // The whole file; nullopt when it is missing, not a regular file, unreadable or the name is invalid.
  std::optional<std::string> readText(std::string_view file) const;
  // Creates or replaces the file (creating the folder if needed). False on any failure, in which
  // case the previous file, if any, is untouched. With ownerOnly the file is readable and writable
  // by its owner alone (0600) from its first byte on: for secrets.
  bool writeText(std::string_view file, std::string_view text, bool ownerOnly = false);
  // Renames the entry `file` (a file or anything else in its place, such as a folder) to
  // `asideName`, or to `asideName.1`, `asideName.2`, ... when that is taken, so nothing set aside
  // earlier is replaced. The name used, or nullopt when there was nothing to move or it failed.
  std::optional<std::string> moveAside(std::string_view file, std::string_view asideName);
  static constexpr int kMaxAside = 100;
  // Deletes the file. True when a file was deleted; false when there was none, the name is
  // invalid, the entry is not a regular file or it could not be deleted.
  bool remove(std::string_view file);

 private:
  std::filesystem::path root_;
};

}  // namespace plat
