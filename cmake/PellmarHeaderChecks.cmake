# Every public header compiles on its own: the checks are units that only include headers, only
# checked (no code made, so no sanitizers), through the layer guard as part of the header's layer.
#
# A unit costs mostly the loading of its precompiled Qt headers, whatever it includes, so the
# headers are checked a chain at a time: a unit includes headers one after another where each
# one is already included, directly or through others, by every header after it. Each header then
# compiles after nothing but headers it would read anyway, so a header that leaves out an
# include it needs still fails, as it would on its own. A chain keeps to one layer of the guard
# (kit, core's folders, platform, app): the guard checks what a unit read by the rules of the
# layer of its last header, and those are then the rules of every header in it.
#
#   pellmar_header_checks(<target> ROOT <folder> HEADERS <path relative to ROOT>…
#                         LINKS <library>… [EXCLUDE_FROM_ALL])

# The layer of the guard a header belongs to, from its path.
function(_pellmar_guard_layer header out)
  if(header MATCHES "^core/(records|analysis|texts|capture)/")
    set(${out} "core/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(header MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Every header of the set that `header` reads, directly or through others, as global property
# <scope>_closure_<id>. A ring of includes ends where it began.
function(_pellmar_include_closure scope header)
  string(MAKE_C_IDENTIFIER "${header}" id)
  get_property(known GLOBAL PROPERTY ${scope}_closure_${id} SET)
  if(known)
    return()
  endif()
  set_property(GLOBAL PROPERTY ${scope}_closure_${id} "")
  get_property(direct GLOBAL PROPERTY ${scope}_includes_${id})
  set(closure ${direct})
  foreach(included IN LISTS direct)
    _pellmar_include_closure(${scope} "${included}")
    string(MAKE_C_IDENTIFIER "${included}" included_id)
    get_property(below GLOBAL PROPERTY ${scope}_closure_${included_id})
    list(APPEND closure ${below})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  list(REMOVE_ITEM closure "${header}")
  set_property(GLOBAL PROPERTY ${scope}_closure_${id} "${closure}")
endfunction()

function(pellmar_header_checks target)
  cmake_parse_arguments(ARG "EXCLUDE_FROM_ALL" "ROOT" "HEADERS;LINKS" ${ARGN})
  set(scope "pellmar_header_checks_${target}")

  # The headers of the set each header includes by name, beside it or from the root.
  foreach(header IN LISTS ARG_HEADERS)
    string(MAKE_C_IDENTIFIER "${header}" id)
    set(in_set_${id} 1)
  endforeach()
  foreach(header IN LISTS ARG_HEADERS)
    string(MAKE_C_IDENTIFIER "${header}" id)
    get_filename_component(folder "${header}" DIRECTORY)
    file(STRINGS "${ARG_ROOT}/${header}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    set(direct "")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      set(named "${CMAKE_MATCH_1}")
      if(folder)
        cmake_path(SET beside NORMALIZE "${folder}/${named}")
      else()
        cmake_path(SET beside NORMALIZE "${named}")
      endif()
      string(MAKE_C_IDENTIFIER "${beside}" beside_id)
      string(MAKE_C_IDENTIFIER "${named}" named_id)
      if(in_set_${beside_id})
        list(APPEND direct "${beside}")
      elseif(in_set_${named_id})
        list(APPEND direct "${named}")
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY ${scope}_includes_${id} "${direct}")
  endforeach()

  # Headers that read the most come first, so each chain starts at the top of what it checks.
  set(ranked "")
  foreach(header IN LISTS ARG_HEADERS)
    _pellmar_include_closure(${scope} "${header}")
    string(MAKE_C_IDENTIFIER "${header}" id)
    get_property(closure_${id} GLOBAL PROPERTY ${scope}_closure_${id})
    list(LENGTH closure_${id} size_${id})
    math(EXPR rank "200000 - ${size_${id}}")
    list(APPEND ranked "${rank}|${header}")
  endforeach()
  list(SORT ranked)

  # Each chain goes down from its top header: the next is the header, among those the current
  # one reads and of the same layer, that reads the most itself and has no chain yet.
  set(units "")
  foreach(entry IN LISTS ranked)
    string(REGEX REPLACE "^[0-9]+\\|" "" top "${entry}")
    string(MAKE_C_IDENTIFIER "${top}" id)
    if(taken_${id})
      continue()
    endif()
    _pellmar_guard_layer("${top}" layer)
    set(chain "${top}")
    set(taken_${id} 1)
    set(at "${top}")
    while(at)
      string(MAKE_C_IDENTIFIER "${at}" at_id)
      set(next "")
      set(next_size -1)
      foreach(candidate IN LISTS closure_${at_id})
        string(MAKE_C_IDENTIFIER "${candidate}" candidate_id)
        if(taken_${candidate_id} OR NOT size_${candidate_id} GREATER next_size)
          continue()
        endif()
        _pellmar_guard_layer("${candidate}" candidate_layer)
        if(candidate_layer STREQUAL layer)
          set(next "${candidate}")
          set(next_size ${size_${candidate_id}})
        endif()
      endforeach()
      if(next)
        string(MAKE_C_IDENTIFIER "${next}" next_id)
        set(taken_${next_id} 1)
        list(PREPEND chain "${next}")
      endif()
      set(at "${next}")
    endwhile()
    # The unit is named after its top header, which tells the guard its layer.
    set(text "")
    foreach(header IN LISTS chain)
      string(APPEND text "#include \"${header}\"\n")
    endforeach()
    set(unit "${CMAKE_CURRENT_BINARY_DIR}/${target}/header_checks/${top}.cpp")
    pellmar_write_if_changed("${unit}" "${text}")
    list(APPEND units "${unit}")
  endforeach()

  if(ARG_EXCLUDE_FROM_ALL)
    add_library(${target} OBJECT EXCLUDE_FROM_ALL ${units})
  else()
    add_library(${target} OBJECT ${units})
  endif()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  target_include_directories(${target} PRIVATE "${ARG_ROOT}")
  target_link_libraries(${target} PRIVATE ${ARG_LINKS})
  # Only checked, never run: no sanitizers and no debug information, which also keeps the
  # precompiled header each check loads free of both. The directory gives the options the
  # sanitizers add, where they are on.
  get_target_property(options ${target} COMPILE_OPTIONS)
  if(NOT options)
    set(options "")
  endif()
  list(FILTER options EXCLUDE REGEX "^-f(no-)?sanitize|^-fno-omit-frame-pointer$")
  set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
  target_compile_options(${target} PRIVATE -g0)
  pellmar_warnings(${target})
  pellmar_guard_layers(${target} SYNTAX_ONLY LAYER tests)
  # Parsing Qt's core headers was most of each check's cost (about 3 s of 4.7 for a model's
  # header). They come precompiled instead: the Qt Core and standard headers the project's
  # headers include most. The price: a header that uses one of these without including it is
  # not caught here; every other include still is, the project's own above all.
  target_precompile_headers(${target} PRIVATE
                            <QObject> <QString> <QStringList> <QStringView> <QList> <QByteArray> <QUuid>
                            <QHash> <QSet> <QPointer> <QUrl> <QDateTime> <QVariant>
                            <QJsonObject> <QJsonValue> <QJsonArray>
                            <optional> <functional> <memory> <expected> <array> <utility> <string_view> <vector>)
endfunction()
