// Each kind of bad content file gives one error naming the file, the node path and the field.

#include <gtest/gtest.h>

#include "platform/content/content.h"
#include "platform/core/log.h"
#include "platform/physics/register_physics.h"
#include "platform/scene/registry.h"
#include "temp_folder.h"
#include "test_components.h"

using namespace plat;
using namespace content_test;

namespace {
// One row of the table: files holds pairs of path and text, with paths relative to the content
// folder, and error is the whole message, compared for equality. A change to the wording of a
// message therefore needs the same change here.
struct BadCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;
  std::string error;
};

// A scene file whose objects are `objects`.
std::pair<std::string, std::string> scene(const std::string& objects) {
  // The objects text is pasted in unparsed, so a case can pass broken or very deep JSON. The
  // "name" has to match the file name Bad, since a difference is an error of its own and would
  // hide the one under test.
  return {"scenes/Bad.scene.json", R"({"format": "scene/1", "name": "Bad", "objects": )" + objects + "}"};
}

// The % marks where a case puts its components. PlayButton sits three levels down so that the
// errors have a real path to print, Canvas/StartScreen/PlayButton. Hub carries an id for bindings
// to point at, and has a Mover and a Label but no Hand, which the case about a lacking component
// relies on.
const std::string kButtonScene = R"([
  {"name": "Hub", "id": "hub", "components": [{"type": "Mover"}, {"type": "Label"}]},
  {"name": "Canvas", "children": [{"name": "StartScreen", "children": [{"name": "PlayButton", "components": [%]}]}]}
])";

std::pair<std::string, std::string> buttonScene(const std::string& components) {
  // Works on a copy, so the shared text keeps its % for the next case.
  std::string s = kButtonScene;
  // Only the first % is replaced, which is enough while the scene text holds just one. An empty
  // argument leaves an empty components list.
  s.replace(s.find('%'), 1, components);
  return scene(s);
}

// A chain of `depth` objects, each the only child of the one before.
std::string nestedChildren(int depth) {
  // The opening and closing halves grow side by side and are joined at the end. Depth 2 gives an
  // outer list holding N, whose children list holds another N with an empty list. Each object adds
  // two levels of JSON, one for itself and one for its children list, so 20000 objects go far
  // beyond the 256 levels the loader accepts.
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += R"({"name": "N", "children": [)";
    close += "]}";
  }
  return "[" + open + close + "]";
}

// Title is the only child and has no components. One override case misspells it as "Titel" to miss
// the child, the other spells it right and asks for a Label it does not have.
const std::string kWindow =
    R"({"format": "template/1", "name": "Window", "root": {"name": "Window", "children": [{"name": "Title"}]}})";

