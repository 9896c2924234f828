# Fails when a file that tests/batch_sources.py generated in the build tree BUILD names the
# checkout ROOT by its absolute path (or its real one): such a file differs from one clone to the
# next, so a compiler cache shared by clones in other places misses every batch.
#
#   cmake -DBUILD=<build tree> -DROOT=<source tree> -P batches_name_no_checkout.cmake

file(GLOB_RECURSE generated "${BUILD}/*.cpp")
list(FILTER generated INCLUDE REGEX "/(batch|batches|allocation_batches)/[^/]*\\.cpp$")
if(NOT generated)
    message(FATAL_ERROR "no generated batch under ${BUILD}: is PROPERTY_TEST_BATCHED on?")
endif()
file(REAL_PATH "${ROOT}" real_root)
foreach(file IN LISTS generated)
    file(READ "${file}" text)
    foreach(root IN ITEMS "${ROOT}" "${real_root}")
        string(FIND "${text}" "${root}/" at)
        if(NOT at EQUAL -1)
            string(SUBSTRING "${text}" ${at} 120 excerpt)
            string(REGEX REPLACE "\n.*" "" excerpt "${excerpt}")
            message(SEND_ERROR "${file} names the checkout: ${excerpt}")
        endif()
    endforeach()
endforeach()
list(LENGTH generated count)
message(STATUS "${count} generated batches, none naming ${ROOT}")
