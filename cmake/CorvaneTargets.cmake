# Flags shared by every target of the program.
add_library(corvane_common INTERFACE)
target_compile_options(corvane_common INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
target_compile_definitions(corvane_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CONTEXTLESS_CONNECT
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

# Keeps the targets of a list that exist; names without "::" or the corvane_ prefix pass unchanged.
function(corvane_existing_targets out)
  set(kept "")
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep} OR NOT dep MATCHES "^corvane_")
      list(APPEND kept ${dep})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# corvane_domain(<name> [UI|GUI] [FOLDER <path under src>] [DEPS <targets>...])
# UI: views (Qt Widgets). GUI: a platform layer that needs Qt Gui but no widgets (clipboard, screens).
# Builds every source under src/<folder> into the static library corvane_<name>.
# Sources are globbed so that parallel work on one domain never fights over a list.
function(corvane_domain name)
  cmake_parse_arguments(ARG "UI;GUI" "FOLDER" "DEPS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${name})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/${ARG_FOLDER}/*.cpp
    ${PROJECT_SOURCE_DIR}/src/${ARG_FOLDER}/*.h)
  # A domain registered before its first source exists is skipped, and so is every link to it.
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/${ARG_FOLDER}/*.cpp
    ${PROJECT_SOURCE_DIR}/src/${ARG_FOLDER}/*.h)
  set(target corvane_${name})
  add_library(${target} STATIC ${sources})
  corvane_existing_targets(deps ${ARG_DEPS})
  target_link_libraries(${target} PUBLIC corvane_common ${CORVANE_CORE_QT} ${deps})
  if(ARG_UI)
    target_link_libraries(${target} PUBLIC Qt6::Gui Qt6::Widgets Qt6::Svg)
    target_precompile_headers(${target} REUSE_FROM corvane_ui_pch)
  elseif(ARG_GUI)
    target_link_libraries(${target} PUBLIC Qt6::Gui)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/corvane_pch.h)
  else()
    target_precompile_headers(${target} REUSE_FROM corvane_pch)
  endif()
  if(CORVANE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  endif()
endfunction()

# corvane_tests(<name> [UI] [FOLDER <path under tests>] [DEPS <targets>...])
# One GoogleTest binary per domain; each test runs headless with its own temporary home.
function(corvane_tests name)
  cmake_parse_arguments(ARG "UI" "FOLDER" "DEPS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${name})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/tests/${ARG_FOLDER}/*.cpp
    ${PROJECT_SOURCE_DIR}/tests/${ARG_FOLDER}/*.h)
  if(NOT sources OR NOT TARGET corvane_${name})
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
  corvane_existing_targets(deps corvane_${name} ${ARG_DEPS})
  target_link_libraries(${target} PRIVATE ${deps})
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
endfunction()
