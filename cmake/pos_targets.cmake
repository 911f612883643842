# The build's areas and test binaries. Every include is written from the repository root
# ("pos_core/decimal.h", "pos_app/data/database.h"), so one name never means two files.

# Precompiled headers: the standard-library set for every target, and beside it the headers of
# each outside library the target links (directly, or through the public links of its areas):
# JSON, Qt, QCoro, Qt Widgets, Qt Test, GoogleTest. Parsing the widget and test headers alone
# costs a file about six seconds, so every file of a widget target would pay it again.
# POS_PCH=OFF builds without them; scripts/check-includes compiles the files a change touches
# without them, so a file that forgot an include fails there (CI runs it).
option(POS_PCH "Precompile the standard-library and outside libraries' headers" ON)
set(POS_PCH_STD <algorithm> <chrono> <cstdint> <filesystem> <functional> <map> <memory> <optional>
                <set> <stdexcept> <string> <string_view> <utility> <variant> <vector>)
set(POS_PCH_nlohmann_json::nlohmann_json <nlohmann/json.hpp>)
set(POS_PCH_Qt6::Core <QByteArray> <QList> <QObject> <QPointer> <QString>)
set(POS_PCH_QCoro6::Core <qcoro/qcorotask.h>)
set(POS_PCH_Qt6::Widgets <QApplication> <QDialog> <QEvent> <QFrame> <QHBoxLayout> <QKeyEvent>
                         <QLabel> <QLineEdit> <QPainter> <QPushButton> <QScrollArea> <QVBoxLayout>
                         <QWidget>)
set(POS_PCH_Qt6::Test <QTest>)
set(POS_PCH_GTest::gmock <gmock/gmock.h> <gtest/gtest.h>)
set(POS_PCH_LIBRARIES nlohmann_json::nlohmann_json Qt6::Core QCoro6::Core Qt6::Widgets Qt6::Test
                      GTest::gmock)

