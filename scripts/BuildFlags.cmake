# Read by project() after CMake's compiler modules have set their default flags and before those
# become cache entries, so these replace the defaults rather than being followed by them.
# The normal build keeps line tables, not full debug information: backtraces and profiles still
# name files and lines, and the build is a third faster. A Debug build has everything.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO_INIT "-O2 -g1 -DNDEBUG")
set(CMAKE_C_FLAGS_RELWITHDEBINFO_INIT "-O2 -g1 -DNDEBUG")
