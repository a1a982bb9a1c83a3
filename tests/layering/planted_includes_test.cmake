# The include rule catches what it is for: a small tree with one breach of
# each kind planted in it fails the check with a line naming each (file, line,
# the include, the rule), and the same tree without them passes.
#   cmake -DCHECKER=<check_layering.cmake> -DTABLE=<layering.cmake> -DWORK=<scratch folder> -P this
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")

function(plant file)
  string(REPLACE ";" "\n" text "${ARGN}")
  file(WRITE "${WORK}/${file}" "${text}\n")
endfunction()

function(check expect_failure)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${WORK} -DTABLE=${TABLE} -P "${CHECKER}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(output "${out}${err}" PARENT_SCOPE)
  if(expect_failure AND result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with planted includes:\n${out}${err}")
  elseif(NOT expect_failure AND NOT result EQUAL 0)
    message(FATAL_ERROR "the check failed a clean tree:\n${out}${err}")
  endif()
endfunction()

# What is allowed: the API, a neighbour subsystem, a file beside, the standard library.
set(clean_game
  "#include <vector>"
  "#include \"shared/core/component.hpp\""
  "#include \"vehicles/speedometer.hpp\""
  "#include \"hook_rope.hpp\"")
plant(include/shared/core/component.hpp "#pragma once" "#include <string>")
plant(src/game/vehicles/speedometer.hpp "#pragma once")
plant(src/game/crane/hook_rope.hpp "#pragma once" "#include \"shared/core/component.hpp\"")
plant(src/game/crane/crane_arm.cpp ${clean_game})
plant(src/engine/physics/physics_world.hpp "#include <btBulletDynamicsCommon.h>" "#include \"engine/core/world.hpp\"")
plant(src/engine/core/world.hpp "#pragma once" "#include \"engine/input/input_system.hpp\"" "#include <nlohmann/json.hpp>")
plant(src/app/main.cpp "#include <SDL2/SDL.h>" "#include \"engine/physics/physics_world.hpp\"")
check(FALSE)

# One breach of each kind, each on a known line (empty lines count).
plant(src/game/crane/crane_arm.cpp ${clean_game}
  "#include \"engine/core/world.hpp\""
  "#include \"app/game_host.hpp\""
  ""
  "#include <SDL2/SDL.h>"
  "#include <sqlite3.h>"
  "#include <AL/al.h>"
  "#include <btBulletDynamicsCommon.h>"
  "#include <GLES3/gl3.h>"
  "#include <EGL/egl.h>"
  "#include <nlohmann/json.hpp>"
  "#include <stb/stb_truetype.h>"
  "#  include \"../../engine/core/world.hpp\"")
plant(include/shared/core/scene_object.hpp "#pragma once" "#include \"engine/core/world.hpp\"")
plant(src/engine/core/world.hpp "#pragma once" "#include \"engine/physics/physics_world.hpp\"" "#include <btBulletDynamicsCommon.h>"
  "#include \"vehicles/speedometer.hpp\"")
plant(src/engine/jukebox/jukebox.cpp "#include <vector>")
check(TRUE)

set(expected
  "src/game/crane/crane_arm.cpp:5: #include \"engine/core/world.hpp\": game code includes only include/shared, src/game and the C++ standard library"
  "src/game/crane/crane_arm.cpp:6: #include \"app/game_host.hpp\": game code includes only"
  "src/game/crane/crane_arm.cpp:8: #include <SDL2/SDL.h>: game code includes only"
  "src/game/crane/crane_arm.cpp:9: #include <sqlite3.h>: game code"
  "src/game/crane/crane_arm.cpp:10: #include <AL/al.h>: game code"
  "src/game/crane/crane_arm.cpp:11: #include <btBulletDynamicsCommon.h>: game code"
  "src/game/crane/crane_arm.cpp:12: #include <GLES3/gl3.h>: game code"
  "src/game/crane/crane_arm.cpp:13: #include <EGL/egl.h>: game code"
  "src/game/crane/crane_arm.cpp:14: #include <nlohmann/json.hpp>: game code"
  "src/game/crane/crane_arm.cpp:15: #include <stb/stb_truetype.h>: game code"
  "src/game/crane/crane_arm.cpp:16: #include \"../../engine/core/world.hpp\": game code"
  "include/shared/core/scene_object.hpp:2: #include \"engine/core/world.hpp\": the API includes only include/shared"
  "src/engine/core/world.hpp:2: #include \"engine/physics/physics_world.hpp\": engine/core may use only"
  "src/engine/core/world.hpp:3: #include <btBulletDynamicsCommon.h>: Bullet is for the engine modules physics only, not core"
  "src/engine/core/world.hpp:4: #include \"vehicles/speedometer.hpp\": the engine never includes the app or the game's components"
  "src/engine/jukebox/jukebox.cpp:1: the engine module \"jukebox\" is not in the layering table")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report\n  ${line}\nit said:\n${output}")
  endif()
endforeach()
foreach(allowed "crane_arm.cpp:1:" "crane_arm.cpp:2:" "crane_arm.cpp:3:" "crane_arm.cpp:4:" "main.cpp")
  string(FIND "${output}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check reported an allowed include (${allowed}):\n${output}")
  endif()
endforeach()
message("the check reports every planted include")
