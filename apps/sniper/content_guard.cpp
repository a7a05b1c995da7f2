/*
 * Turns a ContentError thrown while a scene is built into an engine stop.
 */
#include "content_guard.h"

#include "platform/content/content_error.h"

plat::World::SceneSource guardedScene(plat::Content& content, std::string name,
                                      plat::headless::EngineLoop& engine) {
  // Holds content and engine by reference, so both must outlive the returned source; the name is
  // its own.
  return [&content, &engine, name = std::move(name)](plat::World&, plat::Scene& scene) {
    try {
      content.buildScene(name, scene);
    } catch (const plat::ContentError& e) {
      engine.stop(e.what());
    }
  };
}

void guardContentScenes(plat::Content& content, plat::headless::EngineLoop& engine) {
  for (const std::string& name : content.sceneNames())
    engine.world().registerScene(name, guardedScene(content, name, engine));
}
