# The gold shop in the shipped hub against the real game server on loopback.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SHOP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
sniper_test(test_game_shop
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/shoping_gold_test.cpp ${CMAKE_CURRENT_LIST_DIR}/shop_items_iap_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ads_test.cpp ${PROJECT_SOURCE_DIR}/tests/e2e/e2e_env.cpp
  LIBS game_shop sniper_components plat_headless plat_content plat_store sniper_server_harness PkgConfig::SHOP_HTTPLIB
       Threads::Threads)
target_compile_definitions(test_game_shop PRIVATE SNIPER_REPO_CONTENT="${PROJECT_SOURCE_DIR}/content")
