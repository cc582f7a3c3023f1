#pragma once
#include "sales/core/DocumentsFixture.h"
#include "sales/ui/DialoguesEditeur.h"
#include "sales/ui/InstallationCommandesEditeur.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

// The error boxes shown since the seam was last cleared, one per line.
inline QString erreursMontrees() {
    return shownTexts(MessageSeam::Kind::Erreur).join(QLatin1Char('\n'));
}

// The end of a drive of a modal window that should have closed: one still open is a failure
// (with the errors it showed) and is closed, so that the test goes on.
inline void attendreFermeture(QWidget* w) {
    if (!w->isVisible())
        return;
    ADD_FAILURE() << "still open: " << w->objectName().toStdString() << " "
                  << erreursMontrees().toStdString();
    static_cast<QDialog*>(w)->reject();
}

// The program's openers and editor dialogs (InstallerCommandesEditeur) for one test, the
// editor's dialogs put back as they were when it ends, so that no later test meets a real window.
struct FenetresEditeur {
    ScopedMember<DialoguesEditeur> garde{DialoguesEditeurFacture(),
                                         DialoguesEditeur(DialoguesEditeurFacture())};
    FenetresEditeur() { InstallerCommandesEditeur(); }
};
