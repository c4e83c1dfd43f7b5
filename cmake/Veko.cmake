# Build rules shared by every layer.
#
#   veko_library(name SOURCES ... [DEPS ...] [SYSLIBS ...] [INCLUDES ...])
#       A static library. In the native build it is compiled with ASan/UBSan
#       for the tests, and a second copy <name>_bench without sanitizers is
#       made for the benchmarks (DEPS are mapped to their _bench copies).
#   veko_test(name SOURCES ... [DEPS ...] [SYSLIBS ...] [LABELS ...])
#       A GoogleTest executable and one CTest test. Label "native" in the
#       host build, "wine" in the Windows build (run under Wine).
#   veko_folder_tests(prefix [DEPS ...])
#       One veko_test per *_test.cpp of the current folder, named
#       <prefix><file name>; *_wine_test.cpp only in the Windows build. The
#       names made are left in VEKO_FOLDER_TESTS.
#   veko_benchmark(name SOURCES ... [DEPS ...])
#       A Google Benchmark executable (native only), part of target "bench".
#   veko_fuzz(name SOURCES ... [DEPS ...] [SECONDS n] [SEEDS dir ...])
#       A fuzz target (LLVMFuzzerTestOneInput) run for a bounded time as a
#       native test under the sanitizers, seeded with the files of the SEEDS
#       folders. With VEKO_LIBFUZZER (the clang build of tools/fuzz) it is
#       coverage-guided by libFuzzer; otherwise the project's own bounded
#       mutation driver runs it. It runs in the folder left in
#       VEKO_FUZZ_RUN_DIR, whose "Mahjong.log" is /dev/null.

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(VEKO_WIN32 ON)
  set(VEKO_NATIVE OFF)
else()
  set(VEKO_WIN32 OFF)
  set(VEKO_NATIVE ON)
endif()

