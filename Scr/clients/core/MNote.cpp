#include "clients/core/MNote.h"

#include "common/core/AccesChamps.h"
#include "common/core/ChampsMemoire.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/Clock.h"
#include "settings/core/ComposantsModule.h"

namespace {

const QString kSqlRechNote = QStringLiteral("SELECT CLI_CODE FROM CLI_NOTES WHERE CLI_CODE = :CLI_CODE");
const QString kSqlCliAdr =
    QStringLiteral("SELECT CLI_CODE, CLI_ADR1, CLI_ADR2, CLI_LIEU_DIT, CLI_BP, CLI_CP, CLI_VILLE, CLI_PAYS "
                   "FROM CLI_ADR WHERE CLI_CODE = :CLI_CODE");
// The notes of the report with their client's name and civility; "%1": the one-client condition.
const QString kSqlSelNotes = QStringLiteral(
    "SELECT N.*, C.CLI_RAISOC, C.CIVILITE FROM CLI_NOTES N JOIN CLIENT C ON C.CLI_CODE = N.CLI_CODE%1 "
    "ORDER BY N.CLI_CODE");
const char kColonnesNote[] = "CLI_CODE;STATUS;PRIORITE;CLI_COMMENTAIRE;CLI_NOTE_RAPPEL;"
                             "CLI_NOTE_DATE_ECHEANCE;CLI_NOTE_DATE_CREAT;CLI_NOTE_DATE_MOD";

QDateTime maintenantALaSeconde() {
    const QDateTime t = Clock::now();
    return t.addMSecs(-t.time().msec());
}

} // namespace

void ValeursNouvelleNote(TDataSet& note, const QString& codeClient) {
    EcrireChamp(note, "CLI_CODE", codeClient);
    EcrireChamp(note, "STATUS", 0);
    EcrireChamp(note, "PRIORITE", 0);
    EcrireChamp(note, "CLI_COMMENTAIRE", QString());
    EcrireChamp(note, "CLI_NOTE_RAPPEL", QStringLiteral("F"));
    EcrireChamp(note, "CLI_NOTE_DATE_ECHEANCE", QVariant());
    EcrireChamp(note, "CLI_NOTE_DATE_CREAT", maintenantALaSeconde());
    EcrireChamp(note, "CLI_NOTE_DATE_MOD", QVariant());
}

Controle ControleNote(TDataSet& note) {
    if (ChampVrai(note, "CLI_NOTE_RAPPEL") &&
        note.FieldByName(QStringLiteral("CLI_NOTE_DATE_ECHEANCE")).IsNull())
        return Refus(
            QStringLiteral("La date d'échéance du rappel est obligatoire si vous cochez la case \"Rappel\""),
            {}, kEdDateEcheanceNote);
    return std::nullopt;
}

void CreerChampsImpNote(TClientDataSet& cds) {
    CreerChampsMemoire(cds, QStringLiteral("CLI_CODE:S7;CLI_RAISOC:S60;CLI_ADR1:S54;CLI_ADR2:S54;CLI_BP:S20;"
                                           "CLI_LIEUDIT:S54;CLI_CP:S10;CLI_VILLE:S54;CLI_PAYS:S54;CLI_COM:M;"
                                           "CLI_CIVILITE:I;CLI_RAPPEL:S1;CLI_DATE_RAPPEL:D;CLI_DATE_CREAT:DT;"
                                           "CLI_DATE_DERN_MOD:DT"));
    cds.CreateDataSet();
}

void RemplirLigneImpNote(TClientDataSet& cds, const QString& codeClient, const QString& raisonSociale,
                         int civilite, TDataSet* adresse, TDataSet& note) {
    cds.EmptyDataSet();
    cds.Append();
    EcrireChamp(cds, "CLI_CODE", codeClient);
    EcrireChamp(cds, "CLI_RAISOC", raisonSociale);
    EcrireChamp(cds, "CLI_CIVILITE", civilite);
    RemplirAdresseImp(cds, adresse, "CLI_LIEUDIT");
    EcrireChamp(cds, "CLI_COM", TexteChamp(note, "CLI_COMMENTAIRE"));
    EcrireChamp(cds, "CLI_RAPPEL", TexteChamp(note, "CLI_NOTE_RAPPEL"));
    for (const auto& [de, vers] : {std::pair{"CLI_NOTE_DATE_ECHEANCE", "CLI_DATE_RAPPEL"},
                                   std::pair{"CLI_NOTE_DATE_CREAT", "CLI_DATE_CREAT"},
                                   std::pair{"CLI_NOTE_DATE_MOD", "CLI_DATE_DERN_MOD"}})
        EcrireChamp(cds, vers, note.FieldByName(QString::fromLatin1(de)).Value());
    cds.Post();
}

