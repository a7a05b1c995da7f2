#include "platform/storage/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace plat {
namespace {

// Closes a descriptor on every path out of a function.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded (a failed close can mean lost data).
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return fd >= 0 && ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool writeAll(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  return true;
}

// Makes a rename inside the folder durable; failure only weakens durability, so it is not reported.
void syncFolder(const std::filesystem::path& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

bool DataFolder::isValidName(std::string_view file) {
  if (file.empty() || file == "." || file == "..") return false;
  return file.find('/') == std::string_view::npos && file.find('\0') == std::string_view::npos;
}

std::filesystem::path DataFolder::pathOf(std::string_view file) const {
  return std::filesystem::path(root_.native() + "/" + std::string(file));
}

bool DataFolder::exists(std::string_view file) const {
  if (!isValidName(file)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(pathOf(file), ec);
}

std::optional<std::string> DataFolder::readText(std::string_view file) const {
  if (!isValidName(file)) return std::nullopt;
  Fd fd(::open(pathOf(file).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string text;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, size_t(n));
  }
  return text;
}

bool DataFolder::writeText(std::string_view file, std::string_view text) {
  if (!isValidName(file)) return false;
  std::error_code ec;
  std::filesystem::create_directories(root_, ec);
  // The temporary file sits in the same folder so the rename stays on one file system.
  const std::filesystem::path target = pathOf(file);
  const std::filesystem::path temp = pathOf("." + std::string(file) + ".tmp");
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) return false;
  bool ok = writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
  ok = fd.close() && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  syncFolder(root_);
  return true;
}

bool DataFolder::remove(std::string_view file) {
  if (!exists(file)) return false;
  return ::unlink(pathOf(file).c_str()) == 0;
}

}  // namespace plat
