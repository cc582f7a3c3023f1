#include "printing/ui/FERelationClient.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/ExporterPDF.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "printing/core/MentionsDocument.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamGeneraux.h"

#include <QFileInfo>

namespace {

constexpr int kRcLignesClient = 6;
constexpr int kRcLignesEntete = 3;
constexpr int kRcLignesEntreprise = 9;
constexpr qreal kRcInterligne = 16;

QString rcNom(const char* prefixe, int i) {
    return QString::fromLatin1(prefixe) + QString::number(i);
}

QString rcCivilite(int civilite) {
    switch (civilite) {
    case 1:
        return QStringLiteral("Mle");
    case 2:
        return QStringLiteral("Mme");
    case 3:
        return QStringLiteral("M.");
    default:
        return {};
    }
}

bool rcVide(const QString& t) {
    return t.trimmed().isEmpty();
}

// The lines of the company block under its name and header lines, each only when filled; with a
// complete address and every number the post-office box joins the lieu-dit's line.
QStringList rcLignesEntreprise(const TDataSet& ent) {
    const auto t = [&ent](const char* c) {
        return ent.FindField(QString::fromLatin1(c)) ? TexteChamp(ent, c) : QString();
    };
    bool complet = true;
    for (const char* c : {"ENT_ADR1", "ENT_ADR2", "ENT_LIEU_DIT", "ENT_BP", "ENT_CP", "ENT_VILLE", "ENT_TEL",
                          "ENT_PORTABLE", "ENT_MAIL", "ENT_WEB"})
        complet = complet && !rcVide(t(c));
    QStringList l;
    for (const char* c : {"ENT_ADR1", "ENT_ADR2"})
        if (!rcVide(t(c)))
            l << t(c);
    if (!rcVide(t("ENT_LIEU_DIT")))
        l << (complet ? t("ENT_LIEU_DIT") + QStringLiteral(" - ") + t("ENT_BP") : t("ENT_LIEU_DIT"));
    if (!complet && !rcVide(t("ENT_BP")))
        l << t("ENT_BP");
    const QString ville = (t("ENT_CP") + QLatin1Char(' ') + t("ENT_VILLE")).trimmed();
    if (!ville.isEmpty())
        l << ville;
    const bool fax = !rcVide(t("ENT_FAX"));
    if (!rcVide(t("ENT_TEL")))
        l << QStringLiteral("Téléphone  ") + t("ENT_PREF_TEL") + t("ENT_TEL") +
                 (fax ? QStringLiteral(" - Fax : ") + t("ENT_PREF_FAX") + t("ENT_FAX") : QString());
    else if (fax)
        l << QStringLiteral("Fax ") + t("ENT_PREF_FAX") + t("ENT_FAX");
    if (!rcVide(t("ENT_PORTABLE")))
        l << QStringLiteral("Portable  ") + t("ENT_PREF_PORT") + t("ENT_PORTABLE");
    if (!rcVide(t("ENT_MAIL")))
        l << QStringLiteral("Courriel ") + t("ENT_MAIL");
    if (!rcVide(t("ENT_WEB")))
        l << QStringLiteral("Internet ") + t("ENT_WEB");
    return l;
}

TSQuery& rcOuverte(const char* nom) {
    TSQuery& q = MdBaseFactDev->Requete(QString::fromLatin1(nom));
    if (!q.Active())
        q.Open();
    return q;
}

} // namespace

qreal TailleNomClientRelation(const QString& nom) {
    return nom.size() <= 20 ? 11 : nom.size() <= 25 ? 9 : 8;
}

TFrmERelationClient::TFrmERelationClient(QObject* owner, const QString& nomEtat, const QString& titre,
                                         bool pdf, bool noirEtBlanc, TDataSet& lignes,
                                         ColonnesImpRelation colonnes)
    : TFrmEListe(owner, nomEtat, titre, pdf, noirEtBlanc, QPageLayout::Portrait), lignes_(&lignes),
      colonnes_(colonnes) {
    if (ParamEdt) {
        Etat()->setTopMargin(ParamEdt->TopMargin());
        Etat()->setBottomMargin(ParamEdt->BottomMargin());
    }
}

TFrmERelationClient::~TFrmERelationClient() = default;

