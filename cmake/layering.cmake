# The layering of the code, in one table: which engine module may use which,
# and which third-party headers each may include. The build makes one static
# library per module linking exactly these (so a use that is not listed does
# not link), and the include-rule check (scripts/check_layering.cmake) holds
# every #include to the same table.

# Engine modules, each a folder src/engine/<module>, in an order where every
# module comes after those it uses: the table has no cycle.
set(OUTRIGGER_ENGINE_MODULES log settings input core physics audio ui render platform diagnostics ads)

# The engine modules each one may use directly (all may use include/shared).
set(OUTRIGGER_USES_log "")
set(OUTRIGGER_USES_settings "")
set(OUTRIGGER_USES_input "")
set(OUTRIGGER_USES_core input settings)
set(OUTRIGGER_USES_physics core)
set(OUTRIGGER_USES_audio core)
set(OUTRIGGER_USES_ui core)
set(OUTRIGGER_USES_render core ui)
set(OUTRIGGER_USES_platform core input)
set(OUTRIGGER_USES_diagnostics core)
set(OUTRIGGER_USES_ads core ui)

# Third-party libraries: a name, the include paths that reach its headers (a
# regular expression on the text between <>), and the engine modules that may
# include them. The app, tests and benchmarks may include any of them; the
# game's components (src/game) and the API (include/shared) none.
set(OUTRIGGER_THIRD_PARTY SDL2 OpenAL SQLite Bullet GL nlohmann stb zlib)
set(OUTRIGGER_HEADERS_SDL2 "^SDL2?/|^SDL[_.]")
set(OUTRIGGER_MODULES_SDL2 input platform render)
set(OUTRIGGER_HEADERS_OpenAL "^AL/")
set(OUTRIGGER_MODULES_OpenAL audio)
set(OUTRIGGER_HEADERS_SQLite "^sqlite3")
set(OUTRIGGER_MODULES_SQLite settings)
set(OUTRIGGER_HEADERS_Bullet "^bullet/|^bt[A-Z]|^Bullet[A-Z]|^LinearMath/")
set(OUTRIGGER_MODULES_Bullet physics)
set(OUTRIGGER_HEADERS_GL "^GLES[0-9]*/|^GL/|^EGL/|^KHR/")
set(OUTRIGGER_MODULES_GL render)
set(OUTRIGGER_HEADERS_nlohmann "^nlohmann/")
set(OUTRIGGER_MODULES_nlohmann core audio ads)
set(OUTRIGGER_HEADERS_stb "^stb/|^stb_")
set(OUTRIGGER_MODULES_stb ui render)
set(OUTRIGGER_HEADERS_zlib "^zlib\\.h$")
set(OUTRIGGER_MODULES_zlib render)
