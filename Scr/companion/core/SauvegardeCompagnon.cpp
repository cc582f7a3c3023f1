#include "companion/core/SauvegardeCompagnon.h"

#include "common/core/ParamEditeur.h"

namespace sap {

IssueSauvegarde SauvegarderCompagnon() {
    OptionsSauvegarde o;
    o.prefixeFichier = kPrefixeSauvegardeCompagnon;
    o.libelleHistorique = kLibelleHistoriqueCompagnon;
    o.texteEchecSauvegarde = [](const QString& raison) {
        return QStringLiteral("Une erreur s'est produite lors de la sauvegarde : ") + raison;
    };
    o.texteEchecHistorique = [](const QString& raison) {
        return QStringLiteral(
                   "Une erreur s'est produite lors de la sauvegarde (vous pouvez envoyer une copie de ce "
                   "message à Brevalis (") +
               AdresseContactBrevalis() + QStringLiteral(") :") + raison;
    };
    return SauvegarderBase(o);
}

} // namespace sap
