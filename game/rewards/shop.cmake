# The gold shop: its offers and cards, purchases with gold and in the device's store, and the
# advert videos.
add_library(game_shop
  ${CMAKE_CURRENT_LIST_DIR}/shop_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shop_item_prefab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shoping_gold.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shop_items_iap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_shop.cpp)
target_link_libraries(game_shop PUBLIC game_hub game_channel game_ui game_workshop_items plat_services plat_content
                                       plat_ui)
