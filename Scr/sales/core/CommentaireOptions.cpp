#include "sales/core/CommentaireOptions.h"

#include "common/core/TexteRiche.h"
#include "common/core/UPaiCom1.h"
#include "platform/data/Dataset.h"

#include <algorithm>
#include <iterator>

void EcrireCommentaire(TDataSet& document, const QString& texteRiche) {
    if (document.State() != TDataSetState::dsEdit && document.State() != TDataSetState::dsInsert)
        document.Edit();
    const bool vide = TexteRiche().TexteBrut(texteRiche).trimmed().isEmpty();
    document.FieldByName(QStringLiteral("DF_TEXTE_LIBRE")).SetAsString(vide ? QString() : texteRiche);
}

Controle ControleOptionsDocument(const TDataSet& options) {
    if (arrondi(options.FieldByName(QStringLiteral("DF_ESCOMPTE")).AsFloat(), 2) > 100)
        return Refus(QStringLiteral("<B>Le taux de l'escompte</B> ne peut être supérieur à 100,00%"), {},
                     kEdEscompte);
    return std::nullopt;
}

bool FraisOffertsActivite(int activite) {
    static const int sansFrais[] = {0, 5, 10, 15, 20, 30, 45, 55, 65};
    return std::find(std::begin(sansFrais), std::end(sansFrais), activite) == std::end(sansFrais);
}
