# A benchmark that drives the real program on a private display through the shared desktop
# session (bench/common/desktop_session.h); built beside the other benchmarks.
function(lumora_add_desktop_bench name source)
  pkg_check_modules(LUMORA_DESKTOP_BENCH REQUIRED IMPORTED_TARGET xcb xcb-xtest xkbcommon)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE PkgConfig::LUMORA_DESKTOP_BENCH)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/bench")
  target_compile_definitions(${name} PRIVATE LUMORA_PROGRAM="$<TARGET_FILE:lumora>")
  add_dependencies(${name} lumora)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${LUMORA_BENCH_DIR}")
endfunction()
