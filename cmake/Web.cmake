# The web build (emcmake, from scripts/web): the game alone, as a page. The tools, tests,
# benchmarks, the phone's JNI library and the desktop program's X11 parts stay out. Every library
# comes from HEXPOP_WEB_PREFIX, built by scripts/web from Debian's sources; the generated assets
# come from the native build (HEXPOP_WEB_ASSETS, its res/ folder).
set(HEXPOP_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the libraries built for the web")
set(HEXPOP_WEB_ASSETS "" CACHE PATH "The native build's asset root (build/res)")
if(NOT EXISTS "${HEXPOP_WEB_PREFIX}/lib/libSDL2.a" OR NOT IS_DIRECTORY "${HEXPOP_WEB_ASSETS}")
  message(FATAL_ERROR "the web build needs HEXPOP_WEB_PREFIX and HEXPOP_WEB_ASSETS: build it with scripts/web")
endif()
set(HEXPOP_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(HEXPOP_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# The same target names as the native build's packages, so src/ links them the same way.
function(hexpop_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files "${HEXPOP_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  target_link_libraries(${name} INTERFACE ${files})
  target_include_directories(${name} INTERFACE "${HEXPOP_WEB_PREFIX}/include" "${HEXPOP_WEB_PREFIX}/include/SDL2")
endfunction()
hexpop_web_library(PkgConfig::SDL2 SDL2)
hexpop_web_library(PkgConfig::SDL2_IMAGE SDL2_image)
hexpop_web_library(PkgConfig::SDL2_MIXER SDL2_mixer)
hexpop_web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype)
hexpop_web_library(SQLite::SQLite3 sqlite3)
hexpop_web_library(pugixml::pugixml pugixml)
set(RAPIDJSON_INCLUDE_DIR "${HEXPOP_WEB_PREFIX}/include")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # one thread in a page

# clang's view of the shared code: the EM_ASM blocks are JavaScript ($0 is an argument), and a
# few tags are used only by log lines that the native build keeps.
add_compile_options(-Wno-dollar-in-identifier-extension -Wno-unused-const-variable)
# What emscripten's C++ library lacks.
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web/float_from_chars.h")
# Our own emscripten SDL2, not emscripten's built-in SDL 1 stand-in.
add_compile_options(-sUSE_SDL=0)
add_link_options(-sUSE_SDL=0)
set(HEXPOP_RES_DIR ${HEXPOP_WEB_ASSETS})
add_subdirectory(src)
