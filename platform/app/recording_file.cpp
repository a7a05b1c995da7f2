/*
 * Writes and reads the line format of a recorded run. RecordingWriter puts out the header when
 * constructed, then a line per entry; readRecording walks the same lines through three states:
 * header, run and ended. Both sides depend on escapeWord and unescapeWord: an escaped word holds
 * no blank or line break, so a line can be split at its blanks without quoting. Faults are thrown
 * as RecordingError, and readRecordingFile puts the path in front.
 */
#include "platform/app/recording_file.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace plat::app {
namespace {

constexpr std::string_view kMagic = "sniper-recording";
// The reader refuses a kind that is not in this list, but the writer does not check it, so a new
// kind must be added here as well.
constexpr std::string_view kEntryKinds = "fciwpaqsrk";

// Each single blank separates, so two in a row give an empty word. The loop runs while at equals
// the size, so an empty line still yields one empty word and callers may read w[0] unchecked.
std::vector<std::string_view> splitLine(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at <= line.size()) {
    std::size_t blank = line.find(' ', at);
    if (blank == std::string_view::npos) blank = line.size();
    words.push_back(line.substr(at, blank - at));
    at = blank + 1;
  }
  return words;
}

// The whole word must be a number: "12x" and "+5" are refused. On failure out may already be
// changed, as "12x" stores 12 before the end check fails.
template <typename T>
bool parseNumber(std::string_view s, T& out, int base = 10) {
  if (s.empty()) return false;
  std::from_chars_result r{};
  if constexpr (std::is_floating_point_v<T>)
    r = std::from_chars(s.data(), s.data() + s.size(), out);
  else
    r = std::from_chars(s.data(), s.data() + s.size(), out, base);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

std::string escapeWord(std::string_view word) {
  if (word.empty()) return "\\e";
  std::string out;
  out.reserve(word.size());
  for (char c : word) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case ' ':
        out += "\\s";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
        // negative and be escaped as control bytes. The byte 0x1b becomes \x1b.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
          out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        else
          out += c;
    }
  }
  return out;
}

std::string unescapeWord(std::string_view word) {
  // This mark counts only as the whole word; inside a longer one \e is an unknown escape.
  if (word == "\\e") return {};
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '\\') {
      out += word[i];
      continue;
    }
    if (++i >= word.size()) throw RecordingError("a word ends inside an escape");
    switch (word[i]) {
      case '\\':
        out += '\\';
        break;
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        unsigned v = 0;
        // Both digits must exist: in \x0a, i is 1 at the x and i + 2 is 3, the last index of four.
        // Skipping two then leaves the loop's own step to move past the a.
        if (i + 2 >= word.size() || !parseNumber(word.substr(i + 1, 2), v, 16))
          throw RecordingError("a bad \\x escape");
        out += char(v);
        i += 2;
        break;
      }
      default:
        throw RecordingError(std::string("an unknown escape \\") + word[i]);
    }
  }
  return out;
}

// The padding is part of the format: 255 becomes 00000000000000ff, and the end line is refused
// unless its hash has 16 characters.
std::string hashText(std::uint64_t hash) { return fmt::format("{:016x}", hash); }

