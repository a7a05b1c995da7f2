sniper_test(test_game_play_runner
  SOURCES game_runner_test.cpp shot_test.cpp play_e2e_test.cpp map_objects_play_test.cpp
  LIBS game_play test_mini_map)
