#pragma once
#include <functional>

// What the version check found: a failed check (nothing downloaded, or no version in what was),
// this build's version, another one.
enum class VerificationVersion { Echec, AJour, NouvelleVersion };

// The one check of the published version, for both programs: the work folder made, the version
// file downloaded into it by `telecharger`, then read (DemarrageCommun.h: only a version label
// counts). Tells nothing itself.
VerificationVersion VerifierVersionPubliee(const std::function<bool()>& telecharger);

// The main program's update check: the same through the vendor library's download. True when a
// version was found, so that "version2.txt" holds it. Every failure ends in one error box and
// false; a missing library also asks the application to terminate.
bool VerifierMiseAJour();
