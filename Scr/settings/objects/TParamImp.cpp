/*
 * Copies the printing options from the first IMPRESSION row into the members.
 */
#include "settings/objects/TParamImp.h"

#include "settings/objects/LigneParametres.h"

TParamImp::TParamImp() {
    LigneParametres l(QStringLiteral("SELECT IMP_VAL_DEF, IMP_ENVOI_MAIL, IMP_NOIR_ET_BLANC, PDF_MENTIONS, "
                                     "PDF_NOIR_ET_BLANC FROM IMPRESSION"));
    // Reading on without a row would replace the default "P" and the true of FPdfMentions with
    // empty values.
    if (l.Vide())
        return; // the values of an empty table
    FImpValDef = l.Texte("IMP_VAL_DEF");
    FImpEnvoiMail = l.Flag("IMP_ENVOI_MAIL");
    FImpNoirEtBlanc = l.Flag("IMP_NOIR_ET_BLANC");
    FPdfMentions = l.Flag("PDF_MENTIONS");
    FPdfNoirEtBlanc = l.Flag("PDF_NOIR_ET_BLANC");
}