void RemplirAdresseImp(TClientDataSet& cds, TDataSet* adresse, const char* lieuDit) {
    const bool lue = adresse && adresse->Active() && !adresse->IsEmpty();
    for (const auto& [de, vers] :
         {std::pair{"CLI_ADR1", "CLI_ADR1"}, std::pair{"CLI_ADR2", "CLI_ADR2"},
          std::pair{"CLI_LIEU_DIT", lieuDit}, std::pair{"CLI_BP", "CLI_BP"}, std::pair{"CLI_CP", "CLI_CP"},
          std::pair{"CLI_VILLE", "CLI_VILLE"}, std::pair{"CLI_PAYS", "CLI_PAYS"}})
        EcrireChamp(cds, vers, lue ? TexteChamp(*adresse, de) : QString());
}

int RemplirImpSelNote(const QStringList& codes) {
    TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsImpSelNote"));
    cds.EmptyDataSet();
    QObject proprietaire;
    TSQuery* notes = CreerRequete(
        &proprietaire, "QrSelNotes",
        kSqlSelNotes.arg(codes.isEmpty() ? QString() : QStringLiteral(" WHERE N.CLI_CODE = :CLI_CODE")));
    TSQuery* adresse = CreerRequete(&proprietaire, "TblCliAdr", kSqlCliAdr);
    const auto ajouter = [&] {
        for (notes->First(); !notes->Eof(); notes->Next()) {
            adresse->Close();
            adresse->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(TexteChamp(*notes, "CLI_CODE"));
            adresse->Open();
            cds.Append();
            for (const char* c : {"CLI_CODE", "CLI_COMMENTAIRE", "CLI_NOTE_RAPPEL", "CLI_NOTE_DATE_ECHEANCE",
                                  "CLI_NOTE_DATE_CREAT", "CLI_NOTE_DATE_MOD"})
                EcrireChamp(cds, c, notes->FieldByName(QString::fromLatin1(c)).Value());
            EcrireChamp(cds, "RAISOC", TexteChamp(*notes, "CLI_RAISOC"));
            EcrireChamp(cds, "CLI_CIVILITE",
                        QString::number(notes->FieldByName(QStringLiteral("CIVILITE")).AsInteger()));
            RemplirAdresseImp(cds, adresse, "CLI_LIEU_DIT");
            cds.Post();
        }
    };
    if (codes.isEmpty()) {
        notes->Open();
        ajouter();
    } else {
        for (const QString& code : codes) {
            notes->Close();
            notes->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(code);
            notes->Open();
            ajouter();
        }
    }
    cds.First();
    return cds.RecordCount();
}

bool NoteDejaCreee(const EDatabaseError& erreur, TUpdateKind genre) {
    const auto* moteur = dynamic_cast<const EDBEngineError*>(&erreur);
    if (genre != TUpdateKind::ukInsert || !moteur ||
        FbDriver::classify(*moteur) != FbDriver::FbErrorKind::DuplicateKey)
        return false;
    MessageDlgErreur(kMsgNoteExiste);
    return true;
}