Recording readRecording(std::istream& in) {
  Recording rec;
  std::string line;
  int number = 0;
  // Returns the error for the caller to throw. It captures number by reference, so the message
  // names the line being read at that moment.
  auto fail = [&](const std::string& why) -> RecordingError {
    return RecordingError(fmt::format("line {}: {}", number, why));
  };
  if (!std::getline(in, line)) throw RecordingError("the file is empty: not a sniper recording");
  ++number;
  auto first = splitLine(line);
  if (first.size() != 2 || first[0] != kMagic)
    throw RecordingError(
        fmt::format("not a sniper recording (its first line is not \"{} {}\")", kMagic, kRecordingVersion));
  int version = 0;
  if (!parseNumber(first[1], version)) throw fail("a bad format version");
  if (version < kOldestRecordingVersion || version > kRecordingVersion)
    throw RecordingError(fmt::format("recording format {}: this build reads formats {} to {}", version,
                                     kOldestRecordingVersion, kRecordingVersion));
  rec.version = version;
  bool inRun = false, ended = false, seed = false;
  int frame = 0;
  while (std::getline(in, line)) {
    ++number;
    if (ended) throw fail("something follows the end line");
    auto w = splitLine(line);
    try {
      if (!inRun) {
        // The conditions themselves parse into rec.header, so the branches with empty bodies have
        // already done their work. A value that does not parse falls through to the last else and
        // is refused.
        if (w[0] == "seed" && w.size() == 2 && parseNumber(w[1], rec.header.seed)) {
          seed = true;
        } else if (w[0] == "frame-time" && w.size() == 2 && parseNumber(w[1], rec.header.frameTime) &&
                   std::isfinite(rec.header.frameTime) && rec.header.frameTime > 0) {
        } else if (w[0] == "option" && w.size() == 2) {
          rec.header.options.push_back(unescapeWord(w[1]));
        } else if (w[0] == "key" && ((w.size() == 2 && w[1] == "yes") || (w.size() == 3 && w[1] == "no"))) {
          rec.header.hadKey = w[1] == "yes";
          // The reason is one escaped word, so "key no" has three words even when the reason is
          // empty.
          if (!rec.header.hadKey) rec.header.keyProblem = unescapeWord(w[2]);
        } else if (w[0] == "zone" && w.size() == 2 && parseNumber(w[1], rec.header.zoneMinutes)) {
        } else if (w[0] == "file" && w.size() == 3) {
          rec.header.files.emplace_back(unescapeWord(w[1]), unescapeWord(w[2]));
        } else if (w[0] == "run" && w.size() == 1) {
          // The seed is the one line a header must have; the others keep their defaults when
          // absent.
          if (!seed) throw fail("the header has no seed");
          inRun = true;
        } else {
          throw fail("\"" + std::string(w[0]) + "\" is not a header line of this format");
        }
        continue;
      }
      if (w[0] == "end") {
        if ((w.size() != 3 && (w.size() != 4 || w[3] != "world")) || !parseNumber(w[1], rec.end.exitCode) ||
            w[2].size() != 16 || !parseNumber(w[2], rec.end.hash, 16))
          throw fail("a bad end line");
        rec.end.worldOnly = w.size() == 4;
        ended = true;
        continue;
      }
      // A format 1 file holding q or w is refused, since those kinds came with format 2.
      if (w[0].size() != 1 || kEntryKinds.find(w[0][0]) == std::string_view::npos ||
          (version < 2 && (w[0][0] == 'q' || w[0][0] == 'w')))
        throw fail("\"" + std::string(w[0]) + "\" is not an entry of this format");
      RecordingEntry e{w[0][0], 0, {}};
      for (std::size_t i = 1; i < w.size(); ++i) e.words.push_back(unescapeWord(w[i]));
      if (e.kind == 'f') {
        float dt = 0;
        // from_chars also reads "inf" and "nan", hence the isfinite check.
        if (e.words.size() != 1 || !parseNumber(e.words[0], dt) || !std::isfinite(dt) || dt <= 0)
          throw fail("a bad frame line");
        ++frame;
      }
      // Set after the count, so an f line belongs to the frame it begins: the kinds c, f, i, f, k
      // get frames 0, 1, 1, 2, 2.
      e.frame = frame;
      rec.entries.push_back(std::move(e));
    } catch (const RecordingError& e) {
      std::string what = e.what();
      // Errors from fail already carry their line number and pass unchanged; those from
      // unescapeWord get it here. No message of unescapeWord may therefore begin with "line ".
      if (what.starts_with("line ")) throw;
      throw fail(what);
    }
  }
  if (!inRun) throw RecordingError("the recording is cut short: its header never ends");
  if (!ended)
    throw RecordingError(
        fmt::format("the recording is cut short: it stops after frame {} without its end line", frame));
  return rec;
}

Recording readRecordingFile(const std::string& path) {
  // Binary mode here and in the writer keeps line ends the same on platforms that would translate
  // them.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecordingError("cannot read " + path);
  try {
    return readRecording(in);
  } catch (const RecordingError& e) {
    throw RecordingError(path + ": " + e.what());
  }
}

RecordingWriter::RecordingWriter(const std::string& path, const RecordingHeader& header)
    : out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) throw RecordingError("cannot write " + path);
  out_ << kMagic << ' ' << kRecordingVersion << '\n';
  out_ << "seed " << header.seed << '\n';
  // fmt writes the shortest text that reads back as the same float, 0.016666668 for 1/60; the
  // stream's default six digits would give 0.0166667 and a different step.
  out_ << "frame-time " << fmt::format("{}", header.frameTime) << '\n';
  for (const std::string& o : header.options) out_ << "option " << escapeWord(o) << '\n';
  out_ << "key " << (header.hadKey ? "yes" : "no " + escapeWord(header.keyProblem)) << '\n';
  out_ << "zone " << header.zoneMinutes << '\n';
  for (const auto& [name, text] : header.files)
    out_ << "file " << escapeWord(name) << ' ' << escapeWord(text) << '\n';
  out_ << "run\n";
  out_.flush();
}

void RecordingWriter::entry(char kind, std::initializer_list<std::string_view> words) {
  out_ << kind;
  for (std::string_view w : words) out_ << ' ' << escapeWord(w);
  out_ << '\n';
}

void RecordingWriter::entry(char kind, const std::vector<std::string>& words) {
  out_ << kind;
  for (const std::string& w : words) out_ << ' ' << escapeWord(w);
  out_ << '\n';
}

void RecordingWriter::frame(float realDt) {
  // Flushing before the new f line puts the previous frame on disk whole; a crash may still lose
  // entries of the frame under way.
  out_.flush();
  ++frames_;
  entry('f', {fmt::format("{}", realDt)});
}

void RecordingWriter::end(const RecordingEnd& end) {
  // Nothing may be written after this line, as the reader refuses a file in which anything follows
  // it.
  out_ << "end " << end.exitCode << ' ' << hashText(end.hash) << (end.worldOnly ? " world" : "") << '\n';
  out_.flush();
}

}  // namespace plat::app
