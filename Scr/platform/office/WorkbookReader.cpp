#include "platform/office/Workbook.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTime>
#include <QXmlStreamReader>
#include <cmath>
#include <unzip.h>

namespace office {

namespace {

[[noreturn]] void illisible(const QString& chemin, const QString& pourquoi) {
    throw EWorkbookError(QStringLiteral("Le classeur %1 ne peut être lu : %2")
                             .arg(QDir::toNativeSeparators(chemin), pourquoi));
}

// The zip archive of an .xlsx file, closed whatever happens.
class Archive {
public:
    explicit Archive(const QString& chemin) : chemin_(chemin) {
        const QByteArray nom = QFile::encodeName(chemin);
        zip_ = unzOpen64(nom.constData());
        if (!zip_)
            illisible(chemin, QStringLiteral("ce n'est pas un classeur Excel (.xlsx)"));
    }
    ~Archive() { unzClose(zip_); }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // The member's bytes; empty when it is missing and `requis` is false.
    QByteArray lire(const QString& membre, bool requis) {
        const QByteArray nom = membre.toUtf8();
        if (unzLocateFile(zip_, nom.constData(), 0) != UNZ_OK) {
            if (requis)
                illisible(chemin_, QStringLiteral("la partie %1 est absente").arg(membre));
            return {};
        }
        if (unzOpenCurrentFile(zip_) != UNZ_OK)
            illisible(chemin_, QStringLiteral("la partie %1 est illisible").arg(membre));
        QByteArray out;
        char tampon[16384];
        int lu = 0;
        while ((lu = unzReadCurrentFile(zip_, tampon, sizeof tampon)) > 0) {
            deballes_ += lu;
            if (deballes_ > kMaxUnpackedBytes) {
                unzCloseCurrentFile(zip_);
                illisible(chemin_, QStringLiteral("il dépasse la taille admise une fois décompressé"));
            }
            out.append(tampon, lu);
        }
        unzCloseCurrentFile(zip_);
        if (lu < 0)
            illisible(chemin_, QStringLiteral("la partie %1 est endommagée").arg(membre));
        return out;
    }

private:
    QString chemin_;
    unzFile zip_ = nullptr;
    qint64 deballes_ = 0; // bytes unpacked so far, all parts together
};

// The text of an <si> or <is> element: its <t> children, those of rich-text runs included.
QString texteElement(QXmlStreamReader& xml) {
    const QString fin = xml.name().toString();
    QString texte;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t")
            texte += xml.readElementText();
        else if (xml.isStartElement() && xml.name() == u"rPh")
            xml.skipCurrentElement(); // phonetic hints are not part of the value
        else if (xml.isEndElement() && xml.name() == fin)
            break;
    }
    return texte;
}

QStringList chainesPartagees(const QByteArray& octets) {
    QStringList out;
    QXmlStreamReader xml(octets);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            out << texteElement(xml);
    }
    return out;
}

// "B12" → column 1 (row taken from the row element); -1 when the reference is malformed.
int colonneDe(QStringView ref) {
    int col = 0;
    int i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    return i == 0 ? -1 : col - 1;
}

// The target of the first <sheet> of the workbook, through its relationship.
QString premiereFeuille(Archive& archive) {
    const QByteArray classeur = archive.lire(QStringLiteral("xl/workbook.xml"), false);
    QString rid;
    QXmlStreamReader xml(classeur);
    while (!xml.atEnd() && rid.isEmpty()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"sheet") {
            for (const auto& a : xml.attributes())
                if (a.name() == u"id")
                    rid = a.value().toString();
        }
    }
    if (!rid.isEmpty()) {
        QXmlStreamReader rels(archive.lire(QStringLiteral("xl/_rels/workbook.xml.rels"), false));
        while (!rels.atEnd()) {
            rels.readNext();
            if (rels.isStartElement() && rels.name() == u"Relationship" &&
                rels.attributes().value(QLatin1String("Id")) == rid) {
                QString cible = rels.attributes().value(QLatin1String("Target")).toString();
                if (cible.startsWith(u'/'))
                    return cible.mid(1);
                return QStringLiteral("xl/") + cible;
            }
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// How a number cell is shown: as a date, padded with zeros to a width, or as its number.
struct Affichage {
    enum Genre { Nombre, Date, DateHeure, Zeros } genre = Nombre;
    int largeur = 0;
};

// A format code as Excel reads it: its text without the quoted parts and the escapes.
Affichage affichageDe(int id, const QString& code) {
    if ((id >= 14 && id <= 17) || id == 22)
        return {id == 22 ? Affichage::DateHeure : Affichage::Date, 0};
    if (id == 1)
        return {Affichage::Zeros, 1};
    QString c;
    bool cite = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (ch == u'"')
            cite = !cite;
        else if (ch == u'\\')
            ++i;
        else if (!cite && ch == u'[') {
            const int fin = code.indexOf(u']', i);
            i = fin < 0 ? int(code.size()) : fin;
        } else if (!cite)
            c += ch.toLower();
    }
    c = c.section(u';', 0, 0);
    if (c.contains(u'y') || c.contains(u'd') || (c.contains(u'm') && !c.contains(u'0')))
        return {c.contains(u'h') ? Affichage::DateHeure : Affichage::Date, 0};
    static const QRegularExpression zeros(QStringLiteral("^0+$"));
    if (zeros.match(c).hasMatch())
        return {Affichage::Zeros, int(c.size())};
    return {};
}

// The display of each cell style (xl/styles.xml's cellXfs), by index.
QVector<Affichage> affichages(const QByteArray& octets) {
    QHash<int, QString> codes;
    QVector<Affichage> out;
    QXmlStreamReader xml(octets);
    bool dansXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"numFmt") {
            codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                         xml.attributes().value(QLatin1String("formatCode")).toString());
        } else if (xml.isStartElement() && xml.name() == u"cellXfs") {
            dansXfs = true;
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            dansXfs = false;
        } else if (dansXfs && xml.isStartElement() && xml.name() == u"xf") {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            out << affichageDe(id, codes.value(id));
        }
    }
    return out;
}

