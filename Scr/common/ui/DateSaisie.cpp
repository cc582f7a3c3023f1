#include "common/ui/DateSaisie.h"

#include "common/core/MessageDlg.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/PlannerDatePicker.h"
#include "platform/data/DbTypes.h"
#include "platform/os/Clock.h"

#include <QLineEdit>
#include <QTimer>

namespace {
bool dsIsInteger(const QString& part) {
    const QString t = part.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    return true;
}

QString dsCandidate(const QString& texte, int selStart, int selLength, int caret, QChar key) {
    if (selLength > 0 && selStart >= 0)
        return texte.left(selStart) + key + texte.mid(selStart + selLength);
    return texte.left(caret) + key + texte.mid(caret);
}

void dsRefocus(QLineEdit* edit) {
    if (!edit)
        return;
    edit->setFocus();
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
}
} // namespace

TDateDecoupee DecouperDate(const QString& texte) {
    TDateDecoupee d;
    d.p1 = int(texte.indexOf(kSeparateurDate)) + 1;
    if (d.p1 > 0 && d.p1 < texte.size())
        d.p2 = int(texte.indexOf(kSeparateurDate, d.p1)) + 1;
    if (d.p1 == 0) {
        d.jour = texte;
        return d;
    }
    d.jour = texte.left(d.p1 - 1);
    if (d.p2 == 0) {
        d.mois = texte.mid(d.p1);
        return d;
    }
    d.mois = texte.mid(d.p1, d.p2 - d.p1 - 1);
    d.annee = texte.mid(d.p2);
    return d;
}

THeureDecoupee DecouperHeure(const QString& texte) {
    THeureDecoupee h;
    h.p = int(texte.indexOf(kSeparateurHeure)) + 1;
    if (h.p == 0) {
        h.heures = texte;
        return h;
    }
    h.heures = texte.left(h.p - 1);
    h.minutes = texte.mid(h.p);
    return h;
}

bool DebutDateSaisie(const QString& texte) {
    const TDateDecoupee d = DecouperDate(texte);
    if (d.jour.size() > 2 || d.mois.size() > 2 || d.annee.size() > 4)
        return false;
    if (d.p1 != 0 && d.p1 != 2 && d.p1 != 3)
        return false;
    if (d.p2 != 0 && d.p2 != d.p1 + 2 && d.p2 != d.p1 + 3)
        return false;
    for (const QString* part : {&d.jour, &d.mois, &d.annee})
        if (!part->isEmpty() && !dsIsInteger(*part))
            return false;
    return true;
}

bool DebutHeureSaisie(const QString& texte) {
    const THeureDecoupee h = DecouperHeure(texte);
    if (h.heures.size() > 2 || h.minutes.size() > 2)
        return false;
    if (h.p != 0 && h.p != 2 && h.p != 3)
        return false;
    for (const QString* part : {&h.heures, &h.minutes})
        if (!part->isEmpty() && !dsIsInteger(*part))
            return false;
    return true;
}

TEffetTouche FiltreToucheDate(const QString& texte, int selStart, int selLength, int caret, QChar key) {
    if (key == u'/')
        key = kSeparateurDate;
    QString candidate = dsCandidate(texte, selStart, selLength, caret, key);
    const TDateDecoupee d = DecouperDate(candidate);
    bool inserted = false;
    if (d.p1 > 0 && d.p2 == 0 && d.mois.size() == 3) {
        candidate.insert(d.p1 + 2, kSeparateurDate);
        inserted = true;
    } else if (d.p1 == 0 && d.jour.size() == 3) {
        candidate.insert(2, kSeparateurDate);
        inserted = true;
    }
    if (!DebutDateSaisie(candidate))
        return {QChar(), {}, false};
    if (inserted)
        return {QChar(), candidate, true};
    return {key, {}, false};
}

TEffetTouche FiltreToucheHeure(const QString& texte, int selStart, int selLength, int caret, QChar key) {
    if (key == u':')
        key = kSeparateurHeure;
    QString candidate = dsCandidate(texte, selStart, selLength, caret, key);
    const THeureDecoupee h = DecouperHeure(candidate);
    bool inserted = false;
    if (h.p == 0 && h.heures.size() == 3) {
        candidate.insert(2, kSeparateurHeure);
        inserted = true;
    }
    if (!DebutHeureSaisie(candidate))
        return {QChar(), {}, false};
    if (inserted)
        return {QChar(), candidate, true};
    return {key, {}, false};
}

void FiltrerTouche(QChar& key, QLineEdit* edit, bool heure) {
    if (!edit || key.unicode() < 32)
        return;
    const int selStart = edit->hasSelectedText() ? edit->selectionStart() : -1;
    const int selLength = edit->hasSelectedText() ? int(edit->selectedText().size()) : 0;
    const TEffetTouche e =
        heure ? FiltreToucheHeure(edit->text(), selStart, selLength, edit->cursorPosition(), key)
              : FiltreToucheDate(edit->text(), selStart, selLength, edit->cursorPosition(), key);
    key = e.key;
    if (e.remplace) {
        const bool modified = edit->isModified();
        edit->setText(e.texte);
        edit->setModified(modified);
        edit->setCursorPosition(int(e.texte.size()));
    }
}

