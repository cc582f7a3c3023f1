#include "setup/core/AssistantEntite.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "settings/core/CouleurFact.h"
#include "settings/core/CouleursDocuments.h"
#include "settings/core/MParametrage.h"

#include <QFile>
#include <QFileInfo>

TAssistantEntite::TAssistantEntite(TMdParametrage& md, bool creation)
    : md_(md), ligne_(*md.QrEntites, creation) {
    // The required-field message names the trading name by its caption.
    Ligne().FieldByName(QStringLiteral("ENTITE_RAISOC")).SetDisplayLabel(QStringLiteral("Nom commercial"));
    if (!creation)
        logo_ = md_.LogosEntites().Etat(Nom());
}

QString TAssistantEntite::Nom() const {
    return TexteChamp(Ligne(), "ENTITE_RAISOC");
}

Controle TAssistantEntite::ControleEtape1() {
    TField& nom = Ligne().FieldByName(QStringLiteral("ENTITE_RAISOC"));
    if (auto c = ChampTexteRequis(nom, {}, QStringLiteral("EdEntiteRaisoc")))
        return c;
    // The key of the row and the stem of its logo's name: no blank around it.
    if (Creation() && nom.AsString() != nom.AsString().trimmed()) {
        ligne_.Editer();
        nom.SetAsString(nom.AsString().trimmed());
    }
    const QString courriel = TexteChamp(Ligne(), "ENT_MAIL").trimmed();
    if (!courriel.isEmpty() && !EmailValide(courriel))
        return Refus(kCourrielErrone, {}, QStringLiteral("EdCourriel"));
    return ControleNom(nom.AsString());
}

Controle TAssistantEntite::ControleNom(const QString& nom) {
    const QString n = nom.trimmed();
    if (!Creation() || n.isEmpty() || !CleExistante(Ligne(), *md_.QrRechEntite, "ENTITE_RAISOC", n))
        return std::nullopt;
    return Refus(kNomCommercialExistant, {}, QStringLiteral("EdEntiteRaisoc"));
}

int TAssistantEntite::ItemCouleur(int type) const {
    const TypeCouleurDocument& t = kTypesCouleur[size_t(type)];
    const int id = Ligne().FieldByName(QString::fromLatin1(t.colonne)).AsInteger();
    if (id == t.perso)
        return 5;
    return id >= 0 && id <= 4 ? id : -1;
}

void TAssistantEntite::ChoisirCouleur(int type, int item) {
    const TypeCouleurDocument& t = kTypesCouleur[size_t(type)];
    if (item < 0 || item > 5)
        return;
    ligne_.Editer();
    EcrireChamp(Ligne(), t.colonne, item == 5 ? t.perso : item);
}

std::optional<TColor> TAssistantEntite::CouleurPerso(int type) const {
    TDataSet& couleurs = *md_.QrCouleurFact;
    if (!couleurs.Active())
        return std::nullopt;
    const QVariant texte =
        couleurs.Lookup(QStringLiteral("ID"), kTypesCouleur[size_t(type)].perso, QStringLiteral("COULEUR"));
    if (texte.isNull())
        return std::nullopt;
    try {
        return StringToColor(texte.toString());
    } catch (const EDatabaseError&) {
        return std::nullopt;
    }
}

QString TAssistantEntite::fichierLogo() const {
    const QString nom = Nom().trimmed();
    return nom.isEmpty() ? QString() : CheminLogoEntite(nom);
}

QString TAssistantEntite::NouveauFichierLogo() {
    return md_.LogosEntites().NouveauFichier();
}

void TAssistantEntite::ChargerLogo(const QString& fichierReduit) {
    const QString logo = fichierLogo();
    if (logo.isEmpty() || fichierReduit.isEmpty())
        return;
    if (logo_.sorte == TLogosEntites::Changement::Sorte::Nouveau && logo_.fichier != fichierReduit &&
        logo_.fichier != md_.LogosEntites().Etat(Nom()).fichier)
        QFile::remove(logo_.fichier);
    logo_ = {TLogosEntites::Changement::Sorte::Nouveau, fichierReduit};
    ligne_.Editer();
    EcrireChamp(Ligne(), "CHEM_LOGO", QFileInfo(logo).fileName());
}

void TAssistantEntite::SupprimerLogo() {
    logo_ = {TLogosEntites::Changement::Sorte::Supprime, {}};
    ligne_.Editer();
    EcrireChamp(Ligne(), "CHEM_LOGO", QString());
}

QString TAssistantEntite::ApercuLogo() const {
    if (logo_.sorte == TLogosEntites::Changement::Sorte::Nouveau)
        return logo_.fichier;
    if (logo_.sorte == TLogosEntites::Changement::Sorte::Supprime)
        return {};
    const QString logo = fichierLogo();
    return !logo.isEmpty() && QFile::exists(logo) ? logo : QString();
}

void TAssistantEntite::Terminer(const std::array<int, 3>& hauteurs) {
    ligne_.Editer();
    for (size_t i = 0; i < kPiedsEntite.size(); ++i)
        EcrireChamp(Ligne(), kPiedsEntite[i].hauteur, hauteurs[i]);
    // The logo's name follows the trading name as it ends (a new entity's may change after "Charger").
    if (logo_.sorte == TLogosEntites::Changement::Sorte::Nouveau)
        EcrireChamp(Ligne(), "CHEM_LOGO", QFileInfo(fichierLogo()).fileName());
    const QString nom = Nom();
    ligne_.Poster();
    md_.LogosEntites().Fixer(nom, logo_);
}

void TAssistantEntite::Annuler() {
    if (logo_.sorte == TLogosEntites::Changement::Sorte::Nouveau &&
        logo_.fichier != md_.LogosEntites().Etat(Nom()).fichier)
        QFile::remove(logo_.fichier);
    logo_ = {};
    ligne_.Annuler();
}
