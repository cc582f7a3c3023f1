#include "sales/core/ListeDocuments.h"

#include "common/core/MotifRecherche.h"
#include "settings/objects/TPrefixe.h"

namespace ListeDocuments {

namespace {

QString u(const char* texte) {
    return QString::fromUtf8(texte);
}

bool estDevisOuCommande(const QString& type) {
    return type == QLatin1String("DV") || type == QLatin1String("BC");
}

} // namespace

const PresentationListe& Presentation(const QString& type) {
    static const PresentationListe devis = [] {
        PresentationListe p;
        p.titre = u("Devis");
        p.grille = u("DbgDevis");
        p.facturer = true;
        p.libelleConfirmer = u("Accepter");
        p.bulleConfirmer = u("Cliquez sur ce bouton après l'acceptation du devis par le client");
        p.bulleRefus = u("Indiquer que le devis a été refusé");
        p.cases = {u("Afficher tous les devis"), u("Afficher les devis acceptés"),
                   u("Afficher les devis en cours"), u("Afficher les devis refusés")};
        p.gaucheValidees = 216;
        p.gaucheAnnulees = 451;
        p.champs = {5, 75, 90, 288, 388, 334};
        return p;
    }();
    static const PresentationListe commande = [] {
        PresentationListe p = devis;
        p.titre = u("Bons de commandes");
        p.grille = u("DbgBdC");
        p.bulleConfirmer = u("Cliquez sur ce bouton après l'acceptation du bon de commande par le client");
        p.bulleRefus =
            u("Cliquez sur ce bouton pour indiquer que le bon de commande a été refusé par le client");
        p.cases = {u("Afficher tous les BdC"), u("Afficher les BdC acceptés"), u("Afficher les BdC en cours"),
                   u("Afficher les BdC refusés")};
        return p;
    }();
    static const PresentationListe facture = [] {
        PresentationListe p;
        p.titre = u("Factures");
        p.grille = u("DbgFD");
        p.libelleConfirmer = u("Valider");
        p.bulleConfirmer = u("Cliquez sur ce bouton pour valider la facture");
        p.corriger = p.avoir = p.relance = p.nonReglees = true;
        p.cases = {u("Afficher toutes les factures"), u("Afficher les factures réglées"),
                   u("Afficher les factures validées"), u("Afficher les factures annulées")};
        p.champs = {5, 75, 90, 210, 310, 173};
        return p;
    }();
    static const PresentationListe avoir = [] {
        PresentationListe p = facture;
        p.titre = u("Avoir");
        p.bulleConfirmer = u("Cliquez sur ce bouton pour valider l'avoir");
        p.corriger = p.avoir = p.relance = p.nonReglees = false;
        p.imprimer = false;
        p.recherche = false;
        return p;
    }();
    if (type == QLatin1String("DV"))
        return devis;
    if (type == QLatin1String("BC"))
        return commande;
    if (type == QLatin1String("AV"))
        return avoir;
    return facture;
}

std::vector<ColonneListe> Colonnes(const QString& grille) {
    if (grille == QLatin1String("DbgFD"))
        return {{u("DF_NUM"), u("N° Facture"), 78},
                {u("CLI_RAISOC"), u("Raison Sociale / Nom Prénom"), 222},
                {u("DF_REF"), u("Référence"), 172},
                {u("DF_DATE"), u("Date"), 89},
                {u("DF_MONTANT"), u("Montant"), 80, true},
                {u("DF_VALIDE"), u("Valide"), 49, false, true},
                {u("DF_REGLEE"), u("Réglée"), 51, false, true},
                {u("DF_DATE_REGLEE"), u("le..."), 89},
                {u("DF_ANNULEE"), u("Annulée"), 63, false, true},
                {u("NB_DOC"), u("Documents"), 64, true}};
    const bool commande = grille == QLatin1String("DbgBdC");
    return {{u("DF_NUM"), commande ? u("N° BdC") : u("N° Devis"), 91},
            {u("CLI_RAISOC"), u("Raison Sociale / Nom Prénom"), 299},
            {u("DF_REF"), u("Référence"), commande ? 200 : 199},
            {u("DF_MONTANT"), u("Montant"), 84, true},
            {u("DF_DATE"), u("Date"), 91},
            {u("DF_REGLEE"), u("Accepté"), 64, false, true},
            {u("DF_DATE_REGLEE"), u("le ..."), 90},
            {u("DF_ANNULEE"), u("Refusé"), 64, false, true},
            {u("NB_DOC"), u("Documents"), 64, true}};
}

int LongueurNumero(const QString& type) {
    if (!ParamPref)
        return 0;
    if (type == QLatin1String("DV"))
        return ParamPref->LgNumDV();
    if (type == QLatin1String("BC"))
        return ParamPref->LgNumBC();
    if (type == QLatin1String("AV"))
        return ParamPref->LgNumAV();
    if (type == QLatin1String("AA"))
        return ParamPref->LgNumAA();
    return ParamPref->LgNumFA();
}

std::optional<Disposition> ReglerColonnes(const QString& type, int longueur, bool reference) {
    // One row of the table: the number field's width and the number column's, the name and
    // reference fields (= their columns) with and without the reference.
    struct Ligne {
        int largeurNumero, colonneNumero, nomRef, nomSansRef, refRef;
    };
    const auto rang = [longueur]() -> int {
        return longueur == 8 ? 0 : longueur == 13 ? 1 : longueur == 15 ? 2 : -1;
    };
    const int r = rang();
    if (r < 0)
        return std::nullopt;
    static const Ligne factures[3] = {
        {95, 100, 162, 319, 157}, {110, 115, 155, 306, 151}, {125, 130, 149, 293, 144}};
    static const Ligne devis[3] = {
        {95, 100, 175, 350, 175}, {110, 115, 167, 334, 167}, {125, 130, 160, 320, 160}};
    static const Ligne commandes15 = {125, 130, 176, 352, 176};
    static const Ligne avoirs[3] = {
        {0, 100, 200, 395, 195}, {0, 115, 193, 380, 187}, {0, 130, 185, 365, 180}};
    const bool facture = type == QLatin1String("FA"), avoir = type == QLatin1String("AV");
    const Ligne l = facture                                   ? factures[r]
                    : avoir                                   ? avoirs[r]
                    : (type == QLatin1String("BC") && r == 2) ? commandes15
                                                              : devis[r];
    Disposition d;
    d.longueurNumero = longueur;
    const int nom = reference ? l.nomRef : l.nomSansRef;
    const int ref = reference ? l.refRef : 0;
    d.champs = {5, l.largeurNumero, 5 + l.largeurNumero + 5, nom, 5 + l.largeurNumero + 5 + nom + 5, ref};
    // Every list takes the number column of its numbers' length: an invoice list without the
    // reference kept the form's 78 pixels, which cut every number of 13 or 15 characters.
    d.largeurs[u("DF_NUM")] = l.colonneNumero;
    d.largeurs[u("CLI_RAISOC")] = nom;
    d.largeurs[u("DF_REF")] = ref;
    if (facture || avoir) {
        d.largeurs.insert({{u("DF_DATE"), 80},
                           {u("DF_MONTANT"), 80},
                           {u("DF_VALIDE"), 50},
                           {u("DF_REGLEE"), 50},
                           {u("DF_DATE_REGLEE"), 80},
                           {u("DF_ANNULEE"), 65},
                           {u("NB_DOC"), avoir ? 0 : 76}});
        d.focusNumero = facture;
    } else if (type == QLatin1String("BC") && r == 2) {
        d.largeurs.insert({{u("DF_MONTANT"), 73},
                           {u("DF_DATE"), 73},
                           {u("DF_REGLEE"), 57},
                           {u("DF_DATE_REGLEE"), 83},
                           {u("DF_ANNULEE"), 57},
                           {u("NB_DOC"), 75}});
    } else {
        d.largeurs.insert({{u("DF_MONTANT"), 80},
                           {u("DF_DATE"), 80},
                           {u("DF_REGLEE"), 64},
                           {u("DF_DATE_REGLEE"), 90},
                           {u("DF_ANNULEE"), 64},
                           {u("NB_DOC"), 76}});
    }
    return d;
}

EtatsCommandes MajBoutons(const QString& type, const EtatLigne& ligne,
                          const std::function<bool()>& avoirPossible) {
    EtatsCommandes e;
    const auto regler = [&e](Commande c, std::optional<bool> visible, std::optional<bool> actif) {
        EtatCommande& etat = e[c];
        if (visible)
            etat.visible = visible;
        if (actif)
            etat.actif = actif;
    };
    const auto actif = [&](std::initializer_list<Commande> cs, bool a) {
        for (Commande c : cs)
            regler(c, std::nullopt, a);
    };
    const auto cache = [&](std::initializer_list<Commande> cs) {
        for (Commande c : cs)
            regler(c, false, false);
    };
    const auto montre = [&](std::initializer_list<Commande> cs, bool a) {
        for (Commande c : cs)
            regler(c, true, a);
    };
    const bool facture = type == QLatin1String("FA"), avoir = type == QLatin1String("AV");
    if (ligne.vide) {
        actif({Commande::ModifierNumero, Commande::ModifierClient, Commande::Confirmer, Commande::Corriger,
               Commande::Encaisser, Commande::Imprimer, Commande::Documents, Commande::Dupliquer,
               Commande::Avoir, Commande::Refus, Commande::Relance, Commande::Supprimer, Commande::Mail},
              false);
        montre({Commande::Modifier}, false);
        cache({Commande::Visualiser});
        if (facture || avoir) {
            cache({Commande::Facturer, Commande::Refus});
        } else {
            actif({Commande::Facturer}, false);
            cache({Commande::Encaisser, Commande::Avoir});
            montre({Commande::Refus}, false);
        }
        return e;
    }
    // A flag left empty (a row written without it, an older file) reads as "F", as the colours
    // read it: otherwise no state matches and the commands stay as the last row left them.
    const auto drapeau = [](const QString& f) { return f == QLatin1String("T") ? f : QStringLiteral("F"); };
    const EtatLigne lu{false, drapeau(ligne.valide), drapeau(ligne.reglee), drapeau(ligne.annulee)};
    const QString etat = lu.valide + lu.reglee + lu.annulee;
    const auto valide = [&] {
        montre({Commande::Visualiser}, true);
        cache({Commande::Modifier});
        actif({Commande::Supprimer, Commande::Confirmer}, false);
    };
    const auto brouillon = [&] {
        cache({Commande::Visualiser});
        montre({Commande::Modifier}, true);
        actif({Commande::Supprimer, Commande::Confirmer}, true);
    };
    if (facture) {
        actif({Commande::Modifier, Commande::ModifierNumero, Commande::ModifierClient, Commande::Mail,
               Commande::Dupliquer, Commande::Imprimer, Commande::Documents},
              true);
        regler(Commande::Relance, true, std::nullopt);
        cache({Commande::Refus, Commande::Facturer});
        const bool credit = etat == QLatin1String("TFF") || etat == QLatin1String("TTF") ||
                            etat == QLatin1String("TTT") || etat == QLatin1String("TFT");
        if (etat == QLatin1String("FFF")) {
            brouillon();
            actif({Commande::Relance, Commande::Corriger}, false);
            actif({Commande::Encaisser, Commande::Avoir}, true);
        } else if (etat == QLatin1String("TFF")) {
            valide();
            actif({Commande::Relance, Commande::Corriger, Commande::Encaisser}, true);
        } else if (credit) {
            valide();
            actif({Commande::Relance, Commande::Corriger, Commande::Encaisser}, false);
        }
        if (credit)
            actif({Commande::Avoir}, avoirPossible ? avoirPossible() : true);
        return e;
    }
    if (avoir) {
        cache({Commande::Encaisser, Commande::Relance, Commande::Refus, Commande::Dupliquer,
               Commande::Facturer, Commande::Avoir});
        actif({Commande::Mail, Commande::Imprimer, Commande::Documents, Commande::Modifier,
               Commande::ModifierNumero, Commande::ModifierClient},
              true);
        const QString vr = lu.valide + lu.reglee;
        if (vr == QLatin1String("FF")) {
            brouillon();
            actif({Commande::Corriger}, false);
        } else if (vr == QLatin1String("TF")) {
            valide();
            actif({Commande::Corriger}, true);
        } else if (vr == QLatin1String("TT")) {
            valide();
            actif({Commande::Corriger}, false);
        }
        return e;
    }
    // quotes and orders
    cache(
        {Commande::Corriger, Commande::Visualiser, Commande::Avoir, Commande::Relance, Commande::Encaisser});
    montre({Commande::Modifier, Commande::Refus}, true);
    actif({Commande::Supprimer, Commande::Dupliquer, Commande::Imprimer, Commande::Documents, Commande::Mail,
           Commande::ModifierNumero, Commande::ModifierClient, Commande::Facturer, Commande::Confirmer},
          true);
    if (ligne.annulee == QLatin1String("T")) {
        actif({Commande::Confirmer, Commande::Refus}, false);
    } else if (etat == QLatin1String("TTF")) {
        actif({Commande::Confirmer}, false);
        actif({Commande::Refus}, true);
    } else {
        actif({Commande::Confirmer, Commande::Refus}, true);
    }
    return e;
}

void CliquerCase(Cases& k, Case c, bool facture) {
    auto& coche = k.coche;
    auto& actif = k.actif;
    const bool t = coche[c];
    switch (c) {
    case Toutes:
        for (int i = Reglees; i < NombreCases; ++i) {
            if (t)
                coche[i] = false;
            actif[i] = !t;
        }
        break;
    case Reglees:
        if (t) {
            coche[Validees] = true;
            actif[Validees] = false;
            coche[Annulees] = false;
            coche[NonReglees] = false;
            actif[NonReglees] = false;
        } else {
            actif[Validees] = actif[NonReglees] = true;
        }
        break;
    case Validees:
        if (!t)
            coche[NonReglees] = actif[NonReglees] = true;
        break;
    case Annulees:
        if (t) {
            coche[Reglees] = false;
            coche[Validees] = facture;
        }
        break;
    case NonReglees:
        for (Case e : {Reglees, Validees, Annulees}) {
            if (t)
                coche[e] = false;
            actif[e] = !t;
        }
        if (!t)
            coche[Validees] = coche[Annulees] = false;
        break;
    case NombreCases:
        break;
    }
}

void CliquerCasePeriode(Cases& k, Case c) {
    // The same couplings, but "validées" leaves the others alone here.
    if (c != Validees)
        CliquerCase(k, c, true);
}

namespace {

// The states of the boxes as conditions on the row X: all three, or only the unpaid.
QStringList conditionsEtats(const Cases& k, bool nonRegleesSeules, const QString& x) {
    QStringList c;
    const auto etat = [&](const char* colonne, bool t) {
        c << x + QString::fromLatin1(colonne) + (t ? QStringLiteral(" = 'T'") : QStringLiteral(" = 'F'"));
    };
    if (nonRegleesSeules) {
        etat("DF_REGLEE", false);
        return c;
    }
    etat("DF_REGLEE", k.coche[Reglees]);
    etat("DF_VALIDE", k.coche[Validees]);
    etat("DF_ANNULEE", k.coche[Annulees]);
    return c;
}

bool donne(const QString& texte) {
    return !texte.trimmed().isEmpty();
}

} // namespace

Filtre FiltreListe(const QString& type, const Cases& k, const Recherche& r) {
    Filtre f;
    QStringList conditions;
    const bool entite = r.entite != QLatin1String("TOUTES");
    const auto numero = [&] {
        conditions << ConditionMotif(QStringLiteral("X.DF_NUM"), QStringLiteral("RECH_NUM"));
        f.valeurs[QStringLiteral("RECH_NUM")] = MotifContient(r.numero);
    };
    const auto textes = [&] {
        if (donne(r.nom)) {
            conditions << ConditionMotif(QStringLiteral("X.CLI_RAISOC"), QStringLiteral("RECH_NOM"));
            f.valeurs[QStringLiteral("RECH_NOM")] = MotifContient(r.nom);
        }
        if (donne(r.reference)) {
            conditions << ConditionMotif(QStringLiteral("X.DF_REF"), QStringLiteral("RECH_REF"));
            f.valeurs[QStringLiteral("RECH_REF")] = MotifContient(r.reference);
        }
    };
    const auto condEntite = [&] {
        if (!entite)
            return;
        conditions << QStringLiteral("X.ENTITE_RAISOC = :RECH_ENTITE");
        f.valeurs[QStringLiteral("RECH_ENTITE")] = r.entite;
    };
    if (estDevisOuCommande(type)) {
        if (!k.coche[Toutes])
            conditions = conditionsEtats(k, false, QStringLiteral("X."));
        // A number searched finds the documents of every state.
        if (donne(r.numero)) {
            conditions.clear();
            numero();
        }
        textes();
        condEntite();
    } else if (type == QLatin1String("AV")) {
        condEntite();
    } else {
        if (donne(r.numero))
            numero();
        textes();
        condEntite();
        if (!k.coche[Toutes])
            conditions << conditionsEtats(k, k.coche[NonReglees], QStringLiteral("X."));
    }
    for (const QString& c : std::as_const(conditions))
        f.condition += QStringLiteral(" AND ") + c;
    return f;
}

Filtre FiltrePeriode(const Cases& k, bool regleesPeriode, const QString& entite) {
    Filtre f;
    f.condition = regleesPeriode ? QStringLiteral(" OR F.DF_DATE_REGLEE BETWEEN :DATE_DEB AND :DATE_FIN)")
                                 : QStringLiteral(")");
    if (!k.coche[Toutes])
        for (const QString& c : conditionsEtats(k, k.coche[NonReglees], QStringLiteral("F.")))
            f.condition += QStringLiteral(" AND ") + c;
    if (entite != QLatin1String("TOUTES")) {
        f.condition += QStringLiteral(" AND F.ENTITE_RAISOC = :RECH_ENTITE");
        f.valeurs[QStringLiteral("RECH_ENTITE")] = entite;
    }
    return f;
}

Filtre FiltreDuplication(const RechercheDuplication& r) {
    Filtre f;
    if (donne(r.numero)) {
        f.condition +=
            QStringLiteral(" AND ") + ConditionMotif(QStringLiteral("DF_NUM"), QStringLiteral("RECH_NUM"));
        f.valeurs[QStringLiteral("RECH_NUM")] = MotifContient(r.numero.trimmed());
    }
    if (r.type == QLatin1String("DV") || r.type == QLatin1String("BC") || r.type == QLatin1String("FA")) {
        f.condition += QStringLiteral(" AND DF_TYPE = :RECH_TYPE");
        f.valeurs[QStringLiteral("RECH_TYPE")] = r.type;
    } else {
        f.condition += QStringLiteral(" AND DF_TYPE IN ('DV', 'FA', 'BC')");
    }
    if (donne(r.nom)) {
        f.condition += QStringLiteral(" AND ") +
                       ConditionMotif(QStringLiteral("CLI_RAISOC"), QStringLiteral("RECH_NOM"));
        f.valeurs[QStringLiteral("RECH_NOM")] = MotifContient(r.nom.trimmed());
    }
    if (r.entite != QLatin1String("TOUTES")) {
        f.condition += QStringLiteral(" AND ENTITE_RAISOC = :RECH_ENTITE");
        f.valeurs[QStringLiteral("RECH_ENTITE")] = r.entite;
    }
    return f;
}

QString QuestionDuplication(const QString& type, const QString& numero) {
    const char* quoi = type == QLatin1String("DV")   ? "le devis"
                       : type == QLatin1String("BC") ? "le bon de commande"
                                                     : "la facture";
    return QStringLiteral("Etes vous certain de vouloir dupliquer %1 N° %2 ?")
        .arg(QLatin1String(quoi), numero);
}

QString LibelleTypeDuplication(const QString& type) {
    if (type == QLatin1String("DV"))
        return QStringLiteral("Devis");
    if (type == QLatin1String("BC"))
        return QStringLiteral("Bon de commande");
    if (type == QLatin1String("FA"))
        return QStringLiteral("Facture");
    return type;
}

Filtre FiltreAvoirsAcompte(const QString& numero, const QString& acompte, const QString& client) {
    Filtre f;
    if (donne(numero)) {
        f.condition +=
            QStringLiteral(" AND ") + ConditionMotif(QStringLiteral("F.DF_NUM"), QStringLiteral("RECH_NUM"));
        f.valeurs[QStringLiteral("RECH_NUM")] = MotifContient(numero.trimmed());
    }
    if (donne(acompte)) {
        f.condition +=
            QStringLiteral(" AND ") + ConditionMotif(QStringLiteral("A.DF_NUM"), QStringLiteral("RECH_ACPT"));
        f.valeurs[QStringLiteral("RECH_ACPT")] = MotifContient(acompte.trimmed());
    }
    if (donne(client)) {
        f.condition += QStringLiteral(" AND ") +
                       ConditionMotif(QStringLiteral("F.CLI_CODE"), QStringLiteral("RECH_CLI"));
        f.valeurs[QStringLiteral("RECH_CLI")] = MotifContient(client.trimmed());
    }
    return f;
}

BoutonsAvoirAcompte EtatBoutonsAvoirAcompte(bool vide, const QString& valide, const QString& reglee,
                                            const QString& annulee) {
    BoutonsAvoirAcompte b;
    if (vide)
        return b;
    b.imprimer = true;
    if (valide != QLatin1String("T")) {
        b.supprimer = b.rembourser = b.modifierNumero = true;
        return b;
    }
    b.supprimer = reglee == QLatin1String("F");
    b.rembourser = b.modifierNumero = reglee != QLatin1String("T") && annulee != QLatin1String("T");
    return b;
}

StyleLigne Style(const QString& grille, const QString& valide, const QString& reglee,
                 const QString& annulee) {
    StyleLigne s;
    if (grille == QLatin1String("DbgFD")) {
        if (reglee != QLatin1String("T"))
            s.couleur = valide == QLatin1String("T") ? kVertValide : kRoseBrouillon;
    } else if (reglee == QLatin1String("T")) {
        s.couleur = kRoseBrouillon;
    }
    if (annulee == QLatin1String("T")) {
        s.couleur = kBleuAnnule;
        s.barre = true;
    }
    return s;
}

StyleLigne StyleAvoirAcompte(const QString& valide, const QString& reglee, const QString& annulee) {
    StyleLigne s;
    if (reglee != QLatin1String("T"))
        s.couleur = valide == QLatin1String("T") ? kValideAvoirAcompte : kRoseBrouillon;
    if (annulee == QLatin1String("T")) {
        s.couleur = kBleuAnnule;
        s.barre = true;
    }
    return s;
}

int GenreDocument(const QString& type) {
    static const std::map<QString, int> genres = {{u("FA"), 3}, {u("DV"), 1}, {u("BC"), 2},
                                                  {u("AV"), 8}, {u("AA"), 8}, {u("CO"), 30}};
    const auto it = genres.find(type);
    return it == genres.end() ? 0 : it->second;
}

} // namespace ListeDocuments
