# Makes the symbol table's data (src/scenario/symbols.json) into C++: the enumeration of the
# output symbols (scenario/OutputSymbols.h) and the rows of the table (scenario/SymbolRows.h).
# Run as a script: cmake -DINPUT=symbols.json -DOUTPUT_DIR=dir -P SymbolTable.cmake
# A file is rewritten only when its text changes, so that nothing rebuilds for nothing.

cmake_minimum_required(VERSION 3.25)
if(NOT INPUT OR NOT OUTPUT_DIR)
  message(FATAL_ERROR "SymbolTable.cmake needs INPUT and OUTPUT_DIR")
endif()
file(READ "${INPUT}" json)

# A C++ string literal of a text.
function(cxx_literal out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The member of an object, or the default when the object has none.
function(member out object default)
  string(JSON value ERROR_VARIABLE missing GET "${object}" ${ARGN})
  if(missing)
    set(value "${default}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(fail row text)
  message(FATAL_ERROR "${INPUT}: ${text} in the row of ${row}")
endfunction()

# A column [width, decimals] or a form [when, width, decimals] of the input file as a C++
# initializer; "{}" when the row has none.
function(inp_column out object)
  string(JSON length ERROR_VARIABLE missing LENGTH "${object}" ${ARGN})
  if(missing)
    set(${out} "{}" PARENT_SCOPE)
    return()
  endif()
  math(EXPR at "${length} - 2")
  string(JSON width GET "${object}" ${ARGN} ${at})
  math(EXPR at "${at} + 1")
  string(JSON decimals GET "${object}" ${ARGN} ${at})
  set(column "{${width}, ${decimals}}")
  if(length EQUAL 3)
    string(JSON when GET "${object}" ${ARGN} 0)
    set(column "{TInpWhen::${when}, ${column}}")
  endif()
  set(${out} "${column}" PARENT_SCOPE)
endfunction()

# The lines of a symbol-list entry, joined by line feeds.
function(list_text out row)
  string(JSON count ERROR_VARIABLE missing LENGTH "${row}" list lines)
  set(text "")
  if(NOT missing)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON line GET "${row}" list lines ${i})
      if(i GREATER 0)
        string(APPEND text "\n")
      endif()
      string(APPEND text "${line}")
    endforeach()
  endif()
  cxx_literal(literal "${text}")
  set(${out} "${literal}" PARENT_SCOPE)
endfunction()

set(outputs "")
set(rows "")
set(output_count 0)
set(input_count 0)
string(JSON count LENGTH "${json}" symbols)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON row GET "${json}" symbols ${i})
  string(JSON symbol GET "${row}" symbol)
  string(JSON kind GET "${row}" kind)
  string(JSON type GET "${row}" type)
  if(NOT symbol MATCHES "^[A-Za-z][A-Za-z0-9]*$")
    fail("${symbol}" "a symbol that is not a C++ name")
  endif()
  foreach(key unit name description applies default)
    member(value "${row}" "" ${key})
    cxx_literal(${key} "${value}")
  endforeach()
  if(type STREQUAL "text")
    set(value_type Text)
  elseif(type STREQUAL "real")
    set(value_type Real)
  elseif(type STREQUAL "integer")
    set(value_type Integer)
  else()
    fail("${symbol}" "the type \"${type}\"")
  endif()

  # The symbol list's entry.
  member(order "${row}" 0 list order)
  member(list_name "${row}" "" list name)
  member(times "${row}" 1 list times)
  member(blank "${row}" OFF list blankBefore)
  member(gap "${row}" "\t" list gap)
  cxx_literal(list_name "${list_name}")
  cxx_literal(gap "${gap}")
  list_text(list_lines "${row}")
  if(blank)
    set(blank true)
  else()
    set(blank false)
  endif()
  set(list_entry "{${order}, ${list_name},\n      ${list_lines},\n      ${times}, ${blank}, ${gap}}")

  if(kind STREQUAL "input")
    math(EXPR input_count "${input_count} + 1")
    member(season "${row}" OFF season)
    if(season)
      set(per_season true)
      set(member_kind "Season${value_type}")
    else()
      set(per_season false)
      set(member_kind "${value_type}")
    endif()
    if(season AND value_type STREQUAL "Text")
      fail("${symbol}" "a text per season")
    endif()
    # The page control.
    member(control "${row}" "" page control)
    if(control STREQUAL "")
      set(page "{}")
    else()
      string(JSON control_name GET "${row}" page name)
      string(JSON caption GET "${row}" page caption)
      string(JSON control_kind GET "${row}" page kind)
      member(explanation "${row}" "" page explanation)
      member(field_explanation "${row}" "" page fieldExplanation)
      cxx_literal(control_name "${control_name}")
      cxx_literal(caption "${caption}")
      cxx_literal(explanation "${explanation}")
      cxx_literal(field_explanation "${field_explanation}")
      set(page "{TPageControl::${control}, ${control_name}, ${caption}, TControlKind::${control_kind},\n      ${explanation},\n      ${field_explanation}}")
    endif()
    # The place in the input file.
    member(line "${row}" 0 inp line)
    member(group "${row}" 0 inp group)
    member(position "${row}" 0 inp position)
    member(before "${row}" "" inp before)
    cxx_literal(before "${before}")
    inp_column(column "${row}" inp column)
    inp_column(short "${row}" inp short)
    inp_column(wide "${row}" inp wide)
    inp_column(later "${row}" inp laterSeasons)
    string(APPEND rows
      "    {.Symbol = \"${symbol}\", .Kind = TSymbolKind::Input, .Type = TValueType::${value_type}, .PerSeason = ${per_season},\n"
      "     .Field = {.${member_kind} = &TScenario::${symbol}}, .Out = {},\n"
      "     .Unit = ${unit}, .LongName = ${name},\n"
      "     .Description = ${description},\n"
      "     .Applies = ${applies}, .Default = ${default},\n"
      "     .Page = ${page},\n"
      "     .List = ${list_entry},\n"
      "     .Inp = {${line}, ${group}, ${position}, ${column}, ${short}, ${wide}, ${later}, ${before}},\n"
      "     .Res = {}},\n")
  elseif(kind STREQUAL "output")
    if(NOT value_type STREQUAL "Real")
      fail("${symbol}" "an output that is not real")
    endif()
    string(APPEND outputs "    ${symbol},\n")
    math(EXPR output_count "${output_count} + 1")
    string(JSON res_line GET "${row}" res line)
    string(JSON res_label GET "${row}" res label)
    member(res_rule "${row}" Always res rule)
    cxx_literal(res_label "${res_label}")
    string(APPEND rows
      "    {.Symbol = \"${symbol}\", .Kind = TSymbolKind::Output, .Type = TValueType::Real, .PerSeason = false,\n"
      "     .Field = {}, .Out = TOut::${symbol},\n"
      "     .Unit = ${unit}, .LongName = ${name},\n"
      "     .Description = ${description},\n"
      "     .Applies = {}, .Default = {},\n"
      "     .Page = {},\n"
      "     .List = ${list_entry},\n"
      "     .Inp = {},\n"
      "     .Res = {${res_line}, ${res_label}, TApplies::${res_rule}}},\n")
  else()
    fail("${symbol}" "the kind \"${kind}\"")
  endif()
endforeach()

set(banner "// Made by cmake/SymbolTable.cmake from src/scenario/symbols.json: change that file, not this one.\n")

set(output_header "${banner}#pragma once

#include <cstdint>

namespace kestramo {

// The output symbols of a result record, in the order of the record's value lines.
enum class TOut : std::uint8_t {
${outputs}};
inline constexpr int OutputCount = ${output_count};

// The input symbols of the scenario record.
inline constexpr int InputCount = ${input_count};

}  // namespace kestramo
")

set(rows_header "${banner}#pragma once

#include \"scenario/SymbolTable.h\"

namespace kestramo {

// The inputs in the record's declared order, then the outputs in the order of TOut.
inline constexpr TSymbol SymbolRows[] = {
${rows}};

}  // namespace kestramo
")

function(write_if_changed path text)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()

file(MAKE_DIRECTORY "${OUTPUT_DIR}")
write_if_changed("${OUTPUT_DIR}/OutputSymbols.h" "${output_header}")
write_if_changed("${OUTPUT_DIR}/SymbolRows.h" "${rows_header}")
