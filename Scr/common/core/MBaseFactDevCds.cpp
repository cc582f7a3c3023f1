// The in-memory datasets of the central data module and their handlers.
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "platform/data/ClientDataSet.h"

namespace {
struct DefCdsMd {
    const char* nom;
    // Fields in order, "NAME:TYPE": S<n> text of n characters, I integer, SI small integer,
    // F float, D date, DT date-time, M memo, B blob; a trailing "*" marks a calculated field.
    const char* champs;
};

const DefCdsMd kCdsMd[] = {
    {"CdsTablBord",
     "FACT_BROU:I;FACT_VAL:I;FACT_REGLEE:I;DEVIS:I;MNT_DEVIS:F;MNT_FACT_BROU:F;MNT_TOT_FACT:F;"
     "MNT_NBR_FACT:I;MNT_BIENS_DEVIS:F;MNT_SERV_DEVIS:F;MNT_BIENS_BROU:F;MNT_SERV_BROU:F;"
     "MNT_BIENS_VAL:F;MNT_SERV_VAL:F;MNT_BIENS_REGLEE:F;MNT_SERV_REGLEE:F;MNT_TOT_BIENS:F;"
     "MNT_TOT_SERV:F;MNT_FACT_VAL:F;MNT_FACT_REGLEE:F;MNT_GAINS:F;MNT_PERTE:F;MNT_TOT_GAINS:F;"
     "MNT_TOT_PERTE:F;MNT_CA:F;MNT_NBR_FACT_R:I;MNT_TOT_FACT_R:F;MNT_TOT_BIENS_R:F;MNT_TOT_SERV_R:F;"
     "MNT_CHARGES_SOC:F;MNT_CHARGES_IMP:F;ACPT_PP:I;ACPT_PP_BIENS:F;ACPT_PP_MNT:F;ACPT_PP_SERV:F;"
     "RESULTAT:F;GAINS_PERTES:F;MNT_ACHAT:F;RESULTAT_NET:F;MNT_AVOIR_RBT:F;NB_AVOIR_RBT:I;"
     "NB_AVOIR_NRBT:I;MNT_AVOIR_NRBT:F;AVOIR_PP_BIENS:F;AVOIR_PP_SERV:F;AVOIR_RBT_BIENS:F;"
     "AVOIR_RBT_SERV:F;CONT_FORM_PRO:F;MARGE:F;MNT_AUT_REC:F;FRAIS_CHAMBRE:F;FACTURES:I;"
     "MNT_ENCOURS_FACT:F;PANIER_MOYEN:F;POURC_ENCOURS_FACT:F;BDC:I;MNT_BDC:F;MNT_BIENS_BDC:F;"
     "MNT_SERV_BDC:F;MNT_CA_NET:F;NBR_MNT_NON_AFFECTE:F;MNT_RGLT_NON_AFFECTE:F;MNT_TS_DEVIS:F;"
     "MNT_TS_BDC:F;MNT_TS_FA_ATT_VAL:F;MNT_TS_FA_ATT_PAI:F;MNT_TS_FA_REGLEE:F;MNT_TS_AV_RBT:F;"
     "MNT_TS_PREV:F;MNT_TS_RGLT:F;MNT_TS_AV_NRBT:F"},
    {"CdsFactures", "DF_NUM:S15;DF_TYPE:S2;DF_REF:S64;DF_DATE:DT;CLI_RAISOC:S60;DF_MONTANT:F;DF_DEJA_REGLE:F;"
                    "DF_RESTE:F;RC_NATURE:S60;RC_REF:S50;RC_PAIEMENT:S20;RBA_NOM:S20;RC_DATE:D;RC_MONTANT:F;"
                    "CLI_CODE:S7;DF_ACOMPTE:F;DF_DATE_ECHE:D;NB_RELANCE:I;DATE_RELANCE:D"},
    {"CdsFacturesDV",
     "DF_NUM:S15;DF_TYPE:S2;DF_REF:S64;DF_DATE:DT;CLI_RAISOC:S60;DF_MONTANT:F;DF_DEJA_REGLE:F;"
     "DF_RESTE:F;RC_NATURE:S60;RC_REF:S50;RC_PAIEMENT:S20;RBA_NOM:S20;RC_DATE:D;RC_MONTANT:F;"
     "CLI_CODE:S7;DF_ACOMPTE:F;DF_DATE_ECHE:D"},
    {"CdsRecette",
     "ID_EXERCICE:I;ID:I;ORDER_ID:I;TYPE_DF:S2;RC_CLI_CODE:S7;RC_NATURE:S60;RC_MONTANT:F;"
     "RC_PAIEMENT:S20;RC_DETAIL:S1;RC_POINTE:S1;RC_REF:S50;RBA_NOM:S20;RC_NUM_PIECE:S20;"
     "RC_TYP_REC:S10;DF_NUM:S15;DF_RESTE:F;CLI_RAISOC:S60;MNT_ACPTE:F;REF_FACT:S60;MNT_TOT_FACT:F;"
     "DF_RESTE_FA:F;DF_ACPT_REGLE:F;MNT_AVOIR:F;DF_FACT_ASS:S20;RC_DATE:D;MNT_AVOIR_RBT:F;"
     "MNT_PAYE_FACT:F;REM_FID:S1;ENTITE_RAISOC:S64;NUM_BDC_CLIENT:S30"},
    {"CdsAvoir", "CLI_CODE:S7;NUM_FACT:S15;NUM_AVOIR:S15;MNT_AVOIR:F;MNT_RBT:F;SELECTION:S1;MNT_A_REGLER:F"},
    {"CdsLigFact",
     "DF_NUM:S15;DF_LIG:I;ART_QTE:F;ART_PU:F;DF_MNT_LIG:F;DF_REMISE:F;DF_TYPE_REMISE:S1;DF_NB_LIG:I;"
     "TYP_ART:S8;CODE_EP:S15;MNT_EP:F;SELECTED:S1;ART_DESIGNATION:M;DF_MNT_LIG_TTC:F;"
     "DF_MNT_HT_REMISE:F;DF_MNT_REMISE:F;REF_FOURNISSEUR:S30;ART_NB_RECU:I;ART_CODE:S15;"
     "ART_DESIGNATION_TXT:M;ART_UNITE:S7;SERV_PERS:S1;TAR_ID:I;ART_LIBCOURT:S100;ART_LIEN_WEB:S255;"
     "CODE_NATURE:S3;CODE_ACTIVITE:S7;SP_TYPE_FACTURATION:S1"},
    {"CdsFacturesDVFAImp",
     "DF_TYPE:S10;DF_NUM:S15;CLI_RAISOC:S60;DF_MONTANT:F;DF_DATE:DT;DF_REF:S60;DF_DATE_ECHE:DT"},
    {"CdsClientAttestation",
     "CLI_CODE:S7;CLI_RAISOC:S60;CLI_NOM:S30;CLI_PRENOM:S30;CLI_ADR1:S54;CLI_ADR2:S54;"
     "CLI_LIEU_DIT:S54;CLI_BP:S20;CLI_CP:S10;CLI_VILLE:S54;CLI_PAYS:S30;CLI_CIVILITE:SI;MNT_CESU:F;"
     "MNT_CESU_P:F;TEXTE:M;DATE_PRESTA:D;INTER:S54;INT_DUREE:F;UNIT_J_H:SI;DF_MNT_LIG:F;TX_HORAIRE:F;"
     "ART_LIBCOURT:S100;RUPTURE:S100;DATE_PRESTA_DEBUT:D;MNT_AICI:F"},
    {"CdsImpSelNote",
     "CLI_CODE:S7;RAISOC:S54;CLI_CIVILITE:S3;CLI_COMMENTAIRE:B;CLI_NOTE_RAPPEL:S1;"
     "CLI_NOTE_DATE_ECHEANCE:D;CLI_NOTE_DATE_CREAT:DT;CLI_NOTE_DATE_MOD:DT;CLI_ADR1:S54;CLI_ADR2:S54;"
     "CLI_LIEU_DIT:S54;CLI_BP:S54;CLI_CP:S20;CLI_VILLE:S54;CLI_PAYS:S54"},
    {"CdsListeDevis",
     "DF_NUM:S15;DF_TYPE:S2;CLI_CODE:S7;CLI_RAISOC:S64;DF_REF:S64;DF_DATE:D;DF_SELECTION:S1;"
     "DF_REMISE:S20;DF_ACOMPTE:F;CLI_ADR1:S64;CLI_ADR2:S64;CLI_LIEU_DIT:S54;CLI_BP:S20;CLI_CP:S10;"
     "CLI_VILLE:S64;CLI_PAYS:S54;COD_CIV:S20;DF_TYPE_PAIEMENT:S30;AVOIR_DEVIS:S15;CIVILITE:I;"
     "DF_TYPE_REMISE:S1;ENTITE_RAISOC:S64;CLI_ADR_FACT:SI;CLI_ADR1_FACT:S38;CLI_ADR2_FACT:S38;"
     "CLI_LIEU_DIT_FACT:S38;CLI_BP_FACT:S15;CLI_CP_FACT:S15;CLI_VILLE_FACT:S54;CLI_PAYS_FACT:S54;"
     "NUM_BDC_CLIENT:S30"},
    {"CdsFactValid", "DF_NUM:S15;DF_REF:S64;DF_DATE:D;CLI_CODE:S7;CLI_RAISOC:S60;SELECTION:S1;DF_MONTANT:F*"},
    {"CdsLigContrat",
     "DF_NUM_CO:S15;DF_LIG:SI;ART_CODE:S15;ART_QTE:F;ART_PU:F;DF_MNT_LIG:F;DF_TYPE_TVA:S1;DF_REMISE:F;"
     "DF_TYPE_REMISE:S1;DF_SAUT_LIG:S1;ART_DESIGNATION:M;DF_NB_LIG:SI;TYPE_ART:S8;CODE_EP:S15;"
     "MNT_EP:F;SERV_PERS:S1;ART_DESIGNATION_TXT:M;MNT_A_ZERO:S1;TAR_ID:SI;ART_LIBCOURT:S100;"
     "ART_LIEN_WEB:S255;DF_MNT_HT_REMISE:F;DF_MNT_REMISE:F;ART_UNITE:S7;DF_MNT_LIG_TTC:F"},
    {"CdsMaRetraite",
     "ANNEE:I;VAL_1_TRIM:F;VAL_2_TRIM:F;VAL_3_TRIM:F;VAL_4_TRIM:F;MNT_CA:F;TRIM_ACQUIS:I;MNT_ECART:F;"
     "MNT_RETENU:F"},
    {"CdsRgltRecette",
     "RC_DATE:D;RC_MONTANT:F;TYPE_DF:S2;SELECTION:S1;MNT_RGLT_AFF:F;ID_EXERCICE:I;ID:I;ORDER_ID:I;"
     "RC_PAIEMENT:S20;DF_NUM:S15;DF_NUM_ACPT:S15"},
    {"CdsTaxeSejour",
     "NB_ADULTES:I;NB_MOINS_18:I;NB_URGENCE:I;NB_AUTRES_EXO:I;MNT_TS:F;MNT_TOT_TS:F;NB_SAISONNIER:I;"
     "MNT_TAXE_ADITIONELLE:F;NB_NUITEES_TOT:I*;NB_NUITEES_EXO:I*;MNT_TOTAL:F*"},
    {"CdsSauvegarde", "ID:I;DATE_SVG:DT;DATE_REST:DT;CHEMIN:S250;NOM_FIC:S70;VERSION_APP:S40"},
};

void cdsCreerChamp(TClientDataSet& cds, const QString& def) {
    const qsizetype deuxPoints = def.indexOf(QLatin1Char(':'));
    const QString nom = def.left(deuxPoints);
    QString type = def.mid(deuxPoints + 1);
    const bool calcule = type.endsWith(QLatin1Char('*'));
    if (calcule)
        type.chop(1);
    TFieldType t = TFieldType::ftString;
    int taille = 0;
    if (type.startsWith(QLatin1Char('S')) && type != QLatin1String("SI")) {
        taille = type.mid(1).toInt();
    } else if (type == QLatin1String("I")) {
        t = TFieldType::ftInteger;
    } else if (type == QLatin1String("SI")) {
        t = TFieldType::ftSmallint;
    } else if (type == QLatin1String("F")) {
        t = TFieldType::ftFloat;
    } else if (type == QLatin1String("D")) {
        t = TFieldType::ftDate;
    } else if (type == QLatin1String("DT")) {
        t = TFieldType::ftDateTime;
    } else if (type == QLatin1String("M")) {
        t = TFieldType::ftMemo;
    } else if (type == QLatin1String("B")) {
        t = TFieldType::ftBlob;
    }
    cds.CreateField(nom, t, taille, calcule ? TFieldKind::fkCalculated : TFieldKind::fkData);
}

int cdsEntier(TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom)).AsInteger();
}
double cdsReel(TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom)).AsFloat();
}
} // namespace

