# velk_module(NAME <target> [DEPS <targets>...] [PUBLIC_DEPS <targets>...] [TEST_DEPS <targets>...]
#             [EXCLUDE <files>...])
#
# Declares the static library of the calling folder. Its sources are the folder's *.cpp files
# except the tests (*_test.cpp) and the files named in EXCLUDE. Its tests are the folder's
# *_test.cpp files, built into one executable <target>_tests that links the library and GoogleTest
# and is registered with CTest. DEPS are the only edges between modules.
# Includes are rooted at the project: #include "engine/core/Profile.h".
function(velk_module)
    cmake_parse_arguments(M "" "NAME" "DEPS;PUBLIC_DEPS;TEST_DEPS;EXCLUDE" ${ARGN})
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
        set_property(TARGET ${M_NAME} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
        velk_warnings(${M_NAME})
    else()
        target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
    endif()

    if(tests)
        set(test_target ${M_NAME}_tests)
        add_executable(${test_target} ${tests})
        target_link_libraries(${test_target} PRIVATE ${M_NAME} ${M_DEPS} ${M_PUBLIC_DEPS} ${M_TEST_DEPS}
                              GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
        velk_warnings(${test_target})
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
