# Shared compile flags and two helpers that keep every component's
# CMakeLists.txt a few lines long.

set(NORVA_WARNINGS -Wall -Wextra -Wshadow=local -Wnon-virtual-dtor -Wimplicit-fallthrough)
if(NORVA_WERROR)
  list(APPEND NORVA_WARNINGS -Werror)
endif()

if(NORVA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# norva_component(<name> [DEPS <libs>...])
# Builds library norva_<name> from every .cpp below src/<name>/ and makes
# src/ the include root, so headers are included as "lexer/token.h".
function(norva_component name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(norva_${name} STATIC ${sources})
  target_include_directories(norva_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(norva_${name} PRIVATE ${NORVA_WARNINGS})
  target_link_libraries(norva_${name} PUBLIC ${ARG_DEPS})
endfunction()

# norva_gtest(<target> SOURCES <files>... DEPS <libs>...)
# One GoogleTest executable registered with CTest, test by test.
function(norva_gtest target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${NORVA_WARNINGS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${target} PRIVATE
    NORVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    NORVA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The label is the tests/ folder's name, so `ctest -L lexer` runs one
  # component and the sanitizer build can pick the front end.
  get_filename_component(label ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label}
               ENVIRONMENT "NORVA_BIN=$<TARGET_FILE_DIR:norva>/norva")
endfunction()
