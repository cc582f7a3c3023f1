// The customer relations' windows: follow-up types and follow-ups, notes, contacts, the import
// and export windows, tasks, origins and prospects, the loyalty programme, the distances; and
// page 1 of the follow-up sheet and of the notes reports.
#include "clients/core/MClient.h"
#include "clients/core/MContactClient.h"
#include "clients/core/MFidClient.h"
#include "clients/core/MNote.h"
#include "clients/core/MOrigineProspect.h"
#include "clients/core/MTodoList.h"
#include "clients/core/MTypeSuivi.h"
#include "clients/ui/FCliDistance.h"
#include "clients/ui/FContactClient.h"
#include "clients/ui/FExportContact.h"
#include "clients/ui/FFidClient.h"
#include "clients/ui/FImpData_2.h"
#include "clients/ui/FNote.h"
#include "clients/ui/FOrigineProspect.h"
#include "clients/ui/FSuiviClient.h"
#include "clients/ui/FTodoList.h"
#include "clients/ui/FTypeSuivi.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "common/ui/FAttenteExportProduit.h"
#include "common/ui/FAttenteImportProduit.h"
#include "gallery/Galerie.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/office/Workbook.h"
#include "platform/os/WorkFolder.h"
#include "platform/report/Report.h"
#include "printing/ui/FERelationClient.h"

#include <QCheckBox>
#include <memory>

namespace {

// Follow-ups, notes, contacts, tasks, origins, prospects and loyalty rows of the sample's
// clients; written once.
void grDonnees() {
    static bool faites = false;
    if (faites)
        return;
    faites = true;
    MdBaseFactDev->DbFactDev().Connection().executeScript(QStringLiteral(R"sql(
UPDATE OR INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_PAYS, ADR_FORCEE, ADR_INCONNUE)
  VALUES ('C0002', '12 rue des Écoles', '69001', 'LYON', 'FRANCE', 'F', 'F');
UPDATE OR INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_PAYS, ADR_FORCEE, ADR_INCONNUE)
  VALUES ('C0003', '8 chemin des Vignes', '13001', 'MARSEILLE', 'FRANCE', 'F', 'F');
UPDATE FACTDEV SET CLI_CODE = 'C0002', DF_MONTANT = 1336.5, DF_VALIDE = 'T', DF_REGLEE = 'T',
  DF_DATE_REGLEE = '2024-03-15', DF_ANNULEE = 'F' WHERE DF_NUM = 'FA-2024-00011' AND DF_TYPE = 'FA';
UPDATE FACTDEV SET CLI_CODE = 'C0001', DF_MONTANT = 420, DF_VALIDE = 'T', DF_REGLEE = 'T',
  DF_DATE_REGLEE = '2024-03-12', DF_ANNULEE = 'F' WHERE DF_NUM = 'FA-2024-00012' AND DF_TYPE = 'FA';
UPDATE OR INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_REF, DF_DATE, DF_MONTANT, DF_VALIDE,
  DF_REGLEE, DF_DATE_REGLEE, DF_ANNULEE, ID_EXERCICE) VALUES ('FA-2024-00004', 'FA', 'C0003', 'MARTIN Sophie',
  'Bougies', '2024-01-15', 640, 'T', 'T', '2024-01-22', 'F', 1) MATCHING (DF_NUM, DF_TYPE);
UPDATE OR INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_REF, DF_DATE, DF_MONTANT, DF_VALIDE,
  DF_REGLEE, DF_DATE_REGLEE, DF_ANNULEE, ID_EXERCICE) VALUES ('FA-2024-00009', 'FA', 'C0003', 'MARTIN Sophie',
  'Coffrets', '2024-02-05', 480, 'T', 'T', '2024-02-14', 'F', 1) MATCHING (DF_NUM, DF_TYPE);
UPDATE OR INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_REF, DF_DATE, DF_MONTANT, DF_VALIDE,
  DF_REGLEE, DF_DATE_REGLEE, DF_ANNULEE, ID_EXERCICE) VALUES ('FA-2024-00013', 'FA', 'C0003', 'MARTIN Sophie',
  'Atelier', '2024-03-11', 275.5, 'T', 'T', '2024-03-18', 'F', 1) MATCHING (DF_NUM, DF_TYPE);
UPDATE CLIENT SET CIVILITE = 2, PRG_FIDELITE = 'T', CLI_ORIGINE = 'Salon artisanal',
  CODE_PROSPECT = 'Recommandation' WHERE CLI_CODE = 'C0003';