void TFrmERelationClient::blocClient(rpt::Band* b, qreal g, qreal h) {
    libelle(b, QStringLiteral("LblCivilite"), {}, g, h, 36, 18, police(11, true));
    libelle(b, QStringLiteral("LblCliRaisoc"), {}, g + 38, h, 300, 18, police(11, true));
    for (int i = 1; i <= kRcLignesClient; ++i)
        libelle(b, rcNom("LblCliLigne", i), {}, g, h + 6 + kRcInterligne * i, 330, 16, police(9))
            ->setColor(CouleurTexte());
}

void TFrmERelationClient::remplirBlocClient(const char* civilite) {
    const TDataSet& d = *lignes_;
    const QString raisoc = TexteChamp(d, colonnes_.raisoc);
    const QString civ = rcCivilite(d.FieldByName(QString::fromLatin1(civilite)).AsInteger());
    rpt::Label* c = L("LblCivilite");
    rpt::Label* n = L("LblCliRaisoc");
    c->setText(civ);
    c->setVisible(!civ.isEmpty());
    // Without a civility the name starts where the civility would.
    n->setLeft(civ.isEmpty() ? c->left() : c->left() + 38);
    n->setText(raisoc);
    QFont f = n->font();
    f.setPointSizeF(TailleNomClientRelation(raisoc));
    n->setFont(f);
    QStringList lignes;
    for (const char* col : {"CLI_ADR1", "CLI_ADR2", colonnes_.lieuDit, "CLI_BP"})
        if (!rcVide(TexteChamp(d, col)))
            lignes << TexteChamp(d, col);
    const QString ville = (TexteChamp(d, "CLI_CP") + QLatin1Char(' ') + TexteChamp(d, "CLI_VILLE")).trimmed();
    if (!ville.isEmpty())
        lignes << ville;
    if (!rcVide(TexteChamp(d, "CLI_PAYS")))
        lignes << TexteChamp(d, "CLI_PAYS");
    for (int i = 1; i <= kRcLignesClient; ++i) {
        rpt::Label* l = qobject_cast<rpt::Label*>(Controle(rcNom("LblCliLigne", i)));
        l->setText(lignes.value(i - 1));
        l->setVisible(i <= lignes.size());
    }
}

void TFrmERelationClient::corps() {
    rpt::Band* b = bande(int(rpt::BandKind::Detail), QStringLiteral("QrBandDetail"), 30);
    rpt::RichText* t = riche(b, QStringLiteral("QrRichCommentaire"), 33, 6, 700, 20);
    t->setField(QString::fromLatin1(colonnes_.commentaire));
    t->setFont(police(10));
    t->setAutoStretch(true);
}

// ---------------------------------------------------------------------------------------------
// The follow-up sheet

TFrmESuivi::TFrmESuivi(QObject* owner, bool noirEtBlanc, const QString& titre, TDataSet& suivi)
    : TFrmESuivi(owner, noirEtBlanc, titre, suivi, false) {}

TFrmESuiviPDF::TFrmESuiviPDF(QObject* owner, bool noirEtBlanc, const QString& titre, TDataSet& suivi)
    : TFrmESuivi(owner, noirEtBlanc, titre, suivi, true) {}

TFrmESuivi::TFrmESuivi(QObject* owner, bool noirEtBlanc, const QString& texteTitre, TDataSet& suivi, bool pdf)
    : TFrmERelationClient(owner, QStringLiteral("QrESuivi"), texteTitre, pdf, noirEtBlanc, suivi),
      QrESuivi(Etat()), FTitre(texteTitre) {
    rpt::Band* h = bande(int(rpt::BandKind::PageHeader), QStringLiteral("QRBand1"), 200);
    auto* logo = new rpt::Image(h, QStringLiteral("ImgLogo"));
    logo->setGeometry(33, 7, 130, 80);
    logo->setKeepAspect(true);
    libelle(h, QStringLiteral("LblEntRaisoc"), {}, 33, 7, 360, 20, police(12, true));
    for (int i = 1; i <= kRcLignesEntete; ++i)
        libelle(h, rcNom("LblEntEntete", i), {}, 33, 7 + 20 * i, 360, 16, police(9, false, true));
    for (int i = 1; i <= kRcLignesEntreprise; ++i)
        libelle(h, rcNom("LblEntLigne", i), {}, 33, 80 + kRcInterligne * i, 380, 16, police(9))
            ->setColor(CouleurTexte());
    blocClient(h, 430, 60);

    rpt::Band* t = bande(int(rpt::BandKind::Title), QStringLiteral("QrBandTitre"), 72);
    titre(t, QStringLiteral("LblTitre"), texteTitre, 33, 4, 17);
    libelle(t, QStringLiteral("LblResume"), QStringLiteral("Résumé"), 33, 46, 60, 18, police(10, true));
    libelle(t, QStringLiteral("LblCliResume"), {}, 98, 46, 630, 18, police(10))->setColor(CouleurTexte());
    corps();
    pied(29, pdf ? std::initializer_list<qreal>{9, 507, 548, 666, 696, 714}
                 : std::initializer_list<qreal>{9, 517, 558, 666, 696, 714});
    lignes(suivi);
}

