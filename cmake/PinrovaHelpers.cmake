# Sanitized builds run several times slower, so their tests get more time.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  set(PINROVA_TEST_TIMEOUT 900)
else()
  set(PINROVA_TEST_TIMEOUT 300)
endif()

# Under AddressSanitizer a process that drew with the GL driver ends with a small leak inside the
# driver, reported from a module already unloaded, so no suppression can name it. Tests that draw
# run without the exit-time leak check; our own code's leaks are checked by the headless runs.
set(PINROVA_GL_TEST_ENVIRONMENT "")
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
  set(PINROVA_GL_TEST_ENVIRONMENT "ASAN_OPTIONS=path_list_append:detect_leaks=0")
endif()

# Shared compile settings for every target of ours.
function(pinrova_target_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wno-missing-field-initializers)
  if(PINROVA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# pinrova_library(name SOURCES ... LIBS ...): a static library rooted at src/.
function(pinrova_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  pinrova_target_settings(${name})
endfunction()

# pinrova_test(name [USES_GL] SOURCES ... LIBS ...): a GoogleTest executable registered with CTest;
# USES_GL for tests that open a window and draw.
function(pinrova_test name)
  cmake_parse_arguments(ARG "USES_GL" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE PINROVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             PINROVA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  pinrova_target_settings(${name})
  if(ARG_USES_GL AND PINROVA_GL_TEST_ENVIRONMENT)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${PINROVA_TEST_TIMEOUT}
                         ENVIRONMENT_MODIFICATION ${PINROVA_GL_TEST_ENVIRONMENT})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${PINROVA_TEST_TIMEOUT})
  endif()
endfunction()

# pinrova_bench(name SOURCES ... LIBS ...): a Google Benchmark program.
function(pinrova_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  pinrova_target_settings(${name})
endfunction()

# Adds every immediate subfolder that has a CMakeLists.txt, so a new module needs no edit here.
function(pinrova_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
