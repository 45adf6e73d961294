# Reads the #include lines under ROOT (a src/ tree) and fails when a folder
# includes one it may not. The rooms and what each may include:
#
#   platform   the runtime: nothing of the toy, no world
#   sdl, headless, web (under platform/)
#              one world each: the runtime and themselves, never each other
#   app        platform
#   bottles    platform, app
#   belts, menus, weapons
#              platform, app, bottles
#   toy        (files directly in src/) every toy room
#   scenario   the scenario language: the runtime, the headless world and
#              every toy room, never a window or a page
#   main       anything: each program's main wires the toy into a world
#
# No toy room includes the scenario language: only main and the tools drive
# the toy by scenario. platform/web/page/ holds the page's script and files
# and no C++ at all.
#
# SDL and curl headers belong to sdl/, emscripten's and GL's to web/.
#
#   cmake -DROOT=src -P CheckIncludes.cmake
#   cmake -DROOT=fixture -DEXPECT=fixture/planted.txt -P CheckIncludes.cmake
# With EXPECT (a file of "FILE -> INCLUDE" lines) the check passes only when
# it finds exactly the offences listed there.
cmake_minimum_required(VERSION 3.22)

if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "CheckIncludes: ROOT must name a source tree (got '${ROOT}')")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(may_platform platform)
set(may_sdl platform sdl)
set(may_headless platform headless)
set(may_web platform web)
set(may_app platform app)
set(may_bottles platform app bottles)
set(may_belts platform app bottles belts)
set(may_menus platform app bottles menus)
set(may_weapons platform app bottles weapons)
set(may_toy platform app bottles belts menus weapons toy)
set(may_scenario platform headless app bottles belts menus weapons toy scenario)

# The room of a path relative to ROOT, or "" for one outside every room.
function(room_of rel out)
  if(rel MATCHES "^platform/web/page/")
    set(r page)
  elseif(rel MATCHES "^platform/(sdl|headless|web)/")
    set(r ${CMAKE_MATCH_1})
  elseif(rel MATCHES "^platform/[^/]+$")
    set(r platform)
  elseif(rel MATCHES "^platform/")
    set(r "unknown:${rel}")
  elseif(rel MATCHES "^(app|bottles|belts|menus|weapons|scenario|main)/")
    set(r ${CMAKE_MATCH_1})
  elseif(rel MATCHES "^[^/]+$")
    set(r toy)
  else()
    set(r "unknown:${rel}")
  endif()
  set(${out} ${r} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.hpp" "${ROOT}/*.cpp" "${ROOT}/*.cc")
list(SORT sources)
set(offences "")
set(messages "")
foreach(rel ${sources})
  room_of("${rel}" room)
  if(room MATCHES "^unknown:")
    list(APPEND offences "${rel} -> (no room)")
    list(APPEND messages "${rel} is in no known room: give its folder a place in tests/includes/CheckIncludes.cmake")
    continue()
  endif()
  if(room STREQUAL "page")
    list(APPEND offences "${rel} -> (C++ in the page)")
    list(APPEND messages "${rel} is C++ in platform/web/page/, which holds only the page's own files: put it beside them in platform/web/")
    continue()
  endif()
  get_filename_component(dir "${rel}" DIRECTORY)
  file(STRINGS "${ROOT}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(inc "${CMAKE_MATCH_1}")
      # Beside the file first, then from src/; anything else (generated or
      # library headers) is outside the rooms.
      set(target "")
      if(dir AND EXISTS "${ROOT}/${dir}/${inc}")
        file(RELATIVE_PATH target "${ROOT}" "${ROOT}/${dir}/${inc}")
      elseif(EXISTS "${ROOT}/${inc}")
        file(RELATIVE_PATH target "${ROOT}" "${ROOT}/${inc}")
      endif()
      if(target STREQUAL "" OR room STREQUAL "main")
        continue()
      endif()
      room_of("${target}" troom)
      if(NOT troom IN_LIST may_${room})
        list(APPEND offences "${rel} -> ${inc}")
        string(JOIN ", " may ${may_${room}})
        list(APPEND messages "${rel} includes ${inc}: ${room}/ may not include ${troom}/ (it may: ${may})")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(inc "${CMAKE_MATCH_1}")
      set(owner "")
      if(inc MATCHES "^(SDL[^/]*\\.h|SDL2/.*|curl/.*)$")
        set(owner sdl)
      elseif(inc MATCHES "^(emscripten.*|GLES[0-9]*/.*|GL/.*|EGL/.*)$")
        set(owner web)
      endif()
      if(owner AND NOT room STREQUAL owner AND NOT room STREQUAL "main")
        list(APPEND offences "${rel} -> ${inc}")
        list(APPEND messages "${rel} includes <${inc}>: only ${owner}/ uses that library")
      endif()
    endif()
  endforeach()
endforeach()

if(DEFINED EXPECT)
  file(STRINGS "${EXPECT}" want REGEX "^[^#]")
  list(SORT offences)
  list(SORT want)
  if(NOT offences STREQUAL want)
    string(REPLACE ";" "\n  " got "${offences}")
    string(REPLACE ";" "\n  " exp "${want}")
    message(FATAL_ERROR "CheckIncludes found\n  ${got}\nbut the fixture plants\n  ${exp}")
  endif()
  list(LENGTH offences n)
  message(STATUS "CheckIncludes: all ${n} planted offences caught, nothing else")
  return()
endif()

if(messages)
  string(REPLACE ";" "\n  " text "${messages}")
  message(FATAL_ERROR "Includes across rooms that are not allowed:\n  ${text}")
endif()
list(LENGTH sources n)
message(STATUS "CheckIncludes: ${n} files, every include within the rules")
