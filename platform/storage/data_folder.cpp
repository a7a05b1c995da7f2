#include "platform/storage/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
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

// A temporary name nobody can guess ahead of the write: ".NAME.XXXXXXXXXXXXXXXX.tmp". The bytes come
// from the kernel, not the game's random source, so writes never disturb a seeded run.
std::string temporaryName(std::string_view file) {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, 0) != ssize_t(sizeof bits)) bits ^= std::uint64_t(::getpid()) << 32;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
  return "." + std::string(file) + "." + hex + ".tmp";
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

bool DataFolder::hasEntry(std::string_view file) const {
  if (!isValidName(file)) return false;
  struct stat st {};
  return ::lstat(pathOf(file).c_str(), &st) == 0;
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

bool DataFolder::writeText(std::string_view file, std::string_view text, bool ownerOnly) {
  if (!isValidName(file)) return false;
  std::error_code ec;
  std::filesystem::create_directories(root_, ec);
  // Everything happens relative to the folder's descriptor, and the temporary file is created
  // new under a name of its own (O_EXCL | O_NOFOLLOW): a link or file planted in the folder is
  // never written through. The temporary sits in the same folder so the rename stays on one file
  // system.
  Fd dir(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return false;
  const std::string target(file);
  std::string temp;
  int raw = -1;
  for (int attempt = 0; attempt < 8 && raw < 0; ++attempt) {
    temp = temporaryName(file);
    raw = ::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   ownerOnly ? 0600 : 0644);
    if (raw < 0 && errno != EEXIST) return false;
  }
  Fd fd(raw);
  if (fd.get() < 0) return false;
  bool ok = writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
  ok = fd.close() && ok;
  if (ok) ok = ::renameat(dir.get(), temp.c_str(), dir.get(), target.c_str()) == 0;
  if (!ok) {
    ::unlinkat(dir.get(), temp.c_str(), 0);
    return false;
  }
  // Makes the rename durable; failure only weakens durability, so it is not reported.
  ::fsync(dir.get());
  return true;
}

std::optional<std::string> DataFolder::moveAside(std::string_view file, std::string_view asideName) {
  if (!isValidName(file) || !isValidName(asideName)) return std::nullopt;
  Fd dir(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return std::nullopt;
  const std::string from(file);
  for (int n = 0; n < kMaxAside; ++n) {
    std::string to = std::string(asideName) + (n == 0 ? "" : "." + std::to_string(n));
    // Never replaces what an earlier start set aside.
    if (::renameat2(dir.get(), from.c_str(), dir.get(), to.c_str(), RENAME_NOREPLACE) == 0) {
      ::fsync(dir.get());
      return to;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

bool DataFolder::remove(std::string_view file) {
  if (!exists(file)) return false;
  return ::unlink(pathOf(file).c_str()) == 0;
}

}  // namespace plat
