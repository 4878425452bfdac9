# Writes the example layout without its video box (the box named "Loop"), for
# a package built where no video could be made: a layout that names a missing
# video would log errors.
#   cmake -DIN=example.ydcf -DOUT=example.ydcf -P ExampleWithoutVideo.cmake
file(READ "${IN}" layout)
string(FIND "${layout}" "    <box name=\"Loop\"" start)
if(start LESS 0)
  message(FATAL_ERROR "${IN} has no box named Loop")
endif()
string(SUBSTRING "${layout}" ${start} -1 rest)
string(FIND "${rest}" "</box>\n" length)
math(EXPR end "${start} + ${length} + 7")
string(SUBSTRING "${layout}" 0 ${start} before)
string(SUBSTRING "${layout}" ${end} -1 after)
file(WRITE "${OUT}" "${before}${after}")
