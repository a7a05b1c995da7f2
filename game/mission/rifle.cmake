# Rifle animations by family, and the tracer bullet.
target_sources(game_play PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/main_animations_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bolt_rifles_animatio_n_sc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bullet_bolt_rifle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/half_automatic_gun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bullet_ejected.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_rifle_animations.cpp)
