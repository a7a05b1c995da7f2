find_package(PkgConfig REQUIRED)
pkg_check_modules(SLOTS_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The line rule, one reel and the shipped content, apart from the hub.
sniper_test(test_slot_machine_rules
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/slot_machine_symbols_test.cpp ${CMAKE_CURRENT_LIST_DIR}/slot_machine_row_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slot_content_test.cpp
  LIBS game_slots sniper_components plat_headless plat_content)
target_compile_definitions(test_slot_machine_rules PRIVATE SNIPER_REPO_CONTENT="${PROJECT_SOURCE_DIR}/content")
# The machine and the daily bonus in the shipped hub, signed in on the real game server.
sniper_test(test_slot_machine_hub
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/slot_machine_test.cpp ${CMAKE_CURRENT_LIST_DIR}/slot_machine_build_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slot_odds_test.cpp ${CMAKE_CURRENT_LIST_DIR}/daily_bonus_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/e2e/e2e_env.cpp
  LIBS game_slots sniper_components plat_headless plat_content sniper_server_harness PkgConfig::SLOTS_HTTPLIB
  Threads::Threads)
target_compile_definitions(test_slot_machine_hub PRIVATE SNIPER_REPO_CONTENT="${PROJECT_SOURCE_DIR}/content")
