# Warnings are errors where DROPFORT_WERROR is on (CI turns it on); a user building a release
# with another compiler gets them as warnings.
option(DROPFORT_WERROR "Treat compiler warnings as errors" OFF)

function(dropfort_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter
                         $<$<BOOL:${DROPFORT_WERROR}>:-Werror>)
endfunction()
