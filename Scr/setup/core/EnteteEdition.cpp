#include "setup/core/EnteteEdition.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "settings/core/ParamLogo.h"
#include "settings/objects/CouleurFact.h"

#include <QSettings>

namespace {

const DefinitionElementEntete kElements[] = {
    {"Trait Vertical Logo", "Verticale Logo", JeuEntete::Position, "LigneVerticalImg"},
    {"Logo Entreprise", "Logo", JeuEntete::Logo, "LogoEdt"},
    {"Raison Sociale Entreprise", "Entreprise", JeuEntete::Police, "LblEntRaisoc"},
    {"Complément Activité 1", "Ent Activité 1", JeuEntete::Police, "LblActiviteLig1"},
    {"Complément Activité 2", "Ent Activité 2", JeuEntete::Police, "LblActiviteLig2"},
    {"Complément Activité 3", "Ent Activité 3", JeuEntete::Police, "LblActiviteLig3"},
    {"Entreprise Adr. Ligne 1", "Ent Adr Lig 1", JeuEntete::Police, "LblEntAdrLig1"},
    {"Entreprise Adr. Ligne 2", "Ent Adr Lig 2", JeuEntete::Police, "LblEntAdrLig2"},
    {"Entreprise Adr. Lieu dit", "Ent Lieu Dit", JeuEntete::Police, "LblEntLieuDit"},
    {"Entreprise Adr. BP", "Ent Boite Postale", JeuEntete::Police, "LblEntBP"},
    {"Entreprise Adr. CP", "Ent Code Postal", JeuEntete::Police, "LblEntCP"},
    {"Entreprise Adr. Commune", "Ent Commune", JeuEntete::Police, "LblEntVille"},
    {"Téléphone Entr. (Libellé) ", "Ent Téléphone", JeuEntete::Libelle, "LblEntTel"},
    {"Num. Téléphone Entreprise", "Ent Num Tél", JeuEntete::Police, "LblEntNumTel"},
    {"Fax Ent. (Libellé)", "Ent Fax", JeuEntete::Libelle, "LblEntFax"},
    {"Num. Fax Entreprise", "Ent Num Fax", JeuEntete::Police, "LblEntNumFax"},
    {"Mobile Ent. (Libellé)", "Ent Portable", JeuEntete::Libelle, "LblEntPortable"},
    {"Num. Mobile Entreprise", "Ent Num Portable", JeuEntete::Police, "LblEntNumPortable"},
    {"Courriel Ent. (Libellé)", "Ent EMail", JeuEntete::Libelle, "LblEntCourriel"},
    {"Adresse Courriel", "Ent Adr EMail", JeuEntete::Police, "LblEntAdrCourriel"},
    {"Site Internet Ent. (Libellé)", "Ent Site", JeuEntete::Libelle, "LblEntSite"},
    {"Adresse Site Internet", "Ent Site Web", JeuEntete::Police, "LblEntAdrSite"},
    {"Mention RCS/RM", nullptr, JeuEntete::Aucun, "PnlRCSRM"},
    {"Tableau Références", "Tableau Référence", JeuEntete::Tableau, "PnlEntete"},
    {"Référence (Libellé)", "Référence (Libellé)", JeuEntete::Libelle, "LblReference"},
    {"Référence document", "Référence (Texte)", JeuEntete::Police, "LblRefDocument"},
    {"Commentaire (Libellé)", nullptr, JeuEntete::Aucun, "LblCommentaire"},
    {"Nom Document", "Document", JeuEntete::Police, "LblNomDocument"},
    {"Image \"Payé\"", nullptr, JeuEntete::Aucun, "PnlImgFond"},
    {"Adresse Client", "Adresse Client", JeuEntete::Adresse, "PnlAdresse"},
};

const QString kCouleurDefaut = QStringLiteral("ClWindowText");

// One element's group, open for the time of one routine.
class Section {
public:
    explicit Section(const QString& section) : reglages_(OuvrirParamEntete()) {
        reglages_->beginGroup(section);
    }