UPDATE CLIENT SET CLI_ORIGINE = 'Site internet', PRG_FIDELITE = 'T' WHERE CLI_CODE = 'C0001';
UPDATE CLIENT SET CLI_ORIGINE = 'Salon artisanal', CODE_PROSPECT = 'Mailing' WHERE CLI_CODE = 'C0002';
UPDATE OR INSERT INTO ORIGINE_CLIENT (ORIGINE, CLIENT_ASSOCIES, CLIENT_FACTURES, MONTANT)
  VALUES ('Salon artisanal', 2, 1, 1336.5) MATCHING (ORIGINE);
UPDATE OR INSERT INTO ORIGINE_CLIENT (ORIGINE, CLIENT_ASSOCIES, CLIENT_FACTURES, MONTANT)
  VALUES ('Site internet', 1, 1, 420) MATCHING (ORIGINE);
UPDATE OR INSERT INTO ORIGINE_CLIENT (ORIGINE, CLIENT_ASSOCIES, CLIENT_FACTURES, MONTANT)
  VALUES ('Bouche à oreille', 0, 0, 0) MATCHING (ORIGINE);
UPDATE OR INSERT INTO PROSPECT (LIBELLE, CLIENT_ASSOCIES, CLIENT_FACTURES, MONTANT)
  VALUES ('Recommandation', 1, 0, 0) MATCHING (LIBELLE);
UPDATE OR INSERT INTO PROSPECT (LIBELLE, CLIENT_ASSOCIES, CLIENT_FACTURES, MONTANT)
  VALUES ('Mailing', 1, 1, 1336.5) MATCHING (LIBELLE);
UPDATE OR INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_CIVILITE, CLI_FONCTION, CLI_MAIL,
  CLI_PREF_TEL, CLI_TEL, CLI_PREF_PORT, CLI_PORT, ENVOI_FACT)
  VALUES ('C0002', 'Paul Dupont', 2, 'Gérant', 'paul.dupont@exemple.fr', '+33', '0478000001', '+33',
  '0612345678', 'T') MATCHING (CLI_CODE, CLI_INTERLOCUTEUR);
UPDATE OR INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_CIVILITE, CLI_FONCTION, CLI_MAIL,
  CLI_PREF_TEL, CLI_TEL, ENVOI_FACT)
  VALUES ('C0002', 'Claire Roux', 1, 'Comptable', 'compta@dupont-fils.fr', '+33', '0478000002', 'F')
  MATCHING (CLI_CODE, CLI_INTERLOCUTEUR);
UPDATE OR INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_CIVILITE, CLI_FONCTION, CLI_MAIL,
  ENVOI_FACT) VALUES ('C0004', 'Marc Girard', 2, 'Boulanger', 'marc@boulangerie-halles.fr', 'F')
  MATCHING (CLI_CODE, CLI_INTERLOCUTEUR);
UPDATE OR INSERT INTO CLI_NOTES (CLI_CODE, CLI_NOTE_DATE_CREAT, CLI_NOTE_DATE_ECHEANCE, CLI_NOTE_DATE_MOD,
  CLI_NOTE_RAPPEL, PRIORITE, STATUS, CLI_COMMENTAIRE) VALUES ('C0002', '2024-03-01 10:00:00', '2024-04-15',
  '2024-03-05 16:20:00', 'T', 3, 2,
  '<html><body><p>Rappeler <b>M. Dupont</b> pour le devis de la vitrine.</p><p>Préfère être appelé le matin.</p></body></html>')
  MATCHING (CLI_CODE);
UPDATE OR INSERT INTO CLI_NOTES (CLI_CODE, CLI_NOTE_DATE_CREAT, CLI_NOTE_RAPPEL, PRIORITE, STATUS,
  CLI_COMMENTAIRE) VALUES ('C0003', '2024-02-11 09:15:00', 'F', 2, 0, '<html><body><p>Cliente fidèle, aime les nouveautés.</p></body></html>')
  MATCHING (CLI_CODE);
UPDATE OR INSERT INTO CLI_SUIV (ID, CLI_CODE, CLI_TYPE_SUIVI, STATUS, CLI_RESUME, CLI_COMMENTAIRE,
  CLI_SUIV_DATE_CREAT, CLI_SUIV_FACT, CLI_SUIV_DF_NUM, CLI_SUIV_TPS_PASSE, CLI_SUIV_TPS_UNIT)
  VALUES (9001, 'C0002', 1, 3, 'Demande de devis', '<html><body><p>Vitrine de 3 m, <i>livraison avant Pâques</i>.</p></body></html>',
  '2024-02-20 11:00:00', 'F', '', '00:30', '0') MATCHING (ID);
