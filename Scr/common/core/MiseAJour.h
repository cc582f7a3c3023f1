#pragma once

// The update check: runs the vendor library's download of the version file into the work folder.
// True when it reported success, so that "version2.txt" holds what was just downloaded. Every
// failure ends in one error box and false; a missing library also asks the application to
// terminate.
bool VerifierMiseAJour();