// Messages read file, node path, field, then detail, joined by ": ". Positions in the JSON errors
// can be counted by hand: in the trailing comma case the comma is character 51 and the unexpected
// brace 52, and in the malformed case column 11 is the last character of "objects" after two
// spaces. Numbers are picked just past a limit: 3000000000 does not fit a 32-bit int, 1e309 does
// not fit a double, and layer 32 follows the last one, 31. Each row needs exactly one fault,
// because only the first error is seen.
const BadCase kCases[] = {
    {"unknown component type",
     {buttonScene(R"({"type": "Buton"})")},
     R"(scenes/Bad.scene.json: Canvas/StartScreen/PlayButton: components[0]: unknown component type "Buton")"},
    {"unknown component type in a button binding",
     {buttonScene(
         R"({"type": "Clicker", "onClick": [{"call": "Play", "comp": "Buton", "obj": {"obj": "#hub"}}]})")},
     R"(scenes/Bad.scene.json: Canvas/StartScreen/PlayButton: Clicker.onClick[0].comp: unknown component type "Buton")"},
    {"binding to a component the object lacks",
     {buttonScene(
         R"({"type": "Clicker", "onClick": [{"call": "Play", "comp": "Hand", "obj": {"obj": "#hub"}}]})")},
     R"(scenes/Bad.scene.json: Canvas/StartScreen/PlayButton: Clicker.onClick[0].obj: "Hub" has no Hand component)"},
    {"unknown field",
     {buttonScene(R"({"type": "Label", "txt": "Play"})")},
     R"(scenes/Bad.scene.json: Canvas/StartScreen/PlayButton: Label.txt: unknown field (fields: text, type))"},
    {"unknown node field",
     {scene(R"([{"name": "Hub", "postion": [0, 0, 0]}])")},
     R"(scenes/Bad.scene.json: Hub: postion: unknown field)"},
    {"unknown transform field",
     {scene(R"([{"name": "Hub", "transform": {"position": [0, 0, 0]}}])")},
     R"(scenes/Bad.scene.json: Hub: transform.position: unknown field)"},
    {"wrong value type",
     {buttonScene(R"({"type": "Label", "text": 5})")},
     R"(scenes/Bad.scene.json: Canvas/StartScreen/PlayButton: Label.text: expected a string, got an integer)"},
    {"wrong list element type",
     {scene(R"([{"name": "Hub", "components": [{"type": "Mover", "numbers": [1, "two"]}]}])")},
     R"(scenes/Bad.scene.json: Hub: Mover.numbers[1]: expected a whole number, got a string)"},
    {"whole number out of range",
     {scene(R"([{"name": "Hub", "components": [{"type": "Mover", "count": 3000000000}]}])")},
     R"(scenes/Bad.scene.json: Hub: Mover.count: number 3000000000 out of range)"},
    {"wrong vector size",
     {scene(R"([{"name": "Hub", "components": [{"type": "Mover", "dir": [1, 2]}]}])")},
     R"(scenes/Bad.scene.json: Hub: Mover.dir: expected [x, y, z], got an array)"},
    {"unknown enum name",
     {scene(R"([{"name": "Hub", "components": [{"type": "Mover", "kind": "Medium"}]}])")},
     R"(scenes/Bad.scene.json: Hub: Mover.kind: unknown value "Medium" (one of: Slow, Fast))"},
    {"unknown field in a nested record",
     {scene(R"([{"name": "Hub", "components": [{"type": "Mover", "settings": {"lvl": 1}}]}])")},
     R"(scenes/Bad.scene.json: Hub: Mover.settings.lvl: unknown field (fields: level, name))"},
    {"dangling reference by id",
     {scene(R"([{"name": "Hub", "components": [{"type": "Probe", "target": {"obj": "#nobody"}}]}])")},
     R"(scenes/Bad.scene.json: Hub: Probe.target: dangling reference "#nobody": no object has id "nobody" in this file)"},
    {"dangling reference by path",
     {scene(
         R"([{"name": "Hub", "id": "hub", "components": [{"type": "Probe", "target": {"obj": "#hub/Gun"}}]}])")},
     R"(scenes/Bad.scene.json: Hub: Probe.target: dangling reference "#hub/Gun": no child "Gun" under "Hub")"},
    {"component reference of the wrong type",
     {scene(
         R"([{"name": "Hub", "id": "hub", "components": [{"type": "Label"}, {"type": "Mover", "buddy": {"comp": "Label", "obj": "#hub"}}]}])")},
     R"(scenes/Bad.scene.json: Hub: Mover.buddy: a Label does not fit this field)"},
    {"component reference to an object without it",
     {scene(
         R"([{"name": "Hub", "id": "hub", "components": [{"type": "Label"}]}, {"name": "B", "components": [{"type": "Mover", "buddy": {"obj": "#hub"}}]}])")},
     R"(scenes/Bad.scene.json: B: Mover.buddy: "Hub" has no component of this field's type)"},
    {"unknown texture",
     {scene(R"([{"name": "Hub", "components": [{"type": "Mover", "image": {"texture": "Nope"}}]}])")},
     R"(scenes/Bad.scene.json: Hub: Mover.image: unknown texture "Nope")"},
    {"asset of the wrong kind",
     {scene(R"([{"name": "Hub", "components": [{"type": "Mover", "image": {"material": "Glass"}}]}])"),
      {"materials/Glass.mat.json", "{}"}},
     R"(scenes/Bad.scene.json: Hub: Mover.image: a Material does not fit this field)"},
    {"unknown template instance",
     {scene(R"([{"name": "Canvas", "children": [{"instance": "Windw"}]}])")},
     R"(scenes/Bad.scene.json: Canvas: children[0].instance: unknown template "Windw")"},
    {"override of a missing child",
     {scene(R"([{"instance": "Window", "overrides": {"Titel": {"active": false}}}])"),
      {"templates/Window.tpl.json", kWindow}},
     R"(scenes/Bad.scene.json: Window: overrides.Titel: no child "Titel" in template "Window")"},
    {"override of a missing component",
     {scene(R"([{"instance": "Window", "overrides": {"Title": {"components": {"Label": {"text": "x"}}}}}])"),
      {"templates/Window.tpl.json", kWindow}},
     R"(scenes/Bad.scene.json: Window/Title: components.Label: "Title" has no Label component)"},
    {"template that contains itself",
     {{"templates/Loop.tpl.json",
       R"({"format": "template/1", "name": "Loop", "root": {"name": "Loop", "children": [{"instance": "Loop"}]}})"}},
     R"(templates/Loop.tpl.json: Loop: children[0].instance: template "Loop" contains an instance of itself)"},
    {"id used twice",
     {scene(R"([{"name": "A", "id": "x"}, {"name": "B", "id": "x"}])")},
     R"(scenes/Bad.scene.json: B: id: id "x" is used twice in this file)"},
    {"node without a name",
     {scene(R"([{"name": "A", "children": [{"tag": "T"}]}])")},
     R"(scenes/Bad.scene.json: A: children[0]: a node needs a "name")"},
    {"bad format tag",
     {{"templates/Window.tpl.json",
       R"({"format": "template/2", "name": "Window", "root": {"name": "Window"}})"}},
     R"(templates/Window.tpl.json: format: expected "template/1", got "template/2")"},
    {"missing format tag",
     {{"scenes/Bad.scene.json", R"({"name": "Bad", "objects": []})"}},
     R"(scenes/Bad.scene.json: format: missing; this file needs "format": "scene/1")"},
    {"name that differs from the file name",
     {{"scenes/Bad.scene.json", R"({"format": "scene/1", "name": "Good", "objects": []})"}},
     R"(scenes/Bad.scene.json: name: "Good" differs from the file's name "Bad")"},
    {"unknown top-level field",
     {{"scenes/Bad.scene.json", R"({"format": "scene/1", "name": "Bad", "objects": [], "lights": []})"}},
     R"(scenes/Bad.scene.json: lights: unknown field)"},
    {"malformed JSON",
     {{"scenes/Bad.scene.json",
       "{\n  \"format\": \"scene/1\",\n  \"name\": \"Bad\"\n  \"objects\": []\n}\n"}},
     "scenes/Bad.scene.json: malformed JSON at line 4, column 11: syntax error while parsing object - "
     "unexpected "
     "string literal; expected '}'"},
    {"trailing comma",
     {{"scenes/Bad.scene.json", "{\"format\": \"scene/1\", \"name\": \"Bad\", \"objects\": [],}"}},
     "scenes/Bad.scene.json: malformed JSON at line 1, column 52: syntax error while parsing object key - "
     "unexpected '}'; expected string literal"},
    {"comment",
     {{"scenes/Bad.scene.json",
       "// the start scene\n{\"format\": \"scene/1\", \"name\": \"Bad\", \"objects\": []}"}},
     "scenes/Bad.scene.json: malformed JSON at line 1, column 1: syntax error while parsing value - invalid "
     "literal; last read: '/'"},
    {"repeated key",
     {{"scenes/Bad.scene.json", R"({"format": "scene/1", "name": "Bad", "name": "Bad", "objects": []})"}},
     R"(scenes/Bad.scene.json: malformed JSON: key "name" appears twice in one object)"},
    {"wrong file suffix", {{"scenes/Bad.json", "{}"}}, "scenes/Bad.json: expected a .scene.json file"},
    {"unknown record type",
     {{"resources/Shop/x.rec.json", R"({"format": "record/1", "type": "Shopitem", "fields": {}})"}},
     R"(resources/Shop/x.rec.json: type: unknown record type "Shopitem")"},
    {"unknown record field",
     {{"resources/Shop/x.rec.json", R"({"format": "record/1", "type": "ShopItem", "fields": {"cost": 1}})"}},
     R"(resources/Shop/x.rec.json: ShopItem.cost: unknown field (fields: price, title, model, icon))"},
    {"object reference in a record",
     {{"resources/Shop/x.rec.json",
       R"({"format": "record/1", "type": "ShopItem", "fields": {"model": {"obj": "#a"}}})"}},
     R"(resources/Shop/x.rec.json: ShopItem.model: object references "#a" are not allowed here)"},
    {"texture that is not a PNG", {{"textures/Day.png", "hello"}}, "textures/Day.png: not a PNG image"},
    {"texture of another format",
     {{"textures/Day.jpg", "hello"}},
     "textures/Day.jpg: unsupported texture file (textures are PNG images)"},
    {"a number too large for a double",
     {scene(R"([{"name": "Hub", "components": [{"type": "Mover", "speed": 1e309}]}])")},
     "scenes/Bad.scene.json: malformed JSON: number overflow parsing '1e309'"},
    {"a material's shader of the wrong type",
     {{"materials/Glass.mat.json", R"({"shader": 5})"}},
     "materials/Glass.mat.json: shader: expected a string"},
    {"a layer name not in the table",
     {scene(R"([{"name": "Hub", "children": [{"name": "Guard", "layer": "Peeple"}]}])")},
     R"(scenes/Bad.scene.json: Hub/Guard: layer: unknown layer "Peeple")"},
    {"a layer number out of range",
     {scene(R"([{"name": "Hub", "layer": 32}])")},
     "scenes/Bad.scene.json: Hub: layer: expected a layer name or a number 0..31, got 32"},
    {"a layer of the wrong type",
     {scene(R"([{"name": "Hub", "layer": true}])")},
     "scenes/Bad.scene.json: Hub: layer: expected a layer name or a number 0..31, got true"},
    {"arrays nested deeper than content needs",
     {scene(std::string(80000, '[') + std::string(80000, ']'))},
     "scenes/Bad.scene.json: malformed JSON: nested deeper than 256 levels"},
    {"children nested deeper than content needs",
     {scene(nestedChildren(20000))},
     "scenes/Bad.scene.json: malformed JSON: nested deeper than 256 levels"},
};

// The one error loading (and building every scene of) the folder gives.
std::string firstError(const TempFolder& folder) {
  // A new world for each call, so nothing loaded for one case is there for the next.
  World world;
  try {
    // Both calls are needed. load() already throws for a bad template, but a scene's objects are
    // only built by checkScenes(), so a bad component in a scene would go unnoticed without it.
    Content::load(world, folder.path()).checkScenes();
  } catch (const ContentError& e) {
    // The message is copied into the returned string before the exception goes away. Other
    // exception types are not caught here and fail the test by themselves.
    return e.what();
  }
  // Stands for success, and lets a case that should pass be compared in the same way as one that
  // should fail.
  return "no error";
}
}  // namespace

TEST(ContentErrors, EachBadFileGivesOneClearError) {
  // The cases name types such as Mover, Label and ShopItem, which have to be registered first or
  // every case would report an unknown type. Several tests call this and may run in one process,
  // so it has to bear being repeated.
  registerTestTypes();
  for (const BadCase& c : kCases) {
    // Puts the case's description into any failure message, since all the cases share one
    // EXPECT_EQ.
    SCOPED_TRACE(c.what);
    // Made inside the loop so that a file written for one case cannot cause the error of another.
    TempFolder folder;
    for (auto& [path, text] : c.files) folder.write(path, text);
    EXPECT_EQ(firstError(folder), c.error);
  }
}

TEST(ContentErrors, CollidersRefuseNegativeSizes) {
  // The colliders are not among the test types the other cases use, so this test adds the physics
  // components to the global registry itself.
  registerPhysicsComponents(ComponentRegistry::global());
  // Each error here is only the tail of the message; the file and the node path are put in front
  // when comparing. After the component's name comes a colon, where the field errors in kCases
  // have a dot, as in "Label.text".
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type": "BoxCollider", "size": [1, -2, 1]})", "BoxCollider: size: a box's size is not negative"},
      {R"({"type": "SphereCollider", "radius": -0.5})", "SphereCollider: radius: a radius is not negative"},
      {R"({"type": "CapsuleCollider", "radius": -1})", "CapsuleCollider: radius: a radius is not negative"},
      {R"({"type": "CapsuleCollider", "height": -1})", "CapsuleCollider: height: a height is not negative"},
  };
  for (const auto& [component, error] : cases) {
    SCOPED_TRACE(component);
    TempFolder folder;
    auto [path, text] = scene(std::string(R"([{"name": "Wall", "components": [)") + component + "]}]");
    folder.write(path, text);
    EXPECT_EQ(firstError(folder), std::string("scenes/Bad.scene.json: Wall: ") + error);
  }
  // The boundary: a size of 0 on one axis is accepted, and only values below zero are refused.
  TempFolder fine;
  auto [path, text] =
      scene(R"([{"name": "Wall", "components": [{"type": "BoxCollider", "size": [0, 2, 1]}]}])");
  fine.write(path, text);
  EXPECT_EQ(firstError(fine), "no error");
}

TEST(ContentErrors, ErrorsCarryTheirPartsSeparately) {
  registerTestTypes();
  TempFolder folder;
  // Both calls give the same path, so the first is used just for the path and the second for the
  // text.
  folder.write(buttonScene("").first, buttonScene(R"({"type": "Label", "text": 5})").second);
  World world;
  try {
    Content::load(world, folder.path()).checkScenes();
    // Without this the test would pass when nothing is thrown, because the checks below sit in the
    // catch block. FAIL() records the failure and leaves the test.
    FAIL() << "no error";
  } catch (const ContentError& e) {
    // Joined with ": ", these four parts are the message the "wrong value type" case expects from
    // what().
    EXPECT_EQ(e.file(), "scenes/Bad.scene.json");
    EXPECT_EQ(e.path(), "Canvas/StartScreen/PlayButton");
    EXPECT_EQ(e.field(), "Label.text");
    EXPECT_EQ(e.detail(), "expected a string, got an integer");
  }
}

TEST(ContentErrors, ABadTemplateLeavesNoTemplatesBehind) {
  registerTestTypes();
  TempFolder folder;
  // A is valid and B is not. A must still be gone afterwards, so a failed load has to undo the
  // templates that were good as well.
  folder.write("templates/A.tpl.json", R"({"format": "template/1", "name": "A", "root": {"name": "A"}})");
  folder.write(
      "templates/B.tpl.json",
      R"({"format": "template/1", "name": "B", "root": {"name": "B", "components": [{"type": "Nope"}]}})");
  World world;
  // load() alone must throw here, without checkScenes(): templates are built while loading.
  EXPECT_THROW(Content::load(world, folder.path()), ContentError);
  EXPECT_TRUE(world.templates().empty());
  // The failed content must not stay attached to the world either, so code asking for it gets null
  // and not a half-loaded set.
  EXPECT_EQ(Content::of(world), nullptr);
}

TEST(ContentErrors, ABadSceneLoadedByTheWorldIsLoggedAndReportedAsFailed) {
  registerTestTypes();
  TempFolder folder;
  // "Fine" is a valid object placed ahead of the broken "Hub". If the scene were left as far as it
  // had been built, Fine would be found in the world below.
  folder.write(
      "scenes/Bad.scene.json",
      R"({"format": "scene/1", "name": "Bad", "objects": [{"name": "Fine"}, {"name": "Hub", "components": [{"type": "Buton"}]}]})");
  std::vector<std::string> errors;
  // The sink holds a reference to errors, so it must be removed before that vector is destroyed.
  // Only messages of level Error are kept, each copied out of the view it arrives in.
  int sink = Log::addSink([&](Log::Level level, std::string_view m) {
    if (level == Log::Level::Error) errors.emplace_back(m);
  });
  World world;
  // This does not throw, although the scene is bad: its objects are not built until the world is
  // asked to load it.
  Content::load(world, folder.path());
  auto op = world.loadSceneAdditive("Bad");
  // Loading finishes over several steps. The cap of 10 turns a load that never ends into a failed
  // check below instead of a hang.
  for (int i = 0; i < 10 && !op->isDone(); ++i) world.step(1.f / 60);
  // Comes before the first ASSERT, because a failed ASSERT leaves the test at once and the sink
  // would go on writing to a destroyed vector.
  Log::removeSink(sink);
  ASSERT_TRUE(op->isDone());
  // A failed load also counts as done, so callers that wait for isDone() must look at failed()
  // before using the scene.
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(world.findScene("Bad"), nullptr);  // not half a scene
  EXPECT_EQ(world.findByName("Fine"), nullptr);
  // Exactly one error, so the same fault is not logged again on the way up. The text is searched
  // for and not compared whole, which leaves room for words around it.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(R"(scenes/Bad.scene.json: Hub: components[0]: unknown component type "Buton")"),
            std::string::npos)
      << errors[0];
}