UPDATE OR INSERT INTO CLI_SUIV (ID, CLI_CODE, CLI_TYPE_SUIVI, STATUS, CLI_RESUME, CLI_COMMENTAIRE,
  CLI_SUIV_DATE_CREAT, CLI_SUIV_DATE_MOD, CLI_SUIV_FACT, CLI_SUIV_DF_NUM, CLI_SUIV_TPS_PASSE, CLI_SUIV_TPS_UNIT)
  VALUES (9002, 'C0002', 4, 2, 'Pose de la vitrine', '<html><body><p>Pose faite, reste un réglage de la porte.</p></body></html>',
  '2024-03-06 14:00:00', '2024-03-07 09:00:00', 'T', 'FA-2024-00011', '02:15', '0') MATCHING (ID);
UPDATE OR INSERT INTO NOTES (ID, SUJET, LIB_NOTE, DATE_CREATION, DATE_ECHEANCE, DATE_FIN, PRIORITE, STATUS,
  TERMINEE) VALUES ('0000001', 'Préparer le salon', 'Stand, affiches et cartes de visite', '2024-03-01',
  '2024-04-10', NULL, 3, 2, 'F') MATCHING (ID);
UPDATE OR INSERT INTO NOTES (ID, SUJET, LIB_NOTE, DATE_CREATION, DATE_ECHEANCE, DATE_FIN, PRIORITE, STATUS,
  TERMINEE) VALUES ('0000002', 'Renouveler l''assurance', 'Comparer trois devis', '2024-02-15', '2024-03-31',
  '2024-03-20', 2, 3, 'T') MATCHING (ID);
UPDATE OR INSERT INTO NOTES (ID, SUJET, LIB_NOTE, DATE_CREATION, DATE_ECHEANCE, DATE_FIN, PRIORITE, STATUS,
  TERMINEE) VALUES ('0000003', 'Photographier la collection', NULL, '2024-03-10', '2024-05-02', NULL, 1, 0,
  'F') MATCHING (ID);
UPDATE PARAM_FIDELITE SET FID_ACTIF_1 = 'T', FID_ACTIF_2 = 'F', FID_NB_POINTS_1 = 1, FID_MONTANT_1 = 10,
  FID_NB_TOT_POINTS_1 = 100, FID_DATE_DEBUT_1 = '2024-01-01', FID_VALIDE_1 = 24;
UPDATE OR INSERT INTO FID_CLIENT (CLI_CODE, DF_TYPE, DF_NUM, ID_EXERCICE, ID_RECETTE, RC_DATE, DF_MONTANT,
  NB_POINTS, NB_POINTS_RESTE, PEREMPTION, REM_OBTENUE, REM_DF_NUM, FORCAGE_POINTS)
  VALUES ('C0003', 'FA', 'FA-2021-00031', 1, 2, '2021-11-05', 190, 19, 19, 'T', 'F', '', 'F')
  MATCHING (CLI_CODE, DF_NUM, DF_TYPE, ID_EXERCICE, ID_RECETTE);
UPDATE OR INSERT INTO FID_CLIENT (CLI_CODE, DF_TYPE, DF_NUM, ID_EXERCICE, ID_RECETTE, RC_DATE, DF_MONTANT,
  NB_POINTS, NB_POINTS_RESTE, PEREMPTION, REM_OBTENUE, REM_DF_NUM, FORCAGE_POINTS)
  VALUES ('C0003', 'FA', 'FA-2024-00004', 1, 4, '2024-01-22', 640, 64, 0, 'F', 'T', 'FA-2024-00009', 'F')
  MATCHING (CLI_CODE, DF_NUM, DF_TYPE, ID_EXERCICE, ID_RECETTE);
UPDATE OR INSERT INTO FID_CLIENT (CLI_CODE, DF_TYPE, DF_NUM, ID_EXERCICE, ID_RECETTE, RC_DATE, DF_MONTANT,
  NB_POINTS, NB_POINTS_RESTE, PEREMPTION, REM_OBTENUE, REM_DF_NUM, FORCAGE_POINTS)
  VALUES ('C0003', 'FA', 'FA-2024-00009', 1, 9, '2024-02-14', 480, 50, 14, 'F', 'F', '', 'T')
  MATCHING (CLI_CODE, DF_NUM, DF_TYPE, ID_EXERCICE, ID_RECETTE);
