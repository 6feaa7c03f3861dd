# Checks the command line of every program in TOOLS_DIR, found by globbing, so a new tool is
# covered as soon as it is built: -h and --help print its usage on standard output with status 0,
# an unknown option prints the usage on standard error with a non-zero status, and neither leaves
# anything in the current folder (an option is never taken for a file or folder name). Then a few
# cases of the shared argument handling, and contentcheck run from another folder, which must find
# the program folder beside the tools' folder and pass the built demo content.
#   cmake -DTOOLS_DIR=... -DEXPECTED=name,name,... -DSCRATCH=... -P CheckTools.cmake
# EXPECTED names the tools the build makes; each must be among those found. SCRATCH is emptied and
# used as the current folder of every run.
cmake_minimum_required(VERSION 3.20)
foreach(var TOOLS_DIR EXPECTED SCRATCH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckTools.cmake needs -D${var}=...")
  endif()
endforeach()

set(failures "")

# Runs a program in an empty SCRATCH; sets status, out, err and left (what the run left behind).
function(run)
  file(REMOVE_RECURSE ${SCRATCH})
  file(MAKE_DIRECTORY ${SCRATCH})
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${SCRATCH}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(GLOB left LIST_DIRECTORIES true RELATIVE ${SCRATCH} ${SCRATCH}/*)
  foreach(var status out err left)
    set(${var} "${${var}}" PARENT_SCOPE)
  endforeach()
endfunction()

# expect(TOOL STATUS ERR_REGEX LEFT ARGS...): STATUS is a number or NONZERO; ERR_REGEX must match
# standard error ("" for anything); LEFT is what the run may leave in the current folder. The
# command line in the variable launcher, when set, runs the tool.
function(expect tool want_status err_regex want_left)
  run(${launcher} ${TOOLS_DIR}/${tool} ${ARGN})
  set(what "${tool} ${ARGN}")
  set(problems "")
  if(NOT status MATCHES "^[0-9]+$")
    string(APPEND problems "    ended abnormally: ${status}\n")
  elseif(want_status STREQUAL "NONZERO" AND status EQUAL 0)
    string(APPEND problems "    status 0, expected a non-zero one\n")
  elseif(NOT want_status STREQUAL "NONZERO" AND NOT status EQUAL want_status)
    string(APPEND problems "    status ${status}, expected ${want_status}\n")
  endif()
  if(NOT err MATCHES "${err_regex}")
    string(APPEND problems "    standard error does not match \"${err_regex}\"\n")
  endif()
  if(NOT "${left}" STREQUAL "${want_left}")
    string(APPEND problems "    left \"${left}\" in the current folder, expected \"${want_left}\"\n")
  endif()
  if(problems)
    set(failures "${failures}${what}:\n${problems}    stdout: ${out}\n    stderr: ${err}\n" PARENT_SCOPE)
  endif()
endfunction()

# The programs of TOOLS_DIR: executable files (its build files are not executable).
file(GLOB entries ${TOOLS_DIR}/*)
set(tools "")
foreach(entry ${entries})
  if(IS_DIRECTORY ${entry})
    continue()
  endif()
  execute_process(COMMAND test -x ${entry} RESULT_VARIABLE executable)
  if(executable EQUAL 0)
    get_filename_component(name ${entry} NAME)
    list(APPEND tools ${name})
  endif()
endforeach()
string(REPLACE "," ";" expected "${EXPECTED}")
foreach(name ${expected})
  if(NOT name IN_LIST tools)
    string(APPEND failures "${name}: not found in ${TOOLS_DIR}\n")
  endif()
endforeach()

foreach(tool ${tools})
  foreach(help --help -h)
    run(${TOOLS_DIR}/${tool} ${help})
    if(NOT status STREQUAL "0" OR NOT out MATCHES "^usage: ${tool} " OR NOT "${err}${left}" STREQUAL "")
      string(APPEND failures "${tool} ${help}: status ${status}, left \"${left}\"\n"
                             "    stdout: ${out}\n    stderr: ${err}\n")
    endif()
  endforeach()
  expect(${tool} NONZERO "usage: ${tool} " "" --no-such-option)
  expect(${tool} NONZERO "usage: ${tool} " "" -)
endforeach()

# expect_contents(FILE REGEX PROBLEM): FILE, which the last run left in the current folder, matches
# REGEX; else PROBLEM and the file's text are a failure.
function(expect_contents name regex problem)
  file(READ ${SCRATCH}/${name} contents)
  if(NOT contents MATCHES "${regex}")
    set(failures "${failures}${problem}:\n${contents}\n" PARENT_SCOPE)
  endif()
endfunction()

# expect_png(TOOL WIDTH HEIGHT ARGS...): the run ends with 0 and leaves out.png, WIDTH x HEIGHT
# pixels (HEIGHT ANY for any height).
function(expect_png tool want_width want_height)
  expect(${tool} 0 "" "out.png" ${ARGN})
  set(size "")
  if(EXISTS ${SCRATCH}/out.png)
    file(READ ${SCRATCH}/out.png header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 w)
    string(SUBSTRING "${header}" 8 8 h)
    math(EXPR w "0x${w}")
    math(EXPR h "0x${h}")
    set(size "${w}x${h}")
  endif()
  set(want "${want_width}x${want_height}")
  if(NOT size MATCHES "^${want_width}x" OR (NOT want_height STREQUAL "ANY" AND NOT size STREQUAL want))
    set(failures "${failures}${tool} ${ARGN}:\n    picture of ${size}, expected ${want_width}x${want_height}\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# The shared handling, through tools that use each part of it.
if("htmlrender" IN_LIST tools)
  expect(htmlrender 2 "--width needs a value\nusage: htmlrender " "" page.htm out.png --width)
  expect(htmlrender 2 "--width takes a number" "" page.htm out.png --width 0)
  expect(htmlrender 2 "--width takes a number" "" page.htm out.png --width 12x)
  expect(htmlrender 2 "--height takes a number" "" page.htm out.png --height 0)
  expect(htmlrender 2 "--height takes a number" "" page.htm out.png --height 10001)
  # A page (UTF-8 with --utf8) beside the scratch folder, which every run empties.
  set(page ${SCRATCH}-page.htm)
  string(REPEAT "<p>Строка страницы, довольно длинная, чтобы переноситься.</p>\n" 40 lines)
  file(WRITE ${page} "<html><body><a href=x.htm><font color=red>Ссылка</font></a>${lines}</body></html>")
  expect_png(htmlrender 681 100 ${page} out.png --utf8 --height 100)
  expect_png(htmlrender 681 321 ${page} out.png --screen --height 321)
  expect_png(htmlrender 300 50 ${page} out.png --screen --width 300 --height 50)
  expect_png(htmlrender 400 ANY ${page} out.png --width 400)  # the whole document
  # A table of too many columns is left out with a warning; the rest of the page shows.
  string(REPEAT "<td>c</td>" 201 cells)
  file(WRITE ${page} "<html><body><p>Before</p><table><tr>${cells}</tr></table>${lines}</body></html>")
  expect(htmlrender 0 "warning: Table has too many Columns; that part of the page is left out" "out.png"
         ${page} out.png --utf8 --height 100)
  # Not text: a program, a picture.
  expect(htmlrender 1 "Not a text page: .* holds binary data" "" ${TOOLS_DIR}/htmlrender out.png)
  file(WRITE ${page} "GIF89a")
  expect(htmlrender 1 "Not a text page: .* holds a GIF picture" "" ${page} out.png)
  file(REMOVE ${page})
endif()
if("dvfrender" IN_LIST tools)
  expect(dvfrender 2 "--page takes a number" "" doc.dvf out.png --page 0)
  set(document ${CMAKE_CURRENT_LIST_DIR}/../tests/richdoc/data/every_item_kind.dvf)
  expect_png(dvfrender 600 ANY ${document} out.png)  # the whole document
  expect_png(dvfrender 794 1122 ${document} out.png --page 2)  # A4 at 96 pixels per inch
  expect_png(dvfrender 400 565 ${document} out.png --page 1 --width 400)
  expect(dvfrender 1 "The document has 2 page\\(s\\); page 3 does not exist" "" ${document} out.png --page 3)
  expect(dvfrender 1 "Can't locate file" "" missing.dvf out.png)
  # A document with a table (merged cells, two border styles), on screen and on paper.
  set(tabled ${CMAKE_CURRENT_LIST_DIR}/../tests/richedit/data/table_borders.dvf)
  expect_png(dvfrender 600 ANY ${tabled} out.png)
  expect_png(dvfrender 794 1122 ${tabled} out.png --page 1)
  # A table longer than a page, at the screen's own resolution: its rows go on over two pages.
  set(long ${CMAKE_CURRENT_LIST_DIR}/../tests/richedit/data/table_long.dvf)
  expect_png(dvfrender 794 1122 ${long} out.png --page 2)
  expect(dvfrender 1 "The document has 2 page\\(s\\); page 3 does not exist" "" ${long} out.png --page 3)
  # The picture holds the whole document, not what a screen would show of it: a document of 120
  # lines 2000 pixels wide, and two that differ from it only in their last line or at the far end
  # of their first, give three different pictures.
  if("docedit" IN_LIST tools)
    string(REPEAT "Line of a plain text document.\n" 118 middle)
    string(REPEAT " and more words" 110 tail)
    set(variants "First line.\n${middle}Last line.\n" "First line${tail}.\n${middle}Last line.\n"
                 "First line.\n${middle}Last line, another one.\n")
    set(hashes "")
    foreach(text IN LISTS variants)
      file(WRITE ${SCRATCH}-lines.txt "${text}")
      execute_process(COMMAND ${TOOLS_DIR}/docedit --convert ${SCRATCH}-lines.txt ${SCRATCH}-lines.dvf
                      RESULT_VARIABLE converted)
      expect_png(dvfrender 2000 ANY ${SCRATCH}-lines.dvf out.png --width 2000)
      file(SHA256 ${SCRATCH}/out.png hash)
      list(APPEND hashes "${hash}")
    endforeach()
    list(REMOVE_DUPLICATES hashes)
    list(LENGTH hashes distinct)
    if(NOT converted EQUAL 0 OR NOT distinct EQUAL 3)
      string(APPEND failures "dvfrender: a document's far end or last line is missing from its picture\n")
    endif()
    file(REMOVE ${SCRATCH}-lines.txt ${SCRATCH}-lines.dvf)
  endif()
endif()
if("docedit" IN_LIST tools)
  # Conversions through the editor's load and save paths: the stored document with every item kind
  # to DVF, and that copy on to RTF, HTML and text; the text of the copy is the original's.
  set(document ${CMAKE_CURRENT_LIST_DIR}/../tests/richdoc/data/every_item_kind.dvf)
  set(copy ${SCRATCH}-copy.dvf)
  file(REMOVE ${copy} ${SCRATCH}-first.txt)
  expect(docedit 0 "^$" "" --convert ${document} ${copy})
  expect(docedit 0 "^$" "out.txt" --convert ${document} out.txt)
  file(READ ${SCRATCH}/out.txt first)
  expect(docedit 0 "^$" "out.txt" --convert ${copy} out.txt)
  file(READ ${SCRATCH}/out.txt second)
  if(NOT first MATCHES "^Every item kind, and a link" OR NOT first STREQUAL second)
    string(APPEND failures "docedit: the text of the DVF copy differs from the original's\n    ${first}\n    ${second}\n")
  endif()
  expect(docedit 0 "^$" "out.rtf" --convert ${copy} out.rtf)
  file(READ ${SCRATCH}/out.rtf rtf LIMIT 12)
  if(NOT rtf MATCHES "^[{].rtf1")
    string(APPEND failures "docedit: out.rtf starts with \"${rtf}\"\n")
  endif()
  # The page with its three pictures beside it.
  expect(docedit 0 "^$" "out.html;out_1.jpg;out_2.jpg;out_3.jpg" --convert ${copy} out.html)
  expect_contents(out.html "<TITLE>out</TITLE>.*<LI value=2>second</LI>" "docedit: out.html lacks its title or list")
  expect(docedit 1 "docedit не знает такого формата" "" --convert ${copy} out.doc)
  expect(docedit 1 "Can't locate file" "" --convert missing.dvf out.txt)
  # RTF as LibreOffice writes it (Cyrillic as \\u with an ANSI fallback) reads into the editor:
  # its text straight, and through a DVF copy, is the same.
  file(WRITE ${SCRATCH}-in.rtf
       "{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 Arial;}}\\f0 Plain \\b bold\\b0\\par "
       "\\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090? world\\par}")
  expect(docedit 0 "^$" "out.txt" --convert ${SCRATCH}-in.rtf out.txt)
  file(READ ${SCRATCH}/out.txt direct)
  expect(docedit 0 "^$" "" --convert ${SCRATCH}-in.rtf ${copy})
  expect(docedit 0 "^$" "out.txt" --convert ${copy} out.txt)
  file(READ ${SCRATCH}/out.txt through)
  # The Cyrillic word in code page 1251.
  string(ASCII 207 240 232 226 229 242 word)
  if(NOT direct MATCHES "^Plain bold\r?\n${word} world" OR NOT direct STREQUAL through)
    string(APPEND failures "docedit: RTF read as text differs from its DVF copy's\n    ${direct}\n    ${through}\n")
  endif()
  # The bold run keeps its look: a style is added to the sheet for it.
  expect(docedit 0 "^$" "out.html" --convert ${SCRATCH}-in.rtf out.html)
  expect_contents(out.html "<B>bold</B>" "docedit: the bold run of an RTF is not bold in its HTML")
  # A file cut short converts with what it holds, and the conversion still fails; a fault inside
  # a file refuses it.
  file(WRITE ${SCRATCH}-in.rtf "{\\rtf1 cut short")
  expect(docedit 1 "in.rtf is damaged [(]it ends before its groups close[)]: opened what it holds" "out.txt"
         --convert ${SCRATCH}-in.rtf out.txt)
  expect_contents(out.txt "^cut short" "docedit: a file cut short lost its text")
  file(WRITE ${SCRATCH}-in.rtf "{\\rtf1 bad \\'zz}")
  expect(docedit 1 "Этот RTF-документ docedit открыть не может [(]ошибка 4[)]" "" --convert ${SCRATCH}-in.rtf out.dvf)
  file(REMOVE ${SCRATCH}-in.rtf)
  expect(docedit 2 "--convert takes IN and OUT" "" --convert one)
  file(REMOVE ${copy})
endif()
if("makepictures" IN_LIST tools)
  expect(makepictures 2 "too many arguments" "" one two)
  expect(makepictures 2 "too few arguments" "")
  # After "--" a name that looks like an option is a name.
  expect(makepictures 0 "^$" "--help" -- --help)
endif()
if("dzpack" IN_LIST tools)
  expect(dzpack 2 "--list takes one archive" "" --list one two)
  # An empty folder packs into two empty files and nothing else.
  expect(dzpack 0 "^$" "out.dzd;out.dzi" out.dbi .)
endif()
# An error after the viewer was made still ends the program cleanly (no picture is written).
if("htmlrender" IN_LIST tools)
  set(pages ${SCRATCH}-pages)
  file(MAKE_DIRECTORY ${pages})
  file(WRITE ${pages}/page.htm "<p>A page")
  expect(htmlrender 1 "Cannot create" "" ${pages}/page.htm no-such-folder/out.png)
  file(REMOVE_RECURSE ${pages})
endif()
# Failures are told on standard error, once, in plain words.
if("makevideo" IN_LIST tools)
  file(WRITE ${SCRATCH}-file "x")
  expect(makevideo 1 "^makevideo: cannot create the folder [^\n]*: Not a directory\n$" "" ${SCRATCH}-file/out.avi)
  file(REMOVE ${SCRATCH}-file)
endif()
if("makesounds" IN_LIST tools)
  expect(makesounds 2 "too few arguments\nusage: makesounds " "")
endif()
if("makecontent" IN_LIST tools)
  expect(makecontent 1 "^makecontent: [^\n]*no-such-source/1: No such file or directory\n$" "" ${SCRATCH}-no-such-source s d)
endif()
if("dvfdump" IN_LIST tools)
  file(WRITE ${SCRATCH}-page.dvf "not a document\n")
  expect(dvfdump 1 "^dvfdump: [^\n]*page.dvf: the file does not load\n$" "" ${SCRATCH}-page.dvf)
  file(REMOVE ${SCRATCH}-page.dvf)
  # A table is dumped with its grid and its cells' documents; a record of a kind nobody knows is
  # counted as skipped.
  run(${TOOLS_DIR}/dvfdump ${CMAKE_CURRENT_LIST_DIR}/../tests/richedit/data/table_borders.dvf)
  if(NOT status STREQUAL "0" OR NOT out MATCHES "[(]table, [0-9]+ lines[)]"
     OR NOT out MATCHES "\n    cell 0,0 spans 1x1, 1 items\n      0: style" OR NOT out MATCHES "\n    cell 1,1 covered\n")
    string(APPEND failures "dvfdump: the table's grid or cells are missing (status ${status}):\n${out}\n")
  endif()
  file(WRITE ${SCRATCH}-odd.dvf "-8 1 3\n-77 1 0 0 0 0\nodd\n0 1 0 0 0 0\ntext\n")
  run(${TOOLS_DIR}/dvfdump ${SCRATCH}-odd.dvf)
  if(NOT status STREQUAL "0" OR NOT out MATCHES "\nskipped: 1 records of unknown kinds\n")
    string(APPEND failures "dvfdump: a record of an unknown kind is not counted (status ${status}):\n${out}\n")
  endif()
  file(REMOVE ${SCRATCH}-odd.dvf)
endif()
if("htmldump" IN_LIST tools)
  expect(htmldump 2 "exclude each other" "" --sections --plain page.htm)
endif()

# Without the picture and font libraries (each a file the loader refuses, found first): a picture
# is dropped as a damaged one is, text is shown in the built-in font, and a PNG is not written;
# each says which library is missing.
if("docedit" IN_LIST tools AND "htmlrender" IN_LIST tools)
  set(nolibs ${SCRATCH}-nolibs)
  foreach(soname libjpeg.so.62 libpng16.so.16 libfreetype.so.6 libfontconfig.so.1)
    file(WRITE ${nolibs}/${soname} "")
  endforeach()
  set(launcher ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${nolibs})
  file(WRITE ${SCRATCH}-in.rtf "{\\rtf1 before {\\pict\\jpegblip\\picw8\\pich8 ffd8ffe000104a464946} after\\par}")
  expect(docedit 0 "^docedit: 1 picture[(]s[)] in [^\n]*in.rtf could not be read\n$" "out.txt"
         --convert ${SCRATCH}-in.rtf out.txt)
  expect_contents(out.txt "^before +after" "docedit without libjpeg: the text around the picture is lost")
  set(page ${SCRATCH}-page.htm)
  file(WRITE ${page} "<p>A page")
  expect(htmlrender 1 "^ludra: [^\n]*libfreetype.so.6: [^\n]*: text is shown in the built-in font\nhtmlrender: [^\n]*libpng16.so.16"
         "" ${page} out.png)
  unset(launcher)
  file(REMOVE_RECURSE ${nolibs})
  file(REMOVE ${SCRATCH}-in.rtf ${page})
endif()

# contentcheck from another current folder finds build/ludra beside build/tools.
if("contentcheck" IN_LIST tools)
  run(${TOOLS_DIR}/contentcheck)
  if(NOT status STREQUAL "0" OR NOT out MATCHES "^content ok: ")
    string(APPEND failures "contentcheck from ${SCRATCH}: status ${status}\n    stdout: ${out}\n    stderr: ${err}\n")
  endif()
endif()

file(REMOVE_RECURSE ${SCRATCH})
list(LENGTH tools count)
if(failures)
  message(FATAL_ERROR "Tool command lines:\n${failures}")
endif()
message(STATUS "${count} tools: ${tools}")
