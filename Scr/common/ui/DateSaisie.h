#pragma once
#include <QChar>
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

class QLineEdit;
class TAdvEdit;
class TPlannerDatePicker;
class TDBPlannerDatePicker;

// Date and time typing: key filters that refuse a key which cannot lead to a valid date or time
// and put the separator in by themselves, and exit checks that complete, rewrite or refuse the
// text. The program's short formats are "dd/MM/yyyy" and "hh:mm".
inline constexpr QChar kSeparateurDate = u'/';
inline constexpr QChar kSeparateurHeure = u':';

struct TDateDecoupee {
    QString jour, mois, annee;
    int p1 = 0; // position (from 1) of the first separator, 0 when absent
    int p2 = 0; // position of the second one
};
struct THeureDecoupee {
    QString heures, minutes;
    int p = 0; // position (from 1) of the separator, 0 when absent
};

TDateDecoupee DecouperDate(const QString& texte);
THeureDecoupee DecouperHeure(const QString& texte);
// True while the text can still become a date (a time).
bool DebutDateSaisie(const QString& texte);
bool DebutHeureSaisie(const QString& texte);

// What a key typed into a date or time field does to it.
struct TEffetTouche {
    QChar key;     // the key to let through; null when it is cancelled
    QString texte; // with `remplace`: the field's new text, caret at its end
    bool remplace = false;
};
// `selStart`/`selLength` describe the selection (length 0: none), `caret` the insertion point.
TEffetTouche FiltreToucheDate(const QString& texte, int selStart, int selLength, int caret, QChar key);
TEffetTouche FiltreToucheHeure(const QString& texte, int selStart, int selLength, int caret, QChar key);

// The key filters of the fields' key-press events (keys from code 32 up).
void DateKey(QChar& key, TDBPlannerDatePicker* picker);
void DateKey2(QChar& key, TPlannerDatePicker* picker);
void HeureKey(QChar& key, TAdvEdit* edit);
void FiltrerTouche(QChar& key, QLineEdit* edit, bool heure);

// The date (time) the text stands for, or nothing when it is refused. A missing year is the
// current year; a year of one or two digits is taken within fifty years of today.
std::optional<QDate> LireDateSaisie(const QString& texte);
std::optional<QTime> LireHeureSaisie(const QString& texte);

// Exit checks: rewrite the field in the short format, or show the error, put the focus back into
// the field and abort silently (EAbort). The same check serves plain and data-aware pickers.
void ControleDate(const QString& texte, TPlannerDatePicker* picker);
void ControleHeure(const QString& texte, TAdvEdit* edit);

// The usual typing of a date field: every key from code 32 up through the key filter above, and
// leaving the field with a text checks that text (ControleDate).
void SaisieDateControlee(TPlannerDatePicker* picker);
void SaisieDateControlee(TDBPlannerDatePicker* picker);

// The period of a search's two pickers: both dates required ("La date de début de période est
// obligatoire…", "… de fin …"), the end not before the start; a refusal is shown, its picker
// focused, and the search aborts silently (EAbort).
struct PeriodeSaisie {
    QDate debut, fin;
};
PeriodeSaisie LirePeriodeSaisie(TPlannerDatePicker* debut, TPlannerDatePicker* fin);