    int entier(const QString& nom, int defaut) const {
        bool ok = false;
        const int v = reglages_->value(nom).toString().trimmed().toInt(&ok);
        return ok ? v : defaut;
    }
    bool drapeau(const QString& nom, bool defaut) const {
        return LireDrapeauEntete(reglages_->value(nom), defaut);
    }
    QString texte(const QString& nom, const QString& defaut) const {
        const QVariant v = reglages_->value(nom);
        return v.isValid() ? v.toString() : defaut;
    }
    TColor couleur(const QString& nom) const {
        try {
            return StringToColor(texte(nom, kCouleurDefaut));
        } catch (const std::exception&) {
            return StringToColor(kCouleurDefaut); // a colour text of no kind: the default
        }
    }

    void ecrire(const QString& nom, int v) { reglages_->setValue(nom, QString::number(v)); }
    void ecrire(const QString& nom, bool v) { reglages_->setValue(nom, TexteDrapeauEntete(v)); }
    void ecrire(const QString& nom, const QString& v) { reglages_->setValue(nom, v); }
    void ecrireCouleur(const QString& nom, TColor c) {
        reglages_->setValue(nom, ColorToString(c, NomsCouleurs::Tous));
    }
    void enregistrer() { EnregistrerParamEntete(*reglages_); }

private:
    std::unique_ptr<QSettings> reglages_;
};

void lirePosition(const Section& s, ElementEntete& e, int defaut) {
    e.Top = s.entier(QStringLiteral("Top"), defaut == 0 ? 0 : 196);
    e.Left = s.entier(QStringLiteral("Left"), defaut == 0 ? 0 : 6);
    e.Height = s.entier(QStringLiteral("Height"), defaut == 0 ? 0 : 14);
    e.Width = s.entier(QStringLiteral("Width"), defaut == 0 ? 0 : 100);
}

ElementEntete lirePolice(const Section& s) {
    ElementEntete e;
    lirePosition(s, e, 1);
    e.FontSize = s.entier(QStringLiteral("FontSize"), 11);
    e.FontName = s.texte(QStringLiteral("Font"), QStringLiteral("Arial"));
    e.FontColor = s.couleur(QStringLiteral("FontColor"));
    e.Bold = s.drapeau(QStringLiteral("FontBold"), true);
    e.Italic = s.drapeau(QStringLiteral("FontItalic"), false);
    e.Underline = s.drapeau(QStringLiteral("FontUnderline"), false);
    e.Visible = s.drapeau(QStringLiteral("Visible"), true);
    e.Personnalise = s.drapeau(QStringLiteral("Personnalise"), false);
    return e;
}

void ecrirePolice(Section& s, const ElementEntete& e) {
    s.ecrire(QStringLiteral("Top"), e.Top);
    s.ecrire(QStringLiteral("Left"), e.Left);
    s.ecrire(QStringLiteral("Height"), e.Height);
    s.ecrire(QStringLiteral("Width"), e.Width);
    s.ecrire(QStringLiteral("FontSize"), e.FontSize);
    s.ecrire(QStringLiteral("Font"), e.FontName);
    s.ecrireCouleur(QStringLiteral("FontColor"), e.FontColor);
    s.ecrire(QStringLiteral("FontBold"), e.Bold);
    s.ecrire(QStringLiteral("FontItalic"), e.Italic);
    s.ecrire(QStringLiteral("FontUnderline"), e.Underline);
    s.ecrire(QStringLiteral("Visible"), e.Visible);
    s.ecrire(QStringLiteral("Personnalise"), e.Personnalise);
}

// The values of a framed block under their prefix ("Entete", "Ligne", "Adresse"); the rounded
// corners of the two rows have names of their own.
StyleCadre lireCadre(const Section& s, const QString& p, const QString& coins) {
    StyleCadre c;
    c.Top = s.entier(p + QStringLiteral("_Top"), 0);
    c.Left = s.entier(p + QStringLiteral("_Left"), 0);
    c.Height = s.entier(p + QStringLiteral("_Height"), 0);
    c.Width = s.entier(p + QStringLiteral("_Width"), 0);
    c.FontSize = s.entier(p + QStringLiteral("_Size_Font"), 0);
    c.Trame = s.entier(p + QStringLiteral("_Trame_Fond"), 0);
    c.Bordure = s.entier(p + QStringLiteral("_Bordure"), 0);
    c.CoinsArrondis = s.drapeau(coins, true);
    c.Bold = s.drapeau(p + QStringLiteral("_Font_Bold"), true);
    c.Italic = s.drapeau(p + QStringLiteral("_Font_Italic"), true);
    c.Underline = s.drapeau(p + QStringLiteral("_Font_Underline"), true);
    c.Fond = s.couleur(p + QStringLiteral("_Couleur_Fond"));
    c.CouleurTrame = s.couleur(p + QStringLiteral("_Trame_Fond_Couleur"));
    c.CouleurBordure = s.couleur(p + QStringLiteral("_Bordure_Color"));
    c.FontColor = s.couleur(p + QStringLiteral("_Font_Color"));
    c.FontName = s.texte(p + QStringLiteral("_Font"), QStringLiteral("Arial"));
    return c;
}

void ecrireCadre(Section& s, const QString& p, const QString& coins, const StyleCadre& c) {
    s.ecrire(p + QStringLiteral("_Top"), c.Top);
    s.ecrire(p + QStringLiteral("_Left"), c.Left);
    s.ecrire(p + QStringLiteral("_Height"), c.Height);
    s.ecrire(p + QStringLiteral("_Width"), c.Width);
    s.ecrire(p + QStringLiteral("_Size_Font"), c.FontSize);
    s.ecrire(p + QStringLiteral("_Trame_Fond"), c.Trame);
    s.ecrire(p + QStringLiteral("_Bordure"), c.Bordure);
    s.ecrire(coins, c.CoinsArrondis);
    s.ecrire(p + QStringLiteral("_Font_Bold"), c.Bold);
    s.ecrire(p + QStringLiteral("_Font_Italic"), c.Italic);
    s.ecrire(p + QStringLiteral("_Font_Underline"), c.Underline);
    s.ecrire(p + QStringLiteral("_Font_Normal"), !c.Bold && !c.Italic && !c.Underline);
    s.ecrireCouleur(p + QStringLiteral("_Couleur_Fond"), c.Fond);
    s.ecrireCouleur(p + QStringLiteral("_Trame_Fond_Couleur"), c.CouleurTrame);
    s.ecrireCouleur(p + QStringLiteral("_Bordure_Color"), c.CouleurBordure);
    s.ecrireCouleur(p + QStringLiteral("_Font_Color"), c.FontColor);
    s.ecrire(p + QStringLiteral("_Font"), c.FontName);
}

// A row of the reference table at the table's place.
StyleCadre auTableau(StyleCadre rangee, const TableauReference& t) {
    rangee.Top = t.Top;
    rangee.Left = t.Left;
    rangee.Height = t.Height;
    rangee.Width = t.Width;
    return rangee;
}

const char* const kColonnesReference[5] = {"Numero", "Date", "Client", "Reglement", "Echeance"};

// Half of n, rounded to the nearest integer, halves to the even one.
int moitieArrondie(int n) {
    const int q = n >= 0 ? n / 2 : -((-n + 1) / 2); // rounded down
    if (n % 2 == 0)
        return q;
    return q % 2 == 0 ? q : q + 1;
}

} // namespace

