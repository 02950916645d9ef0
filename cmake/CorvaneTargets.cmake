# Flags shared by every target of the program.
add_library(corvane_common INTERFACE)
# -pthread (which defines _REENTRANT) comes with GLib's compile flags too; giving it to every target
# keeps one precompiled header valid for all of them.
target_compile_options(corvane_common INTERFACE -Wall -Wextra -Wno-missing-field-initializers -pthread)
# A C cast silently becomes a reinterpret_cast or drops const where a static_cast would refuse; a base
# without a virtual destructor leaks its derived parts through a base pointer; a derived method that hides
# the base's virtual of another signature is never called through the base. The tests and benchmarks link
# this target too; third-party code does not.
target_compile_options(corvane_common INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual>)
option(CORVANE_WERROR "Treat warnings in the program's own code as errors" OFF)
if(CORVANE_WERROR)
  target_compile_options(corvane_common INTERFACE -Werror)
endif()
if(CORVANE_UNITY)
  # A unity batch includes each source file into one file, so g++ takes every source but the first
  # for a header and warns that a type using an anonymous namespace (a coroutine frame, a lambda) is
  # "declared in a header": a false report on every batch, never a fault of the code (GCC bug 70413).
  target_compile_options(corvane_common INTERFACE -Wno-subobject-linkage)
endif()
target_compile_definitions(corvane_common INTERFACE
  # GMime's compile flags define it; defining it everywhere keeps one precompiled header valid for
  # every target, those that link GMime included.
  _LARGEFILE64_SOURCE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  # A signal's int argument reaching a slot that takes a short is a compile error, not a silent cut.
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  # An iterator does not turn into a const_iterator behind the code's back, so comparing the two
  # (a find() that detaches against a cend() that does not) cannot compile where a Qt honours it.
  QT_STRICT_ITERATORS
  QT_USE_QSTRINGBUILDER
  QT_NO_KEYWORDS)
target_include_directories(corvane_common INTERFACE ${PROJECT_SOURCE_DIR}/src)

# Every non-view library links the same Qt modules, so one precompiled header serves them all.
set(CORVANE_CORE_QT Qt6::Core Qt6::Network Qt6::Concurrent QCoro6::Core QCoro6::Network nlohmann_json::nlohmann_json)