void TFrmESuivi::remplir() {
    if (rpt::Label* t = L("LblTitre"))
        t->setText(FTitre);
    TDataSet& d = Lignes();
    d.First();
    remplirBlocClient("CIVILITE");
    L("LblCliResume")->setText(TexteChamp(d, "CLI_RESUME"));
    if (auto* r = qobject_cast<rpt::RichText*>(Controle(QStringLiteral("QrRichCommentaire"))))
        r->setBlackAndWhite(FNoirEtBlanc);
    remplirEntreprise();
}

void TFrmESuivi::remplirEntreprise() {
    rpt::Band* h = Bande(QStringLiteral("QRBand1"));
    auto* logo = h->element<rpt::Image>(QStringLiteral("ImgLogo"));
    rpt::Label* nom = L("LblEntRaisoc");
    const auto entetes = [this](int i) {
        return qobject_cast<rpt::Label*>(Controle(rcNom("LblEntEntete", i)));
    };
    const auto lignes = [this](int i) {
        return qobject_cast<rpt::Label*>(Controle(rcNom("LblEntLigne", i)));
    };
    if (!ParamEdt || !ParamEdt->BlockAdresse()) {
        logo->setVisible(false);
        nom->setVisible(false);
        for (int i = 1; i <= kRcLignesEntete; ++i)
            entetes(i)->setVisible(false);
        for (int i = 1; i <= kRcLignesEntreprise; ++i)
            lignes(i)->setVisible(false);
        h->setHeight(L("LblCliLigne6")->bottom() + 10);
        return;
    }
    // A missing or unreadable logo counts as none.
    const QString chemin = CheminLogoEntite({});
    const bool avecLogo = ParamEdt->LogoEntreprise() && QFileInfo(chemin).isFile() && logo->load(chemin);
    logo->setVisible(avecLogo);
    const TDataSet& ent = rcOuverte("QrEntreprise");
    const TDataSet& prefixe = rcOuverte("QrPrefixe2");
    QStringList textesEntete;
    if (!prefixe.IsEmpty())
        for (const char* c : {"ENTETE_FACT_LIG1", "ENTETE_FACT_LIG2", "ENTETE_FACT_LIG3"})
            if (!rcVide(TexteChamp(prefixe, c)))
                textesEntete << TexteChamp(prefixe, c);
    // Beside the logo the name and header lines are centred on its height; without it they start
    // at the top.
    const qreal gauche = avecLogo ? logo->left() + logo->width() + 12 : 33;
    const qreal blocNom = 20 + 16 * textesEntete.size();
    qreal y = avecLogo ? std::max<qreal>(logo->top(), logo->top() + (logo->height() - blocNom) / 2) : 7;
    nom->setText(ent.IsEmpty() ? QString() : RaisonSocialeEI(TexteChamp(ent, "ENT_RAISOC")));
    nom->setLeft(gauche);
    nom->setTop(y);
    y += 20;
    for (int i = 1; i <= kRcLignesEntete; ++i) {
        rpt::Label* l = entetes(i);
        l->setVisible(i <= textesEntete.size());
        l->setText(textesEntete.value(i - 1));
        l->setLeft(gauche);
        l->setTop(y);
        if (i <= textesEntete.size())
            y += 16;
    }
    y = avecLogo ? std::max(y, logo->bottom()) + 8 : y + 6;
    const QStringList adresse = ent.IsEmpty() ? QStringList() : rcLignesEntreprise(ent);
    for (int i = 1; i <= kRcLignesEntreprise; ++i) {
        rpt::Label* l = lignes(i);
        l->setVisible(i <= adresse.size());
        l->setText(adresse.value(i - 1));
        l->setTop(y);
        if (i <= adresse.size())
            y += kRcInterligne;
    }
    h->setHeight(std::max(y, L("LblCliLigne6")->bottom()) + 12);
}

