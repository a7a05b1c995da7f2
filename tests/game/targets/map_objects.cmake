sniper_test(test_map_objects
  SOURCES reacting_objects_test.cpp machinery_test.cpp
  LIBS game_play)
