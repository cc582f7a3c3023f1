#include "setup/core/LigneAssistant.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"

LigneAssistant::LigneAssistant(TDataSet& ds, bool creation) : ds_(ds), creation_(creation) {
    for (const TField* f : ds_.Fields())
        ouverture_.push_back(f->Value());
}

void LigneAssistant::Editer() {
    if (!EnEdition(&ds_))
        ds_.Edit();
}

void LigneAssistant::Poster() {
    if (EnEdition(&ds_))
        ds_.Post();
}

void LigneAssistant::Annuler() {
    if (EnEdition(&ds_)) {
        // Insert: the row goes; edit: the values the row had before it, those of the opening.
        ds_.Cancel();
        return;
    }
    if (creation_) {
        ds_.RevertRecord();
        return;
    }
    ds_.Edit();
    const auto& champs = ds_.Fields();
    for (size_t i = 0; i < champs.size() && i < ouverture_.size(); ++i)
        if (champs[i]->Value() != ouverture_[i])
            champs[i]->SetValue(ouverture_[i]);
    ds_.Post();
}

bool CleExistante(TDataSet& liste, TSQuery& recherche, const char* colonne, const QString& valeur) {
    const QString nom = QString::fromLatin1(colonne);
    // The rows stored in the list; the row being inserted is not one of them yet.
    if (!liste.Lookup(nom, valeur, nom).isNull())
        return true;
    recherche.Close();
    recherche.ParamByName(nom).SetAsString(valeur);
    recherche.Open();
    const bool trouvee = !recherche.IsEmpty();
    recherche.Close();
    return trouvee;
}

QString NomControleColonne(const char* colonne) {
    QString nom = QStringLiteral("Ed");
    for (const QString& mot : QString::fromLatin1(colonne).split(QLatin1Char('_'), Qt::SkipEmptyParts))
        nom += mot.left(1).toUpper() + mot.mid(1).toLower();
    return nom;
}
