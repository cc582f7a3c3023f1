// The window kit of the common services.
#include "common/ui/ActionsTexteRiche.h"
#include "common/ui/Attente.h"
#include "common/ui/FAideAchat.h"
#include "common/ui/FAideBdc.h"
#include "common/ui/FAideClient.h"
#include "common/ui/FAideDevBdcFact.h"
#include "common/ui/FAideFournisseur.h"
#include "common/ui/FAideRecette.h"
#include "common/ui/FAideSIRET.h"
#include "common/ui/FSelection.h"
#include "common/ui/MessageForms.h"
#include "common/ui/TFrmConfigBDE.h"
#include "common/ui/TFrmLoginAE.h"
#include "common/ui/TFrmResto.h"
#include "gallery/Galerie.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/PreviewWindow.h"

#include <QDialog>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {
using MessageSeam::Kind;

// One page of an invoice, for the preview window.
const rpt::PreparedReport& gcPageFacture() {
    static const rpt::PreparedReport rapport = [] {
        rpt::PreparedReport r;
        r.title = QStringLiteral("Facture FA-2024-00012");
        rpt::PreparedPage page;
        auto texte = [&page](qreal x, qreal y, qreal l, const QString& t, int taille, bool gras = false,
                             int alignement = Qt::AlignLeft) {
            rpt::DisplayItem i;
            i.rect = QRectF(x, y, l, taille * 2.2);
            i.clip = QRectF(0, 0, 794, 1123);
            i.text = t;
            i.font = QFont(QStringLiteral("DejaVu Sans"), taille);
            i.font.setBold(gras);
            i.alignment = alignement;
            page.items << i;
        };
        texte(60, 60, 400, QStringLiteral("Atelier Lune"), 16, true);
        texte(60, 95, 400, QStringLiteral("12 rue des Artisans, 69001 Lyon"), 10);
        texte(500, 60, 240, QStringLiteral("FACTURE FA-2024-00012"), 12, true);
        texte(500, 90, 240, QStringLiteral("Date : 12/03/2024"), 10);
        texte(60, 200, 400, QStringLiteral("Désignation"), 10, true);
        texte(560, 200, 180, QStringLiteral("Montant"), 10, true, Qt::AlignRight);
        texte(60, 230, 400, QStringLiteral("Réparation d'un meuble ancien"), 10);
        texte(560, 230, 180, QStringLiteral("1 250,00 €"), 10, false, Qt::AlignRight);
        texte(60, 255, 400, QStringLiteral("Vernis et fournitures"), 10);
        texte(560, 255, 180, QStringLiteral("86,50 €"), 10, false, Qt::AlignRight);
        texte(400, 320, 340, QStringLiteral("Total : 1 336,50 €"), 11, true, Qt::AlignRight);
        texte(60, 1050, 680, QStringLiteral("TVA non applicable art. 293 B du CGI"), 8);
        r.pages << page;
        return r;
    }();
    return rapport;
}

std::unique_ptr<QWidget> gcBoite(Kind kind, const char* texte, const char* question = "") {
    return MessageSeam::buildWindow(kind, QString::fromUtf8(texte), QString::fromUtf8(question));
}
} // namespace

using rpt::PreviewWindow;

BRV_GALERIE(TFrmMessageInfo, [] {
    return gcBoite(Kind::Info, "La facture <B>FA-2024-00012</B> a été enregistrée.<BR>Elle est à valider "
                               "avant l'envoi au client <I>Dupont &amp; Fils</I>.");
});
BRV_GALERIE(TFrmMessagesErreur,
            [] { return gcBoite(Kind::Erreur, "Le champ \"<B>Raison sociale</B>\" est obligatoire"); });
BRV_GALERIE(TFrmMessageInfoAsk, [] {
    return gcBoite(Kind::InfoAsk,
                   "Attention les modifications apportées dans la configuration du moteur de base de "
                   "données peut engendrer des dysfonctionnements",
                   "Confirmez-vous votre saisie ?");
});
BRV_GALERIE(TFrmMessageInfoAskEnq, [] { return gcBoite(Kind::InfoAskEnq, ""); });
BRV_GALERIE(TFrmMessageInfoAsk_3btn, [] {
    return std::make_unique<TFrmMessageInfoAsk_3btn>(
        QStringLiteral("Certaines factures de ce client ont déjà été transmises à l'Urssaf"),
        QStringLiteral("Voulez-vous transmettre <B>toutes</B> les factures ou seulement les nouvelles ?"),
        QStringLiteral("Toutes"), QStringLiteral("Nouvelles"));
});
BRV_GALERIE(TFrmLoginAE, [] { return std::make_unique<TFrmLoginAE>([] { return QString(); }, true); });
BRV_GALERIE(TFrmResto, [] { return std::make_unique<TFrmResto>(); });
BRV_GALERIE(TFrmConfigBDE, [] { return std::make_unique<TFrmConfigBDE>(); });
BRV_GALERIE(TFrmSelClient, [] { return std::make_unique<TFrmSelClient>(); });
BRV_GALERIE(TFrmAideFournisseur, [] { return std::make_unique<TFrmAideFournisseur>(); });
BRV_GALERIE(TFrmAideDevBdcFact, [] { return std::make_unique<TFrmAideDevBdcFact>(QStringLiteral("FA")); });
BRV_GALERIE(TFrmAideBdC, [] { return std::make_unique<TFrmAideBdC>(); });
BRV_GALERIE(TFrmAideAchat, [] { return std::make_unique<TFrmAideAchat>(); });
BRV_GALERIE(TFrmAideRecette, [] { return std::make_unique<TFrmAideRecette>(); });
BRV_GALERIE(TFrmAideSIRET, [] { return std::make_unique<TFrmAideSIRET>(); });
BRV_GALERIE(TFrmSelection, [] { return std::make_unique<TFrmSelection>(); });
BRV_GALERIE(TFrmAttenteValidation, [] { return std::make_unique<TFrmAttenteValidation>(); });
BRV_GALERIE(TFrmAttParam, [] { return std::make_unique<TFrmAttParam>(); });
BRV_GALERIE(TFrmAttenteMaj, [] { return std::make_unique<TFrmAttenteMaj>(); });
BRV_GALERIE(PreviewWindow, [] {
    auto w = std::make_unique<PreviewWindow>(&gcPageFacture());
    w->resize(900, 700);
    return w;
});

// The two look-up frames: the documents' as the quotes configure it, the vouchers' as the
// expenses do.
BRV_GALERIE(TFrmAideDocument, [] { return std::make_unique<TFrmAideDevBdcFact>(QStringLiteral("DV")); });
BRV_GALERIE(TFrmParagrapheTexte, [] { return std::make_unique<TFrmParagrapheTexte>(); });
BRV_GALERIE(TFrmProprietesImage, [] { return std::make_unique<TFrmProprietesImage>(240, 120); });
BRV_GALERIE(TFrmProprietesTableau, [] {
    static QTextDocument document;
    QTextCursor c(&document);
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellPadding(4);
    static QTextTable* tableau = c.insertTable(3, 2, format);
    return std::make_unique<TFrmProprietesTableau>(*tableau);
});
BRV_GALERIE(TFrmAidePiece, [] { return std::make_unique<TFrmAideAchat>(); });
