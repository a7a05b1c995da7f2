#pragma once
// Command-line options of the game program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
  std::string command;  // empty: play
  std::vector<std::string> commandArgs;
  bool headless = false;
  std::optional<std::uint64_t> seed;
  float dt = 1.f / 60;
  std::string dataFolder;
  std::string server;
  std::string keyFile;
  std::string script;
  // With a script: the mission's events are printed as they happen and the script's answers
  // kept short (the demo's story).
  bool events = false;
  std::string scene;  // a scene name from the content folder, or a .scene.json file
  // A mission scene: the offer as a spec or an offer ID, and the rifle's name.
  std::optional<std::string> offer;
  std::string rifle;
  std::string content = "content";
  double seconds = 6;
  // The window: the statistics panel, and a screenshot taken after some seconds of play.
  bool stats = false;
  std::string screenshot;
  double screenshotAfter = 2;
  // Keep the run in a recording, or play one back (without a server or a person).
  std::string record;
  std::string replay;
};

// The options a recording keeps to start its replay the same way: all but where the run's files,
// key and recording were (the replay has its own).
std::vector<std::string> optionsToRecord(const std::vector<std::string>& args);

// Parses argv; on a bad option returns nullopt and sets `error` to a one-line reason.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usage();
