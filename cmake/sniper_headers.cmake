# Each library's include interface holds its own headers and nothing else: a tree under the build
# folder with links to them, at their paths from the source root, so that
# #include "platform/scene/world.h" works exactly for the targets that link plat_scene (directly or
# through a library that links it publicly). Including a header of a library one does not link
# fails to compile instead of working by accident.
#
#   sniper_headers(TARGET [HEADER ...])
#
# TARGET's headers are the header beside each of its listed .cpp files (x.cpp: x.h, when there is
# one) and the HEADERs named (header-only files, relative to the calling folder); a named header
# that is missing fails the configure step. Call it once the target's sources are all listed.
function(sniper_headers target)
  get_target_property(sources ${target} SOURCES)  # none for a header-only library
  get_target_property(folder ${target} SOURCE_DIR)
  set(headers "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}" OUTPUT_VARIABLE path)
      cmake_path(REPLACE_EXTENSION path LAST_ONLY ".h")
      if(EXISTS "${path}")
        list(APPEND headers "${path}")
      endif()
    endif()
  endforeach()
  foreach(header IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" OUTPUT_VARIABLE path)
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "${target}: no header ${path}")
    endif()
    list(APPEND headers "${path}")
  endforeach()
  set(tree "${CMAKE_BINARY_DIR}/include/${target}")
  file(REMOVE_RECURSE "${tree}")  # a header that left the library leaves its interface
  foreach(path IN LISTS headers)
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${path}")
    cmake_path(GET relative PARENT_PATH parent)
    file(MAKE_DIRECTORY "${tree}/${parent}")
    file(CREATE_LINK "${path}" "${tree}/${relative}" SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE "${tree}")
  elseif(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${tree}")
  else()
    target_include_directories(${target} PUBLIC "${tree}")
  endif()
endfunction()
