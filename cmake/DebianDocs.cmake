# Run by CPack before it packages (CPACK_PRE_BUILD_SCRIPTS): adds Debian's copyright file and
# changelog (compressed as Debian's policy asks) to the tree being packaged, in
# usr/share/doc/<package>/, from CPACK_PROPERTY_DEBIAN_DOC_DIR.
set(doc_dir ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_PACKAGE_NAME})
file(MAKE_DIRECTORY ${doc_dir})
file(COPY_FILE ${CPACK_PROPERTY_DEBIAN_DOC_DIR}/copyright ${doc_dir}/copyright)
find_program(GZIP gzip)
if(GZIP)
    execute_process(COMMAND ${GZIP} -9 -n -c ${CPACK_PROPERTY_DEBIAN_DOC_DIR}/changelog
        OUTPUT_FILE ${doc_dir}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
else()
    file(ARCHIVE_CREATE OUTPUT ${doc_dir}/changelog.gz PATHS ${CPACK_PROPERTY_DEBIAN_DOC_DIR}/changelog
        FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
endif()
