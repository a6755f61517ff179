# Build-speed settings shared by every module.
#
# VELK_UNITY: each module library and each test program is compiled in unity batches (several
# sources in one translation unit) of VELK_UNITY_BATCH files; OFF builds file by file, which is
# handier when chasing a compile error. A source that cannot share a batch is named in its module's
# EXCLUDE_FROM_UNITY list with the reason beside it.
# VELK_TEST_FLAGS: extra options for test sources. Test code is compiled without optimisation and
# with line tables only: optimising gtest's expanded macros is most of a test object's cost, while the
# product code the tests call stays at the build type's optimisation.
# Test programs share one precompiled header (GoogleTest, GoogleMock and common standard headers),
# built once by velk_test_pch and reused by every test program.
option(VELK_UNITY "Compile modules and tests in unity batches" ON)
set(VELK_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")
set(VELK_TEST_FLAGS "-O0;-g1" CACHE STRING "Extra compile options for test sources")
option(VELK_TEST_PCH "Precompile the headers every test program includes" ON)

function(velk_unity target)
    if(VELK_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                                                   UNITY_BUILD_BATCH_SIZE ${VELK_UNITY_BATCH})
    endif()
endfunction()

# The shared precompiled header of the test programs. Its compile options must equal those of the
# test sources (the compiler rejects a header built with other optimisation or debug settings).
if(VELK_TEST_PCH AND NOT TARGET velk_test_pch)
    file(WRITE "${CMAKE_BINARY_DIR}/velk_test_pch.cpp" "// Carrier of the shared test precompiled header.\n")
    add_library(velk_test_pch STATIC "${CMAKE_BINARY_DIR}/velk_test_pch.cpp")
    target_include_directories(velk_test_pch PRIVATE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(velk_test_pch PRIVATE GTest::gtest GTest::gmock)
    target_compile_options(velk_test_pch PRIVATE -Wall -Wextra -Wno-unused-parameter ${VELK_TEST_FLAGS})
    target_precompile_headers(velk_test_pch PRIVATE
        <gtest/gtest.h> <gmock/gmock.h>
        <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <filesystem> <fstream> <functional>
        <limits> <map> <memory> <mutex> <optional> <set> <string> <string_view> <thread> <unordered_map>
        <utility> <vector>
        # The temporary folder every module's tests use.
        "${CMAKE_SOURCE_DIR}/platform/os/TempFolder.h")
endif()

# velk_module(NAME <target> [DEPS <targets>...] [PUBLIC_DEPS <targets>...] [TEST_DEPS <targets>...]
#             [EXCLUDE <files>...] [EXCLUDE_FROM_UNITY <files>...])
#
# Declares the static library of the calling folder. Its sources are the folder's *.cpp files
# except the tests (*_test.cpp) and the files named in EXCLUDE. Its tests are the folder's
# *_test.cpp files, built into one executable <target>_tests that links the library and GoogleTest
# and is registered with CTest. DEPS are the only edges between modules. EXCLUDE_FROM_UNITY names
# sources (product or test) compiled on their own in a unity build.
# Includes are rooted at the project: #include "engine/core/Profile.h".
function(velk_module)
    cmake_parse_arguments(M "" "NAME" "DEPS;PUBLIC_DEPS;TEST_DEPS;EXCLUDE;EXCLUDE_FROM_UNITY" ${ARGN})
    if(NOT M_NAME)
        message(FATAL_ERROR "velk_module: NAME is required")
    endif()

    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
    if(tests)
        list(REMOVE_ITEM sources ${tests})
    endif()
    foreach(excluded IN LISTS M_EXCLUDE)
        list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
    endforeach()

    foreach(alone IN LISTS M_EXCLUDE_FROM_UNITY)
        set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/${alone}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()

    if(sources)
        add_library(${M_NAME} STATIC ${sources})
        set(scope PUBLIC)
    else()
        add_library(${M_NAME} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(${M_NAME} ${scope} "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${M_NAME} ${scope} ${M_PUBLIC_DEPS})
    if(sources)
        target_link_libraries(${M_NAME} PRIVATE ${M_DEPS})
        # Static libraries pass their private link dependencies on to whoever links them. Modules of
        # one floor may depend on each other in a cycle; repeat such groups on the link line often
        # enough for every symbol to resolve.
        set_property(TARGET ${M_NAME} PROPERTY LINK_INTERFACE_MULTIPLICITY 8)
        velk_warnings(${M_NAME})
        velk_unity(${M_NAME})
    else()
        target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
    endif()

    if(tests)
        set(test_target ${M_NAME}_tests)
        add_executable(${test_target} ${tests})
        target_link_libraries(${test_target} PRIVATE ${M_NAME} ${M_DEPS} ${M_PUBLIC_DEPS} ${M_TEST_DEPS}
                              GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
        velk_warnings(${test_target})
        target_compile_options(${test_target} PRIVATE ${VELK_TEST_FLAGS})
        velk_unity(${test_target})
        if(VELK_TEST_PCH)
            target_precompile_headers(${test_target} REUSE_FROM velk_test_pch)
        endif()
        gtest_discover_tests(${test_target} DISCOVERY_MODE PRE_TEST
                             PROPERTIES ENVIRONMENT "TZ=UTC")
    endif()
endfunction()

# velk_program(NAME <target> SOURCES <files>... DEPS <targets>...): a program in build/bin.
function(velk_program)
    cmake_parse_arguments(P "" "NAME" "SOURCES;DEPS" ${ARGN})
    add_executable(${P_NAME} ${P_SOURCES})
    target_include_directories(${P_NAME} PRIVATE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${P_NAME} PRIVATE ${P_DEPS} Threads::Threads)
    velk_warnings(${P_NAME})
endfunction()

function(velk_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()
