# The view controller and the scope, the score popups, and the end of a run: the won and lost
# windows, the rewards, the top lists and the daily-mission hand-over.
target_sources(game_play PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/scope.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_camera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_camera_look.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_camera_markers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_camera_sway.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control_camera_buttons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/geted_pointst_sc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_runner_breath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mission_end.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mission_rewards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/top_score_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/daily_mission_progress.cpp)
target_link_libraries(game_play PUBLIC game_channel plat_content)