# pos_linked_libraries(<out> <item>...): the items and, for each target among them, its public
# links, recursively: the libraries whose headers a file of a target linking <item>s can include.
function(pos_linked_libraries out)
  set(seen)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue item)
    # A static library's private links are in its interface for the linker only.
    if(item MATCHES "^\\$<LINK_ONLY:" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(TARGET ${item})
      get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
      if(interface)
        list(APPEND queue ${interface})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# pos_precompile(<target> [RULES <rule>...] LINKS <library>...): the target's precompiled
# headers, chosen by what it links; an area's rules (see pos_area) keep out what its files may not
# include.
function(pos_precompile target)
  cmake_parse_arguments(P "" "" "RULES;LINKS" ${ARGN})
  if(NOT POS_PCH)
    return()
  endif()
  pos_linked_libraries(linked ${P_LINKS})
  if("no_qt" IN_LIST P_RULES)
    list(REMOVE_ITEM linked Qt6::Core QCoro6::Core Qt6::Widgets)
  elseif("no_qt_gui" IN_LIST P_RULES OR "no_qt_widgets" IN_LIST P_RULES)
    list(REMOVE_ITEM linked Qt6::Widgets)
  endif()
  set(headers ${POS_PCH_STD})
  foreach(library IN LISTS POS_PCH_LIBRARIES)
    if(library IN_LIST linked)
      list(APPEND headers ${POS_PCH_${library}})
    endif()
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# pos_area(<name> [DIR <folder>] [EXECUTABLE <target>]
#          [USES <area>...] [USES_PRIVATE <area>...] [LIBS <target>...] [LIBS_PRIVATE <target>...]
#          [FORBIDS <area>...] [RULES <rule>...] [EXTRA_SOURCES <file>...])
#
# Declares one area of the program: the folder (default: the current one) and everything below
# it, built as one static library named after the folder ("pos_app/data" -> pos_app_data), or as
# the executable <target>. Its sources may include the headers of its own area and of the areas
# it USES. USES are linked PUBLIC: the area's headers may include theirs. USES_PRIVATE are linked
# PRIVATE: only its .cpp files may include theirs. LIBS and LIBS_PRIVATE are outside libraries,
# linked the same way. An area may only use areas declared before it, so the layers cannot form
# a cycle. FORBIDS names areas that this one must never use. RULES:
#   no_qt            no Qt header at all (nor QCoro, nor QtKeychain)
#   no_qt_gui        no Qt Gui or Qt Widgets header
#   no_qt_widgets    no Qt Widgets header
#   feature_folders  sources only in subfolders (one per feature), none in the area folder itself
# The layout check (tools/check_layout.py, CTest label "layout") holds every source to its
# declaration; docs/architecture/README.md carries the table of areas that the check compares.
function(pos_area name)
  cmake_parse_arguments(A "" "DIR;EXECUTABLE"
                        "USES;USES_PRIVATE;LIBS;LIBS_PRIVATE;FORBIDS;RULES;EXTRA_SOURCES" ${ARGN})
  if(A_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pos_area(${name}): unknown arguments ${A_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${A_DIR})
  get_property(declared GLOBAL PROPERTY POS_AREAS)
  if(name IN_LIST declared)
    message(FATAL_ERROR "pos_area(${name}): declared twice")
  endif()
  foreach(rule IN LISTS A_RULES)
    if(NOT rule MATCHES "^(no_qt|no_qt_gui|no_qt_widgets|feature_folders)$")
      message(FATAL_ERROR "pos_area(${name}): unknown rule ${rule}")
    endif()
  endforeach()
  foreach(used IN LISTS A_USES A_USES_PRIVATE)
    if(NOT used IN_LIST declared)
      message(FATAL_ERROR "pos_area(${name}): uses ${used}, which is not declared before it")
    endif()
    if(used IN_LIST A_FORBIDS)
      message(FATAL_ERROR "pos_area(${name}): uses ${used}, which it forbids")
    endif()
    get_property(used_target GLOBAL PROPERTY POS_AREA_${used}_TARGET)
    if("${used_target}" STREQUAL "")
      message(FATAL_ERROR "pos_area(${name}): uses ${used}, a program, not a library")
    endif()
  endforeach()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${A_DIR}/*.h)
  # A subfolder declared as an area of its own (before this one) belongs to that area alone.
  foreach(other IN LISTS declared)
    get_property(other_dir GLOBAL PROPERTY POS_AREA_${other}_DIR)
    string(FIND "${other_dir}/" "${folder}/" at)
    if(at EQUAL 0)
      list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${other_dir}/")
      list(FILTER headers EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${other_dir}/")
    endif()
  endforeach()
  set(public_links)
  set(private_links)
  foreach(used IN LISTS A_USES)
    get_property(used_target GLOBAL PROPERTY POS_AREA_${used}_TARGET)
    list(APPEND public_links ${used_target})
  endforeach()
  foreach(used IN LISTS A_USES_PRIVATE)
    get_property(used_target GLOBAL PROPERTY POS_AREA_${used}_TARGET)
    list(APPEND private_links ${used_target})
  endforeach()
  list(APPEND public_links ${A_LIBS})
  list(APPEND private_links ${A_LIBS_PRIVATE})

  if(A_EXECUTABLE)
    set(target ${A_EXECUTABLE})
    add_executable(${target} ${sources} ${headers} ${A_EXTRA_SOURCES})
    target_link_libraries(${target} PRIVATE ${public_links} ${private_links})
    pos_precompile(${target} RULES ${A_RULES} LINKS ${public_links} ${private_links})
    set(library "")
  else()
    string(REPLACE "/" "_" target ${folder})
    set(library ${target})
    if(sources OR A_EXTRA_SOURCES)
      add_library(${target} STATIC ${sources} ${headers} ${A_EXTRA_SOURCES})
      target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
      target_link_libraries(${target} PUBLIC ${public_links} PRIVATE ${private_links})
      pos_precompile(${target} RULES ${A_RULES} LINKS ${public_links} ${private_links})
    else() # declared, not written yet: nothing to compile, but dependants already link it
      add_library(${target} INTERFACE)
      target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
      target_link_libraries(${target} INTERFACE ${public_links} ${private_links})
    endif()
  endif()

  set_property(GLOBAL APPEND PROPERTY POS_AREAS ${name})
  set_property(GLOBAL PROPERTY POS_AREA_${name}_DIR ${folder})
  set_property(GLOBAL PROPERTY POS_AREA_${name}_TARGET ${library})
  set_property(GLOBAL PROPERTY POS_AREA_${name}_PROGRAM "${A_EXECUTABLE}")
  set_property(GLOBAL PROPERTY POS_AREA_${name}_USES ${A_USES})
  set_property(GLOBAL PROPERTY POS_AREA_${name}_USES_PRIVATE ${A_USES_PRIVATE})
  set_property(GLOBAL PROPERTY POS_AREA_${name}_FORBIDS ${A_FORBIDS})
  set_property(GLOBAL PROPERTY POS_AREA_${name}_RULES ${A_RULES})
  set(${name}_TARGET ${target} PARENT_SCOPE)
endfunction()

# pos_feature(<area> <folder> [USES <folder>...]): declares a feature folder of <area> (the path
# below the area's folder; a source belongs to the deepest declared folder that holds it). Its
# sources may include, of the area's other feature folders, only the ones it USES, and those must
# be declared before it, so the feature folders cannot form a cycle. Once an area declares one,
# every source of the area must lie in one. The layout check holds the includes to it.
function(pos_feature area folder)
  cmake_parse_arguments(F "" "" "USES" ${ARGN})
  if(F_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pos_feature(${area} ${folder}): unknown arguments ${F_UNPARSED_ARGUMENTS}")
  endif()
  get_property(declared GLOBAL PROPERTY POS_AREAS)
  if(NOT area IN_LIST declared)
    message(FATAL_ERROR "pos_feature(${area} ${folder}): ${area} is no declared area")
  endif()
  get_property(features GLOBAL PROPERTY POS_AREA_${area}_FEATURES)
  if(folder IN_LIST features)
    message(FATAL_ERROR "pos_feature(${area} ${folder}): declared twice")
  endif()
  foreach(used IN LISTS F_USES)
    if(NOT used IN_LIST features)
      message(FATAL_ERROR "pos_feature(${area} ${folder}): uses ${used}, which is not declared "
                          "before it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY POS_AREA_${area}_FEATURES ${folder})
  string(MAKE_C_IDENTIFIER "${folder}" id)
  set_property(GLOBAL PROPERTY POS_FEATURE_${area}_${id}_USES ${F_USES})
endfunction()

# A JSON list of CMake list items: ["a", "b"].
function(pos_json_list out)
  set(items)
  foreach(item IN LISTS ARGN)
    list(APPEND items "\"${item}\"")
  endforeach()
  list(JOIN items ", " joined)
  set(${out} "[${joined}]" PARENT_SCOPE)
endfunction()

# Writes every declared area, in declaration order, to <file> for the layout check.
function(pos_write_areas file)
  get_property(declared GLOBAL PROPERTY POS_AREAS)
  set(entries)
  foreach(name IN LISTS declared)
    get_property(folder GLOBAL PROPERTY POS_AREA_${name}_DIR)
    get_property(library GLOBAL PROPERTY POS_AREA_${name}_TARGET)
    get_property(program GLOBAL PROPERTY POS_AREA_${name}_PROGRAM)
    set(fields "\"name\": \"${name}\"" "\"dir\": \"${folder}\"" "\"library\": \"${library}\""
               "\"program\": \"${program}\"")
    foreach(key USES USES_PRIVATE FORBIDS RULES)
      get_property(values GLOBAL PROPERTY POS_AREA_${name}_${key})
      pos_json_list(json ${values})
      string(TOLOWER ${key} field)
      list(APPEND fields "\"${field}\": ${json}")
    endforeach()
    get_property(features GLOBAL PROPERTY POS_AREA_${name}_FEATURES)
    set(feature_entries)
    foreach(feature IN LISTS features)
      string(MAKE_C_IDENTIFIER "${feature}" id)
      get_property(uses GLOBAL PROPERTY POS_FEATURE_${name}_${id}_USES)
      pos_json_list(json ${uses})
      list(APPEND feature_entries "{\"dir\": \"${feature}\", \"uses\": ${json}}")
    endforeach()
    list(JOIN feature_entries ", " joined_features)
    list(APPEND fields "\"features\": [${joined_features}]")
    list(JOIN fields ", " joined)
    list(APPEND entries "  {${joined}}")
  endforeach()
  list(JOIN entries ",\n" body)
  file(CONFIGURE OUTPUT ${file} CONTENT "[\n${body}\n]\n")
endfunction()

# pos_test(<name> LABEL <label> DIR <folder> [LOCK <resource>] [LIBS ...]): one GoogleTest
# binary of every .cpp below <folder>, registered with CTest under <label>; with LOCK, none of its
# tests runs beside another test that holds the same resource.
function(pos_test name)
  cmake_parse_arguments(T "" "LABEL;DIR;LOCK" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp ${T_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  # A test's own files run once and do little; the optimiser was half of their compile time. The
  # code under test, in the areas' libraries, keeps the build's optimisation.
  target_compile_options(${name} PRIVATE -O0)
  pos_precompile(${name} LINKS ${T_LIBS} GTest::gmock)
  # Tests wait for events, never for time; the timeout only ends a test that hangs, so it grows
  # with the sanitizers' slower code.
  if(POS_SANITIZE)
    set(timeout 1500)
  else()
    set(timeout 300)
  endif()
  set(lock)
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${timeout} ${lock}
                       DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
endfunction()
