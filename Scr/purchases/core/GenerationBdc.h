#pragma once
#include <QList>
#include <QString>
#include <functional>

// A supplier to write an order for.
struct FournisseurGeneration {
    QString code;
    QString raisoc;
    QString civilite;
};

// The suppliers the selection offers: each once, when one of its active articles is in alert
// (its latest level at or below its limit), by code.
QList<FournisseurGeneration> FournisseursEnAlerte();
// Every supplier of the file, by code.
QList<FournisseurGeneration> TousFournisseurs();

// What the progress window shows: the supplier being processed (from 1) of the total, the
// orders written so far and the bar's position (0 to 100); termine once the last supplier is done,
// before the count is told.
struct ProgressionGeneration {
    int fournisseur = 0;
    int total = 0;
    int generes = 0;
    int position = 0;
    bool termine = false;
};

// The orders of the articles in alert: one unconfirmed order of type "CF" per supplier that has
// active articles in alert, with one line per article of the quantity that brings its level one
// unit above its limit at the article's purchase price, delivered to the company, each written
// through the supplier-order rules in a transaction of its own. A number dialog left, or a save
// refused or failed (told, its transaction rolled back), stops the generation, the orders written
// before it staying. The count of the orders written is told at the end and returned.
int GenererBdcFournisseurs(const QList<FournisseurGeneration>& fournisseurs,
                           const std::function<void(const ProgressionGeneration&)>& progression = {});
