# The browser build: the same game compiled to WebAssembly by emscripten
# (configured through emcmake; scripts/web does it all). C libraries that
# Debian has no WebAssembly build of are compiled from the source folders
# scripts/web unpacks into TB_WEB_DEPS; the assets are those of a native
# build (TB_WEB_ASSETS), packed into one preloaded file beside the page.
set(TB_WEB_DEPS "" CACHE PATH "sources of SQLite, FreeType, zlib, nlohmann-json and GoogleTest (scripts/web)")
set(TB_WEB_ASSETS "" CACHE PATH "the assets folder of a native build")
if(NOT IS_DIRECTORY "${TB_WEB_DEPS}/sqlite" OR NOT IS_DIRECTORY "${TB_WEB_ASSETS}")
  message(FATAL_ERROR "The browser build needs TB_WEB_DEPS and TB_WEB_ASSETS: run scripts/web")
endif()

# Other people's code compiles with its own warnings off: a warning of ours fails the build, theirs is not ours to fix.
add_library(tb_sqlite STATIC ${TB_WEB_DEPS}/sqlite/sqlite3.c)
target_include_directories(tb_sqlite SYSTEM PUBLIC ${TB_WEB_DEPS}/sqlite)
# One thread, no extensions to load; double-quoted strings are never names.
target_compile_definitions(tb_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0
                           SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(tb_sqlite PRIVATE -w)

file(GLOB TB_ZLIB_SRCS ${TB_WEB_DEPS}/zlib/*.c)
add_library(tb_zlib STATIC ${TB_ZLIB_SRCS})
target_include_directories(tb_zlib SYSTEM PUBLIC ${TB_WEB_DEPS}/zlib)
target_compile_options(tb_zlib PRIVATE -w)

set(ft ${TB_WEB_DEPS}/freetype/src)
add_library(tb_freetype STATIC
  ${ft}/base/ftsystem.c ${ft}/base/ftinit.c ${ft}/base/ftdebug.c ${ft}/base/ftbase.c ${ft}/base/ftbbox.c
  ${ft}/base/ftbitmap.c ${ft}/base/ftglyph.c ${ft}/base/ftsynth.c ${ft}/base/ftmm.c
  ${ft}/autofit/autofit.c ${ft}/truetype/truetype.c ${ft}/sfnt/sfnt.c ${ft}/smooth/smooth.c
  ${ft}/psnames/psnames.c ${ft}/gzip/ftgzip.c)
target_include_directories(tb_freetype SYSTEM PUBLIC ${TB_WEB_DEPS}/freetype/include)
target_include_directories(tb_freetype PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(tb_freetype PRIVATE FT2_BUILD_LIBRARY FT_CONFIG_MODULES_H=<tb_ftmodule.h>)
target_compile_options(tb_freetype PRIVATE -w)

add_library(tb_json INTERFACE)
target_include_directories(tb_json SYSTEM INTERFACE ${TB_WEB_DEPS}/json)

# The game: every folder of src/ but the window backend and the desktop-only
# commands (play opens an SDL window; skeleton draws through SDL). One object
# library: every program links all of it, as the self-registering commands need.
file(GLOB_RECURSE TB_WEB_GAME_SRCS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/engine/*.cpp ${CMAKE_SOURCE_DIR}/src/numbers/*.cpp
  ${CMAKE_SOURCE_DIR}/src/app/*.cpp ${CMAKE_SOURCE_DIR}/src/data/*.cpp ${CMAKE_SOURCE_DIR}/src/game/*.cpp
  ${CMAKE_SOURCE_DIR}/src/battle/*.cpp ${CMAKE_SOURCE_DIR}/src/panels/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/*.cpp ${CMAKE_SOURCE_DIR}/src/ui/*.cpp)
list(FILTER TB_WEB_GAME_SRCS EXCLUDE REGEX "/src/engine/sdl/|/src/app/(main|PlayCommand|SkeletonCommand)\\.cpp$")
add_library(tapbattle_core OBJECT ${TB_WEB_GAME_SRCS})
target_include_directories(tapbattle_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(tapbattle_core PUBLIC TB_VERSION_TEXT="${TB_VERSION_TEXT}"
                           TB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TB_BUILD_ASSETS="/assets")
target_link_libraries(tapbattle_core PUBLIC tb_sqlite tb_zlib tb_freetype tb_json)

# The page's program: the game on the browser's host, canvas and storage.
file(GLOB TB_WEB_HOST_SRCS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/web/*.cpp)
add_executable(tapbattle ${TB_WEB_HOST_SRCS})
target_link_libraries(tapbattle PRIVATE tapbattle_core)
set_target_properties(tapbattle PROPERTIES SUFFIX ".js")
target_link_options(tapbattle PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1
  -sMODULARIZE=1 -sEXPORT_NAME=createTapbattle -sINVOKE_RUN=0
  --no-entry
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','cwrap','UTF8ToString']"
  --preload-file ${TB_WEB_ASSETS}@/assets
)

# Unit programs under node: the real file system of the machine (temporary
# folders, the native assets) through NODERAWFS, as the native programs see it.
if(IS_DIRECTORY "${TB_WEB_DEPS}/googletest")
  add_library(tb_gtest STATIC ${TB_WEB_DEPS}/googletest/googletest/src/gtest-all.cc
                              ${TB_WEB_DEPS}/googletest/googlemock/src/gmock-all.cc)
  target_include_directories(tb_gtest SYSTEM PUBLIC ${TB_WEB_DEPS}/googletest/googletest/include
                             ${TB_WEB_DEPS}/googletest/googlemock/include)
  target_include_directories(tb_gtest PRIVATE ${TB_WEB_DEPS}/googletest/googletest
                             ${TB_WEB_DEPS}/googletest/googlemock)
  target_compile_definitions(tb_gtest PUBLIC GTEST_HAS_PTHREAD=0)
  target_compile_options(tb_gtest PRIVATE -w)
  add_library(tb_gtest_main STATIC ${TB_WEB_DEPS}/googletest/googlemock/src/gmock_main.cc)
  target_link_libraries(tb_gtest_main PUBLIC tb_gtest)
  target_compile_options(tb_gtest_main PRIVATE -w)
  foreach(folder numbers engine game)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/${folder}/*.cpp)
    # The big-number fuzz test checks against GMP, which has no WebAssembly build here;
    # the SDL renderer's tests need the window backend, which the browser build has not;
    # the invariant checks' death tests need fork.
    list(FILTER srcs EXCLUDE REGEX
         "/tests/unit/numbers/FuzzTest\\.cpp$|/tests/unit/engine/Sdl[A-Za-z]*Test\\.cpp$|/tests/unit/game/InvariantsTest\\.cpp$")
    add_executable(unit_${folder} ${srcs})
    set_target_properties(unit_${folder} PROPERTIES SUFFIX ".js")
    target_compile_definitions(unit_${folder} PRIVATE TB_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}/tests")
    target_link_libraries(unit_${folder} PRIVATE tapbattle_core tb_gtest_main)
    target_link_options(unit_${folder} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                        -sEXIT_RUNTIME=1 --pre-js ${CMAKE_CURRENT_LIST_DIR}/node-env.js)
  endforeach()
endif()

# The sim under node, for comparing its summary with the native build's.
add_executable(tapbattle_node ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
set_target_properties(tapbattle_node PROPERTIES SUFFIX ".js")
target_link_libraries(tapbattle_node PRIVATE tapbattle_core)
target_link_options(tapbattle_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                    --pre-js ${CMAKE_CURRENT_LIST_DIR}/node-env.js)
