/*
 * Converts the program's words into an Options record, and reduces such words to those a recording
 * keeps. parseOptions either hands a leading command its remaining words unread, or walks the
 * options one by one and then checks the combinations that need each other. Failures come back as
 * nullopt with the reason in error. optionsToRecord works on the raw words and does not validate
 * them, so it expects a list that parseOptions has accepted.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace {
// A finite number (nan and inf are no number of seconds).
bool parseNumber(const std::string& text, double& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Text left over after the number refuses it: "1.5s" stops at the s, short of the end.
  return ec == std::errc() && p == text.data() + text.size() && std::isfinite(out);
}
// A whole number in decimal digits only: no sign, point or exponent, within 64 bits.
bool parseWhole(const std::string& text, std::uint64_t& out) {
  // With the digits checked, the conversion can still fail on size: 18446744073709551616, which is
  // 2^64, is out of range.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}
}  // namespace

const char* usage() {
  return "usage: sniper [--headless] [--seed N] [--dt SECONDS] [--seconds N] [--data DIR] [--server URL]\n"
         "              [--key-file FILE] [--script FILE|-] [--events] [--content DIR] [--scene "
         "NAME|FILE.scene.json]\n"
         "              [--scene NAME [--offer SPEC|ID] [--rifle NAME]]\n"
         "              [--stats] [--screenshot FILE [--after SECONDS]] [--record FILE]\n"
         "       sniper --replay FILE\n"
         "       sniper offers [--seed N] [--count N] [--sampler literal|fast]\n"
         "       sniper schema\n";
}

// error must be empty on entry, because the numeric options write their own message only when it
// is.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  std::size_t i = 0;
  // A command counts only as the first word. In "--seed 1 offers" the last word is reported as an
  // unknown option.
  if (i < args.size() && !args[i].starts_with("-")) {
    o.command = args[i++];
    o.commandArgs.assign(args.begin() + std::ptrdiff_t(i), args.end());
    return o;
  }
  // Moves i onto the value, and the loop's increment then leaves it behind. The next word is taken
  // whatever it looks like, which lets "--script -" through.
  auto value = [&](const std::string& name) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    double number = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--events") {
      o.events = true;
    } else if (a == "--after") {
      auto v = value(a);
      // Two failures meet here: for a missing value, value() has already set the error and it is
      // kept, while a bad number gets the message below.
      if (!v || !parseNumber(*v, number) || number < 0)
        return error.empty() ? (error = "--after needs seconds", std::nullopt) : std::nullopt;
      o.screenshotAfter = number;
    } else if (a == "--seed") {
      auto v = value(a);
      std::uint64_t seed = 0;
      if (!v || !parseWhole(*v, seed))
        return error.empty() ? (error = "--seed needs a whole number from 0 to 2^64 - 1", std::nullopt)
                             : std::nullopt;
      o.seed = seed;
    } else if (a == "--dt") {
      auto v = value(a);
      // Zero is refused because such a step would never move time on; exactly 1 is accepted.
      if (!v || !parseNumber(*v, number) || number <= 0 || number > 1)
        return error.empty() ? (error = "--dt needs seconds in (0, 1]", std::nullopt) : std::nullopt;
      o.dt = float(number);
    } else if (a == "--seconds") {
      auto v = value(a);
      if (!v || !parseNumber(*v, number) || number < 0)
        return error.empty() ? (error = "--seconds needs a number", std::nullopt) : std::nullopt;
      o.seconds = number;
    } else if (a == "--data" || a == "--server" || a == "--key-file" || a == "--script" || a == "--scene" ||
               a == "--content" || a == "--screenshot" || a == "--record" || a == "--replay") {
      auto v = value(a);
      if (!v) return std::nullopt;
      // The last arm catches whatever the others do not name. An option added to the condition
      // above needs its own arm, or its value lands in content.
      std::string& target = a == "--data"         ? o.dataFolder
                            : a == "--server"     ? o.server
                            : a == "--key-file"   ? o.keyFile
                            : a == "--script"     ? o.script
                            : a == "--scene"      ? o.scene
                            : a == "--screenshot" ? o.screenshot
                            : a == "--record"     ? o.record
                            : a == "--replay"     ? o.replay
                                                  : o.content;
      target = *v;
    } else if (a == "--offer" || a == "--rifle") {
      // An empty --offer value still counts as an offer given, since the optional is filled; an
      // empty --rifle is the same as none.
      auto v = value(a);
      if (!v) return std::nullopt;
      (a == "--offer" ? o.offer.emplace() : o.rifle) = *v;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  // The option and its file make exactly two words. This and the following checks run after the
  // loop, so the order of the options does not matter.
  if (!o.replay.empty() && args.size() != 2) {
    error = "--replay FILE takes the run's options from the recording: give no others";
    return std::nullopt;
  }
  if (o.events && o.script.empty()) {
    error = "--events reports a scripted run: add --script FILE";
    return std::nullopt;
  }
  if ((o.offer || !o.rifle.empty()) && o.scene.empty()) {
    error = "--offer and --rifle play a mission map: add --scene NAME";
    return std::nullopt;
  }
  return o;
}

std::vector<std::string> optionsToRecord(const std::vector<std::string>& args) {
  // Folders and files the run reads its content from are kept whole, so a replay started from
  // anywhere finds them.
  auto absolute = [](const std::string& path) {
    // With an error code the call does not throw, and a path that cannot be resolved is kept as it
    // was given.
    std::error_code ec;
    auto p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
  };
  std::vector<std::string> kept;
  bool content = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Drops the option together with its value: "--record run.rec --seed 7" leaves "--seed 7".
    if ((a == "--record" || a == "--data" || a == "--key-file") && i + 1 < args.size()) {
      ++i;
      continue;
    }
    // Other words are copied one at a time, so the value of "--scene Mountain" is kept on the next
    // pass without being taken for a path.
    kept.push_back(a);
    if (i + 1 < args.size() &&
        (a == "--content" || (a == "--scene" && args[i + 1].ends_with(".scene.json")))) {
      content = content || a == "--content";
      kept.push_back(absolute(args[++i]));
    }
  }
  // The default folder is relative too, so it is written out in full; otherwise a replay started
  // elsewhere would look for content there.
  if (!content) {
    kept.push_back("--content");
    kept.push_back(absolute(Options().content));
  }
  return kept;
}