void DateKey(QChar& key, TDBPlannerDatePicker* picker) {
    FiltrerTouche(key, picker, false);
}
void DateKey2(QChar& key, TPlannerDatePicker* picker) {
    FiltrerTouche(key, picker, false);
}
void HeureKey(QChar& key, TAdvEdit* edit) {
    FiltrerTouche(key, edit, true);
}

std::optional<QDate> LireDateSaisie(const QString& texte) {
    const TDateDecoupee d = DecouperDate(texte);
    if (d.p1 != 2 && d.p1 != 3)
        return std::nullopt;
    if (d.jour.size() < 1 || d.jour.size() > 2 || d.mois.size() < 1 || d.mois.size() > 2)
        return std::nullopt;
    if (!dsIsInteger(d.jour) || !dsIsInteger(d.mois))
        return std::nullopt;
    const int thisYear = Clock::today().year();
    int year = thisYear;
    if (d.p2 > 0) {
        const QString y = d.annee.trimmed();
        if (!dsIsInteger(y) || y.size() > 4)
            return std::nullopt;
        year = y.toInt();
        if (y.size() <= 2) {
            // two-digit years fall within fifty years of the current one
            const int pivot = thisYear - 50;
            year += pivot / 100 * 100;
            if (year < pivot)
                year += 100;
        }
    }
    const QDate date(year, d.mois.trimmed().toInt(), d.jour.trimmed().toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> LireHeureSaisie(const QString& texte) {
    const THeureDecoupee h = DecouperHeure(texte);
    if (h.p != 2 && h.p != 3)
        return std::nullopt;
    if (h.heures.size() < 1 || h.heures.size() > 2 || h.minutes.size() < 1 || h.minutes.size() > 2)
        return std::nullopt;
    if (!dsIsInteger(h.heures) || !dsIsInteger(h.minutes))
        return std::nullopt;
    const QTime t(h.heures.trimmed().toInt(), h.minutes.trimmed().toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

void ControleDate(const QString& texte, TPlannerDatePicker* picker) {
    if (const auto date = LireDateSaisie(texte)) {
        if (picker)
            picker->setText(date->toString(QStringLiteral("dd/MM/yyyy")));
        return;
    }
    MessageDlgErreur(QStringLiteral("La date saisie est incorrecte, veuillez vérifier votre saisie"));
    dsRefocus(picker);
    throw EAbort();
}

void ControleHeure(const QString& texte, TAdvEdit* edit) {
    if (const auto time = LireHeureSaisie(texte)) {
        if (edit)
            edit->setText(time->toString(QStringLiteral("hh:mm")));
        return;
    }
    MessageDlgErreur(QStringLiteral("L'heure saisie est incorrecte, veuillez vérifier votre saisie"));
    dsRefocus(edit);
    throw EAbort();
}

PeriodeSaisie LirePeriodeSaisie(TPlannerDatePicker* debut, TPlannerDatePicker* fin) {
    const auto refuser = [](const QString& message, TPlannerDatePicker* picker) {
        MessageDlgErreur(message);
        dsRefocus(picker);
        throw EAbort();
    };
    if (debut->text().trimmed().isEmpty())
        refuser(QStringLiteral("La date de début de période est obligatoire, veuillez vérifier votre saisie"),
                debut);
    if (fin->text().trimmed().isEmpty())
        refuser(QStringLiteral("La date de fin de période est obligatoire, veuillez vérifier votre saisie"),
                fin);
    ControleDate(debut->text(), debut);
    ControleDate(fin->text(), fin);
    const PeriodeSaisie p{debut->Date(), fin->Date()};
    if (p.fin < p.debut)
        refuser(QStringLiteral(
                    "La date de fin est antérieure à la date de début, veuillez vérifier votre saisie"),
                fin);
    return p;
}

namespace {
template <class Picker, class Filtre> void saisieDateControlee(Picker* p, Filtre filtre) {
    p->OnKeyPress = [p, filtre](QChar& key) {
        if (key.unicode() >= 32)
            filtre(key, p);
    };
    p->OnExit = [p] {
        if (!p->text().trimmed().isEmpty())
            ControleDate(p->text(), p);
    };
}
} // namespace

void SaisieDateControlee(TPlannerDatePicker* picker) {
    saisieDateControlee(picker, [](QChar& k, TPlannerDatePicker* p) { DateKey2(k, p); });
}

void SaisieDateControlee(TDBPlannerDatePicker* picker) {
    saisieDateControlee(picker, [](QChar& k, TDBPlannerDatePicker* p) { DateKey(k, p); });
}
