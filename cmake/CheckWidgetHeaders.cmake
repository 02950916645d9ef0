# Fails when a file outside src/ui (and main()) includes a Qt Widgets header (views are the only widget code), or
# when a file outside src/ui, src/platform/desktop, src/ingest and the on-device text extraction
# includes a Qt Gui header (the libraries below the views build and run without a display).
# Usage: cmake -DSOURCE_DIR=<src> -DWIDGETS_INCLUDE_DIR=<.../QtWidgets> -DGUI_INCLUDE_DIR=<.../QtGui>
#              -P CheckWidgetHeaders.cmake

# The pattern of an #include of any header of the module whose headers are in `dir`.
function(include_pattern out module dir)
  file(GLOB headers RELATIVE ${dir} ${dir}/*)
  set(names "")
  foreach(h IN LISTS headers)
    if(NOT IS_DIRECTORY ${dir}/${h})
      string(REPLACE "." "\\." h "${h}")
      list(APPEND names "${h}")
    endif()
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "No ${module} headers found in '${dir}'")
  endif()
  list(JOIN names "|" alternation)
  set(${out} "#[ \t]*include[ \t]*[<\"](${module}/)?(${module}|${alternation})[>\"]" PARENT_SCOPE)
endfunction()

include_pattern(widgets_pattern QtWidgets ${WIDGETS_INCLUDE_DIR})
include_pattern(gui_pattern QtGui ${GUI_INCLUDE_DIR})

file(GLOB_RECURSE sources ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(offenders "")
foreach(f IN LISTS sources)
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
  # main() stands above the views and makes the widget application they run in.
  if(rel MATCHES "^ui/" OR rel MATCHES "^program/main/")
    continue()
  endif()
  file(STRINGS ${f} hits REGEX "${widgets_pattern}")
  if(hits)
    list(APPEND offenders "${rel} (widgets): ${hits}")
  endif()
  # The parsers and the text extraction read page images and pictures for text recognition.
  if(rel MATCHES "^platform/desktop/" OR rel MATCHES "^ingest/" OR rel MATCHES "^ml/DocumentTextExtraction\\.")
    continue()
  endif()
  file(STRINGS ${f} hits REGEX "${gui_pattern}")
  if(hits)
    list(APPEND offenders "${rel} (Qt Gui): ${hits}")
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "View headers included outside the views:\n  ${text}")
endif()
message(STATUS "No widget header outside src/ui, no Qt Gui header outside src/ui, src/platform/desktop and src/ingest (${SOURCE_DIR})")
