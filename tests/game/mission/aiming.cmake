sniper_test(test_aiming
  SOURCES aiming_test.cpp scope_test.cpp
  LIBS game_play)
sniper_test(test_mission_end
  SOURCES mission_end_test.cpp
  LIBS game_play)
