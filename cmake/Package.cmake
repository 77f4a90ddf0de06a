# `make deb` (cpack -G DEB in the build folder): vokabro_<version>_<arch>.deb with
# everything `cmake --install` puts under /usr. Depends: the shared libraries found by
# dpkg-shlibdeps, plus what the program loads at run time without linking it: Qt's
# window-system plugins, the Chinese font and Qt's own Chinese texts. No maintainer
# scripts: removing the package never touches the learners' home folders.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vokabro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vokabro developers")
set(CPACK_PACKAGE_CONTACT "The Vokabro developers <vokabro@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vokabro.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Libraries opened at run time (not seen by dpkg-shlibdeps) are named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei, qt6-translations-l10n, \
libsdl2-2.0-0, libespeak-ng1, libsndfile1, libsqlcipher0, libmpg123-0, libmp3lame0, libfftw3-single3, libsoundtouch1")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The content is MP3 and enciphered databases: xz would take minutes for a few per cent.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# The synopsis line comes from the summary; this is the long description after it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vokabro shows German words with their transcription, part of speech and
Chinese meaning, and German sentences with their Chinese meaning, plays
their German and Chinese recordings and drills them: first memorisation,
word review, sentence reading, listening tools, and libraries of the
learner's own words and sentences. Its windows are in Simplified Chinese.")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "German trainer for Chinese-speaking learners")
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