QString SectionsEntete::Activite(int ligne) {
    return QStringLiteral("Ent Activité %1").arg(ligne);
}

std::span<const DefinitionElementEntete> ElementsEntete() {
    return kElements;
}

ElementEntete LireElementPolice(const QString& section) {
    return lirePolice(Section(section));
}

ElementEntete LireElementLibelle(const QString& section) {
    const Section s(section);
    ElementEntete e = lirePolice(s);
    e.Libelle = s.texte(QStringLiteral("Libellé"), QString());
    return e;
}

void LireDimensionsElement(const QString& section, ElementEntete& e) {
    lirePosition(Section(section), e, 1);
}

ElementEntete LireImageVerticale() {
    const Section s(SectionsEntete::VerticaleLogo);
    ElementEntete e;
    lirePosition(s, e, 0);
    e.Visible = s.drapeau(QStringLiteral("Visible"), true);
    e.Personnalise = s.drapeau(QStringLiteral("Personnalise"), true);
    return e;
}

ElementEntete LireLogo(int* typeLogo) {
    const Section s(SectionsEntete::Logo);
    ElementEntete e;
    lirePosition(s, e, 0);
    e.Visible = s.drapeau(QStringLiteral("Visible"), true);
    e.Personnalise = s.drapeau(QStringLiteral("Personnalise"), false);
    if (typeLogo)
        *typeLogo = s.entier(QStringLiteral("Type Logo"), 0);
    return e;
}

