#pragma once
#include <QString>

// The maker's contact e-mail address that the messages about a missing system file end with: a
// setting of the main program (group "Editeur", key "AdresseContact" of the user settings scope),
// "contact@brevalis.fr" when absent.
QString AdresseContactBrevalis();
