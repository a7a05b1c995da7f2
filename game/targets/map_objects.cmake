# Reacting map objects, level-of-detail switchers, the status panel, and the map machinery.
target_sources(game_targets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/accident_kill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/barrel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/electric_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hit_lamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drop_object.cpp
  ${CMAKE_CURRENT_LIST_DIR}/destroy_target_on_hit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/my_lod_group.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lod_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/info_of_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/moution_game_runer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gondola.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gondola_on_ground.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gondola_controler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_dor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/day_time_light_maps_set.cpp)
