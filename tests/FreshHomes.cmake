# Empties ROOT and makes one home with its XDG folders for each test named in TESTS.
file(REMOVE_RECURSE ${ROOT})
foreach(test ${TESTS})
    foreach(folder home config data cache state)
        file(MAKE_DIRECTORY ${ROOT}/${test}/${folder})
    endforeach()
endforeach()