TClientDataSet& TMdBaseFactDev::clientDataSet(const char* nomC) {
    const QString nom = QString::fromLatin1(nomC);
    if (QObject* o = composants_.value(nom))
        return *static_cast<TClientDataSet*>(o);
    auto* cds = new TClientDataSet(this);
    cds->setObjectName(nom);
    for (const auto& d : kCdsMd) {
        if (nom == QLatin1String(d.nom)) {
            for (const QString& champ : QString::fromLatin1(d.champs).split(QLatin1Char(';')))
                cdsCreerChamp(*cds, champ);
            break;
        }
    }
    definirClientDataSet(nom, *cds);
    cds->CreateDataSet();
    composants_.insert(nom, cds);
    auto* ds = new TSDataSource(this);
    ds->setObjectName(QStringLiteral("Ds") + nom.mid(3));
    ds->SetDataSet(cds);
    composants_.insert(ds->objectName(), ds);
    return *cds;
}

TDataSource& TMdBaseFactDev::DataSourceOf(TClientDataSet& cds) {
    return *static_cast<TDataSource*>(composants_.value(QStringLiteral("Ds") + cds.objectName().mid(3)));
}

#define BRV_MD_DEF_CDS(nom)                                                                                  \
    TClientDataSet& TMdBaseFactDev::nom() {                                                                  \
        return clientDataSet(#nom);                                                                          \
    }
BRV_MD_CDS(BRV_MD_DEF_CDS)
#undef BRV_MD_DEF_CDS

void TMdBaseFactDev::definirClientDataSet(const QString& nom, TClientDataSet& cds) {
    if (nom == QLatin1String("CdsLigFact")) {
        TField& f = cds.FieldByName(QStringLiteral("DF_TYPE_REMISE"));
        f.OnGetText = [](TField& champ, QString& texte, bool) {
            const QString v = champ.AsString();
            texte = v == QLatin1String("A")   ? QStringLiteral("Aucune")
                    : v == QLatin1String("M") ? QStringLiteral("En €uros")
                    : v == QLatin1String("P") ? QStringLiteral("En %")
                                              : QString();
        };
        f.OnSetText = [](TField& champ, const QString& texte) {
            champ.SetAsString(texte == QLatin1String("Aucune")     ? QStringLiteral("A")
                              : texte == QLatin1String("En €uros") ? QStringLiteral("M")
                              : texte == QLatin1String("En %")     ? QStringLiteral("P")
                                                                   : QString());
        };
    } else if (nom == QLatin1String("CdsRgltRecette")) {
        cds.FieldByName(QStringLiteral("TYPE_DF")).OnGetText = [](TField& champ, QString& texte, bool) {
            const QString v = champ.AsString();
            texte = v == QLatin1String("AC")   ? QStringLiteral("Acompte")
                    : v == QLatin1String("FA") ? QStringLiteral("Facture")
                                               : QString();
        };
        cds.BeforePost = [this](TDataSet& ds) {
            if (!FenetreRgltAAffecterOuverte)
                return;
            if (arrondi(cdsReel(ds, "MNT_RGLT_AFF"), 2) > arrondi(cdsReel(ds, "RC_MONTANT"), 2)) {
                MessageDlgErreur(
                    QStringLiteral("Le montant affecté est supérieur au montant du règlement effectué "
                                   "par votre client, veuillez vérifier votre saisie"));
                throw EAbort();
            }
        };
    } else if (nom == QLatin1String("CdsAvoir")) {
        // Compared after rounding: 0.30 − 0.10 leaves exactly 0.20 to refund.
        cds.BeforePost = [](TDataSet& ds) {
            if (arrondi(cdsReel(ds, "MNT_A_REGLER"), 2) >
                arrondi(cdsReel(ds, "MNT_AVOIR") - cdsReel(ds, "MNT_RBT"), 2)) {
                MessageDlgErreur(
                    QStringLiteral("Vous ne pouvez pas saisir un montant à\u00A0rembourser supérieur au "
                                   "montant restant à\u00A0rembourser sur l'avoir"));
                throw EAbort();
            }
        };
    } else if (nom == QLatin1String("CdsFactValid") || nom == QLatin1String("CdsMaRetraite")) {
        cds.OnCalcFields = [this](TDataSet& ds) {
            // The pension rows share the handler but hold no document amount.
            TField* montant = ds.FindField(QStringLiteral("DF_MONTANT"));
            TField* numero = ds.FindField(QStringLiteral("DF_NUM"));
            if (montant && numero && !numero->AsString().isEmpty())
                montant->SetAsFloat(Calcul_Montant_Fact(numero->AsString(), QStringLiteral("FA")));
        };
    } else if (nom == QLatin1String("CdsTaxeSejour")) {
        cds.OnCalcFields = [](TDataSet& ds) {
            const int exoneres = cdsEntier(ds, "NB_MOINS_18") + cdsEntier(ds, "NB_SAISONNIER") +
                                 cdsEntier(ds, "NB_URGENCE") + cdsEntier(ds, "NB_AUTRES_EXO");
            ds.FieldByName(QStringLiteral("NB_NUITEES_TOT"))
                .SetAsInteger(cdsEntier(ds, "NB_ADULTES") + exoneres);
            ds.FieldByName(QStringLiteral("NB_NUITEES_EXO")).SetAsInteger(exoneres);
            ds.FieldByName(QStringLiteral("MNT_TOTAL"))
                .SetAsFloat(cdsReel(ds, "MNT_TOT_TS") + cdsReel(ds, "MNT_TAXE_ADITIONELLE"));
        };
        cds.FieldByName(QStringLiteral("NB_ADULTES")).OnValidate = [](TField& champ) {
            TDataSet& ds = champ.DataSet();
            ds.FieldByName(QStringLiteral("MNT_TOT_TS"))
                .SetAsFloat(champ.AsInteger() * cdsReel(ds, "MNT_TS"));
        };
    }
}
