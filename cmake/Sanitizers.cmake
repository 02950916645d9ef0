# Build-wide switches that presets set: sanitizers and the standard library's own checks.
# They apply to every target, third-party sources compiled here included, so that the precompiled
# headers, reused across targets, see the same flags everywhere.
set(CORVANE_SANITIZE "" CACHE STRING "Sanitizers to build with: empty, \"address;undefined\" or \"thread\"")
option(CORVANE_LIBRARY_ASSERTIONS "Check bounds and preconditions inside the C++ standard library" $ENV{CI})
option(CORVANE_TEST_WHOLE_BINARIES
  "Also run each test binary once as one process, so state shared between its tests is exercised" OFF)

if(CORVANE_LIBRARY_ASSERTIONS)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

if(CORVANE_SANITIZE)
  if("thread" IN_LIST CORVANE_SANITIZE AND "address" IN_LIST CORVANE_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
  endif()
  list(JOIN CORVANE_SANITIZE "," sanitizers)
  # A finding ends the test that made it: no recovery, and full stacks for the report.
  add_compile_options(-fsanitize=${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${sanitizers})
  # GCC's known false positive on the payload of an empty std::optional or an inactive
  # std::variant alternative (GCC bug 80635), which either checker's instrumentation brings out:
  # every such warning in these builds is a copy, move or destruction of a disengaged optional, of
  # a Result's other alternative or of a moved-from Qt string, of types whose members are all
  # initialised. The ci build reports this warning as an error, so a real use is still caught there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()

  # Default options compiled into every program, so a test binary run by hand or listed by CTest
  # behaves as under CTest; variables in the environment still override them.
  add_library(corvane_sanitizer_defaults OBJECT ${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
  target_compile_definitions(corvane_sanitizer_defaults PRIVATE
    CORVANE_SUPPRESSIONS_DIR="${PROJECT_SOURCE_DIR}/tests/sanitizers")
  set_target_properties(corvane_sanitizer_defaults PROPERTIES UNITY_BUILD OFF)
  if("thread" IN_LIST CORVANE_SANITIZE)
    # QProcess's children would leave the thread checker blind in the parent (the file says why).
    target_sources(corvane_sanitizer_defaults PRIVATE ${PROJECT_SOURCE_DIR}/cmake/tsan_child_processes.cpp)
  endif()

  # libgomp synchronises its worker threads with futexes that ThreadSanitizer cannot see, so every
  # parallel FAISS loop would read as a race; one OpenMP thread keeps FAISS on the calling thread.
  # libgomp reads this variable before any of our code runs, so it is set for each test process.
  if("thread" IN_LIST CORVANE_SANITIZE)
    set(CORVANE_SANITIZER_TEST_ENVIRONMENT "OMP_NUM_THREADS=1")
  endif()
  # Qt loads Mesa's software GL driver for an X display, and the driver leaves one allocation behind
  # when it is unloaded at exit: the leak checker then reports it from a module it can no longer
  # name, so no suppression can match it. The program's windows draw without GL, so under the leak
  # checker the desktop tests run without it.
  if("address" IN_LIST CORVANE_SANITIZE)
    set(CORVANE_SANITIZER_DESKTOP_ENVIRONMENT "QT_XCB_GL_INTEGRATION=none;QT_QPA_OFFSCREEN_NO_GLX=1")
  endif()
  # Instrumented code runs several times slower.
  set(CORVANE_TEST_TIMEOUT 900)
  set(CORVANE_WHOLE_BINARY_TIMEOUT 5400)
  set(CORVANE_MODEL_TEST_TIMEOUT 3600)
  set(CORVANE_DESKTOP_WALK_TIMEOUT 5400)
else()
  set(CORVANE_TEST_TIMEOUT 120)
  set(CORVANE_WHOLE_BINARY_TIMEOUT 1800)
  # A test that runs a real model on the processor (speech recognition of spoken sentences) does
  # seconds of work on a free computer, and its time grows with the share of the processors it gets:
  # beside a parallel build it takes several times longer without anything being wrong.
  set(CORVANE_MODEL_TEST_TIMEOUT 480)
  # A walk through the program's windows takes about thirty steps, each a few seconds on a free
  # computer and up to a minute when the processors are shared several times over.
  set(CORVANE_DESKTOP_WALK_TIMEOUT 1200)
endif()

# Links the sanitizers' default options into a program of a sanitizer build.
function(corvane_sanitizer_defaults target)
  if(TARGET corvane_sanitizer_defaults)
    target_link_libraries(${target} PRIVATE corvane_sanitizer_defaults)
  endif()
endfunction()
