sniper_test(test_rifle_animations
  SOURCES rifle_animations_test.cpp bullet_ejected_test.cpp
  LIBS game_play)