// ---------------------------------------------------------------------------------------------
// The notes

TFrmENotes::TFrmENotes(QObject* owner, bool noirEtBlanc, TDataSet& notes)
    : TFrmENotes(owner, QStringLiteral("QrENotes"), noirEtBlanc, notes, false, true) {}

TFrmENotesPDF::TFrmENotesPDF(QObject* owner, bool noirEtBlanc, TDataSet& notes)
    : TFrmENotes(owner, QStringLiteral("QrENotes"), noirEtBlanc, notes, true, true) {}

TFrmESelNote::TFrmESelNote(QObject* owner, bool noirEtBlanc, TDataSet& notes)
    : TFrmESelNote(owner, noirEtBlanc, notes, false) {}

TFrmESelNote::TFrmESelNote(QObject* owner, bool noirEtBlanc, TDataSet& notes, bool pdf)
    : TFrmENotes(owner, QStringLiteral("QRFactDev"), noirEtBlanc, notes, pdf, false, kColonnesSelNote),
      QRFactDev(Etat()) {}

TFrmESelNotePDF::TFrmESelNotePDF(QObject* owner, bool noirEtBlanc, TDataSet& notes)
    : TFrmESelNote(owner, noirEtBlanc, notes, true) {}

TFrmENotes::TFrmENotes(QObject* owner, const QString& nomEtat, bool noirEtBlanc, TDataSet& notes, bool pdf,
                       bool couleurFacture, ColonnesImpRelation colonnes)
    : TFrmERelationClient(owner, nomEtat, QStringLiteral("Notes"), pdf, noirEtBlanc, notes, colonnes),
      QrENotes(Etat()), couleurFacture_(couleurFacture) {
    // One client a page, its block and dates at the head of its note.
    rpt::Band* g = bande(int(rpt::BandKind::GroupHeader), QStringLiteral("QrGroupeClient"), 170);
    g->setGroupKeyField(QStringLiteral("CLI_CODE"));
    g->setForceNewPage(true);
    blocClient(g, 33, 7);
    titre(g, QStringLiteral("LblTitre"), QStringLiteral("Notes"), 560, 7, 17);
    rpt::Shape* coche = forme(g, QStringLiteral("ShpRappel"), 465, 62, 13, 13);
    coche->setPen(QPen(Qt::black, 1));
    libelle(g, QStringLiteral("LblCoche"), {}, 465, 62, 13, 13, police(8, true), Qt::AlignHCenter);
    libelle(g, QStringLiteral("LblRappel"), QStringLiteral("Rappel"), 484, 60, 60, 16, police(9, true));
    libelle(g, QStringLiteral("LblEcheance"), QStringLiteral("Echéance"), 560, 60, 70, 16, police(9, true));
    libelle(g, QStringLiteral("LblDateEcheance"), {}, 640, 60, 90, 16, police(9));
    libelle(g, QStringLiteral("LblCreation"), QStringLiteral("Date de création"), 465, 88, 170, 16,
            police(9, true));
    libelle(g, QStringLiteral("LblDateCreation"), {}, 640, 88, 90, 16, police(9));
    libelle(g, QStringLiteral("LblModification"), QStringLiteral("Date de dernière modification"), 465, 108,
            170, 16, police(9, true));
    libelle(g, QStringLiteral("LblDateModification"), {}, 640, 108, 90, 16, police(9));
    g->setBeforePrint([this](rpt::Band&, bool&) { QrGroupeBeforePrint(); });
    corps();
    pied(29, pdf ? std::initializer_list<qreal>{9, 507, 548, 666, 696, 714}
                 : std::initializer_list<qreal>{9, 517, 558, 666, 696, 714});
    lignes(notes);
}

void TFrmENotes::remplir() {
    // The one note of a client takes the invoices' colour of the settings.
    if (couleurFacture_ && !FNoirEtBlanc && ParamGene)
        L("LblTitre")->setColor(rpt::fromTColor(quint32(ParamGene->CouleurFact())));
    if (auto* r = qobject_cast<rpt::RichText*>(Controle(QStringLiteral("QrRichCommentaire"))))
        r->setBlackAndWhite(FNoirEtBlanc);
}

