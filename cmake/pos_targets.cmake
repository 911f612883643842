# Every include is written from the repository root ("pos_core/decimal.h",
# "pos_app/data/database.h"), so one name never means two files.

# pos_library(<name> DIR <folder> [LIBS ...]): a static library of every .cpp in <folder>.
function(pos_library name)
  cmake_parse_arguments(L "" "DIR" "LIBS;EXTRA_SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${L_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${L_DIR}/*.h)
  if(sources OR L_EXTRA_SOURCES)
    add_library(${name} STATIC ${sources} ${headers} ${L_EXTRA_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LIBS})
  else() # an area not written yet: nothing to compile, but dependants still link
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
endfunction()

# pos_test(<name> LABEL <label> DIR <folder> [LIBS ...]): one GoogleTest binary of every .cpp
# in <folder>, registered with CTest under <label>.
function(pos_test name)
  cmake_parse_arguments(T "" "LABEL;DIR" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp ${T_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60
                       DISCOVERY_MODE PRE_TEST)
endfunction()