bool LirePersonnalise(const QString& section) {
    const bool image = section == SectionsEntete::Logo || section == SectionsEntete::VerticaleLogo;
    return Section(section).drapeau(QStringLiteral("Personnalise"), image);
}

std::array<bool, 5> LireAffichageTableauReference() {
    const Section s(SectionsEntete::TableauReference);
    std::array<bool, 5> affiche{};
    for (size_t i = 0; i < 5; ++i)
        affiche[i] = s.drapeau(QStringLiteral("Affiche_") + QLatin1String(kColonnesReference[i]), true);
    return affiche;
}

TableauReference LireTableauReference() {
    const Section s(SectionsEntete::TableauReference);
    TableauReference t;
    t.Entete = lireCadre(s, QStringLiteral("Entete"), QStringLiteral("Entete_Coins_Entete"));
    t.Top = t.Entete.Top;
    t.Left = t.Entete.Left;
    t.Height = t.Entete.Height;
    t.Width = t.Entete.Width;
    for (size_t i = 0; i < 5; ++i) {
        const QString colonne = QLatin1String(kColonnesReference[i]);
        t.Libelles[i] = s.texte(QStringLiteral("Libelle_") + colonne, t.Libelles[i]);
        t.Affiche[i] = s.drapeau(QStringLiteral("Affiche_") + colonne, true);
    }
    t.Ligne = LireLigneTableauReference();
    t.Visible = s.drapeau(QStringLiteral("Visible"), true);
    t.Personnalise = s.drapeau(QStringLiteral("Personnalise"), true);
    return t;
}

StyleCadre LireLigneTableauReference() {
    return lireCadre(Section(SectionsEntete::TableauReference), QStringLiteral("Ligne"),
                     QStringLiteral("Entete_Coins_Ligne"));
}

void EcrireElementPolice(const QString& section, const ElementEntete& e) {
    Section s(section);
    ecrirePolice(s, e);
    s.enregistrer();
}

void EcrireElementLibelle(const QString& section, const ElementEntete& e) {
    Section s(section);
    ecrirePolice(s, e);
    s.ecrire(QStringLiteral("Libellé"), e.Libelle);
    s.enregistrer();
}

void EcrirePositionElement(const QString& section, int top, int left, int height, int width, bool visible,
                           bool personnalise) {
    Section s(section);
    s.ecrire(QStringLiteral("Top"), top);
    s.ecrire(QStringLiteral("Left"), left);
    s.ecrire(QStringLiteral("Height"), height);
    s.ecrire(QStringLiteral("Width"), width);
    s.ecrire(QStringLiteral("Visible"), visible);
    s.ecrire(QStringLiteral("Personnalise"), personnalise);
    s.enregistrer();
}

void EcrireDimensionsElement(const QString& section, int top, int left, int height, int width) {
    Section s(section);
    s.ecrire(QStringLiteral("Left"), left);
    s.ecrire(QStringLiteral("Top"), top);
    s.ecrire(QStringLiteral("Height"), height);
    s.ecrire(QStringLiteral("Width"), width);
    s.enregistrer();
}

void EcrireTableauReference(const TableauReference& t, bool visible, bool personnalise) {
    Section s(SectionsEntete::TableauReference);
    ecrireCadre(s, QStringLiteral("Entete"), QStringLiteral("Entete_Coins_Entete"), auTableau(t.Entete, t));
    for (size_t i = 0; i < 5; ++i) {
        const QString colonne = QLatin1String(kColonnesReference[i]);
        s.ecrire(QStringLiteral("Affiche_") + colonne, t.Affiche[i]);
        s.ecrire(QStringLiteral("Libelle_") + colonne, t.Libelles[i]);
    }
    s.ecrire(QStringLiteral("Visible"), visible);
    s.ecrire(QStringLiteral("Personnalise"), personnalise);
    s.enregistrer();
}

