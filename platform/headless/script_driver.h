#pragma once
// Plays the game from a script: one command per line, each answered with exactly one line that
// starts "ok" (and its value, if any) or "error: " and a reason. A script stops at the first error.
//
// Paths name objects from a scene root ("Canvas/StartScreen/PlayButton"); a path starting "**/"
// matches its first name anywhere (first in scene order, active objects before inactive ones) and
// the rest below it; "Name[2]" is the second sibling of that name.
//
// Commands of the engine core: step [N], wait SECONDS, wait-for PATH [SECONDS], exists PATH,
// get PATH TYPE FIELD, set PATH TYPE FIELD VALUE, tree [PATH], scenes, clock set ISO8601,
// clock advance SECONDS, log, quit; a player's input: tap PATH, touch down|move|up FINGER X Y,
// drag X1 Y1 X2 Y2 SECONDS, pinch X Y FROM TO SECONDS, key back, focus lost|gained, type TEXT,
// slider PATH VALUE,
// select PATH INDEX, text PATH; what the player sees: wait-still PATH [SECONDS], sounds, and with
// get/set the Transform, any component's enabled state and an Animator's state and parameters.
// Game modules may add more with addCommand.

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/engine.h"
#include "platform/headless/engine_loop.h"

namespace plat::headless {

class ScriptDriver {
 public:
  struct Result {
    bool ok = true;
    std::string value;  // printed after "ok " or "error: "
    static Result success(std::string v = {}) { return {true, std::move(v)}; }
    static Result failure(std::string why) { return {false, std::move(why)}; }
  };
  using Handler = std::function<Result(const std::vector<std::string>& args)>;

  static constexpr int kStopped = 2;

  explicit ScriptDriver(EngineLoop& engine);

  void addCommand(std::string name, Handler handler);
  // One line of script (without the line feed); blank lines and lines starting "#" are skipped
  // and print nothing.
  std::optional<Result> execute(std::string_view line);
  // How a command's result is printed; by default "ok", "ok VALUE" or "error: VALUE".
  using Reply =
      std::function<void(std::ostream& out, const Result& result, std::string_view line, int lineNumber)>;
  static void printReply(std::ostream& out, const Result& result, std::string_view line, int lineNumber);
  // The line a result prints, without its line feed.
  static std::string replyText(const Result& result);
  // Runs one line and returns what it prints ("" for a blank line or a comment).
  std::string reply(std::string_view line) {
    auto r = execute(line);
    return r ? replyText(*r) : "";
  }
  // Runs a whole script, line by line while `goOn` (when given) allows; stops at the first error.
  // Returns the process exit code (0, 1 after an error, kStopped when the engine was stopped:
  // the program reports the engine's stop reason).
  int run(std::istream& in, std::ostream& out, const Reply& reply = printReply,
          const std::function<bool()>& goOn = {});
  bool quitRequested() const { return quit_; }
  // Hears each command line of run() before it runs and its result after it (a recorded run keeps
  // both; a replay compares them).
  struct Observer {
    std::function<void(std::string_view line)> before;
    std::function<void(const Result& result)> after;
  };
  void setObserver(Observer observer) { observer_ = std::move(observer); }

  // Object at a script path (hidden ones included), or nullptr.
  GameObject* resolve(std::string_view path) const;

  static std::vector<std::string> splitWords(std::string_view line);

 private:
  void addCoreCommands();
  EngineLoop& engine_;
  std::map<std::string, Handler, std::less<>> commands_;
  bool quit_ = false;
  Observer observer_;
};

// Text forms used by get and set: numbers in shortest round-trip form, booleans true/false,
// vectors as "x,y,z", colours as "r,g,b,a", object references as their path or "null".
std::string fieldText(const FieldRef& field);
bool setFieldFromText(const FieldRef& field, std::string_view text, std::string& error);
// A finite, non-negative number of seconds.
bool parseSeconds(std::string_view text, double& seconds);

}  // namespace plat::headless
