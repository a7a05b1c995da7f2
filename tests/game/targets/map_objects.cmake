sniper_test(test_map_objects
  SOURCES reacting_objects_test.cpp machinery_test.cpp lod_and_panel_test.cpp
  LIBS game_play test_mini_map)
