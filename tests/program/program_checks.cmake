# The desktop program refuses what it cannot do, with a line that says why and a failing exit code,
# instead of running unseen, reading for ever or reporting a lost file as written; and a run that
# ends leaves every change in profile.db itself, with no log beside it.
#   cmake -DHEXPOP=build/hexpop -DOUT=build/program-out -P this
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/out)
file(WRITE ${OUT}/title.txt "wait 0.1\nshot told\n")
file(WRITE ${OUT}/existing.txt "keep me\n")
# A shot onto a full disk: the picture's path leads to /dev/full.
file(MAKE_DIRECTORY ${OUT}/full)
file(CREATE_LINK /dev/full ${OUT}/full/told.png SYMBOLIC)

# name | expected exit code | text expected on stderr | the command line, words joined by ^
set(cases
  "no display answers (offscreen driver)|2|cannot open a window|env^SDL_VIDEODRIVER=offscreen^DISPLAY=:0^${HEXPOP}^--data-dir^${OUT}/p1"
  "no display answers (dummy driver)|2|cannot open a window|env^SDL_VIDEODRIVER=dummy^DISPLAY=:0^${HEXPOP}^--data-dir^${OUT}/p2"
  "a folder as the script|2|is a folder|${HEXPOP}^--offscreen^--scenario^${OUT}^--out^${OUT}/out"
  "a device as the script|2|is larger than|${HEXPOP}^--offscreen^--scenario^/dev/zero^--out^${OUT}/out"
  "a shot onto a full disk|2|cannot write|${HEXPOP}^--offscreen^--scenario^${OUT}/title.txt^--out^${OUT}/full"
  "a recording over a file|2|add --force|${HEXPOP}^--offscreen^--scenario^${OUT}/title.txt^--out^${OUT}/out^--record^${OUT}/existing.txt"
  "a recording onto a full disk|2|could not be written whole|${HEXPOP}^--offscreen^--scenario^${OUT}/title.txt^--out^${OUT}/out^--record^/dev/full^--force"
  "a second copy on one profile|2|another copy of Hexpop is running|${HEXPOP}^--offscreen^--data-dir^${OUT}/held^--scenario^${OUT}/title.txt^--out^${OUT}/out"
)
# The second copy: this script holds the profile's lock as the first copy would.
file(MAKE_DIRECTORY ${OUT}/held)
file(LOCK ${OUT}/held/hexpop.lock GUARD PROCESS RESULT_VARIABLE locked)
if(NOT locked EQUAL 0)
  message(FATAL_ERROR "cannot take the lock for the second-copy case: ${locked}")
endif()
set(failures "")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  string(REPLACE "^" ";" parts "${parts}")
  list(GET parts 0 name)
  list(GET parts 1 want)
  list(GET parts 2 text)
  list(SUBLIST parts 3 -1 command)
  execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 60)
  string(FIND "${err}" "${text}" at)
  if(NOT rc STREQUAL want OR at EQUAL -1)
    string(APPEND failures "\n${name}: exit ${rc} (want ${want}), stderr:\n${err}")
  endif()
endforeach()
file(LOCK ${OUT}/held/hexpop.lock RELEASE)
file(READ ${OUT}/existing.txt kept)
if(NOT kept STREQUAL "keep me\n")
  string(APPEND failures "\nthe refused recording changed ${OUT}/existing.txt")
endif()
file(WRITE ${OUT}/gold.txt "profile goldNum 77\nwait 0.1\n")
execute_process(COMMAND ${HEXPOP} --offscreen --scenario ${OUT}/gold.txt --out ${OUT}/ended
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR EXISTS ${OUT}/ended/profile/profile.db-wal)
  string(APPEND failures "\na finished run left ${OUT}/ended/profile/profile.db-wal (exit ${rc}):\n${err}")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
