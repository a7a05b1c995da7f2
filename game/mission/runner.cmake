# The mission runner, the rifle and the shot.
target_sources(game_play PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/play_enum_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/objects_on_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bullet_projectails.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bullets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_runner_audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/people_on_map.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_runner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_gun_class.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gun_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bullet_flight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_mission_play.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_map_objects.cpp)
