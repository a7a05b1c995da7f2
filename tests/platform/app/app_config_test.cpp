/*
 * These tests check how the application's settings are put together from a JSON file, the server
 * option, the environment and a key file. readConfigFile parses and checks the JSON alone;
 * loadAppConfig starts from it, applies the overrides and finds the access key. The two report
 * trouble differently: a bad configuration or address throws ConfigError, while a key that can't
 * be found leaves accessKey empty and fills the problem text, so the caller still gets a
 * configuration.
 */
#include "platform/app/app_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>

namespace plat::app {
namespace {

namespace fs = std::filesystem;

class AppConfigTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("sniper-config-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is returned. Writing the same name again replaces the old content.
  fs::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  // Stands in for the process environment, so no test depends on the real one. The map is captured
  // by value because the function outlives this call. An absent name gives nullopt and an empty
  // variable gives "", which lets a test tell the two apart.
  Environment env(std::map<std::string, std::string> vars = {}) {
    return [vars](const char* name) -> std::optional<std::string> {
      auto it = vars.find(name);
      if (it == vars.end()) return std::nullopt;
      return it->second;
    };
  }
  fs::path dir;
};

TEST_F(AppConfigTest, TheShippedConfigurationReads) {
  ConfigFile f = readConfigFile(fs::path(SNIPER_REPO_CONTENT) / "config.json");
  EXPECT_TRUE(f.config.serverUrl.ends_with("//GetData.php"));
  EXPECT_FALSE(f.config.advertGameId.empty());
  // An assertion that ends the test, since the loop below indexes three products.
  ASSERT_EQ(f.config.products.size(), 3u);
  const struct {
    const char* id;
    const char* title;
    int gold;
  } products[] = {
      {"gold_100", "100 Gold", 100}, {"gold_550", "550 Gold", 550}, {"gold_1200", "1200 Gold", 1200}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(f.config.products[i].id, products[i].id);
    EXPECT_EQ(f.config.products[i].title, products[i].title);
    EXPECT_EQ(f.config.products[i].gold, products[i].gold);
    EXPECT_GT(f.config.products[i].price, 0);
  }
  EXPECT_FALSE(f.config.gameServices.debugLog);
  // The key is never in the content folder: the configuration names a file of the data folder.
  EXPECT_TRUE(fs::path(f.keyFile).is_relative());
  EXPECT_FALSE(fs::exists(fs::path(SNIPER_REPO_CONTENT) / f.keyFile));
}

TEST_F(AppConfigTest, ErrorsNameTheFileAndTheField) {
  struct Case {
    const char* text;
    const char* message;  // after "FILE: "
  };
  // Each message holds the path to the field, with list entries counted from 0: a number as the id
  // of the second product is reported at products[1].id. Unknown fields are errors too, so a
  // misspelt servreAddress isn't silently ignored.
  const Case cases[] = {
      {"[1]", "(top level): expected an object"},
      {"{", "(top level): not valid JSON"},
      {R"({"serverAddress": 5})", "serverAddress: expected text"},
      {R"({"serverAddress": "http://h/GetData.php"})",
       "serverAddress: expected an http:// or https:// address ending in \"//GetData.php\""},
      {R"({"serverAddress": "ftp://h//GetData.php"})",
       "serverAddress: expected an http:// or https:// address ending in \"//GetData.php\""},
      {R"({"servreAddress": "x"})", "servreAddress: unknown field"},
      {R"({"products": {}})", "products: expected a list"},
      {R"({"products": [{"id": "gold_100"}]})", "products[0].title: missing"},
      {R"({"products": [{"id": "a", "title": "A"}, {"id": 3, "title": "B"}]})",
       "products[1].id: expected text"},
      {R"({"products": [{"id": "a", "title": "A", "cost": 1}]})", "products[0].cost: unknown field"},
      {R"({"products": [{"id": "a", "title": "A", "gold": "100"}]})",
       "products[0].gold: expected a whole number"},
      {R"({"products": [{"id": "a", "title": "A", "gold": 0}]})",
       "products[0].gold: expected a whole number from 1 to 2147483647"},
      {R"({"products": [{"id": "a", "title": "A", "price": -1}]})",
       "products[0].price: expected a whole number from 0 to 2147483647"},
      {R"({"gameServices": {"debugLog": "yes"}})", "gameServices.debugLog: expected true or false"},
      {R"({"gameServices": {"debug": true}})", "gameServices.debug: unknown field"},
      {R"({"keyFile": false})", "keyFile: expected text"},
  };
  for (const auto& c : cases) {
    fs::path file = write("config.json", c.text);
    try {
      readConfigFile(file);
      // Reached only if the text was accepted; the handler below takes ConfigError alone, so
      // another exception type also fails the test.
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const ConfigError& e) {
      EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.message) << c.text;
    }
  }
  // No file: the defaults.
  EXPECT_TRUE(readConfigFile(dir / "none.json").config.serverUrl.empty());
}

TEST_F(AppConfigTest, TheKeyComesFromTheNamedFileTheEnvironmentOrTheConfiguredFile) {
  // The keyFile is a bare name here, looked up in the data folder: server.key means
  // data/server.key.
  fs::path config =
      write("config.json", R"({"serverAddress": "http://a:1//GetData.php", "keyFile": "server.key"})");
  write("given.key", "from-option\n");
  // The blanks and the line end around the key are there to be trimmed; the expected value has
  // neither.
  write("data/server.key", "  from-data-folder \n");
  struct Case {
    std::string keyFile;
    std::map<std::string, std::string> env;
    std::string key;
    bool problem;
  };
  // The order is the named file, then the environment, then the configured file. An empty variable
  // counts as unset, so the third row falls through to the data folder. In the last row the named
  // file is missing: that is a problem and the key stays empty, although the environment has one,
  // so a mistyped option can't quietly use another key.
  const Case cases[] = {
      {(dir / "given.key").string(), {{"SNIPER_SERVER_KEY", "from-env"}}, "from-option", false},
      {"", {{"SNIPER_SERVER_KEY", "from-env"}}, "from-env", false},
      {"", {{"SNIPER_SERVER_KEY", ""}}, "from-data-folder", false},
      {"", {}, "from-data-folder", false},
      {(dir / "missing.key").string(), {{"SNIPER_SERVER_KEY", "from-env"}}, "", true},
  };
  for (const auto& c : cases) {
    std::string problem;
    AppConfig a = loadAppConfig({config, "", c.keyFile, dir / "data"}, env(c.env), problem);
    EXPECT_EQ(a.accessKey, c.key) << c.keyFile;
    EXPECT_EQ(!problem.empty(), c.problem) << c.keyFile << ": " << problem;
    EXPECT_EQ(a.serverUrl, "http://a:1//GetData.php");
  }
  // No data folder: the configured file is not looked for anywhere else.
  std::string problem;
  EXPECT_EQ(loadAppConfig({config, "", "", {}}, env(), problem).accessKey, "");
  EXPECT_NE(problem, "");
}

TEST_F(AppConfigTest, TheServerOptionOverridesAndIsChecked) {
  fs::path config = write("config.json", R"({"serverAddress": "http://a:1//GetData.php"})");
  std::string problem;
  EXPECT_EQ(loadAppConfig({config, "http://b:2//GetData.php", "", {}}, env(), problem).serverUrl,
            "http://b:2//GetData.php");
  // The option must pass the same check as the file's address: this one lacks the //GetData.php
  // ending and is refused, even though the configured address is valid.
  EXPECT_THROW(loadAppConfig({config, "http://b:2/x", "", {}}, env(), problem), ConfigError);
}

}  // namespace
}  // namespace plat::app
