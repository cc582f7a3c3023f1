#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QSet>
#include <QString>
#include <initializer_list>
#include <memory>

class TDataSet;

namespace rpt {
class Band;
class DataSetRowSource;
class DataText;
class Element;
class Label;
class Report;
class RichText;
class Shape;
} // namespace rpt

// The page scheme the list reports share (the overdue documents, the articles to reorder, the
// article card and list, the invoices between two dates, the client history): one A4 report in
// Tahoma, a title in bold capitals in the title colour beside a grey vertical rule, a coloured
// column header with white captions, and the page footer: the program's version label, "Edité le"
// and the date, "Page n°", the page number and "/ " with the page count the engine counted. In
// black and white the title prints black and the coloured bands white with black captions.
//
// Each report is one class for paper and its PDF twin (a subclass that only says so); the builder
// of each designs both, with the few differences the layouts have. A layout serves one output: its
// caller keeps the datasets open and positioned while it prepares, and frees it afterwards.
class TFrmEListe : public QObject {
    Q_OBJECT
public:
    ~TFrmEListe() override;

    // The report (QrEFactures, QrEStock…), named as the layout's.
    rpt::Report* Etat() const { return report_; }
    bool Pdf() const { return pdf_; }
    bool FNoirEtBlanc = false;

    // A control by its name; null once removed. A name the design never had raises
    // std::logic_error, so that a misspelt name never passes for a removed control.
    rpt::Element* Controle(const QString& nom) const;
    rpt::Band* Bande(const QString& nom) const;

    // The title colour ($F2C200), the vertical rule's ($737373) and the detail text's ($1A1A1A).
    static QColor CouleurTitre();
    static QColor CouleurTrait();
    static QColor CouleurTexte();

protected:
    TFrmEListe(QObject* owner, const QString& nomEtat, const QString& titre, bool pdf, bool noirEtBlanc,
               QPageLayout::Orientation orientation, const QMarginsF& marges = QMarginsF(8, 5, 8, 5));

    QFont police(qreal points, bool gras = false, bool italique = false) const;
    rpt::Band* bande(int genre, const QString& nom, qreal hauteur); // genre: rpt::BandKind
    rpt::Label* libelle(rpt::Band* b, const QString& nom, const QString& texte, qreal g, qreal h, qreal l,
                        qreal ht, const QFont& f, Qt::Alignment a = Qt::AlignLeft);
    rpt::DataText* donnee(rpt::Band* b, const QString& nom, const QString& champ, qreal g, qreal h, qreal l,
                          qreal ht, const QFont& f, Qt::Alignment a = Qt::AlignLeft,
                          const QString& image = {});
    rpt::Shape* forme(rpt::Band* b, const QString& nom, qreal g, qreal h, qreal l, qreal ht);
    // A column whose text stays within its width: wrapped on as many lines as it needs (the row
    // grows), a word longer than the width cut where the width ends.
    static void dansSaLargeur(rpt::Label* l);
    rpt::RichText* riche(rpt::Band* b, const QString& nom, qreal g, qreal h, qreal l, qreal ht);
    // The title in the title colour (recoloured by colorer()).
    rpt::Label* titre(rpt::Band* b, const QString& nom, const QString& texte, qreal g, qreal h, qreal points);
    // The grey vertical rule beside the title.
    rpt::Shape* trait(rpt::Band* b, const QString& nom, qreal g, qreal h, qreal l, qreal ht);
    // A column header band and its captions, one per (name, caption, left, width, alignment) at
    // the top given, bold 10 pt; coloured (and recoloured by black and white) when asked.
    struct Colonne {
        const char* nom;
        const char* legende;
        qreal gauche, largeur;
        Qt::Alignment alignement;
    };
    rpt::Band* bandeColonnes(const QString& nom, qreal hauteur, qreal haut, bool coloree,
                             std::initializer_list<Colonne> colonnes);
    // The page footer: its items at the lefts given (version, "Edité le ", date, "Page n°", page
    // number, "/ n"); dateItalique for the layouts whose edition caption and date are italic.
    void pied(qreal hauteur, std::initializer_list<qreal> gauches,
              const QString& edite = QStringLiteral("Edité le "), bool dateItalique = false);

    // The fill of each preparation, after the scheme's own (the version label, the colours of the
    // title labels, of the coloured bands and of their captions).
    virtual void remplir() {}
    // The colour of a title label, of a coloured band and of its captions.
    void titreColore(rpt::Label* l);
    void bandeColoree(rpt::Band* b);

    void supprimer(std::initializer_list<const char*> noms);
    rpt::Label* L(const char* nom) const;
    rpt::DataText* D(const char* nom) const;
    rpt::Shape* S(const char* nom) const;

    // The report's rows: the dataset given (positioned by the preparation).
    void lignes(TDataSet& ds);

private:
    void remplirPage();
    void nommer(rpt::Element* e);
    rpt::Report* report_ = nullptr;
    bool pdf_ = false;
    QSet<QString> noms_;
    QList<QPointer<rpt::Label>> titres_;
    QList<QPointer<rpt::Band>> bandesColorees_;
    std::unique_ptr<rpt::DataSetRowSource> lignes_;
};