add_library(corvane_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
target_link_libraries(corvane_pch PUBLIC corvane_common ${CORVANE_CORE_QT})
target_precompile_headers(corvane_pch PUBLIC ${PROJECT_SOURCE_DIR}/cmake/corvane_pch.h)
set_target_properties(corvane_pch PROPERTIES UNITY_BUILD OFF)

add_library(corvane_ui_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
target_link_libraries(corvane_ui_pch PUBLIC corvane_common ${CORVANE_CORE_QT} Qt6::Gui Qt6::Widgets Qt6::Svg)
target_precompile_headers(corvane_ui_pch PUBLIC ${PROJECT_SOURCE_DIR}/cmake/corvane_pch.h ${PROJECT_SOURCE_DIR}/cmake/corvane_ui_pch.h)
set_target_properties(corvane_ui_pch PROPERTIES UNITY_BUILD OFF)

# Passes a list through, failing the configure step on a corvane_ name that is no target (yet): a
# misspelt or missing domain would otherwise become a plain "-lcorvane_x" or vanish from the link.
function(corvane_existing_targets out)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^corvane_" AND NOT TARGET ${dep})
      message(FATAL_ERROR "'${dep}' is not a target: register its domain (with its sources) before what links it")
    endif()
  endforeach()
  set(${out} ${ARGN} PARENT_SCOPE)
endfunction()

# The sources under <root>/<folder>, without those under its subfolders named in the list that
# follows: a subfolder that is a domain of its own.
function(corvane_glob_sources out root folder)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${root}/${folder}/*.cpp ${root}/${folder}/*.h)
  set(sources "")
  foreach(file IN LISTS found)
    set(owned_elsewhere FALSE)
    foreach(sub IN LISTS ARGN)
      string(FIND "${file}" "${root}/${folder}/${sub}/" at)
      if(at EQUAL 0)
        set(owned_elsewhere TRUE)
      endif()
    endforeach()
    if(NOT owned_elsewhere)
      list(APPEND sources ${file})
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Every class with signals has its moc output included by its own source file, which leaves AutoMoc's
# per-target collection file empty; compiling that empty file with the precompiled header cost about two
# CPU-seconds a target for nothing.
function(corvane_skip_pch_for_mocs target)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# corvane_domain(<name> [UI|GUI] [FOLDER <path under src>] [EXCLUDE <subfolders>...]
#                [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# UI: views (Qt Widgets). GUI: the desktop layer that needs Qt Gui but no widgets (clipboard,
# screens, images). DEPS are the libraries a domain's headers expose; PRIVATE_DEPS those only its
# sources use (third-party libraries behind our own interfaces), so they stay off dependents'
# compile lines.
# Builds every source under src/<folder> into the static library corvane_<name>.
# Sources are globbed so that parallel work on one domain never fights over a list.
function(corvane_domain name)
  cmake_parse_arguments(ARG "UI;GUI" "FOLDER" "EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${name})
  endif()
  corvane_glob_sources(sources ${PROJECT_SOURCE_DIR}/src ${ARG_FOLDER} ${ARG_EXCLUDE})
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    message(FATAL_ERROR "Domain '${name}' has no source under src/${ARG_FOLDER}")
  endif()
  set(target corvane_${name})
  add_library(${target} STATIC ${sources})
  corvane_existing_targets(deps ${ARG_DEPS})
  corvane_existing_targets(private_deps ${ARG_PRIVATE_DEPS})
  target_link_libraries(${target} PUBLIC corvane_common ${CORVANE_CORE_QT} ${deps} PRIVATE ${private_deps})
  if(ARG_UI)
    target_link_libraries(${target} PUBLIC Qt6::Gui Qt6::Widgets Qt6::Svg)
    target_precompile_headers(${target} REUSE_FROM corvane_ui_pch)
  elseif(ARG_GUI)
    target_link_libraries(${target} PUBLIC Qt6::Gui)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/corvane_pch.h)
  else()
    target_precompile_headers(${target} REUSE_FROM corvane_pch)
  endif()
  corvane_skip_pch_for_mocs(${target})
  if(CORVANE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  endif()
  # What scripts/check-folder-map.py holds src/README.md against: the folder and every library linked,
  # those added after this call included (generator expressions are read once all of CMake has run).
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/folder-map/${target}.txt CONTENT
    "folder=${ARG_FOLDER}\nexclude=${ARG_EXCLUDE}\nlinks=$<JOIN:$<TARGET_PROPERTY:${target},LINK_LIBRARIES>,;>\n")
endfunction()

# corvane_tests(<name> [UI] [FOLDER <path under tests>] [EXCLUDE <subfolders>...] [DEPS <targets>...]
#               [MODEL_TESTS <test names>...])
# One GoogleTest binary per domain; each test runs headless with its own temporary home. The tests
# named in MODEL_TESTS run a real model on the processor and get CORVANE_MODEL_TEST_TIMEOUT.
function(corvane_tests name)
  cmake_parse_arguments(ARG "UI" "FOLDER" "EXCLUDE;DEPS;MODEL_TESTS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${name})
  endif()
  corvane_existing_targets(deps corvane_${name} ${ARG_DEPS})
  corvane_glob_sources(sources ${PROJECT_SOURCE_DIR}/tests ${ARG_FOLDER} ${ARG_EXCLUDE})
  # A suite registered before its first test is written has nothing to build yet.
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  add_executable(${target} ${sources})
  if(ARG_UI)
    target_link_libraries(${target} PRIVATE corvane_test_main_ui)
    target_precompile_headers(${target} REUSE_FROM corvane_test_main_ui)
  else()
    target_link_libraries(${target} PRIVATE corvane_test_main)
    target_precompile_headers(${target} REUSE_FROM corvane_test_main)
  endif()
  target_link_libraries(${target} PRIVATE ${deps})
  corvane_skip_pch_for_mocs(${target})
  target_compile_definitions(${target} PRIVATE CORVANE_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  corvane_sanitizer_defaults(${target})
  if(CORVANE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  endif()
  set(environment "QT_QPA_PLATFORM=offscreen;QT_LOGGING_CONF=${PROJECT_SOURCE_DIR}/tests/qtlogging.ini" ${CORVANE_SANITIZER_TEST_ENVIRONMENT})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS ${name}
      TIMEOUT ${CORVANE_TEST_TIMEOUT}
      ENVIRONMENT "${environment}")
  # The binary's tests are only known once CTest has listed them, so their own timeouts are set by a
  # script CTest reads after that listing.
  if(ARG_MODEL_TESTS)
    set(timeouts "if(EXISTS \"$<TARGET_FILE:${target}>\")\n")
    foreach(test IN LISTS ARG_MODEL_TESTS)
      string(APPEND timeouts "  set_tests_properties(${test} PROPERTIES TIMEOUT ${CORVANE_MODEL_TEST_TIMEOUT})\n")
    endforeach()
    string(APPEND timeouts "endif()\n")
    file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${target}_model_tests.cmake" CONTENT "${timeouts}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_BINARY_DIR}/${target}_model_tests.cmake")
  endif()
  # CTest starts a process per test, which hides whatever one test leaves behind for the next
  # (detached tasks, singletons, objects freed late). This runs them all in one process as well; it
  # is the longest test, so its cost makes CTest start it first.
  if(CORVANE_TEST_WHOLE_BINARIES)
    add_test(NAME ${target}.one_process COMMAND ${target})
    set_tests_properties(${target}.one_process PROPERTIES
      LABELS "${name};one_process"
      TIMEOUT ${CORVANE_WHOLE_BINARY_TIMEOUT}
      COST 100000
      ENVIRONMENT "${environment}")
  endif()
endfunction()
