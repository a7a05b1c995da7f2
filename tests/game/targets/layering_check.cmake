# Fails when the people and map objects reach up into the mission play, or the ports below both
# reach into either side. Run as: cmake -DROOT=<source root> -P layering_check.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(include_line "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
set(faults "")

# Appends to `faults` every include of files under `folder` whose path matches `forbidden` and
# not `allowed` (empty: nothing is allowed).
function(check_folder folder forbidden allowed)
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" lines REGEX "${include_line}")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "${include_line}" _ "${line}")
      set(path "${CMAKE_MATCH_1}")
      if(path MATCHES "${forbidden}" AND (allowed STREQUAL "" OR NOT path MATCHES "${allowed}"))
        file(RELATIVE_PATH rel "${ROOT}" "${f}")
        list(APPEND faults "${rel} includes ${path}")
      endif()
    endforeach()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

check_folder(game/targets "^game/mission/" "")
check_folder(game/targets/ports "^game/(mission|targets)/" "^game/targets/ports/")

list(LENGTH faults count)
if(count GREATER 0)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${count} include(s) across the mission layers:\n  ${text}")
endif()
message(STATUS "no include runs from game/targets up to game/mission")