QString afficher(double v, const Affichage& a) {
    switch (a.genre) {
    case Affichage::Date:
    case Affichage::DateHeure: {
        const qint64 jours = qint64(std::floor(v));
        const QDate d = QDate(1899, 12, 30).addDays(jours);
        if (a.genre == Affichage::Date)
            return d.toString(QStringLiteral("dd/MM/yyyy"));
        const int secondes = int(std::llround((v - double(jours)) * 86400.0));
        return d.toString(QStringLiteral("dd/MM/yyyy ")) +
               QTime(0, 0).addSecs(secondes).toString(QStringLiteral("hh:mm"));
    }
    case Affichage::Zeros:
        if (v == std::floor(v) && std::fabs(v) < 1e15)
            return QStringLiteral("%1").arg(qint64(v), a.largeur, 10, QLatin1Char('0'));
        break;
    case Affichage::Nombre:
        break;
    }
    return QString::number(v, 'g', 15);
}

} // namespace

QVector<QStringList> ReadFirstSheet(const QString& path) {
    if (!QFile::exists(path))
        illisible(path, QStringLiteral("le fichier n'existe pas"));
    Archive archive(path);
    const QStringList partagees =
        chainesPartagees(archive.lire(QStringLiteral("xl/sharedStrings.xml"), false));
    const QVector<Affichage> styles = affichages(archive.lire(QStringLiteral("xl/styles.xml"), false));
    const QByteArray feuille = archive.lire(premiereFeuille(archive), true);

    QVector<QStringList> lignes;
    QXmlStreamReader xml(feuille);
    int ligne = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            const auto r = xml.attributes().value(QLatin1String("r"));
            ligne = r.isEmpty() ? ligne + 1 : r.toInt() - 1;
            if (ligne >= kMaxSheetRows)
                illisible(path, QStringLiteral("sa feuille dépasse %1 lignes").arg(kMaxSheetRows));
        } else if (xml.name() == u"c" && ligne >= 0) {
            const auto attrs = xml.attributes();
            const int col = colonneDe(attrs.value(QLatin1String("r")));
            const QString type = attrs.value(QLatin1String("t")).toString();
            const int style = attrs.value(QLatin1String("s")).toInt();
            QString valeur;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"v") {
                    valeur = xml.readElementText();
                } else if (xml.isStartElement() && xml.name() == u"is") {
                    valeur = texteElement(xml);
                } else if (xml.isEndElement() && xml.name() == u"c") {
                    break;
                }
            }
            if (type == u"s") {
                bool ok = false;
                const int i = valeur.toInt(&ok);
                if (!ok || i < 0 || i >= partagees.size())
                    illisible(path, QStringLiteral("une cellule renvoie à un texte absent"));
                valeur = partagees[i];
            } else if (type == u"b") {
                valeur = valeur == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type.isEmpty() || type == u"n") {
                bool ok = false;
                const double d = valeur.toDouble(&ok);
                if (ok)
                    valeur = afficher(d, style >= 0 && style < styles.size() ? styles[style] : Affichage{});
            }
            if (col < 0 || valeur.isEmpty())
                continue;
            if (lignes.size() <= ligne)
                lignes.resize(ligne + 1);
            QStringList& cellules = lignes[ligne];
            while (cellules.size() <= col)
                cellules << QString();
            cellules[col] = valeur;
        }
    }
    if (xml.hasError())
        illisible(path, xml.errorString());
    return lignes;
}

} // namespace office