void EcrireLigneTableauReference(const TableauReference& t, bool visible, bool personnalise) {
    Section s(SectionsEntete::TableauReference);
    ecrireCadre(s, QStringLiteral("Ligne"), QStringLiteral("Entete_Coins_Ligne"), auTableau(t.Ligne, t));
    s.ecrire(QStringLiteral("Visible"), visible);
    s.ecrire(QStringLiteral("Personnalise"), personnalise);
    s.enregistrer();
}

void EcrireAdresseClient(const StyleCadre& cadre, bool visible, bool personnalise) {
    Section s(SectionsEntete::AdresseClient);
    ecrireCadre(s, QStringLiteral("Adresse"), QStringLiteral("Adresse_Coins"), cadre);
    s.ecrire(QStringLiteral("Visible"), visible);
    s.ecrire(QStringLiteral("Personnalise"), personnalise);
    s.enregistrer();
}

SocieteEntete LireSocieteEntete() {
    SocieteEntete s;
    TSQuery& prefixe = MdBaseFactDev->Requete(QStringLiteral("QrPrefixe2"));
    prefixe.Close();
    prefixe.Open();
    if (!prefixe.IsEmpty())
        for (int i = 0; i < 3; ++i)
            s.lignesActivite[size_t(i)] =
                prefixe.FieldByName(QStringLiteral("ENTETE_FACT_LIG%1").arg(i + 1)).AsString();
    TSQuery& ent = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    if (!ent.Active())
        ent.Open();
    if (ent.IsEmpty())
        return s;
    const auto champ = [&](const char* nom) {
        return ent.FieldByName(QLatin1String(nom)).AsString().trimmed();
    };
    s.adr1 = champ("ENT_ADR1");
    s.adr2 = champ("ENT_ADR2");
    s.lieuDit = champ("ENT_LIEU_DIT");
    s.bp = champ("ENT_BP");
    s.cp = champ("ENT_CP");
    s.ville = champ("ENT_VILLE");
    s.tel = champ("ENT_TEL");
    s.fax = champ("ENT_FAX");
    s.portable = champ("ENT_PORTABLE");
    s.mail = champ("ENT_MAIL");
    s.web = champ("ENT_WEB");
    return s;
}

ElementEntete PlaceLogo(ElementEntete logo) {
    if (logo.Width <= 0 || logo.Height <= 0) {
        logo.Top = 10;
        logo.Left = 10;
        logo.Width = 120;
        logo.Height = 80;
    }
    return logo;
}

bool ElementEcrit(const QString& section) {
    return OuvrirParamEntete()->childGroups().contains(section);
}

