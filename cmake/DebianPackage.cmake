# The Debian package of the installed program (cpack -G DEB, or scripts/package).
# Library dependencies come from dpkg-shlibdeps; the General MIDI soundfont and
# the fonts standing in for the design's faces are named here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gammes)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${GAMMES_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ear training: name the scale played on the piano")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fluid-soundfont-gm | sf2-soundfont-gm, fonts-comic-neue, fonts-liberation")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The control file's long description, in English then in French; CPack puts
# the synopsis above it and indents and folds it as Debian's control format wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Reconnaissance auditive de gammes plays a musical scale through an embedded
synthesizer (or an ALSA MIDI synthesizer) and the learner names it among
sixteen scales and modes. It counts the answers, gives a mark out of 20 and
the average think time, and appends each series to ~/Varendal/Résultats.txt.
Its interface is in French.

Le programme joue une gamme au piano et l'élève la nomme parmi seize gammes
et modes. Il compte les réponses, donne une note sur 20 et le temps de
réflexion moyen, et ajoute chaque série au fichier ~/Varendal/Résultats.txt.")
include(CPack)
