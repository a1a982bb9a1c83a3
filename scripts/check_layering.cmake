# The include rule: every #include of our code against the layering table
# (cmake/layering.cmake). Run as
#   cmake -DROOT=<tree> [-DTABLE=<layering.cmake>] -P scripts/check_layering.cmake
# It prints one line a breach (file:line: the include: the rule) and fails if
# there is any.
#
#   src/game/**          the game's components: include/shared ("shared/..."),
#                        src/game ("<subsystem>/..." or beside the file) and
#                        the C++ standard library, nothing else
#   include/shared/**    the API, and src/shared/**: itself and the standard library
#   src/engine/<m>/**    its own module and those the table lets it use
#                        (directly or through them), never src/app or src/game;
#                        a third-party library only where the table names <m>
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> [-DTABLE=<layering.cmake>] -P check_layering.cmake")
endif()
if(NOT TABLE)
  set(TABLE "${ROOT}/cmake/layering.cmake")
endif()
include("${TABLE}")

# The C++ standard library's headers, and the C library's as C++ has them.
set(STANDARD_HEADERS
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
  climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp csignal cstdarg
  cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception execution expected
  filesystem format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
  istream iterator latch limits list locale map memory memory_resource mutex new numbers numeric optional
  ostream queue random ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span
  sstream stack stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
  type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
  assert.h ctype.h errno.h float.h inttypes.h limits.h math.h stddef.h stdint.h stdio.h stdlib.h string.h
  time.h wchar.h)

# Every module a module may reach: the table's uses, and theirs.
function(reachable module out)
  set(found)
  set(todo ${OUTRIGGER_USES_${module}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST found)
      list(APPEND found ${next})
      list(APPEND todo ${OUTRIGGER_USES_${next}})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The third-party library an angle-bracket include reaches, or "".
function(library_of header out)
  set(${out} "" PARENT_SCOPE)
  foreach(library IN LISTS OUTRIGGER_THIRD_PARTY)
    if(header MATCHES "${OUTRIGGER_HEADERS_${library}}")
      set(${out} ${library} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

file(GLOB game_folders LIST_DIRECTORIES true RELATIVE "${ROOT}/src/game" "${ROOT}/src/game/*")
set(subsystems)
foreach(folder IN LISTS game_folders)
  if(IS_DIRECTORY "${ROOT}/src/game/${folder}")
    list(APPEND subsystems ${folder})
  endif()
endforeach()

set(breaches 0)
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/src/*.cpp" "${ROOT}/src/*.hpp" "${ROOT}/src/*.h"
     "${ROOT}/include/*.hpp" "${ROOT}/include/*.h")
list(SORT files)
foreach(file IN LISTS files)
  if(file MATCHES "^src/game/")
    set(kind game)
    set(layer "src/game")
    set(rule "game code includes only include/shared, src/game and the C++ standard library")
  elseif(file MATCHES "^(include|src)/shared/")
    set(kind api)
    set(layer "${CMAKE_MATCH_1}/shared")
    set(rule "the API includes only include/shared and the C++ standard library")
  elseif(file MATCHES "^src/engine/([a-z_]+)/")
    set(kind engine)
    set(module ${CMAKE_MATCH_1})
    if(NOT module IN_LIST OUTRIGGER_ENGINE_MODULES)
      message("${file}:1: the engine module \"${module}\" is not in the layering table (cmake/layering.cmake)")
      math(EXPR breaches "${breaches} + 1")
      continue()
    endif()
    reachable(${module} allowed)
    list(APPEND allowed ${module})
    string(REPLACE ";" ", " shown_allowed "${allowed}")
  else()
    continue()  # the app sees everything
  endif()
  get_filename_component(folder "${ROOT}/${file}" DIRECTORY)

  # Lines one by one, empty ones kept, so that numbers are right.
  file(READ "${ROOT}/${file}" text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quoted "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    if(quoted STREQUAL "\"")
      set(shown "#include \"${path}\"")
    else()
      set(shown "#include <${path}>")
    endif()
    set(problem "")
    if(kind STREQUAL "game" OR kind STREQUAL "api")
      if(quoted STREQUAL "<")
        if(NOT path IN_LIST STANDARD_HEADERS)
          set(problem "${rule}")
        endif()
      elseif(path MATCHES "^shared/")
      elseif(kind STREQUAL "game" AND path MATCHES "^([^/]+)/" AND CMAKE_MATCH_1 IN_LIST subsystems)
      else()
        # Beside the file, as long as it stays within the file's own layer.
        get_filename_component(beside "${folder}/${path}" ABSOLUTE)
        file(RELATIVE_PATH inside "${ROOT}" "${beside}")
        if(NOT EXISTS "${beside}" OR NOT inside MATCHES "^${layer}/")
          set(problem "${rule}")
        endif()
      endif()
    else()
      if(quoted STREQUAL "<")
        library_of("${path}" library)
        if(library AND NOT module IN_LIST OUTRIGGER_MODULES_${library})
          string(REPLACE ";" ", " users "${OUTRIGGER_MODULES_${library}}")
          set(problem "${library} is for the engine modules ${users} only, not ${module}")
        endif()
      elseif(path MATCHES "^engine/([^/]+)/")
        if(NOT CMAKE_MATCH_1 IN_LIST allowed)
          set(problem "engine/${module} may use only ${shown_allowed} (cmake/layering.cmake)")
        endif()
      elseif(path MATCHES "^app/" OR (path MATCHES "^([^/]+)/" AND CMAKE_MATCH_1 IN_LIST subsystems))
        set(problem "the engine never includes the app or the game's components")
      endif()
    endif()
    if(problem)
      message("${file}:${number}: ${shown}: ${problem}")
      math(EXPR breaches "${breaches} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} include(s) break the layering")
endif()
message("layering: ${count} files, every include within its layer")