std::map<QString, ElementEntete> DispositionEnteteDefaut(const SocieteEntete& societe,
                                                         const LargeurTexte& largeur, bool ecrire) {
    // The label heights of the 9- and 11-point fonts.
    constexpr int kHauteur9 = 12;
    constexpr int kHauteur11 = 15;
    std::map<QString, ElementEntete> places;
    int typeLogo = 0;
    ElementEntete logo = LireLogo(&typeLogo);
    if (logo.Visible)
        logo = PlaceLogo(logo);
    const ElementEntete ligne = LireImageVerticale();
    places[SectionsEntete::Logo] = logo;
    places[SectionsEntete::VerticaleLogo] = ligne;

    const auto element = [](int top, int left, int height, int width, int taille, bool visible) {
        ElementEntete e;
        e.Top = top;
        e.Left = left;
        e.Height = height;
        e.Width = width;
        e.FontSize = taille;
        e.FontName = QStringLiteral("Arial");
        e.FontColor = kClWindowText;
        e.Visible = visible;
        return e;
    };
    const auto placer = [&](const QString& section, const ElementEntete& e) {
        if (ecrire)
            EcrireElementPolice(section, e);
        places[section] = e;
        return e;
    };

    int c = 0;
    if (logo.Visible) {
        int n = 0;
        for (const QString& l : societe.lignesActivite)
            n += l.isEmpty() ? 0 : 1;
        ElementEntete nom =
            element(logo.Top + moitieArrondie(logo.Height - kHauteur9 * n - kHauteur11 - 3 * n),
                    logo.Left + logo.Width + 20, 17, -1, 11, true);
        nom.Bold = true;
        ElementEntete precedent = placer(SectionsEntete::Entreprise, nom);
        if (ecrire)
            LireDimensionsElement(SectionsEntete::Entreprise, precedent);
        std::array<bool, 3> montrees{};
        for (int i = 0; i < 3; ++i) {
            montrees[size_t(i)] = !societe.lignesActivite[size_t(i)].trimmed().isEmpty();
            ElementEntete activite =
                element(precedent.Top + precedent.Height + 2, precedent.Left, 12, -1, 8, montrees[size_t(i)]);
            activite.Italic = true;
            placer(SectionsEntete::Activite(i + 1), activite);
            precedent = activite;
            if (ecrire)
                LireDimensionsElement(SectionsEntete::Activite(i + 1), precedent);
        }
        c = montrees[0] ? places[SectionsEntete::Entreprise].Top + 16 : 0;
        for (int i = 1; i < 3; ++i)
            if (montrees[size_t(i)])
                c += 16;
    }

    const int y = typeLogo == 0 || typeLogo == 1 || typeLogo == 3 ? logo.Top + logo.Height + 5
                  : typeLogo == 2                                 ? c + 14
                                                                  : 0;
    const int x = ligne.Visible ? ligne.Left + 3 : 33;
    int g = y;
    const auto adresse = [&](const char* section, const QString& valeur, int left) {
        return placer(QString::fromUtf8(section), element(g, left, 14, -1, 9, !valeur.isEmpty()));
    };
    const auto droite = [&](const ElementEntete& e, const QString& texte) {
        return e.Left + largeur(texte, e) + 3;
    };
    if (adresse("Ent Adr Lig 1", societe.adr1, x).Visible)
        g += 16;
    if (adresse("Ent Adr Lig 2", societe.adr2, x).Visible)
        g += 16;
    const ElementEntete lieu = adresse("Ent Lieu Dit", societe.lieuDit, x);
    const ElementEntete bp =
        adresse("Ent Boite Postale", societe.bp, lieu.Visible ? droite(lieu, societe.lieuDit) : x);
    if (lieu.Visible || bp.Visible)
        g += 16;
    const ElementEntete cp = adresse("Ent Code Postal", societe.cp, x);
    const ElementEntete ville =
        adresse("Ent Commune", societe.ville, cp.Visible ? droite(cp, societe.cp) : x);
    if (cp.Visible || ville.Visible)
        g += 16;

    const int p = g + 7;
    const bool tel = !societe.tel.isEmpty();
    const bool fax = !societe.fax.isEmpty();
    placer(QStringLiteral("Ent Téléphone"), element(p, x, 14, 60, 9, tel));
    placer(QStringLiteral("Ent Num Tél"), element(p, tel ? x + 63 : x, 14, 80, 9, tel));
    if (fax && tel) {
        placer(QStringLiteral("Ent Fax"), element(p, x + 146, 14, 25, 9, true));
        placer(QStringLiteral("Ent Num Fax"), element(p, x + 174, 14, 80, 9, true));
    } else if (fax) {
        placer(QStringLiteral("Ent Fax"), element(p, x, 14, 25, 9, true));
        placer(QStringLiteral("Ent Num Fax"), element(p, x + 28, 14, 80, 9, true));
    } else {
        placer(QStringLiteral("Ent Fax"), element(p, x, 14, 60, 9, false));
        placer(QStringLiteral("Ent Num Fax"), element(p, x, 14, 80, 9, false));
    }
    int h = tel || fax ? g + 14 + 9 : p;
    const struct {
        const char *libelle, *valeur;
        const QString& champ;
        int largeurValeur;
    } lignes[] = {{"Ent Portable", "Ent Num Portable", societe.portable, 80},
                  {"Ent EMail", "Ent Adr EMail", societe.mail, 200},
                  {"Ent Site", "Ent Site Web", societe.web, 200}};
    for (const auto& l : lignes) {
        const bool montre = !l.champ.isEmpty();
        placer(QString::fromUtf8(l.libelle), element(h, x, 14, 60, 9, montre));
        placer(QString::fromUtf8(l.valeur), element(h, x + 63, 14, l.largeurValeur, 9, montre));
        if (montre)
            h += 16;
    }
    return places;
}

std::map<QString, ElementEntete> InitEnteteDefaut(const LargeurTexte& largeur) {
    return DispositionEnteteDefaut(LireSocieteEntete(), largeur);
}
