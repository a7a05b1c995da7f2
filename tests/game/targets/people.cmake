sniper_test(test_game_play_people SOURCES people_test.cpp LIBS game_play test_mini_map)