TMdNote::TMdNote(const QString& modele, QObject* parent) : QObject(parent), modele_(modele) {
    setObjectName(QStringLiteral("MdNote"));
    TblSuiviNote =
        CreerRequeteCache(this, "TblSuiviNote", QString(modele_).replace(QStringLiteral("%s"), QString()),
                          "CLI_NOTES", "CLI_CODE", kColonnesNote);
    QrRechNote = CreerRequete(this, "QrRechNote", kSqlRechNote);
    TblCliAdr = CreerRequete(this, "TblCliAdr", kSqlCliAdr);
    QrContactClient = CreerRequete(this, "QrContactClient", kSqlContactsAffiches);
    DsSuiviNote = CreerSource(this, "DsSuiviNote", TblSuiviNote);
    DsContactClient = CreerSource(this, "DsContactClient", QrContactClient);
    CdsImpNotes = new TClientDataSet(this);
    CdsImpNotes->setObjectName(QStringLiteral("CdsImpNotes"));
    CreerChampsImpNote(*CdsImpNotes);

    TblSuiviNote->BeforePost = [this](TDataSet& ds) {
        if (const Controle refus = ControleNote(ds)) {
            for (const QString& m : refus->messages)
                MessageDlgErreur(m);
            if (MontrerControle)
                MontrerControle(refus->controle);
            throw EAbort();
        }
    };
    TblSuiviNote->AfterPost = [this](TDataSet&) { ecrire(); };
    TblSuiviNote->OnUpdateError = [](TDataSet& ds, const EDatabaseError& e, TUpdateKind genre,
                                     TUpdateAction& action) {
        if (!NoteDejaCreee(e, genre))
            ErreurMiseAJour(e, action, ds, {QStringLiteral("CLI_CODE")});
        action = TUpdateAction::uaAbort;
    };
}

TMdNote::~TMdNote() = default;

void TMdNote::Filtrer(const QString& code, const QString& nom) {
    QString conditions;
    QVariantMap valeurs;
    if (!code.isEmpty()) {
        conditions += QStringLiteral(" AND ") +
                      ConditionMotif(QStringLiteral("N.CLI_CODE"), QStringLiteral("RECH_CODE"));
        valeurs.insert(QStringLiteral("RECH_CODE"), MotifContient(code));
    }
    if (!nom.isEmpty()) {
        conditions += QStringLiteral(" AND ") +
                      ConditionMotif(QStringLiteral("C.CLI_RAISOC"), QStringLiteral("RECH_NOM"));
        valeurs.insert(QStringLiteral("RECH_NOM"), MotifContient(nom));
    }
    TblSuiviNote->Close();
    TblSuiviNote->SetSQL(QString(modele_).replace(QStringLiteral("%s"), conditions));
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it)
        TblSuiviNote->ParamByName(it.key()).SetValue(it.value());
    TblSuiviNote->Open();
    TblSuiviNote->First();
}

bool TMdNote::NoteExiste(const QString& codeClient) {
    QrRechNote->Close();
    QrRechNote->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(codeClient);
    QrRechNote->Open();
    const bool existe = !QrRechNote->IsEmpty();
    QrRechNote->Close();
    return existe;
}

bool TMdNote::CreerNote(const QString& codeClient, const QString& raisonSociale) {
    if (NoteExiste(codeClient)) {
        MessageDlgErreur(kMsgNoteExiste);
        return false;
    }
    TblSuiviNote->Insert();
    ValeursNouvelleNote(*TblSuiviNote, codeClient);
    EcrireChamp(*TblSuiviNote, "CLI_RAISOC", raisonSociale);
    return true;
}

void TMdNote::ecrire() {
    ::Enregistrer(MdBaseFactDev->DbFactDev(), {TblSuiviNote});
}

void TMdNote::Enregistrer() {
    if (EnEdition(TblSuiviNote))
        TblSuiviNote->Post();
    else if (TblSuiviNote->UpdatesPending())
        ecrire();
}

void TMdNote::Supprimer() {
    if (!TblSuiviNote->Active() || TblSuiviNote->IsEmpty())
        return;
    TblSuiviNote->Delete();
    try {
        ecrire();
    } catch (...) {
        TblSuiviNote->CancelUpdates();
        throw;
    }
}

void TMdNote::OuvrirContacts() {
    QrContactClient->Close();
    QrContactClient->ParamByName(QStringLiteral("CLI_CODE"))
        .SetAsString(TexteChamp(*TblSuiviNote, "CLI_CODE"));
    QrContactClient->Open();
}

void TMdNote::RemplirImpNotes() {
    TDataSet& n = *TblSuiviNote;
    const QString code = TexteChamp(n, "CLI_CODE");
    TblCliAdr->Close();
    TblCliAdr->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(code);
    TblCliAdr->Open();
    RemplirLigneImpNote(*CdsImpNotes, code, TexteChamp(n, "CLI_RAISOC"),
                        n.FieldByName(QStringLiteral("CIVILITE")).AsInteger(), TblCliAdr, n);
    TblCliAdr->Close();
}
