# Shared libraries that a program needs only for work done after its start (reading and writing
# XML, printing), loaded at the first call of any of their functions rather than by the dynamic
# linker before main(): loaded and relocated at every start they cost the first window its time.
# The program is linked with a stub of each function the library exports (cmake/FirstUseStubs.cmake)
# instead of the library, which --as-needed then leaves out; the first call of a function loads
# its library (src/firstuse/FirstUseLibraries.cpp).
#
# A function's address taken in the program is its stub's: connecting to a signal of such a
# library by its member-function pointer would not find the signal. None of the libraries named
# here has signals the program connects to. Data of the library (a class's vtable or typeinfo, a
# static meta-object, as deriving from one of its classes needs) cannot go through a stub; using
# it makes the library needed at start again, which the start-up test (tests/app) reports.
#
# Elsewhere than x86-64 Linux the libraries are linked as usual.
set(TB_FIRST_USE_STUBS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/FirstUseStubs.cmake)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(TB_FIRST_USE ON)
  enable_language(ASM)
else()
  set(TB_FIRST_USE OFF)
endif()

function(tb_load_at_first_use target)
  if(NOT TB_FIRST_USE)
    return()
  endif()
  set(stubs ${CMAKE_CURRENT_BINARY_DIR}/${target}_firstuse.S)
  set(libraries)
  set(files)
  foreach(library ${ARGN})
    list(APPEND libraries "$<TARGET_SONAME_FILE_NAME:${library}>=$<TARGET_FILE:${library}>")
    list(APPEND files "$<TARGET_FILE:${library}>")
  endforeach()
  list(JOIN libraries "|" libraries)
  add_custom_command(
    OUTPUT ${stubs}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOUTPUT=${stubs} -DLIBRARIES=${libraries} -P ${TB_FIRST_USE_STUBS_SCRIPT}
    DEPENDS ${TB_FIRST_USE_STUBS_SCRIPT} ${files}
    COMMENT "Stubs of the libraries ${target} loads at their first use"
    VERBATIM)
  target_sources(${target} PRIVATE ${stubs} ${PROJECT_SOURCE_DIR}/src/firstuse/FirstUseLibraries.cpp)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/src/firstuse/FirstUseLibraries.cpp TARGET_DIRECTORY ${target}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  # Objects define the stubs, so no symbol of the libraries is left for them: they are not needed.
  target_link_options(${target} PRIVATE LINKER:--as-needed)
endfunction()