set(VEKO_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(VEKO_SANITIZE "-fsanitize=address,undefined;-fno-omit-frame-pointer;-fno-sanitize-recover=undefined")
set(VEKO_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz target runs in the test suite")
set(VEKO_FUZZ_SEED 12345 CACHE STRING "Seed of the fuzz runs, so that a run can be repeated")

# The coverage-guided build: clang with libFuzzer, from the code page 936
# copy of the sources that tools/cp936tree makes (clang has no
# -fexec-charset, so its narrow literals keep the bytes they are written in).
option(VEKO_LIBFUZZER "Build only the fuzz targets, coverage-guided with clang's libFuzzer" OFF)
if(VEKO_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VEKO_LIBFUZZER needs clang")
  endif()
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/.veko-cp936)
    message(FATAL_ERROR "VEKO_LIBFUZZER builds a code page 936 copy of the sources (tools/fuzz makes it)")
  endif()
  set(VEKO_SANITIZE "-fsanitize=fuzzer-no-link,address,undefined;-fno-omit-frame-pointer;-fno-sanitize-recover=undefined")
endif()

macro(veko_project_flags)
  if(VEKO_LIBFUZZER)
    # The sources are in code page 936 already: their bytes are the texts.
    add_compile_options(-Wall -Wextra -Wno-invalid-source-encoding)
    add_custom_target(fuzz)
  else()
    add_compile_options(-Wall -Wextra
      $<$<COMPILE_LANGUAGE:CXX>:-finput-charset=UTF-8>
      $<$<COMPILE_LANGUAGE:CXX>:-fexec-charset=CP936>
      $<$<COMPILE_LANGUAGE:C>:-finput-charset=UTF-8>
      $<$<COMPILE_LANGUAGE:C>:-fexec-charset=CP936>)
  endif()
  include_directories(${CMAKE_SOURCE_DIR})
  if(VEKO_WIN32)
    add_compile_definitions(WIN32 _WIN32_WINNT=0x0501 WINVER=0x0501 _CRT_SECURE_NO_WARNINGS)
    set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -static -static-libgcc -static-libstdc++")
    set(CMAKE_SHARED_LINKER_FLAGS "${CMAKE_SHARED_LINKER_FLAGS} -static -static-libgcc -static-libstdc++")
    set(CMAKE_MODULE_LINKER_FLAGS "${CMAKE_MODULE_LINKER_FLAGS} -static -static-libgcc -static-libstdc++")
  else()
    find_package(benchmark QUIET)
    add_custom_target(bench)
  endif()
endmacro()

function(_veko_map_bench out)
  set(result)
  foreach(d ${ARGN})
    if(TARGET ${d}_bench)
      list(APPEND result ${d}_bench)
    else()
      list(APPEND result ${d})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(veko_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;SYSLIBS;INCLUDES" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC ${A_DEPS} ${A_SYSLIBS})
  if(A_INCLUDES)
    target_include_directories(${name} PUBLIC ${A_INCLUDES})
  endif()
  if(VEKO_NATIVE)
    target_compile_options(${name} PRIVATE ${VEKO_SANITIZE})
    target_link_options(${name} INTERFACE -fsanitize=address,undefined)
    add_library(${name}_bench STATIC EXCLUDE_FROM_ALL ${A_SOURCES})
    _veko_map_bench(bdeps ${A_DEPS})
    target_link_libraries(${name}_bench PUBLIC ${bdeps} ${A_SYSLIBS})
    target_compile_options(${name}_bench PRIVATE -O2 -DNDEBUG)
    if(A_INCLUDES)
      target_include_directories(${name}_bench PUBLIC ${A_INCLUDES})
    endif()
  endif()
endfunction()

function(veko_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;DEPS;SYSLIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} ${A_SYSLIBS} GTest::gmock GTest::gtest_main)
  set(wd ${CMAKE_BINARY_DIR}/testrun/${name})
  file(MAKE_DIRECTORY ${wd})
  if(VEKO_NATIVE)
    target_compile_options(${name} PRIVATE ${VEKO_SANITIZE})
    target_link_options(${name} PRIVATE -fsanitize=address,undefined)
    set(label native)
  else()
    set(label wine)
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${wd})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${label};${A_LABELS}" TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "VEKO_SOURCE_DIR=${CMAKE_SOURCE_DIR};VEKO_BINARY_DIR=${CMAKE_BINARY_DIR}")
  veko_share_desktop()
endfunction()

function(veko_folder_tests prefix)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(made)
  foreach(src ${srcs})
    get_filename_component(n ${src} NAME_WE)
    if(n MATCHES "_wine_test$" AND NOT VEKO_WIN32)
      continue()
    endif()
    veko_test(${prefix}${n} SOURCES ${src} DEPS ${A_DEPS})
    list(APPEND made ${prefix}${n})
  endforeach()
  set(VEKO_FOLDER_TESTS ${made} PARENT_SCOPE)
endfunction()

function(veko_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;SYSLIBS" ${ARGN})
  if(NOT VEKO_NATIVE OR NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
  _veko_map_bench(bdeps ${A_DEPS})
  target_compile_options(${name} PRIVATE -O2 -DNDEBUG)
  target_link_libraries(${name} PRIVATE ${bdeps} ${A_SYSLIBS} benchmark::benchmark benchmark::benchmark_main)
  add_dependencies(bench ${name})
endfunction()

function(veko_fuzz name)
  cmake_parse_arguments(A "" "SECONDS" "SOURCES;DEPS;SYSLIBS;SEEDS" ${ARGN})
  if(NOT VEKO_NATIVE)
    return()
  endif()
  if(NOT A_SECONDS)
    set(A_SECONDS ${VEKO_FUZZ_SECONDS})
  endif()
  if(VEKO_LIBFUZZER)
    add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    add_dependencies(fuzz ${name})
    # New inputs go to a corpus kept in the build tree, so that coverage
    # grows from run to run; the seed folders are only read. A crash, leak
    # or hang leaves its input beside the corpus.
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
    file(MAKE_DIRECTORY ${corpus})
    foreach(dir ${A_SEEDS})
      if(dir MATCHES "^${CMAKE_BINARY_DIR}")
        file(MAKE_DIRECTORY ${dir})  # written at build or test time
      endif()
    endforeach()
    add_test(NAME ${name} COMMAND ${name} -max_total_time=${A_SECONDS} -timeout=20 -rss_limit_mb=2560
      -seed=${VEKO_FUZZ_SEED} -print_final_stats=1 -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}.
      ${corpus} ${A_SEEDS})
    set_tests_properties(${name} PROPERTIES LABELS "fuzz;libfuzzer" TIMEOUT 600)
  else()
    add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/fuzz_driver.cpp)
    target_compile_options(${name} PRIVATE ${VEKO_SANITIZE})
    target_link_options(${name} PRIVATE -fsanitize=address,undefined)
    set(args --seconds ${A_SECONDS})
    foreach(dir ${A_SEEDS})
      list(APPEND args --seeds ${dir})
    endforeach()
    add_test(NAME ${name} COMMAND ${name} ${args})
    set_tests_properties(${name} PROPERTIES LABELS "native;fuzz" TIMEOUT 600)
  endif()
  target_link_libraries(${name} PRIVATE ${A_DEPS} ${A_SYSLIBS})
  # Each target runs in a folder of its own whose log goes nowhere: the
  # code under test logs every input it refuses, millions of lines a run.
  set(run ${CMAKE_CURRENT_BINARY_DIR}/${name}.run)
  file(MAKE_DIRECTORY ${run})
  file(CREATE_LINK /dev/null ${run}/Mahjong.log SYMBOLIC)
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${run})
  set(VEKO_FUZZ_RUN_DIR ${run} PARENT_SCOPE)
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt.
function(veko_add_subdirectories)
  file(GLOB subdirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT subdirs)
  foreach(d ${subdirs})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${d} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()

