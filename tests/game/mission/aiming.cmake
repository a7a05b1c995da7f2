sniper_test(test_aiming
  SOURCES aiming_test.cpp scope_test.cpp
  LIBS game_play test_mini_map)
sniper_test(test_mission_end
  SOURCES mission_end_test.cpp
  LIBS game_play test_mini_map)
