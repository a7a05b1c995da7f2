# The slot machine with its build, and the daily bonus window with its "DayliBonus/" records.
add_library(game_slots
  ${CMAKE_CURRENT_LIST_DIR}/slot_machine_symbols.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slot_machine_row.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slot_machine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slot_machine_build.cpp
  ${CMAKE_CURRENT_LIST_DIR}/daily_bonus_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/daily_bonus_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/daily_bonus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_slots.cpp)
target_link_libraries(game_slots PUBLIC game_hub game_ui game_profile plat_anim plat_audio plat_render plat_ui
  plat_content)
sniper_headers(game_slots)
