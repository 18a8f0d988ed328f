# Writes a C++ source that holds text files as string constants, so that a
# file kept in the tree as what it is (a page, its style, its script) is part
# of the program. Run as
#   cmake -DOUTPUT=out.cc -DHEADER=rooms/x.h -DFILES="name=path|..." -P embed_text.cmake
# Each file becomes `extern const char* const name` in namespace startset.
set(delimiter "embedded")
set(source "// Made at build time by cmake/embed_text.cmake; edit the files it names.\n")
string(APPEND source "#include \"${HEADER}\"\n\nnamespace startset {\n")
string(REPLACE "|" ";" entries "${FILES}")
foreach(entry IN LISTS entries)
  string(REGEX MATCH "^([A-Za-z0-9_]+)=(.+)$" matched "${entry}")
  if(NOT matched)
    message(FATAL_ERROR "embed_text: '${entry}' is not name=path")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(path "${CMAKE_MATCH_2}")
  file(READ "${path}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "embed_text: ${path} holds )${delimiter}\", which would end its string")
  endif()
  string(APPEND source "\nextern const char* const ${name};\n")
  string(APPEND source "const char* const ${name} = R\"${delimiter}(${text})${delimiter}\";\n")
endforeach()
string(APPEND source "\n}  // namespace startset\n")
# Written only when it changes, so that an unchanged page rebuilds nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL source)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${source}")