UPDATE OR INSERT INTO FID_CLIENT (CLI_CODE, DF_TYPE, DF_NUM, ID_EXERCICE, ID_RECETTE, RC_DATE, DF_MONTANT,
  NB_POINTS, NB_POINTS_RESTE, PEREMPTION, REM_OBTENUE, REM_DF_NUM, FORCAGE_POINTS)
  VALUES ('C0003', 'FA', 'FA-2024-00013', 1, 13, '2024-03-18', 275.5, 28, 28, 'F', 'F', '', 'F')
  MATCHING (CLI_CODE, DF_NUM, DF_TYPE, ID_EXERCICE, ID_RECETTE);
UPDATE OR INSERT INTO FID_CLIENT (CLI_CODE, DF_TYPE, DF_NUM, ID_EXERCICE, ID_RECETTE, RC_DATE, DF_MONTANT,
  NB_POINTS, NB_POINTS_RESTE, PEREMPTION, REM_OBTENUE, REM_DF_NUM, FORCAGE_POINTS)
  VALUES ('C0001', 'FA', 'FA-2024-00012', 1, 12, '2024-03-12', 420, 42, 42, 'F', 'F', '', 'F')
  MATCHING (CLI_CODE, DF_NUM, DF_TYPE, ID_EXERCICE, ID_RECETTE);
)sql"));
}

// A window made on a module it then owns.
template <class Fenetre, class Module>
std::unique_ptr<QWidget> grPossede(Module* md, std::unique_ptr<Fenetre> f) {
    md->setParent(f.get());
    return f;
}

// The client module on C0002 with its satellites and follow-ups, the second follow-up current.
TMdClient* grClientSuivis() {
    grDonnees();
    auto* md = new TMdClient;
    md->FiltreClients(TousLesClients());
    md->TblClient->Locate(QStringLiteral("CLI_CODE"), QStringLiteral("C0002"));
    md->OuvrirSatellites();
    md->OuvrirSuivis();
    md->TblSuiviCli->Last();
    return md;
}

TMdNote* grNotes() {
    grDonnees();
    auto* md = new TMdNote;
    md->Filtrer();
    md->TblSuiviNote->Locate(QStringLiteral("CLI_CODE"), QStringLiteral("C0002"));
    return md;
}

TMdFidClient* grFidelite() {
    grDonnees();
    auto* md = new TMdFidClient;
    md->OuvrirPoints();
    md->OuvrirFactures();
    md->OuvrirDetail(QStringLiteral("C0003"));
    return md;
}

template <class Module> Module* grRepartition(const char* colonne, const char* libelle) {
    grDonnees();
    auto* md = new Module;
    md->Ouvrir();
    md->Tbl->Locate(QString::fromLatin1(colonne), QString::fromUtf8(libelle));
    return md;
}

// A sheet of three clients as the import reads it, its first line the headings; its path.
QString grClasseurImport() {
    const QString fichier = WorkFolder::file(QStringLiteral("clients-galerie.xlsx"));
    office::WorkbookWriter classeur;
    const QStringList lignes[] = {
        {"Code", "Société", "CP", "Ville", "Adresse", "Contact"},
        {"IMP01", "Boulangerie Rivière", "01000", "BOURG-EN-BRESSE", "3 rue du Four", "Anne Rivière"},
        {"IMP02", "Garage du Lac", "74000", "ANNECY", "8 quai Ouest", "Luc Favre"},
        {"IMP03", "Fleurs & Cie", "38000", "GRENOBLE", "1 place Verdun", ""}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            classeur.setText(r, c, lignes[r][c]);
    classeur.save(fichier);
    return fichier;
}

std::unique_ptr<QWidget> grAjoutOrigine() {
    auto* md = grRepartition<TMdOrigine>("ORIGINE", "Salon artisanal");
    md->Tbl->Append();
    return grPossede(md, std::make_unique<TFrmAjoutModOrigine>(*md));
}

std::unique_ptr<QWidget> grDetailOrigine() {
    auto* md = grRepartition<TMdOrigine>("ORIGINE", "Salon artisanal");
    md->RemplirDetail();
    return grPossede(md, std::make_unique<TFrmDetailOrigine>(*md));
}

} // namespace

