#include "catalogue/core/CodeArticle.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Catalogue.h"

bool CodeArticleExiste(const QString& code) {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT ART_CODE FROM ARTICLES WHERE ART_CODE = CAST(:ART_CODE AS VARCHAR(15))"));
    q.ParamByName(QStringLiteral("ART_CODE")).SetAsString(code);
    q.Open();
    return !q.IsEmpty();
}

Controle ControlerNouveauCodeArticle(const QString& nouveau) {
    const QString code = nouveau.trimmed();
    if (code.isEmpty())
        return Refus(
            QStringLiteral("Le nouveau code article est <B> obigatoire </B>, veuillez vérifier votre saisie"),
            {}, kEdNouveauCode);
    if (CodeArticleExiste(code))
        return Refus(
            QStringLiteral(
                "Le numéro de l'article que vous avez saisi existe déjà, veuillez vérifier votre saisie"),
            {}, kEdNouveauCode);
    return std::nullopt;
}

void RemplacerCodeArticle(const QString& ancien, const QString& nouveau) {
    const QString code = nouveau.trimmed();
    Bdd::MOD_CODE_ART({.ANC_ART_CODE = ancien, .NEW_ART_CODE = code});
    MessageDlgInfo(QStringLiteral("Le code article ") + ancien +
                   QStringLiteral(" a été remplacé par le code ") + code);
}
