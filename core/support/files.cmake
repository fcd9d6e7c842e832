# The file and process layer without Qt, one source per system: built into the core here and
# into the Windows tests that tests/runner/win32 cross-builds.
get_filename_component(voltaro_files_root ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
if(WIN32)
  add_library(voltaro_files STATIC
    ${CMAKE_CURRENT_LIST_DIR}/files_win32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flush_switch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process_win32.cpp)
  # windows.h without its min and max macros (they break std::min and numeric_limits::max)
  # and without its rarely used parts.
  target_compile_definitions(voltaro_files PUBLIC NOMINMAX WIN32_LEAN_AND_MEAN)
else()
  add_library(voltaro_files STATIC
    ${CMAKE_CURRENT_LIST_DIR}/files.cpp
    ${CMAKE_CURRENT_LIST_DIR}/flush_switch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process.cpp)
endif()
target_include_directories(voltaro_files PUBLIC ${voltaro_files_root})
# Part of the application library, a shared library (the Qt-based layers get this from Qt).
set_target_properties(voltaro_files PROPERTIES POSITION_INDEPENDENT_CODE ON)