BRV_GALERIE(TFrmTypeSuivi, [] { return std::make_unique<TFrmTypeSuivi>(); });
BRV_GALERIE(TFrmAjoutModTypeSuivi, [] {
    auto* md = new TMdTypeSuivi;
    md->Ouvrir();
    md->QrTypeSuivi->Edit();
    return grPossede(md, std::make_unique<TFrmAjoutModTypeSuivi>(md));
});
BRV_GALERIE(TFrmSuiviClient, [] {
    TMdClient* md = grClientSuivis();
    return grPossede(md, std::make_unique<TFrmSuiviClient>(*md));
});
BRV_GALERIE(TFrmAjoutModSuivi, [] {
    TMdClient* md = grClientSuivis();
    md->TblSuiviCli->Edit();
    return grPossede(md, std::make_unique<TFrmAjoutModSuivi>(*md, false));
});
BRV_GALERIE(TFrmNomRapport, [] { return std::make_unique<TFrmNomRapport>(); });
BRV_GALERIE(TFrmNote, [] {
    grDonnees();
    return std::make_unique<TFrmNote>();
});
BRV_GALERIE(TFrmAjoutModNote, [] {
    TMdNote* md = grNotes();
    md->OuvrirContacts();
    md->TblSuiviNote->Edit();
    return grPossede(md, std::make_unique<TFrmAjoutModNote>(*md, false));
});
BRV_GALERIE(TFrmSelNoteClient, [] {
    grDonnees();
    return std::make_unique<TFrmSelNoteClient>();
});
BRV_GALERIE(TFrmDetailContactNote1, [] {
    TMdNote* md = grNotes();
    md->OuvrirContacts();
    return grPossede(md, std::make_unique<TFrmDetailContactNote1>(*md->QrContactClient));
});
BRV_GALERIE(TFrmContactClient, [] {
    grDonnees();
    return std::make_unique<TFrmContactClient>();
});
static std::unique_ptr<QWidget> grContact() {
    grDonnees();
    auto* md = new TMDContactClient;
    md->FiltrerClient(QStringLiteral("C0002"));
    md->TblContactCli->Edit();
    return grPossede(md, std::make_unique<TFrmAjoutModContactClient>(*md));
}
BRV_GALERIE(TFrmAjoutModContactClient, grContact);
// The contact entry the client card and the contact list share, drawn as the list's.
BRV_GALERIE(TFrmEntreeContact, grContact);
BRV_GALERIE(TFrmExportContact, [] { return std::make_unique<TFrmExportContact>(); });
BRV_GALERIE(TFrmImpData_2, [] {
    auto w = std::make_unique<TFrmImpData_2>(grClasseurImport());
    w->CbEntete->setChecked(true);
    return w;
});
BRV_GALERIE(TFrmAttenteImportProduit, [] { return std::make_unique<TFrmAttenteImportProduit>(); });
BRV_GALERIE(TFrmTodoList, [] {
    grDonnees();
    return std::make_unique<TFrmTodoList>();
});
BRV_GALERIE(TFrmAjoutModTodoList, [] {
    grDonnees();
    auto* md = new TMdTodoList;
    md->Ouvrir();
    md->QrNotes->Edit();
    return grPossede(md, std::make_unique<TFrmAjoutModTodoList>(*md));
});
static std::unique_ptr<QWidget> grOrigine() {
    grDonnees();
    return std::make_unique<TFrmOrigine>();
}
BRV_GALERIE(TFrmOrigine, grOrigine);
// The list shared by the origins and the prospects, drawn on the origins.
BRV_GALERIE(TFrmRepartition, grOrigine);
BRV_GALERIE(TFrmProspect, [] {
    grDonnees();
    return std::make_unique<TFrmProspect>();
});
BRV_GALERIE(TFrmAjoutModOrigine, grAjoutOrigine);
BRV_GALERIE(TFrmAjoutModProspect, [] {
    auto* md = grRepartition<TMdProspect>("LIBELLE", "Recommandation");
    md->Tbl->Append();
    return grPossede(md, std::make_unique<TFrmAjoutModProspect>(*md));
});
BRV_GALERIE(TFrmDetailOrigine, grDetailOrigine);
BRV_GALERIE(TFrmDetailProspect, [] {
    auto* md = grRepartition<TMdProspect>("LIBELLE", "Recommandation");
    md->RemplirDetail();
    return grPossede(md, std::make_unique<TFrmDetailProspect>(*md));
});
// The entry and the detail shared by the origins and the prospects, drawn on the origins.
BRV_GALERIE(TFrmAjoutModRepartition, grAjoutOrigine);
BRV_GALERIE(TFrmDetailRepartition, grDetailOrigine);
BRV_GALERIE(TFrmAttenteExportOrigine, [] { return std::make_unique<TFrmAttenteExportOrigine>(); });
BRV_GALERIE(TFrmAttenteExportProspect, [] { return std::make_unique<TFrmAttenteExportProspect>(); });
static std::unique_ptr<QWidget> grFidClient() {
    grDonnees();
    return std::make_unique<TFrmFidClient>();
}
BRV_GALERIE(TFrmFidClient, grFidClient);
// The loyalty lists' shared window, drawn as the points' list.
BRV_GALERIE(TFrmFidListe, grFidClient);
BRV_GALERIE(TFrmFidClientFact, [] {
    grDonnees();
    return std::make_unique<TFrmFidClientFact>();
});
static std::unique_ptr<QWidget> grFidDetail() {
    TMdFidClient* md = grFidelite();
    return grPossede(md, std::make_unique<TFrmFidClientDetail>(*md, QStringLiteral("C0003"),
                                                               QStringLiteral("MARTIN Sophie"),
                                                               QStringLiteral("42")));
}
BRV_GALERIE(TFrmFidClientDetail, grFidDetail);
// The loyalty details' shared window, drawn as a client's points.
BRV_GALERIE(TFrmFidDetail, grFidDetail);
BRV_GALERIE(TFrmFidDetailClientFact, [] {
    TMdFidClient* md = grFidelite();
    return grPossede(md, std::make_unique<TFrmFidDetailClientFact>(
                             *md, QStringLiteral("C0003"), QStringLiteral("MARTIN Sophie"),
                             QStringLiteral("755,50"), QStringLiteral("2")));
});
BRV_GALERIE(TFrmForcagePoints, [] {
    TMdFidClient* md = grFidelite();
    md->QrFidClientDetail->Locate(QStringLiteral("DF_NUM"), QStringLiteral("FA-2024-00013"));
    return grPossede(md, std::make_unique<TFrmForcagePoints>(*md));
});
BRV_GALERIE(TFrmCliDistance, [] { return std::make_unique<TFrmCliDistance>(); });