void TFrmENotes::QrGroupeBeforePrint() {
    const TDataSet& d = Lignes();
    remplirBlocClient("CLI_CIVILITE");
    const auto date = [&d](const char* c) {
        const TField& f = d.FieldByName(QString::fromLatin1(c));
        return f.IsNull() ? QString() : f.AsDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    };
    const ColonnesImpRelation& c = Colonnes();
    const bool rappel = ChampVrai(d, c.rappel);
    L("LblCoche")->setText(rappel ? QStringLiteral("X") : QString());
    L("LblEcheance")->setVisible(rappel);
    L("LblDateEcheance")->setVisible(rappel);
    L("LblDateEcheance")->setText(rappel ? date(c.dateRappel) : QString());
    L("LblDateCreation")->setText(date(c.dateCreation));
    L("LblDateModification")->setText(date(c.dateModification));
}

// ---------------------------------------------------------------------------------------------
// Their print and their PDF table entries

namespace {

std::unique_ptr<TFrmERelationClient> rcConstruire(const TEtatRelationClient& e, bool noirEtBlanc, bool pdf) {
    TDataSet& l = *e.Lignes;
    if (e.Code == u"RI")
        return pdf ? std::make_unique<TFrmESuiviPDF>(nullptr, noirEtBlanc, e.Titre, l)
                   : std::make_unique<TFrmESuivi>(nullptr, noirEtBlanc, e.Titre, l);
    if (e.Code == u"N2")
        return pdf ? std::make_unique<TFrmESelNotePDF>(nullptr, noirEtBlanc, l)
                   : std::make_unique<TFrmESelNote>(nullptr, noirEtBlanc, l);
    return pdf ? std::make_unique<TFrmENotesPDF>(nullptr, noirEtBlanc, l)
               : std::make_unique<TFrmENotes>(nullptr, noirEtBlanc, l);
}

TEtatPdf rcEtatPdf(std::function<QString(const TValeursEtat&)> nom) {
    // The twin is owned by what the table gives back alone.
    return {NomFichierEtat::Unique, std::move(nom), [](QObject*, const TValeursEtat& v, bool nb) {
                const auto* e = std::any_cast<TEtatRelationClient>(&v.Donnees);
                if (!e || !e->Lignes)
                    return EditionConstruite{};
                std::unique_ptr<TFrmERelationClient> etat = rcConstruire(*e, nb, true);
                rpt::Report* r = etat->Etat();
                return EditionConstruite{std::move(etat), r};
            }};
}

} // namespace

void InstallerEtatsRelations() {
    EnregistrerImpressionRelationClient(
        [](QWidget* parent, const TEtatRelationClient& e) -> std::optional<TSortieRelationClient> {
            if (!e.Lignes)
                return std::nullopt;
            const bool suivi = e.Code == u"RI";
            const std::optional<TChoixImpression> choix =
                suivi ? ChoixImpressionMail(parent) : ChoixImpression(parent);
            if (!choix)
                return std::nullopt;
            TValeursEtat v;
            v.CodeEtat = e.Code;
            v.Texte = e.Texte;
            v.Donnees = e;
            {
                const std::unique_ptr<TFrmERelationClient> etat = rcConstruire(e, choix->NoirEtBlanc, false);
                SortirEtat(*etat->Etat(), choix->Choix, v, parent);
            }
            TSortieRelationClient sortie;
            sortie.EnvoiMail = suivi && choix->EnvoiMail;
            if (sortie.EnvoiMail) {
                TFrmESuiviPDF pdf(nullptr, choix->NoirEtBlanc, e.Titre, *e.Lignes);
                sortie.Pdf = ExporterPDFSuivi(e.NumeroSuivi, e.Texte, *pdf.QrESuivi);
            }
            return sortie;
        });
    EnregistrerEtatPdf(QStringLiteral("RI"), rcEtatPdf([](const TValeursEtat& v) {
                           return QStringLiteral("Fiche Suivi - ") + v.Texte + QStringLiteral(".pdf");
                       }));
    const auto notes = [](const TValeursEtat& v) {
        return QStringLiteral("Notes - ") + v.Texte + QStringLiteral(".pdf");
    };
    EnregistrerEtatPdf(QStringLiteral("NO"), rcEtatPdf(notes));
    EnregistrerEtatPdf(QStringLiteral("NO2"), rcEtatPdf(notes));
    EnregistrerEtatPdf(QStringLiteral("N2"),
                       rcEtatPdf([](const TValeursEtat&) { return QStringLiteral("Notes Clients.pdf"); }));
}