# veko_test_16bpp(name [TIMEOUT n])
#     Runs the Windows test executable <name> a second time, on the test
#     display's 16-bit screen, as the CTest test <name>_16bpp.
function(veko_test_16bpp name)
  cmake_parse_arguments(A "" "TIMEOUT" "" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  add_test(NAME ${name}_16bpp
    COMMAND ${CMAKE_SOURCE_DIR}/platform/draw/tests/on-screen1.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
            $<TARGET_FILE:${name}>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/testrun/${name})
  set_tests_properties(${name}_16bpp PROPERTIES LABELS wine TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "VEKO_SOURCE_DIR=${CMAKE_SOURCE_DIR};VEKO_BINARY_DIR=${CMAKE_BINARY_DIR}")
  veko_share_desktop()
endfunction()

# One CTest test (label wine) per scenario of a peer driver module
# (python3 -m veko_peer.<module> CASE --program PROGRAM), run from
# tests/peer: the driver listens, starts the client program under Wine and
# plays the peer's side. The programs connect (Connect reads the prefix's
# proxy key) and show boxes: they take the locks of both.
function(veko_peer_cases prefix module program)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  foreach(_case ${ARGN})
    string(REPLACE ":" "_" _name ${_case})
    add_test(NAME ${prefix}${_name}
      COMMAND ${Python3_EXECUTABLE} -B -m veko_peer.${module} ${_case}
              --program $<TARGET_FILE:${program}> --runner ${CMAKE_SOURCE_DIR}/tools/wine-run
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/peer)
    set_tests_properties(${prefix}${_name} PROPERTIES LABELS wine TIMEOUT 240
      RESOURCE_LOCK "wine_proxy_registry;wine_screen")
  endforeach()
  veko_share_desktop()
endfunction()

# veko_share_desktop()
#     The Wine tests (label wine) share the session's one desktop: each takes
#     one of its eight slots (cmake/ctest-resources.json), and one that moves
#     the pointer or takes the focus, set RUN_SERIAL in its folder, takes all
#     eight, so that it has the desktop to itself while the end-to-end cases,
#     on displays of their own, run beside it (RUN_SERIAL would stop them
#     too). Called by the functions here that add Wine tests, and by a folder
#     that adds them with add_test; it applies to the folder's tests once the
#     folder is read.
set(CTEST_RESOURCE_SPEC_FILE ${CMAKE_CURRENT_LIST_DIR}/ctest-resources.json)
function(veko_share_desktop)
  get_property(queued DIRECTORY PROPERTY VEKO_DESKTOP_SHARED)
  if(VEKO_WIN32 AND NOT queued)
    set_property(DIRECTORY PROPERTY VEKO_DESKTOP_SHARED ON)
    cmake_language(DEFER CALL _veko_desktop_slots)
  endif()
endfunction()
function(_veko_desktop_slots)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(t ${tests})
    get_test_property(${t} LABELS labels)
    if(NOT "wine" IN_LIST labels)
      continue()
    endif()
    get_test_property(${t} RUN_SERIAL alone)
    if(alone)
      set_tests_properties(${t} PROPERTIES RUN_SERIAL OFF RESOURCE_GROUPS "desktop:8")
    else()
      set_tests_properties(${t} PROPERTIES RESOURCE_GROUPS "desktop:1")
    endif()
  endforeach()
endfunction()