// Page 1 of the follow-up sheet, of one client's notes and of the notes of several clients, each
// by its printed layout or its PDF twin (Etat).
namespace {
template <class Etat> QImage grSuivi() {
    std::unique_ptr<TMdClient> md(grClientSuivis());
    md->RemplirImpSuivi();
    Etat etat(nullptr, false, QStringLiteral("Rapport d'intervention"), *md->CdsImpSuivi);
    return PageEtatGalerie(*etat.QrESuivi);
}
template <class Etat> QImage grNotesClient() {
    std::unique_ptr<TMdNote> md(grNotes());
    md->RemplirImpNotes();
    Etat etat(nullptr, false, *md->CdsImpNotes);
    return PageEtatGalerie(*etat.QrENotes);
}
template <class Etat> QImage grSelNotes() {
    grDonnees();
    RemplirImpSelNote({});
    Etat etat(nullptr, false, MdBaseFactDev->Cds(QStringLiteral("CdsImpSelNote")));
    return PageEtatGalerie(*etat.QRFactDev);
}
} // namespace
BRV_GALERIE_IMAGE(EtatSuivi, "TFrmESuivi", grSuivi<TFrmESuivi>);
BRV_GALERIE_IMAGE(EtatSuiviPDF, "TFrmESuiviPDF", grSuivi<TFrmESuiviPDF>);
// The three share the layout of TFrmERelationClient (the client block, the comment's body): the
// follow-up sheet shows it.
BRV_GALERIE_IMAGE(EtatRelationClient, "TFrmERelationClient", grSuivi<TFrmESuivi>);
BRV_GALERIE_IMAGE(EtatNotes, "TFrmENotes", grNotesClient<TFrmENotes>);
BRV_GALERIE_IMAGE(EtatNotesPDF, "TFrmENotesPDF", grNotesClient<TFrmENotesPDF>);
BRV_GALERIE_IMAGE(EtatSelNotes, "TFrmESelNote", grSelNotes<TFrmESelNote>);
BRV_GALERIE_IMAGE(EtatSelNotesPDF, "TFrmESelNotePDF", grSelNotes<TFrmESelNotePDF>);
