#pragma once
// The file a recorded run is kept in, and read back from for a replay. A text file of lines, so a
// person can read and diff it:
//
//   sniper-recording 2            the format and its version (1 still reads: it has no q or w)
//   seed 1234                     the random source's seed
//   frame-time 0.016666668        the realDt of a step without one
//   option --scene                the program's options that shape the run, one word a line
//   key yes                       whether the run had a server key (never the key itself); "key no
//                                 REASON" says why it had none
//   zone 60                       local time minus UTC, in minutes
//   file play.vesk TEXT           the data folder's game files as the run found them
//   run                           the end of the header; the run itself follows, in order:
//   f DT                          a frame begins, with its real time
//   c MICROSECONDS                a reading of the device's calendar clock
//   i KIND ID X Y TEXT            a device's input event (touch, mouse, key, keyboard, focus)
//   w WIDTH HEIGHT [X Y W H]      the screen's size in pixels (and its safe area) became this
//   q SERVICE WORD...             the player answered a service's question in the window's own
//                                 dialog, spelt as the service's script command spells it
//   p ID DIGEST                   a server request left (a digest of its fields without secrets)
//   a ID OUTCOME STATUS BODY ERR  a server answer was delivered
//   s LINE                        a script command began; r REPLY its reply
//   k HASH                        the world's fingerprint after a frame (a checkpoint)
//   end CODE HASH [world]         the run's exit code and its final fingerprint (of the world
//                                 only after a window's run, whose log has the window's own lines)
//
// Every entry after "run" belongs to the frame begun by the last "f" line before it (frame 0
// before the first). Words are escaped (\\ \s \n \r \t, \xHH for other control bytes, \e for an
// empty word) so a line never holds a blank inside a word. A file that is not a recording, of
// another version, cut short or damaged is refused with a one-line reason.

#include <cstdint>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat::app {

inline constexpr int kRecordingVersion = 2;
inline constexpr int kOldestRecordingVersion = 1;

struct RecordingHeader {
  std::uint64_t seed = 0;
  float frameTime = 1.f / 60;
  std::vector<std::string> options;
  bool hadKey = false;
  std::string keyProblem;  // without a key: why
  int zoneMinutes = 0;
  std::vector<std::pair<std::string, std::string>> files;
};

struct RecordingEntry {
  char kind = 0;  // f c i w p a q s r k
  int frame = 0;
  std::vector<std::string> words;
};

struct RecordingEnd {
  int exitCode = 0;
  std::uint64_t hash = 0;
  bool worldOnly = false;
};

struct Recording {
  int version = kRecordingVersion;
  RecordingHeader header;
  std::vector<RecordingEntry> entries;
  RecordingEnd end;
};

class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string escapeWord(std::string_view word);
std::string unescapeWord(std::string_view word);  // throws RecordingError on a bad escape
std::string hashText(std::uint64_t hash);         // 16 hexadecimal digits

// Reads a whole recording; throws RecordingError naming the line and the fault.
Recording readRecording(std::istream& in);
Recording readRecordingFile(const std::string& path);

// Writes a recording as the run goes: the header at once, then entries as they happen, flushed at
// every frame so a run that dies still leaves what it did.
class RecordingWriter {
 public:
  // Throws RecordingError when the file cannot be made.
  RecordingWriter(const std::string& path, const RecordingHeader& header);
  void entry(char kind, std::initializer_list<std::string_view> words);
  void entry(char kind, const std::vector<std::string>& words);
  void frame(float realDt);
  void end(const RecordingEnd& end);
  int frameCount() const { return frames_; }

 private:
  std::ofstream out_;
  int frames_ = 0;
};

}  // namespace plat::app
