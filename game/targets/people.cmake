# The people of a mission map: routes and stops, reactions, the walking motor, the stairs and
# hidden-body volumes, authoring aids and the person template.
target_sources(game_targets PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/walking_character.cpp
  ${CMAKE_CURRENT_LIST_DIR}/target2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/target2_alert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/newa_mash_agent_walking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hide_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/person_template.cpp)
