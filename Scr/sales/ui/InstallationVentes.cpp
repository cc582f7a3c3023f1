#include "sales/ui/InstallationVentes.h"

#include "common/ui/Ouvreurs.h"
#include "sales/core/MFactures.h"
#include "sales/ui/FAjoutModFactures_Light.h"

void InstallerFenetresVentes() {
    EnregistrerOuvreur<TMdFactures>(QStringLiteral("TFrmAjoutModFactures_Light"),
                                    [](QWidget* parent, TMdFactures* md) {
                                        if (!md)
                                            return;
                                        TFrmAjoutModFactures_Light editeur(*md, parent);
                                        editeur.exec();
                                    });
}
